// Tooltips for windows that draw their own items (bars, the status bar,
// panels): the owner reports its mouse messages, the controller asks the
// owner's tool hit test which item is under the pointer, keeps one tooltip
// window per top-level window, registers the item as its tool and relays
// the message. The tooltip window is the system's control or one of the
// toolkit's own windows speaking the same tooltip messages.
#pragma once

#include "classlib/Afx.h"

#include <commctrl.h>

#include <vector>

// Kinds of tooltip window.
enum TKPToolTipKind : int {
    TKPTIP_STANDARD = 0,  // the system's tooltip control
    TKPTIP_BALLOON = 1,   // the system's balloon tooltip
    TKPTIP_PLAIN = 2,     // the toolkit's own window
    TKPTIP_RICH = 3,      // the toolkit's own window showing RTF text
    TKPTIP_OFFICE = 4,    // the toolkit's own window with a gradient
};

// Where a title-mode hit test puts the tip's title and body (lParam of a
// full-size TOOLINFO); heap copies, freed by the controller.
struct TKPTOOLTIPTEXTS {
    LPWSTR lpszDescription;
    LPWSTR lpszTitle;
};

// Asked of a child control by the tooltip machinery: a control that
// answers 1 lets its parent (the bar hosting it) stand for it.
constexpr UINT TKP_WM_TIPPARENT = 0x2A48;

class CTKPToolTipController : public CCmdTarget {
public:
    CTKPToolTipController();
    ~CTKPToolTipController() override;

    void ModifyStyle(DWORD remove, DWORD add);
    DWORD GetStyle() const { return m_dwStyle; }
    void SetToolTipKind(int kind) { DestroyToolTip(); m_nKind = kind; }
    int GetToolTipKind() const { return m_nKind; }
    void EnableTitleMode(BOOL enable) { m_bTitleMode = enable; }
    void SetMaxTipWidth(int width) { m_nMaxTipWidth = width; }
    int GetMaxTipWidth() const { return m_nMaxTipWidth; }
    void SetMargin(const RECT& margin) { m_rcMargin = margin; }
    const CRect& GetMargin() const { return m_rcMargin; }
    void SetDelayTime(int initial, int reshow, int autoPop);
    // -1: the colour table's info background (24) and info text (23).
    void SetTipBkColor(COLORREF color) { m_clrTipBack = color; }
    void SetTipTextColor(COLORREF color) { m_clrTipText = color; }
    COLORREF GetTipBkColor() const;
    COLORREF GetTipTextColor() const;

    void RelayHover(CWnd* owner, UINT message, WPARAM wParam, LPARAM lParam);
    void FilterToolTipMessage(CWnd* owner, MSG* msg);
    void CancelToolTip();
    virtual CWnd* CreateToolTip(CWnd* topLevel);
    CWnd* GetToolTipWnd() const { return m_pToolTip; }
    const TOOLINFOW& GetLastInfo() const { return m_lastInfo; }

    // For owners' hit tests.
    static void FillToolInfo(TOOLINFOW* info, HWND hwnd, const RECT& rect, UINT_PTR id, LPCWSTR text,
                             LPCWSTR title = nullptr, LPCWSTR description = nullptr);

private:
    void DestroyToolTip();
    void Configure();
    void RelayToTip(const MSG& msg);
    static void FreeTexts(TOOLINFOW& info);

    BOOL m_bTitleMode = FALSE;
    int m_nKind = TKPTIP_STANDARD;

public:
    // comctl32's version (major * 65536 + minor), replaceable for tests.
    DWORD m_dwComCtlVersion = 0;
    int m_nTitleIcon = 1;

private:
    int m_nMaxTipWidth;
    DWORD m_dwStyle = TTS_NOPREFIX;
    CRect m_rcMargin = CRect(0, 0, 0, 0);
    int m_nDelayInitial = -1;
    int m_nDelayReshow = -1;
    int m_nDelayAutoPop = -1;
    CWnd* m_pToolTip = nullptr;
    TOOLINFOW m_lastInfo = {};
    COLORREF m_clrTipBack = static_cast<COLORREF>(-1);
    COLORREF m_clrTipText = static_cast<COLORREF>(-1);
};

// The name other parts of the system use.
using CTKPTooltipController = CTKPToolTipController;

// The system's tooltip control with the toolkit's window-from-point rule.
class CTKPToolTipCtrl : public CToolTipCtrl {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The toolkit's own tooltip window.
class CTKPToolTipWnd : public CWnd {
public:
    struct Tool {
        CString text;
        BOOL callback = FALSE;
        UINT flags = 0;
        CRect rect;
        HINSTANCE module = nullptr;
        HWND hwnd = nullptr;
        UINT_PTR id = 0;
    };

    explicit CTKPToolTipWnd(CTKPToolTipController* controller);
    ~CTKPToolTipWnd() override;

    BOOL Create(CWnd* topLevel, DWORD style);
    // The size of the tip for the tool (0 x 0: nothing to show).
    virtual CSize CalcTipSize(const Tool* tool);
    CString GetToolText(const Tool* tool);
    const Tool* GetCurrentTool() const { return m_pCurrent; }
    const Tool* GetPendingTool() const { return m_pPending; }
    const CString& GetTitle() const { return m_strTitle; }
    int GetToolCount() const { return static_cast<int>(m_tools.size()); }
    // The tool under the screen point; null while a mouse button is down.
    const Tool* ToolFromPoint(POINT screen) const;
    void OnRelayEvent(const MSG& msg);
    void ShowTip(const Tool* tool);
    // The initial delay is over; the cursor is where the pointer is now.
    void OnPendingTimer(POINT cursor);
    static HWND AdjustedWindowFromPoint(POINT screen);

    virtual void DrawBackground(CDC* dc, const CRect& client);
    virtual void DrawTip(CDC* dc);

    static constexpr UINT_PTR TIMER_PENDING = 1;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    Tool* FindTool(HWND hwnd, UINT_PTR id);
    void RemoveTool(Tool* tool);
    void KillPendingTimer();
    static LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam);

    std::vector<Tool*> m_tools;
    CTKPToolTipController* m_pController;
    const Tool* m_pCurrent = nullptr;
    const Tool* m_pClicked = nullptr;
    const Tool* m_pPending = nullptr;
    CFont m_font;
    UINT_PTR m_nPendingTimer = 0;  // the timer of the pending tool, 0 when none

public:
    DWORD m_dwLastShowHide = 0;  // tick of the last show or hide

protected:
    DWORD m_dwInitialDelay = 500;     // from the pointer's arrival to the tip
    DWORD m_dwReshowThreshold = 200;  // within this of a show or hide the next tip shows at once
    CString m_strTitle;
    BOOL m_bActive = FALSE;
    HWND m_hwndOwner = nullptr;
};

class CTKPToolTipOfficeWnd : public CTKPToolTipWnd {
public:
    using CTKPToolTipWnd::CTKPToolTipWnd;
    void DrawBackground(CDC* dc, const CRect& client) override;
};

class CTKPToolTipRichWnd : public CTKPToolTipWnd {
public:
    using CTKPToolTipWnd::CTKPToolTipWnd;
    CSize CalcTipSize(const Tool* tool) override;
    void DrawTip(CDC* dc) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL EnsureRichEdit();
    CSize RequestSize(int width);

    HWND m_hwndRich = nullptr;
    CSize m_sizeRequested = CSize(0, 0);
};
