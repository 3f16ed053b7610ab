// Which tab positions run down a side rather than along the top or bottom.
#pragma once
#include <windows.h>

namespace tab_position {

inline BOOL Vertical(int position)
{
    return position == 1 || position == 3;
}

}  // namespace tab_position
