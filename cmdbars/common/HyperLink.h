// A static control made into a web-style link: drawn in a link colour and
// underlined, in a hover colour under the mouse, with a hand cursor and a
// tooltip naming its target; a click opens the target with the shell and
// marks the link visited. Shell failures are reported with a text per code.
#pragma once

#include "classlib/Afx.h"

class CTKHyperLink : public CStatic {
public:
    static constexpr UINT_PTR TIMER_HOVER = 1;

    CTKHyperLink();
    ~CTKHyperLink() override;

    virtual void SetURL(const CString& url);
    virtual CString GetURL() const { return m_strURL; }
    virtual void SetColors(COLORREF link, COLORREF visited, COLORREF hover);
    virtual COLORREF GetLinkColor() const { return m_clrLink; }
    virtual COLORREF GetVisitedColor() const { return m_clrVisited; }
    virtual COLORREF GetHoverColor() const { return m_clrHover; }
    virtual void SetVisited(BOOL visited);
    virtual BOOL GetVisited() const { return m_bVisited; }
    virtual void SetLinkCursor(HCURSOR cursor) { m_hLinkCursor = cursor; }
    virtual HCURSOR GetLinkCursor() const { return m_hLinkCursor; }
    virtual void SetUnderline(BOOL underline);
    virtual BOOL GetUnderline() const { return m_bUnderline; }
    virtual void SetBackColor(COLORREF color);
    virtual COLORREF GetBackColor() const;
    virtual BOOL GotoURL(LPCWSTR file, int show, LPCWSTR parameters = nullptr, LPCWSTR directory = nullptr);
    virtual BOOL IsTextControl() const;
    virtual BOOL IsCursorInText() const;
    virtual void ReportError(int code);
    virtual BOOL InitControl();
    virtual BOOL SetLinkFont();
    virtual BOOL CreateLinkFont(CFont& font, BOOL underline);

    // The rectangle (screen coordinates) over which the link reacts.
    CRect GetTextRectOnScreen() const;
    // The message for a shell error code (string resources 9037-9050).
    static CString GetErrorText(int code);
    // Opens a file with the shell's "open" verb (tests replace it).
    static HINSTANCE(WINAPI* s_pfnShellExecute)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);

    BOOL PreTranslateMessage(MSG* msg) override;

    BYTE m_bFollow = 1;
    BYTE m_bInitOnSubclass = 1;
    BYTE m_bUnderline = 1;
    BYTE m_bHover = 0;
    BYTE m_bVisited = 0;
    BYTE m_bToolTip = 1;
    CFont m_fontLink;
    CString m_strURL;
    CString m_strTipText;
    HCURSOR m_hLinkCursor = nullptr;
    COLORREF m_clrLink = RGB(0, 0, 255);
    COLORREF m_clrHover = RGB(255, 0, 0);
    COLORREF m_clrVisited = RGB(128, 0, 128);
    COLORREF m_clrBack = static_cast<COLORREF>(-1);
    CToolTipCtrl m_toolTip;

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void PreSubclassWindow() override;
    void Redraw();

    int OnCreate(LPCREATESTRUCT create);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnWindowPosChanged(WINDOWPOS* pos);
    LRESULT OnNcHitTest(CPoint point);
    BOOL OnClicked();
    DECLARE_MESSAGE_MAP()
};
