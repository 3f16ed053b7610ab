// The kinds of grid cell: a colour (swatch and hex text), a date and/or
// time, a check box and a hyperlink.
#pragma once

#include "officeui/grid/DARAGridItem.h"

class CDARAGridColorItem : public CDARAGridItem {
    DECLARE_DYNCREATE(CDARAGridColorItem)
public:
    CDARAGridColorItem();

    // Stores the colour (-1: automatic) without reporting a change.
    void SetColor(COLORREF clr);
    COLORREF GetColor() const { return m_clrColor; }
    void SetAutomaticColor(COLORREF clr) { m_clrAutomatic = clr; }
    // Reads "rrggbb" (hex); missing digits count as 0. FALSE without any.
    static BOOL ParseColor(const CString& strText, COLORREF& clr);

    int OnDrawValue(CDC* pDC, CRect rect) override;
    void OnPrintValue(CDC* pDC, CRect rect) override;
    CString FormatItem() override;
    BOOL OnUpdateValue() override;
    BOOL OnEdit(LPPOINT lptClick) override;
    void OnClickButton(CPoint point) override;
    CRect GetTooltipRect() const override;
    void AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin) override;

protected:
    COLORREF m_clrColor = (COLORREF)-1;
    COLORREF m_clrAutomatic = 0;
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

    int OnDrawValue(CDC* pDC, CRect rect) override;
    BOOL OnClickValue(UINT uiMsg, CPoint point) override;
    BOOL OnSetCursor() const override;

protected:
    CString m_strLink;
};
