// The navigation bar of a property sheet: one button per page, stacked from
// the top, each with the page's icon above its label. A pressed button asks
// the sheet for its page; the active page's button stays checked and is
// scrolled into view.
#pragma once

#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/toolbars/DARAToolBar.h"

class CDARAPropertySheet;

class CDARAPropSheetPane : public CDARAOutlookBarPane {
    DECLARE_DYNAMIC(CDARAPropSheetPane)
public:
    // The commands of the page buttons: the first page's, then one per page.
    enum { kFirstPageCommand = 0xEE00, kMaxPages = 0x100 };

    explicit CDARAPropSheetPane(CDARAPropertySheet* pSheet = nullptr) : m_pSheet(pSheet) {}

    // A button for the next page; the icon (may be null) is copied.
    int AddPageButton(HICON hIcon, LPCTSTR lpszLabel, BOOL bAlphaBlend);
    // Checks the page's button alone; -1 checks none.
    void SetActiveButton(int index);
    int GetActiveButton() const { return m_nActiveButton; }
    // Scrolls, one button at a time, until the button lies inside the pane.
    void EnsureVisible(int index);
    int GetScrollOffset() const { return m_nScrollOffset; }
    CDARAImageStrip& GetImages() { return m_images; }
    // The height of every button: the icon, the label and a margin.
    int GetButtonHeight() const;

    void AdjustLocations() override;
    // The sheet's bar keeps the face colour, not the Outlook pane's shadow.
    void FillBackground(CDC* pDC, CRect rect) override { pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_3DFACE)); }
    // The pane keeps its buttons' states itself.
    void OnUpdateCmdUI(CFrameWnd* /*pTarget*/, BOOL /*bDisableIfNoHndler*/) override {}

private:
    CDARAPropertySheet* m_pSheet;
    CDARAImageStrip m_images;
    int m_nActiveButton = -1;
    int m_nScrollOffset = 0;
};
