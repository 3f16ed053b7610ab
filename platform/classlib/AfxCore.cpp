#include "classlib/AfxCore.h"

#include <cwchar>

BOOL CException::GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    if (text && maxChars)
        text[0] = 0;
    return FALSE;
}

BOOL CMemoryException::GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    if (!text || !maxChars)
        return FALSE;
    wcsncpy(text, L"Out of memory.", maxChars - 1);
    text[maxChars - 1] = 0;
    return TRUE;
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}
