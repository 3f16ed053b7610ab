// The ribbon's elements. The ribbon code fills in their behaviour; the
// foundation needs their run-time classes and the state queries the looks
// ask while drawing.
#pragma once

#include "officeui/docking/DARABaseControlBar.h"

class CDARARibbonCategory;
class CDARARibbonBar;

class CDARABaseRibbonElement : public CObject {
    DECLARE_DYNAMIC(CDARABaseRibbonElement)
public:
    CDARABaseRibbonElement() = default;

    virtual BOOL IsHighlighted() const { return m_bIsHighlighted; }
    virtual BOOL IsFocused() const { return m_bIsFocused; }
    virtual BOOL IsPressed() const { return m_bIsPressed; }
    virtual BOOL IsDisabled() const { return m_bIsDisabled; }
    virtual BOOL IsChecked() const { return m_bIsChecked; }
    virtual BOOL IsDroppedDown() const { return m_bIsDroppedDown; }
    virtual CRect GetRect() const { return m_rect; }
    // The menu-mode flag of the panel menu the element sits in; 0 outside one.
    virtual BOOL IsMenuMode() const { return m_bMenuMode; }

    CRect m_rect;
    BOOL m_bIsHighlighted = FALSE;
    BOOL m_bIsFocused = FALSE;
    BOOL m_bIsPressed = FALSE;
    BOOL m_bIsDisabled = FALSE;
    BOOL m_bIsChecked = FALSE;
    BOOL m_bIsDroppedDown = FALSE;
    BOOL m_bMenuMode = FALSE;
};

class CDARARibbonButton : public CDARABaseRibbonElement {
    DECLARE_DYNCREATE(CDARARibbonButton)
public:
    CDARARibbonButton() = default;
    // A split button's split part and its direction.
    virtual CRect GetSplitRect() const { return m_rectSplit; }
    virtual BOOL IsSplitHorizontal() const { return m_bSplitHorz; }

    // The large image and the label under it.
    virtual CSize GetImageSize(BOOL /*bLarge*/) const { return CSize(0, 0); }
    virtual void DrawImage(CDC* /*pDC*/, BOOL /*bLarge*/, CRect /*rectImage*/) {}
    virtual void DrawBottomText(CDC* /*pDC*/, const CRect& /*rectImage*/) {}
    // A default panel button with its own frame.
    virtual BOOL HasOwnFrame() const { return m_bOwnFrame; }

    CRect m_rectSplit;
    BOOL m_bSplitHorz = FALSE;
    BOOL m_bOwnFrame = FALSE;
};

class CDARARibbonEdit : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonEdit)
public:
    CDARARibbonEdit() = default;
    virtual CRect GetEditRect() const { return m_rectEdit; }
    CRect m_rectEdit;
};

class CDARARibbonPanel : public CObject {
    DECLARE_DYNCREATE(CDARARibbonPanel)
public:
    CDARARibbonPanel() = default;
    virtual BOOL IsCollapsed() const { return !m_rectCollapsed.IsRectEmpty(); }
    BOOL IsHighlighted() const { return m_bIsHighlighted; }
    CRect m_rectCollapsed;
    BOOL m_bIsHighlighted = FALSE;
    CString m_strName;
    // The button of a collapsed panel and the launch button (null: none).
    CDARARibbonButton* m_pCollapsedButton = nullptr;
    CDARARibbonButton* m_pLaunchButton = nullptr;
};

class CDARARibbonCategory : public CObject {
    DECLARE_DYNCREATE(CDARARibbonCategory)
public:
    CDARARibbonCategory() = default;
    virtual CRect GetTabRect() const { return m_rectTab; }
    virtual int GetColorIndex() const { return m_nColorIndex; }
    CRect m_rectTab;
    int m_nColorIndex = 0;
    CDARARibbonBar* m_pBar = nullptr;
};

class CDARARibbonTab : public CDARABaseRibbonElement {
    DECLARE_DYNAMIC(CDARARibbonTab)
public:
    CDARARibbonTab() = default;
    virtual BOOL IsPlainFill() const { return FALSE; }
    CDARARibbonCategory* m_pCategory = nullptr;
};

class CDARARibbonCaptionButton : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonCaptionButton)
public:
    CDARARibbonCaptionButton() = default;
    UINT m_nSystemCommand = 0;
};

class CDARARibbonContextCaption : public CDARARibbonButton {
    DECLARE_DYNAMIC(CDARARibbonContextCaption)
public:
    CDARARibbonContextCaption() = default;
    int m_nColorIndex = 0;
};

class CDARARibbonSlider : public CDARABaseRibbonElement {
    DECLARE_DYNCREATE(CDARARibbonSlider)
public:
    CDARARibbonSlider() = default;
    DWORD m_dwStyle = 0;
    BOOL m_bSecondMark = FALSE;
};

class CDARARibbonBar : public CDARAControlBar {
    DECLARE_DYNAMIC(CDARARibbonBar)
public:
    CDARARibbonBar() = default;
    virtual BOOL IsMinimized() const { return m_bMinimized; }
    virtual int GetTabSeparatorValue() const { return m_nTabSeparator; }
    // Whether the ribbon replaces the frame caption, and shows its icon there.
    virtual BOOL IsReplaceFrameCaption() const { return m_bReplaceCaption; }
    virtual BOOL IsCaptionIconShown() const { return m_bCaptionIcon; }
    BOOL m_bMinimized = FALSE;
    int m_nTabSeparator = 0;
    BOOL m_bReplaceCaption = FALSE;
    BOOL m_bCaptionIcon = TRUE;
};
