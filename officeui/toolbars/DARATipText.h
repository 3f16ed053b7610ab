// A tooltip text handed over in a tool record: a heap copy that the tooltip
// machinery frees, so that no fixed buffer of the record limits it.
#pragma once

#include "classlib/Afx.h"

#include <cstdlib>
#include <cstring>

inline LPWSTR DARAHeapTipText(const CString& text)
{
    const size_t bytes = (static_cast<size_t>(text.GetLength()) + 1) * sizeof(wchar_t);
    auto* copy = static_cast<LPWSTR>(std::malloc(bytes));
    if (copy)
        std::memcpy(copy, static_cast<LPCWSTR>(text), bytes);
    return copy;
}
