// A library button that opens a link: a click runs the shell on the
// button's prefix and URL (its text when no URL is set) instead of telling
// the parent, unless the button is set to pass its clicks on.
#pragma once

#include "officeui/controls/DARAButton.h"

class CDARAURLLinkButton : public CDARAButton {
    DECLARE_DYNCREATE(CDARAURLLinkButton)
public:
    CDARAURLLinkButton() = default;

    void SetURL(LPCTSTR lpszURL) { m_strURL = lpszURL ? lpszURL : L""; }
    void SetURLPrefix(LPCTSTR lpszPrefix) { m_strPrefix = lpszPrefix ? lpszPrefix : L""; }
    const CString& GetURL() const { return m_strURL; }

    // The parent is told of clicks as of any button's; nothing is opened.
    BOOL m_bDefaultClickProcess = FALSE;

    // Where the link is opened; the shell by default (a seam for tests).
    static void (*s_pfnOpenLink)(const CString& strLink);

protected:
    BOOL OnClicked();
    DECLARE_MESSAGE_MAP()

    CString m_strURL;
    CString m_strPrefix;
};
