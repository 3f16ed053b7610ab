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
#include "classlib/Geometry.h"
#include "classlib/String.h"
#include "classlib/WndFlags.h"

#include <commctrl.h>  // TOOLINFO
#include <shellapi.h>  // HDROP

class CWnd;
class CCmdUI;
class CDC;
class CFile;
class CListBox;
class CFont;
class CRgn;
class CMenu;
class CScrollBar;
class CFrameWnd;
class GwTemplateControlScope;
class CDataExchange;
class COleControlSite;
struct AFX_EVENTSINKMAP;
struct CCreateContext;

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
    // through the message map (PreSubclassWindow first).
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
    virtual BOOL DestroyWindow();

    // --- Creation (WndCreate.cpp) -------------------------------------
    // The window is made with this object attached from its first message
    // (PreCreateWindow may change the parameters first). When creation fails
    // before a window exists, PostNcDestroy still runs, so objects that
    // delete themselves there are not lost.
    virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        CCreateContext* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int cx,
                          int cy, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, LPVOID param = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
    // Called just before the window is attached (during creation, or from
    // SubclassWindow); AfxIsCreatingWindow tells which.
    virtual void PreSubclassWindow() {}
    // Attaches without subclassing (messages keep going to the class's
    // procedure); FALSE when the handle is null or already attached.
    BOOL Attach(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    virtual BOOL IsFrameWnd() const { return FALSE; }

    // WF_ flags of the framework's own state (modal loop, tool tips, ...).
    UINT m_nFlags = 0;
    // The owner the framework routes to, when it differs from the parent.
    HWND m_hWndOwner = nullptr;

    // --- Relations (WndTree.cpp) ---------------------------------------
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* parent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner);
    CWnd* GetTopLevelParent() const;
    CWnd* GetTopLevelOwner() const;
    CWnd* GetParentOwner() const;
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    CWnd* GetWindow(UINT command) const;
    CWnd* GetDlgItem(int id) const;
    void GetDlgItem(int id, HWND* hwnd) const { *hwnd = ::GetDlgItem(m_hWnd, id); }
    CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;
    CWnd* ChildWindowFromPoint(POINT point, UINT flags = CWP_ALL) const;
    BOOL IsChild(const CWnd* wnd) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, id)); }
    static CWnd* WindowFromPoint(POINT point);
    static CWnd* FindWindow(LPCWSTR className, LPCWSTR windowName);
    static CWnd* GetDesktopWindow();
    static CWnd* GetFocus();
    CWnd* SetFocus();
    static CWnd* GetCapture();
    CWnd* SetCapture();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    static CWnd* GetForegroundWindow();
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    // The window a message box or modal dialog should be owned by.
    static CWnd* GetSafeOwner(CWnd* parent = nullptr, HWND* topLevel = nullptr);

    // --- Styles and geometry (WndTree.cpp) -----------------------------
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
    // With swpFlags, the frame is recalculated through SetWindowPos.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
    static BOOL ModifyStyle(HWND hwnd, DWORD remove, DWORD add, UINT swpFlags);
    static BOOL ModifyStyleEx(HWND hwnd, DWORD remove, DWORD add, UINT swpFlags);
    static const CWnd& wndTop;
    static const CWnd& wndBottom;
    static const CWnd& wndTopMost;
    static const CWnd& wndNoTopMost;
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
    void MapWindowPoints(CWnd* to, LPRECT rect) const;
    enum AdjustType { adjustBorder = 0, adjustOutside = 1 };
    virtual void CalcWindowRect(LPRECT clientRect, UINT adjustType = adjustBorder);
    int SetWindowRgn(HRGN region, BOOL redraw) { return ::SetWindowRgn(m_hWnd, region, redraw); }
    int GetWindowRgn(HRGN region) const { return ::GetWindowRgn(m_hWnd, region); }
    void CenterWindow(CWnd* alternateOwner = nullptr);
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    BOOL FlashWindow(BOOL invert) { return ::FlashWindow(m_hWnd, invert); }
    void ShowOwnedPopups(BOOL show = TRUE) { ::ShowOwnedPopups(m_hWnd, show); }
    // Lays out the control bars with ids in [first, last] (WM_SIZEPARENT)
    // and gives the rest of the client area to the child leftOver.
    enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2, reposNoPosLeftOver = 0x8000 };
    void RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags = reposDefault, LPRECT param = nullptr,
                        LPCRECT clientRect = nullptr, BOOL stretch = TRUE);

    // --- Painting and state (WndTree.cpp) ------------------------------
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void InvalidateRgn(CRgn* region, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
    void ValidateRgn(CRgn* region);
    BOOL RedrawWindow(LPCRECT update = nullptr, CRgn* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void SetRedraw(BOOL redraw = TRUE) { ::SendMessageW(m_hWnd, WM_SETREDRAW, redraw, 0); }
    BOOL LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
    void UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }
    BOOL GetUpdateRect(LPRECT rect, BOOL erase = FALSE) { return ::GetUpdateRect(m_hWnd, rect, erase); }
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    CDC* BeginPaint(LPPAINTSTRUCT paint);
    void EndPaint(LPPAINTSTRUCT paint);
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    int GetWindowText(LPWSTR text, int maxCount) const { return ::GetWindowTextW(m_hWnd, text, maxCount); }
    void GetWindowText(CString& text) const { text = GetWindowText(); }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);

    // Dialog items.
    void SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemTextW(m_hWnd, id, text); }
    int GetDlgItemText(int id, CString& text) const;
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const
    {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
    int GetCheckedRadioButton(int first, int last) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
    }

    // Menus.
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
    CMenu* GetSystemMenu(BOOL revert) const;

    // --- Scroll bars (WndScroll.cpp) -----------------------------------
    // A window's scroll bar is its own (WS_HSCROLL/WS_VSCROLL), unless
    // GetScrollBarCtrl names a sibling scroll-bar control (splitter panes).
    virtual CScrollBar* GetScrollBarCtrl(int bar) const;
    int GetScrollPos(int bar) const;
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    void GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const;
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    int GetScrollLimit(int bar) const;
    void ShowScrollBar(UINT bar, BOOL show = TRUE);
    void EnableScrollBarCtrl(int bar, BOOL enable = TRUE);
    BOOL EnableScrollBar(int bar, UINT arrows = ESB_ENABLE_BOTH);
    void ScrollWindow(int dx, int dy, LPCRECT scroll = nullptr, LPCRECT clip = nullptr);
    int ScrollWindowEx(int dx, int dy, LPCRECT scroll, LPCRECT clip, CRgn* update, LPRECT updateRect, UINT flags);

    // --- Descendants and dialog-template children (WndDescendants.cpp) --
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE,
                                  BOOL onlyPermanent = FALSE);
    static void SendMessageToDescendants(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                         BOOL onlyPermanent);
    // Updates the command state of the dialog's controls from the target
    // (a control is disabled when no target handles its id, if asked).
    void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);
    // Fills list and combo boxes from the template's RT_DLGINIT data.
    BOOL ExecuteDlgInit(LPCWSTR templateName);
    BOOL ExecuteDlgInit(LPVOID resource);
    // Makes this window from a dialog template, as a child of parent.
    BOOL CreateDlg(LPCWSTR templateName, CWnd* parent);
    BOOL CreateDlgIndirect(LPCDLGTEMPLATEW dialogTemplate, CWnd* parent, HINSTANCE instance = nullptr);
    // Told, while the window is made from a template that names OLE
    // controls, the controls to host at WM_INITDIALOG (GwCreateTemplateControls),
    // and null once it is made. TRUE when the window keeps the information.
    virtual BOOL SetOccDialogInfo(GwTemplateControlScope* /*info*/) { return FALSE; }
    // Data exchange between controls and members (see Dialog.h).
    virtual void DoDataExchange(CDataExchange*) {}
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // --- Modal loops (WndModal.cpp) ------------------------------------
    // Runs messages until EndModalLoop; MLF_SHOWONIDLE shows the window
    // when the queue first goes idle, MLF_NOIDLEMSG sends the owner no
    // WM_ENTERIDLE, MLF_NOKICKIDLE no WM_KICKIDLE. WM_QUIT ends the loop
    // with -1 and stays queued for the outer loop.
    int RunModalLoop(DWORD flags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int result);
    int m_nModalResult = 0;

    // --- Tool tips (WndToolTips.cpp) -----------------------------------
    // The tool under a point: its id, with ti filled (text may be
    // LPSTR_TEXTCALLBACK or a heap copy the framework frees); -1 for none.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* ti) const;
    BOOL EnableToolTips(BOOL enable = TRUE);
    BOOL EnableTrackingToolTips(BOOL enable = TRUE);
    static void CancelToolTips(BOOL keys = FALSE);
    void FilterToolTipMessage(MSG* msg);

    // Routes the window's messages to the message map (the hook's part).
    void GwHookProcedure();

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
    void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);
    void OnUnInitMenuPopup(CMenu* popup, UINT flags);
    void OnMenuRButtonUp(UINT position, CMenu* menu);
    void OnXButtonDown(UINT flags, UINT button, CPoint point);
    void OnXButtonUp(UINT flags, UINT button, CPoint point);
    void OnXButtonDblClk(UINT flags, UINT button, CPoint point);
    void OnNcXButtonDown(short hitTest, UINT button, CPoint point);
    void OnNcXButtonUp(short hitTest, UINT button, CPoint point);
    void OnClipboardUpdate();
    void OnDrawClipboard();
    void OnChangeCbChain(HWND removed, HWND after);
    void OnRenderFormat(UINT format);
    void OnRenderAllFormats();
    void OnDestroyClipboard();
    void OnInputLangChange(UINT charSet, UINT localeId);
    void OnUpdateUIState(UINT action, UINT elements);
    void OnChangeUIState(UINT action, UINT elements);
    UINT OnQueryUIState();
    LRESULT OnPrintClient(CDC* dc, UINT flags);
    void OnCompositionChanged();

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

    // Stands for the positions of SetWindowPos (wndTop...).
    explicit CWnd(HWND pseudo) : m_hWnd(pseudo) {}

private:
    void AttachHandle(HWND hwnd);
};

// Window procedure of every window attached to a CWnd.
LRESULT CALLBACK GwWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the next window created on this thread attach to wnd before its first
// message (WM_NCCREATE / WM_CREATE reach the message map).
void GwHookWindowCreate(CWnd* wnd);
bool GwUnhookWindowCreate();
void AfxHookWindowCreate(CWnd* wnd);
BOOL AfxUnhookWindowCreate();
// The window being attached by the creation hook (PreSubclassWindow tells
// creation from subclassing by it); null otherwise.
CWnd* AfxGetWindowBeingCreated();

// The kind of a WM_CTLCOLORxxx message, as ON_WM_CTLCOLOR's handlers get it.
struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

#include "classlib/WndMessageMap.h"
