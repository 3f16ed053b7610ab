// The list that drops down below a combo box of the ribbon: a popup menu of
// plain strings with a scroll bar instead of scroll arrows, a current
// selection, and an owner that may draw and measure the entries itself and
// is told when the highlight moves or an entry is chosen.
#pragma once

#include "officeui/toolbars/DARAPopupMenu.h"

// What the element that opens the list (the ribbon's combo box) offers it.
class CDARADropDownListOwner {
public:
    virtual ~CDARADropDownListOwner() = default;
    // The owner's edit window, which receives the keys typed into the list.
    virtual CWnd* GetDropListEditWnd() const { return nullptr; }
    // Non-zero when the owner drew the entry itself.
    virtual BOOL OnDrawDropListItem(CDC* /*pDC*/, int /*nIndex*/, CDARAToolbarMenuButton* /*pItem*/,
                                    BOOL /*bHighlight*/)
    {
        return FALSE;
    }
    // The entry's size, or 0 x 0 for the default size.
    virtual CSize OnGetDropListItemSize(CDC* /*pDC*/, int /*nIndex*/, CDARAToolbarMenuButton* /*pItem*/,
                                        CSize /*sizeDefault*/)
    {
        return CSize(0, 0);
    }
    virtual void OnSelectItem(int /*nIndex*/) {}
    virtual void OnHighlightDropListItem(int /*nIndex*/) {}
};

class CDARADropDownList : public CDARAPopupMenu {
    DECLARE_DYNAMIC(CDARADropDownList)
public:
    explicit CDARADropDownList(CDARADropDownListOwner* pOwner = nullptr);
    ~CDARADropDownList() override;

    void AddString(LPCTSTR lpszText);
    int GetCount() const;
    int GetCurSel();
    // The previous selection, or -1.
    int SetCurSel(int nIndex);
    // Opens the list at the screen point.
    void Track(int x, int y, CWnd* pWndParent);
    void Track(CPoint point, CWnd* pWndParent) { Track(point.x, point.y, pWndParent); }
    CWnd* GetEditWnd() const { return m_pEditCtrl; }
    CDARADropDownListOwner* GetOwnerElement() const { return m_pOwner; }

    BOOL CanPassClick() const override { return m_pOwner == nullptr; }
    void OnItemChosen(UINT uiCmd) override;
    void OnHighlightChanged(int iIndex) override;
    virtual BOOL OnDrawItem(CDC* pDC, CDARAToolbarMenuButton* pItem, BOOL bHighlight);
    virtual CSize OnGetItemSize(CDC* pDC, CDARAToolbarMenuButton* pItem, CSize sizeDefault);

    // The entry of a command id, and back: entries are -200, -201, ...
    static int IndexFromCommand(UINT uiCmd) { return -static_cast<int>(uiCmd) - 200; }
    static UINT CommandFromIndex(int nIndex) { return static_cast<UINT>(-nIndex - 200); }

    // The width given to the bar's items (the combo box's width); -1 for none.
    int m_nItemWidth = -1;
    // The narrowest the list may be; -1 for no limit.
    int m_nMinWidth = -1;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Tells the library dialog or property page that holds the combo box
    // whether the list is its open menu.
    void NotifyHostDialog(BOOL bActive);

    // The index-th entry (separators not counted) made current and scrolled
    // to; FALSE when there is no such entry.
    BOOL SelectEntry(int nIndex);
    // The entry index of a button of the bar, separators not counted; -1.
    int EntryOf(const CDARAToolbarButton* pButton) const;

    CMenu m_Menu;
    int m_nCurSel = -1;
    CDARADropDownListOwner* m_pOwner = nullptr;
    CWnd* m_pEditCtrl = nullptr;
    CWnd* m_pHost = nullptr;
};
