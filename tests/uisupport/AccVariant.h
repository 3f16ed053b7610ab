// The child id of an accessibility query: an integer VARIANT.
#pragma once

#include <oaidl.h>

namespace uitest {

inline VARIANT IntVariant(long value)
{
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

}  // namespace uitest
