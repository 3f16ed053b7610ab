// The kinds of grid cell: a colour (swatch and hex text), a date and/or
// time, a check box and a hyperlink.
#pragma once

#include "officeui/grid/DARAGridItem.h"

#include <vector>

class CDARAGridColorPopup;

class CDARAGridColorItem : public CDARAGridItem {
    DECLARE_DYNCREATE(CDARAGridColorItem)
public:
    CDARAGridColorItem();
    ~CDARAGridColorItem() override;

    // Stores the colour (-1: automatic) without reporting a change.
    void SetColor(COLORREF clr);
    COLORREF GetColor() const { return m_clrColor; }
    void SetAutomaticColor(COLORREF clr) { m_clrAutomatic = clr; }
    // Scans "rrggbb" as two hex digits a part; parts the scan does not
    // reach are 0.
    static COLORREF ParseColor(const CString& strText);
    // The pop-up's automatic and other-colours buttons (an empty caption
    // shows none) and its palette (empty: the system colours).
    void EnableAutomaticButton(LPCTSTR lpszText, COLORREF clrAutomatic)
    {
        m_strAutomatic = lpszText ? lpszText : L"";
        m_clrAutomatic = clrAutomatic;
    }
    void EnableOtherButton(LPCTSTR lpszText, BOOL bStandardDialog = FALSE)
    {
        m_strOther = lpszText ? lpszText : L"";
        m_bStandardDialog = bStandardDialog;
    }
    void SetColorsPalette(const std::vector<COLORREF>& colors, int nColumns = 5)
    {
        m_palette = colors;
        m_nPaletteColumns = nColumns;
    }
    CDARAGridColorPopup* GetPopup() const { return m_pPopup; }
    // The grid's report that the pop-up is gone.
    void OnPopupClosed();

    int OnDrawValue(CDC* pDC, CRect rect) override;
    void OnPrintValue(CDC* pDC, CRect rect) override;
    CString FormatItem() override;
    BOOL OnUpdateValue() override;
    BOOL OnEdit(LPPOINT lptClick) override;
    void OnClickButton(CPoint point) override;
    CRect GetTooltipRect() const override;
    void AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin) override;
    BOOL OnKillFocus(CWnd* pNewWnd) override;
    BOOL OnEditKillFocus() override { return m_pPopup == nullptr; }

protected:
    COLORREF m_clrColor = (COLORREF)-1;
    COLORREF m_clrAutomatic = 0;
    CString m_strAutomatic;
    BOOL m_bStandardDialog = FALSE;
    CString m_strOther;
    CDARAGridColorPopup* m_pPopup = nullptr;
    std::vector<COLORREF> m_palette;
    int m_nPaletteColumns = 5;
};

class CDARAGridDateTimeItem : public CDARAGridItem {
    DECLARE_DYNCREATE(CDARAGridDateTimeItem)
public:
    enum { ModeDateTime = 0, ModeDate = 2, ModeTime = 4 };
    CDARAGridDateTimeItem();

    void SetMode(int nMode) { m_nMode = nMode; m_bTextStale = TRUE; }
    int GetMode() const { return m_nMode; }

    CString FormatItem() override;
    BOOL OnUpdateValue() override;
    // The library's date/time field, showing the parts of the mode.
    CWnd* CreateInPlaceEdit(CRect rectEdit, BOOL& bDefaultFormat) override;
    BOOL PushChar(UINT nChar) override;
    void AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin) override;
    void ExtensionHook1(LPARAM) override { Redraw(); }
    void ExtensionHook2(LPARAM) override { Redraw(); }

protected:
    int m_nMode = ModeDateTime;
};

class CDARAGridCheckItem : public CDARAGridItem {
    DECLARE_DYNCREATE(CDARAGridCheckItem)
public:
    CDARAGridCheckItem();
    explicit CDARAGridCheckItem(BOOL bChecked, DWORD_PTR dwData = 0);

    BOOL IsChecked() const;
    // Flips the value and reports the change.
    void Toggle();

    int OnDrawValue(CDC* pDC, CRect rect) override;
    CString FormatItem() override { return CString(); }
    BOOL OnClickValue(UINT uiMsg, CPoint point) override;
    BOOL OnDblClick(CPoint point) override;
    BOOL PushChar(UINT nChar) override;
};

class CDARAGridURLItem : public CDARAGridItem {
    DECLARE_DYNCREATE(CDARAGridURLItem)
public:
    CDARAGridURLItem();
    CDARAGridURLItem(LPCTSTR lpszText, LPCTSTR lpszLink);

    void SetLink(LPCTSTR lpszLink) { m_strLink = lpszLink; }
    // What a click opens: the link, or "http://" and the text without one.
    CString GetLinkTarget() const;
    // The text shown: the value as a string.
    CString GetLinkText() const;

    int OnDrawValue(CDC* pDC, CRect rect) override;
    BOOL OnClickValue(UINT uiMsg, CPoint point) override;
    BOOL OnSetCursor() const override;

protected:
    CString m_strLink;
};
