#include "classlib/AfxCore.h"

#include "classlib/WinApp.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)

BOOL GwCopyErrorText(LPCWSTR text, LPWSTR buffer, UINT maxChars, PUINT helpContext)
{
    if (helpContext)
        *helpContext = 0;
    if (!buffer || !maxChars)
        return FALSE;
    wcsncpy(buffer, text, maxChars - 1);
    buffer[maxChars - 1] = 0;
    return TRUE;
}

BOOL CException::GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    if (text && maxChars)
        text[0] = 0;
    return FALSE;
}

int CException::ReportError(UINT type, UINT messageId) const
{
    wchar_t text[512];
    UINT helpContext = 0;
    if (GetErrorMessage(text, 512, &helpContext))
        return AfxMessageBox(text, type, helpContext);
    if (messageId)
        return AfxMessageBox(messageId, type, helpContext);
    return AfxMessageBox(L"No error message is available.", type, helpContext);
}

BOOL CMemoryException::GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext) const
{
    return GwCopyErrorText(L"Out of memory.", text, maxChars, helpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext) const
{
    return GwCopyErrorText(L"Unsupported operation was attempted.", text, maxChars, helpContext);
}

BOOL CResourceException::GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext) const
{
    return GwCopyErrorText(L"A required resource was unavailable.", text, maxChars, helpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext) const
{
    return GwCopyErrorText(L"The parameter is incorrect.", text, maxChars, helpContext);
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AfxThrowResourceException()
{
    throw new CResourceException;
}

void AfxThrowUserException()
{
    throw new CUserException;
}

void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}
