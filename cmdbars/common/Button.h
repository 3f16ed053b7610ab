// The toolkit's owner-drawn push button: its whole look comes from a button
// theme, with an optional image that has hot, faded, shadow and disabled
// forms. It tracks the mouse itself to know when it is hot and paints
// through a memory DC.
#pragma once

#include "cmdbars/common/ButtonTheme.h"
#include "cmdbars/common/ImageIcon.h"

class CTKButton : public CButton, public CTKThemeStyleHost {
public:
    static constexpr UINT_PTR TIMER_HOT = 1;

    explicit CTKButton(CRuntimeClass* factoryClass = nullptr);
    ~CTKButton() override;

    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    virtual BOOL SetIcon(CSize size, const CTKPIconHandle& normal, const CTKPIconHandle& hot, BOOL redraw = TRUE);
    virtual BOOL SetIcon(CSize size, UINT normalId, UINT hotId = 0, BOOL redraw = TRUE);
    virtual BOOL SetIcon(CSize size, HICON normal, HICON hot, BOOL redraw = TRUE);
    using CButton::SetIcon;
    virtual BOOL SetBitmap(CSize size, UINT id, BOOL redraw = TRUE);
    using CButton::SetBitmap;
    virtual BOOL SetImageAndTextPoints(CPoint image, CPoint text, BOOL redraw = TRUE);
    virtual DWORD SetXButtonStyle(DWORD style, BOOL redraw = TRUE);
    virtual DWORD GetXButtonStyle() const { return m_dwxStyle; }
    virtual BOOL HasTheme() const { return GetTheme() != nullptr; }
    virtual BOOL SetColors(COLORREF face, COLORREF light, COLORREF shadow, COLORREF text);
    virtual void SetFaceColor(COLORREF color);
    virtual COLORREF GetFaceColor() const;
    virtual void SetLightColor(COLORREF color);
    virtual void SetShadowColor(COLORREF color);
    virtual void SetTextColor(COLORREF color);
    virtual void ToggleDrawImages();
    virtual CFont* SetButtonFont(CFont* font);
    virtual BOOL MakeOwnerDraw();
    virtual void FreeImage();
    virtual CString GetButtonText(BOOL strip) const;
    // The same operations under the names other parts of the system use.
    void SetColorFace(COLORREF color) { SetFaceColor(color); }
    CFont* SetFont(CFont* font, BOOL = TRUE) { return SetButtonFont(font); }

    CTKButtonTheme* GetButtonTheme() const { return dynamic_cast<CTKButtonTheme*>(GetTheme()); }
    CTKPImageIcon* GetImage() const { return m_pImage; }
    BOOL IsHot() const { return m_bHot; }
    // One step of hot tracking (timer 1); true when it stopped the timer.
    BOOL OnHotTrackStep();

    int m_nBorderGap = 4;
    int m_nImageGap = 8;
    BYTE m_bOwnerDrawOnSubclass = 1;
    BOOL m_bHot = FALSE;
    BOOL m_bUseFixedPositions = FALSE;
    BOOL m_bMouseDown = FALSE;
    BOOL m_bPaintedHot = FALSE;
    DWORD m_dwxStyle = TKBS_FLAT;
    CSize m_sizeImage = CSize(0, 0);
    CPoint m_ptImage = CPoint(0, 0);
    CPoint m_ptText = CPoint(0, 0);
    CTKPImageIcon* m_pImage = nullptr;

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void PreSubclassWindow() override;

    int OnCreate(LPCREATESTRUCT create);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnSettingChange(UINT flags, LPCWSTR section);
    void OnSysColorChange();
    DECLARE_MESSAGE_MAP()
};
