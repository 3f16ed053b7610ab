// Several small elements side by side, drawn as one joined strip; it owns
// its children and passes most element operations down to them.
#pragma once

#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/ribbon/DARARibbonBaseElement.h"

// Keeps the children as plain pointers in one array whose order is both the index order and the
// search order. Queries that can come up empty report it by value: null for a child, (0, 0) for an
// image size.
class CDARARibbonButtonsGroup : public CDARABaseRibbonElement {
    DECLARE_DYNCREATE(CDARARibbonButtonsGroup)
public:
    CDARARibbonButtonsGroup() = default;
    ~CDARARibbonButtonsGroup() override;

    void AddButton(CDARABaseRibbonElement* pButton);
    void RemoveAll();
    int GetCount() const { return (int)m_arButtons.GetSize(); }
    // An index outside 0 to GetCount() - 1 gives null instead of touching the array, so callers
    // must test the result. With three children, 2 gives the last one and 3 gives null.
    CDARABaseRibbonElement* GetButton(int i) const
    {
        return i >= 0 && i < m_arButtons.GetSize() ? m_arButtons[i] : nullptr;
    }
    // Only m_Images decides this; the hot and disabled strips are not asked. A group with just
    // m_HotImages filled counts as having no images.
    BOOL HasImages() const { return m_Images.GetCount() > 0; }
    // The strip's own size is used only once it holds an image, so a size set on an empty strip
    // does not show here.
    CSize GetImageSize() const { return HasImages() ? m_Images.GetImageSize() : CSize(0, 0); }
    virtual void OnDrawImage(CDC* pDC, CRect rectImage, CDARABaseRibbonElement* pButton, int nImageIndex);
    virtual BOOL IsQAT() const { return FALSE; }

    CSize GetRegularSize(CDC* pDC) override;
    // Each member lists itself; the index of the last (-1 without members).
    int AddToListBox(CListBox* pWndListBox, BOOL bDeep) override;
    void OnAfterChangeRect(CDC* pDC) override;
    void OnShow(BOOL bShow) override;
    CDARABaseRibbonElement* HitTest(CPoint point) override;
    void SetParentRibbonBar(CDARARibbonBar* pBar) override;
    void SetParentCategory(CDARARibbonCategory* pCategory) override;
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void SetParentMenu(CDARARibbonPanelMenuBar* pMenuBar) override;
    void SetOriginal(CDARABaseRibbonElement* pOriginal) override;
    void OnDraw(CDC* pDC) override;
    void CleanUpSizes() override;
    CDARABaseRibbonElement* Find(const CDARABaseRibbonElement* pElement) override;
    CDARABaseRibbonElement* FindByID(UINT uiCmdID) override;
    CDARABaseRibbonElement* FindByData(DWORD_PTR dwData) override;
    CDARABaseRibbonElement* FindByOriginal(CDARABaseRibbonElement* pOriginal) override;
    CDARABaseRibbonElement* GetPressed() override;
    CDARABaseRibbonElement* GetDroppedDown() override;
    CDARABaseRibbonElement* GetHighlighted() override;
    CDARABaseRibbonElement* GetFocused() override;
    void GetElementsByID(UINT uiCmdID, CDARARibbonElementArray& arElements) override;
    void AddToKeyList(CDARARibbonKeyTipArray& arElems) override;
    void GetVisibleElements(CDARARibbonElementArray& arElements) override;
    void OnRTLChanged(BOOL bIsRTL) override;
    CDARABaseRibbonElement* GetFirstTabStop() override;
    CDARABaseRibbonElement* GetLastTabStop() override;
    void GetItemIDsList(CList<UINT, UINT>& lstItems) const override;
    void OnUpdateCmdUI(CDARARibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL ReplaceByID(UINT uiCmdID, CDARABaseRibbonElement* pElem) override;
    BOOL CanBeStretched() override { return FALSE; }
    BOOL IsAlignByColumn() const override { return FALSE; }

    // FirstOf hands each entry to its callback without a check, so a null stored here would reach
    // that callback.
    CDARARibbonElementArray m_arButtons;
    CDARAImageStrip m_Images;
    CDARAImageStrip m_HotImages;
    CDARAImageStrip m_DisabledImages;

protected:
    // Applies fn to each child in order until it returns non-null.
    template <class Fn> CDARABaseRibbonElement* FirstOf(Fn fn)
    {
        // The size is read again on each pass, so a callback that shortens the array cannot make
        // the loop read past its end.
        for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
            if (CDARABaseRibbonElement* found = fn(m_arButtons[i]))
                return found;
        // Null stands both for an empty group and for one in which no child gave an answer.
        return nullptr;
    }
};
