// A ribbon element that shows a current text and drops down a list of
// strings; without an edit box it is a drop-down list whose text is drawn,
// not edited. The font combo box lists the installed fonts, each with its
// type picture and, when asked, in its own face.
#pragma once

#include "officeui/controls/DARADropDownList.h"
#include "officeui/ribbon/DARARibbonEdit.h"

class CDARARibbonComboBox : public CDARARibbonEdit, public CDARADropDownListOwner {
    DECLARE_DYNCREATE(CDARARibbonComboBox)
public:
    CDARARibbonComboBox();
    // A width of -1 gives 108 pixels.
    CDARARibbonComboBox(UINT nID, BOOL bHasEditBox = TRUE, int nWidth = -1, LPCTSTR lpszLabel = nullptr,
                        int nImage = -1);
    ~CDARARibbonComboBox() override;

    CSize GetIntermediateSize(CDC* pDC) override;
    void OnAfterChangeRect(CDC* pDC) override;
    BOOL HasMenu() const override { return TRUE; }
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    void OnLButtonDown(CPoint point) override;
    void DropDownList() override;

    // The index of the item: an equal one (ignoring case) already listed
    // keeps its place and its index is answered.
    virtual int AddItem(LPCTSTR lpszItem, DWORD_PTR dwData = 0);
    // Called by the list with the index the user chose.
    void OnSelectItem(int nItem) override;
    virtual void ClearData() {}
    // The list draws and measures its entries itself unless these answer.
    BOOL OnDrawDropListItem(CDC* pDC, int nIndex, CDARAToolbarMenuButton* pItem, BOOL bHighlight) override;
    CSize OnGetDropListItemSize(CDC* pDC, int nIndex, CDARAToolbarMenuButton* pItem, CSize sizeDefault) override;
    CWnd* GetDropListEditWnd() const override;

    // -1 means the current selection; null (0) when there is none.
    LPCTSTR GetItem(int nIndex) const;
    DWORD_PTR GetItemData(int nIndex) const;
    int GetCount() const { return (int)m_lstItems.GetSize(); }
    int FindItem(LPCTSTR lpszText) const;
    int GetCurSel() const { return m_iSelIndex; }
    void RemoveAllItems();
    // FALSE past the end; anything below -1 clears the selection. The
    // other combos of the command in the ribbon follow.
    BOOL SelectItem(int nIndex);
    void SetDropDownWidth(int nWidth) { m_nDropDownWidth = nWidth; }
    void EnableDropDownListResize(BOOL bEnable = TRUE) { m_bResizeDropDownList = bEnable; }
    BOOL HasEditBox() const { return m_bHasEditBox; }
    CRect GetDropDownRect() const { return m_rectDropDown; }

    CStringArray m_lstItems;
    CArray<DWORD_PTR, DWORD_PTR> m_lstItemData;
    int m_iSelIndex = -1;
    BOOL m_bHasEditBox = FALSE;
    int m_nDropDownWidth = 150;
    BOOL m_bResizeDropDownList = TRUE;
    int m_nArrowPadding = 3;
    CRect m_rectDropDown;

protected:
    BOOL m_bMirroring = FALSE;
};

class CDARARibbonFontComboBox : public CDARARibbonComboBox {
    DECLARE_DYNCREATE(CDARARibbonFontComboBox)
public:
    CDARARibbonFontComboBox();
    CDARARibbonFontComboBox(UINT nID, int nFontType = DEVICE_FONTTYPE | RASTER_FONTTYPE | TRUETYPE_FONTTYPE,
                            BYTE nCharSet = DEFAULT_CHARSET, BYTE nPitchAndFamily = DEFAULT_PITCH, int nWidth = -1);
    ~CDARARibbonFontComboBox() override;

    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void DropDownList() override;
    // The font entries belong to the combo that enumerated them, not to
    // its copies.
    void ClearData() override;
    // The type picture and the name, in the font's own face when
    // m_bDrawUsingFont is on; 22 pixels wider than a plain entry.
    BOOL OnDrawDropListItem(CDC* pDC, int nIndex, CDARAToolbarMenuButton* pItem, BOOL bHighlight) override;
    CSize OnGetDropListItemSize(CDC* pDC, int nIndex, CDARAToolbarMenuButton* pItem, CSize sizeDefault) override;

    // Enumerates again unless the list is filled with the same filters.
    void Setup(int nFontType, BYTE nCharSet, BYTE nPitchAndFamily);
    void RebuildFonts();

    int m_nFontType = DEVICE_FONTTYPE | RASTER_FONTTYPE | TRUETYPE_FONTTYPE;
    BYTE m_nCharSet = DEFAULT_CHARSET;
    BYTE m_nPitchAndFamily = DEFAULT_PITCH;
    // The TrueType and device-font pictures, made on first use.
    CImageList m_Images;
    static BOOL m_bDrawUsingFont;
};
