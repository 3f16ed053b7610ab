// An underlined text in the link colour with a hand cursor. It does not open
// its link itself: the link is its tooltip, and the command is the
// application's.
#pragma once

#include "officeui/ribbon/DARARibbonButton.h"

class CDARARibbonHyperlink : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonHyperlink)
public:
    CDARARibbonHyperlink() = default;
    CDARARibbonHyperlink(UINT nID, LPCTSTR lpszText, LPCTSTR lpszLink);

    CString GetToolTipText() const override { return m_strLink; }
    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override { return GetRegularSize(pDC); }
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    void OnMouseMove(CPoint pt) override;
    BOOL OnDrawMenuImage(CDC*, CRect) override { return FALSE; }
    BOOL ShowsToolTipImage() const override { return FALSE; }

    void SetLink(LPCTSTR lpszLink) { m_strLink = lpszLink ? lpszLink : L""; }
    const CString& GetLink() const { return m_strLink; }
    // Gives the element the library's link icon unless it has an icon.
    virtual void SetLinkIcon();

    // The library's link icon, loaded once and shared (null when the
    // library's resources do not hold it).
    static HICON LinkIcon();
    enum { IdLinkIcon = 17100 };

protected:
    CString m_strLink;
};
