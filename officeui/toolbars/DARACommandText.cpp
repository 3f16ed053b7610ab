/*
 * Loads a command's string resource and returns the piece between its first and second line
 * breaks.
 */
#include "officeui/toolbars/DARACommandText.h"

CString DARAGetCommandMenuText(UINT uiCmd)
{
    wchar_t buffer[257] = {};
    if (uiCmd == 0 || !::LoadStringW(AfxGetResourceHandle(), uiCmd, buffer, 256))
        return CString();
    CString text = buffer;
    const int newline = text.Find(L'\n');
    if (newline < 0)
        return CString();
    text = text.Mid(newline + 1);
    const int end = text.Find(L'\n');
    // "Open a file\nOpen" gives "Open".
    return end < 0 ? text : text.Left(end);
}
