// Windows with message maps.
//
// A class lists the messages it handles between BEGIN_MESSAGE_MAP and
// END_MESSAGE_MAP (MessageMap.h, WndMessageMap.h); a message that no class
// of the chain handles goes to the window's default procedure. WM_COMMAND
// and WM_NOTIFY from a control are first reflected to the control's own
// object (ON_CONTROL_REFLECT, ON_NOTIFY_REFLECT), then routed as commands
// through OnCmdMsg; owner-draw, WM_CTLCOLOR and scroll messages that the
// parent does not handle are reflected the same way. A CWnd is attached to its HWND for the window's
// whole life, so FromHandlePermanent finds it again from a handle.
#pragma once

#include "classlib/AfxCore.h"
#include "classlib/CmdTarget.h"
#include "classlib/MessageMap.h"
#include "classlib/String.h"

#include "classlib/Geometry.h"

#include <shellapi.h>  // HDROP

class CWnd;
class CCmdUI;
class CDC;
class CFile;
class CListBox;
class CMenu;
class CScrollBar;
class COleControlSite;
struct AFX_EVENTSINKMAP;

class CRect;

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The CWnd attached to a handle, or null when the window is not ours.
    static CWnd* FromHandlePermanent(HWND hwnd);
    // The attached CWnd, else a temporary one for this thread that lives
    // until its next idle time (never null for a non-null handle).
    static CWnd* FromHandle(HWND hwnd);
    static void DeleteTempMap();
    // Attaches this object to an existing window and routes its messages
    // through the message map.
    BOOL SubclassWindow(HWND hwnd);
    HWND Detach();

    // Messages the program sends or posts to itself.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    void SetWindowText(LPCWSTR text);
    CString GetWindowText() const;
    void GetClientRect(LPRECT rect) const;
    BOOL IsIconic() const;
    BOOL IsWindowVisible() const;
    BOOL ShowWindow(int command);
    HICON SetIcon(HICON icon, BOOL big);
    BOOL DestroyWindow();

    // Hook points.
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void PostNcDestroy() {}

    // Handlers that message maps name; each default passes the message on
    // (the owner-draw, list-box and scroll ones first reflect it to the
    // control it is about).
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnActivateApp(BOOL active, DWORD threadId);
    void OnCaptureChanged(CWnd* wnd);
    int OnCharToItem(UINT ch, CListBox* listBox, UINT index);
    void OnContextMenu(CWnd* wnd, CPoint point);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnEnterIdle(UINT why, CWnd* who);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
    void OnIconEraseBkgnd(CDC* dc);
    void OnInitMenu(CMenu* menu);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    void OnKillFocus(CWnd* newWnd);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMButtonDblClk(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    LRESULT OnMenuChar(UINT ch, UINT flags, CMenu* menu);
    int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    void OnMouseHover(UINT flags, CPoint point);
    void OnMouseHWheel(UINT flags, short delta, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    void OnNcLButtonDown(UINT hitTest, CPoint point);
    void OnNcLButtonUp(UINT hitTest, CPoint point);
    void OnNcMouseHover(UINT hitTest, CPoint point);
    void OnNcMouseMove(UINT hitTest, CPoint point);
    void OnNcRButtonDown(UINT hitTest, CPoint point);
    void OnNcRButtonUp(UINT hitTest, CPoint point);
    void OnPaletteChanged(CWnd* focusWnd);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnSetFocus(CWnd* oldWnd);
    int OnVKeyToItem(UINT key, CListBox* listBox, UINT index);
    void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
    void OnCancelMode();
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnChildActivate();
    void OnClose();
    int OnCompareItem(int idCtl, LPCOMPAREITEMSTRUCT compare);
    BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* data);
    int OnCreate(LPCREATESTRUCT create);
    void OnDeadChar(UINT ch, UINT repeat, UINT flags);
    void OnDeleteItem(int idCtl, LPDELETEITEMSTRUCT item);
    void OnDestroy();
    BOOL OnDeviceChange(UINT eventType, DWORD_PTR data);
    void OnDrawItem(int idCtl, LPDRAWITEMSTRUCT draw);
    void OnDropFiles(HDROP drop);
    void OnEnable(BOOL enable);
    void OnEndSession(BOOL ending);
    void OnEnterMenuLoop(BOOL trackPopup);
    void OnExitMenuLoop(BOOL trackPopup);
    void OnEnterSizeMove();
    void OnExitSizeMove();
    void OnFontChange();
    UINT OnGetDlgCode();
    void OnGetMinMaxInfo(MINMAXINFO* info);
    BOOL OnHelpInfo(HELPINFO* info);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnMeasureItem(int idCtl, LPMEASUREITEMSTRUCT measure);
    void OnMenuSelect(UINT itemId, UINT flags, HMENU sysMenu);
    void OnMouseLeave();
    void OnMove(int x, int y);
    void OnMoving(UINT side, LPRECT rect);
    BOOL OnNcActivate(BOOL active);
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    BOOL OnNcCreate(LPCREATESTRUCT create);
    void OnNcDestroy();
    void OnNcMouseLeave();
    void OnNcPaint();
    void OnPaint();
    void OnParentNotify(UINT message, LPARAM lParam);
    UINT OnPowerBroadcast(UINT event, LPARAM data);
    HCURSOR OnQueryDragIcon();
    BOOL OnQueryEndSession();
    BOOL OnQueryNewPalette();
    void OnSettingChange(UINT flags, LPCWSTR section);
    void OnShowWindow(BOOL show, UINT status);
    void OnSize(UINT type, int cx, int cy);
    void OnSizing(UINT side, LPRECT rect);
    void OnStyleChanged(int styleType, LPSTYLESTRUCT style);
    void OnStyleChanging(int styleType, LPSTYLESTRUCT style);
    void OnSysChar(UINT ch, UINT repeat, UINT flags);
    void OnSysColorChange();
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnSysKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnSysKeyUp(UINT ch, UINT repeat, UINT flags);
    LRESULT OnThemeChanged();
    void OnTimeChange();
    void OnTimer(UINT_PTR id);
    void OnWindowPosChanging(WINDOWPOS* pos);
    void OnWindowPosChanged(WINDOWPOS* pos);
    void OnWinIniChange(LPCWSTR section);

    // The current message, passed to the default procedure.
    LRESULT Default();

    // An OLE control in this window's place (ControlContainer.cpp): made
    // by CLSID or ProgID, called through its IDispatch; its events go to the
    // parent's event-sink map.
    BOOL CreateControl(REFCLSID clsid, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CFile* persist = nullptr, BOOL storage = FALSE, BSTR licenseKey = nullptr);
    BOOL CreateControl(LPCWSTR classOrProgId, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       UINT id, CFile* persist = nullptr, BOOL storage = FALSE, BSTR licenseKey = nullptr);
    void InvokeHelper(DISPID id, WORD flags, VARTYPE returnType, void* result, const BYTE* paramInfo, ...);
    void GetProperty(DISPID id, VARTYPE type, void* value) const;
    void SetProperty(DISPID id, VARTYPE type, ...);
    LPUNKNOWN GetControlUnknown();
    COleControlSite* m_pCtrlSite = nullptr;
    static const AFX_EVENTSINKMAP* GetThisEventSinkMap();
    virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const;

    // Reflection of a parent's notification to the control it is about.
    // OnChildNotify runs in the control; TRUE when the control handled it
    // (the parent then does nothing more).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL SendChildNotifyLastMsg(LRESULT* result = nullptr);
    static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);

    // Offers a queued message to the PreTranslateMessage of the window it is
    // for and of its parents up to (and including) stopAt.
    static BOOL WalkPreTranslateTree(HWND stopAt, MSG* msg);

protected:
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // The procedure the window had before we attached (the class procedure).
    WNDPROC m_superProc = nullptr;

    friend LRESULT CALLBACK GwWindowProc(HWND, UINT, WPARAM, LPARAM);
    friend class CDialog;

private:
    void Attach(HWND hwnd);
};

// Window procedure of every window attached to a CWnd.
LRESULT CALLBACK GwWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the next window created on this thread attach to wnd before its first
// message (WM_NCCREATE / WM_CREATE reach the message map).
void GwHookWindowCreate(CWnd* wnd);
bool GwUnhookWindowCreate();

// The kind of a WM_CTLCOLORxxx message, as ON_WM_CTLCOLOR's handlers get it.
struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

#include "classlib/WndMessageMap.h"
