// An owner-drawn button that shows toolbar buttons as a wrapping grid of
// image tiles, scrolls vertically when they do not fit, and tells its parent
// of each new selection with BN_CLICKED. The button appearance dialog offers
// the user images in it.
#pragma once

#include "classlib/Afx.h"

class CDARAToolbarButton;
class CDARAImageStrip;

class CDARAImageButtonList : public CButton {
public:
    CDARAImageButtonList();
    ~CDARAImageButtonList() override = default;

    // The strip the buttons draw from; sets the tile size and empties the list.
    void SetImages(CDARAImageStrip* pImages);
    // The list never owns its buttons: the caller deletes them after
    // RemoveButtons.
    void AddButton(CDARAToolbarButton* pButton);
    void RemoveButtons();

    CDARAToolbarButton* HitTest(CPoint point) const;
    void SelectButton(CDARAToolbarButton* pButton);
    // A negative image clears the selection; FALSE when no button shows it.
    BOOL SelectButtonByImage(int iImage);
    CDARAToolbarButton* GetSelected() const { return m_pSelButton; }
    int GetCount() const { return static_cast<int>(m_Buttons.GetCount()); }
    CSize GetTileSize() const { return m_sizeButton; }
    int GetScrollOffset() const { return m_iScrollOffset; }
    int GetScrollMaximum() const { return m_iScrollTotal; }

    void LayoutButtons();
    void RedrawSelected();

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    CScrollBar* GetScrollBarCtrl(int nBar) const override;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnEnable(BOOL bEnable);
    void OnSysColorChange();
    void OnSize(UINT nType, int cx, int cy);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

private:
    // The client rectangle without the scroll-bar strip, shrunk by 4 and 5.
    CRect TileArea() const;
    int RowPitch() const { return m_sizeButton.cy + 5; }
    // A tile's rectangle as it shows (moved up by the scroll offset).
    CRect OnScreen(const CDARAToolbarButton* pButton) const;
    void ScrollTo(int offset, const CRect& invalid);
    void NotifyParent();

    CObList m_Buttons;
    CDARAImageStrip* m_pImages = nullptr;
    CSize m_sizeButton{0, 0};
    BOOL m_bInited = FALSE;
    CDARAToolbarButton* m_pSelButton = nullptr;
    int m_iScrollOffset = 0;
    int m_iScrollTotal = 0;
    int m_iScrollPage = 0;
    CScrollBar m_wndScrollBar;
};
