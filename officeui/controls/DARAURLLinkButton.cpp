/*
 * Handles the button's own BN_CLICKED by reflection. The result of OnClicked decides who hears of
 * the click: TRUE ends it here, FALSE lets it go on to the parent.
 */
#include "officeui/controls/DARAURLLinkButton.h"

#include <shellapi.h>

IMPLEMENT_DYNCREATE(CDARAURLLinkButton, CDARAButton)

namespace {

void OpenWithShell(const CString& strLink)
{
    ::ShellExecuteW(nullptr, nullptr, strLink, nullptr, nullptr, SW_HIDE);
}

}  // namespace

void (*CDARAURLLinkButton::s_pfnOpenLink)(const CString&) = OpenWithShell;

BEGIN_MESSAGE_MAP(CDARAURLLinkButton, CDARAButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

BOOL CDARAURLLinkButton::OnClicked()
{
    if (!IsWindowEnabled())
        return TRUE;
    if (m_bDefaultClickProcess) {
        m_bHighlighted = FALSE;
        Invalidate();
        UpdateWindow();
        return FALSE;
    }
    HCURSOR cursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    CString url = m_strURL;
    // With no URL set, the prefix "mailto:" and the caption "abc" open "mailto:abc".
    if (url.IsEmpty())
        GetWindowText(url);
    if (s_pfnOpenLink)
        s_pfnOpenLink(m_strPrefix + url);
    m_bHighlighted = FALSE;
    Invalidate();
    UpdateWindow();
    ::SetCursor(cursor);
    return TRUE;
}
