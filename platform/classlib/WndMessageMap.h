// Window-message entries of message maps: ON_MESSAGE, ON_REGISTERED_MESSAGE,
// the ON_WM_* handlers with their framework signatures and the reflected
// forms a control uses to handle its own notifications. Each entry carries
// the cracker that turns WPARAM/LPARAM into the handler's arguments.
// Included by Wnd.h after CWnd.
#pragma once

#include "classlib/MessageMap.h"

#include <type_traits>

namespace GwCrack {

// Calls a CWnd handler of the given signature and turns its result into the
// message's result.
template <class R, class... Args>
LRESULT Call(CCmdTarget* target, AFX_PMSG handler, Args... args)
{
    auto fn = reinterpret_cast<R (CWnd::*)(Args...)>(handler);
    CWnd* wnd = static_cast<CWnd*>(target);
    if constexpr (std::is_void<R>::value) {
        (wnd->*fn)(args...);
        return 0;
    } else if constexpr (std::is_pointer<R>::value) {
        return reinterpret_cast<LRESULT>((wnd->*fn)(args...));
    } else {
        return static_cast<LRESULT>((wnd->*fn)(args...));
    }
}

inline int LoSigned(LPARAM v) { return static_cast<short>(LOWORD(v)); }
inline int HiSigned(LPARAM v) { return static_cast<short>(HIWORD(v)); }

#define GW_CRACKER(name, body) \
    inline LRESULT name(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) { (void)w; (void)l; return body; }

GW_CRACKER(lwl, (Call<LRESULT, WPARAM, LPARAM>(t, h, w, l)))
GW_CRACKER(vv, (Call<void>(t, h)))
GW_CRACKER(bv, (Call<BOOL>(t, h)))
GW_CRACKER(uv, (Call<UINT>(t, h)))
GW_CRACKER(lv, (Call<LRESULT>(t, h)))
GW_CRACKER(hv, (Call<HCURSOR>(t, h)))
GW_CRACKER(is, (Call<int, LPCREATESTRUCT>(t, h, reinterpret_cast<LPCREATESTRUCT>(l))))
GW_CRACKER(bs, (Call<BOOL, LPCREATESTRUCT>(t, h, reinterpret_cast<LPCREATESTRUCT>(l))))
GW_CRACKER(vb, (Call<void, BOOL>(t, h, static_cast<BOOL>(w))))
GW_CRACKER(bb, (Call<BOOL, BOOL>(t, h, static_cast<BOOL>(w))))
GW_CRACKER(vbw, (Call<void, BOOL, UINT>(t, h, static_cast<BOOL>(w), static_cast<UINT>(l))))
GW_CRACKER(vbd, (Call<void, BOOL, DWORD>(t, h, static_cast<BOOL>(w), static_cast<DWORD>(l))))
GW_CRACKER(vwii, (Call<void, UINT, int, int>(t, h, static_cast<UINT>(w), LoSigned(l), HiSigned(l))))
GW_CRACKER(vii, (Call<void, int, int>(t, h, LoSigned(l), HiSigned(l))))
GW_CRACKER(vwww, (Call<void, UINT, UINT, UINT>(t, h, static_cast<UINT>(w), LOWORD(l), HIWORD(l))))
GW_CRACKER(vtimer, (Call<void, UINT_PTR>(t, h, static_cast<UINT_PTR>(w))))
GW_CRACKER(vwl, (Call<void, UINT, LPARAM>(t, h, static_cast<UINT>(w), l)))
GW_CRACKER(uwl, (Call<UINT, UINT, LPARAM>(t, h, static_cast<UINT>(w), l)))
GW_CRACKER(bwd, (Call<BOOL, UINT, DWORD_PTR>(t, h, static_cast<UINT>(w), static_cast<DWORD_PTR>(l))))
GW_CRACKER(vws, (Call<void, UINT, LPCWSTR>(t, h, static_cast<UINT>(w), reinterpret_cast<LPCWSTR>(l))))
GW_CRACKER(vs, (Call<void, LPCWSTR>(t, h, reinterpret_cast<LPCWSTR>(l))))
GW_CRACKER(vwr, (Call<void, UINT, LPRECT>(t, h, static_cast<UINT>(w), reinterpret_cast<LPRECT>(l))))
GW_CRACKER(vpos, (Call<void, WINDOWPOS*>(t, h, reinterpret_cast<WINDOWPOS*>(l))))
GW_CRACKER(vmmi, (Call<void, MINMAXINFO*>(t, h, reinterpret_cast<MINMAXINFO*>(l))))
GW_CRACKER(bhelp, (Call<BOOL, HELPINFO*>(t, h, reinterpret_cast<HELPINFO*>(l))))
GW_CRACKER(vstyle, (Call<void, int, LPSTYLESTRUCT>(t, h, static_cast<int>(w), reinterpret_cast<LPSTYLESTRUCT>(l))))
GW_CRACKER(vcalc, (Call<void, BOOL, NCCALCSIZE_PARAMS*>(t, h, static_cast<BOOL>(w),
                                                         reinterpret_cast<NCCALCSIZE_PARAMS*>(l))))
GW_CRACKER(vdrop, (Call<void, HDROP>(t, h, reinterpret_cast<HDROP>(w))))
GW_CRACKER(vmenusel, (Call<void, UINT, UINT, HMENU>(t, h, LOWORD(w), HIWORD(w), reinterpret_cast<HMENU>(l))))
GW_CRACKER(vdraw, (Call<void, int, LPDRAWITEMSTRUCT>(t, h, static_cast<int>(w), reinterpret_cast<LPDRAWITEMSTRUCT>(l))))
GW_CRACKER(vmeasure, (Call<void, int, LPMEASUREITEMSTRUCT>(t, h, static_cast<int>(w),
                                                            reinterpret_cast<LPMEASUREITEMSTRUCT>(l))))
GW_CRACKER(icompare, (Call<int, int, LPCOMPAREITEMSTRUCT>(t, h, static_cast<int>(w),
                                                           reinterpret_cast<LPCOMPAREITEMSTRUCT>(l))))
GW_CRACKER(vdelete, (Call<void, int, LPDELETEITEMSTRUCT>(t, h, static_cast<int>(w),
                                                          reinterpret_cast<LPDELETEITEMSTRUCT>(l))))
// Reflected owner-draw and list-box messages, as the control receives them.
GW_CRACKER(vdrawR, (Call<void, LPDRAWITEMSTRUCT>(t, h, reinterpret_cast<LPDRAWITEMSTRUCT>(l))))
GW_CRACKER(vmeasureR, (Call<void, LPMEASUREITEMSTRUCT>(t, h, reinterpret_cast<LPMEASUREITEMSTRUCT>(l))))
GW_CRACKER(icompareR, (Call<int, LPCOMPAREITEMSTRUCT>(t, h, reinterpret_cast<LPCOMPAREITEMSTRUCT>(l))))
GW_CRACKER(vdeleteR, (Call<void, LPDELETEITEMSTRUCT>(t, h, reinterpret_cast<LPDELETEITEMSTRUCT>(l))))
GW_CRACKER(iwwR, (Call<int, UINT, UINT>(t, h, LOWORD(w), HIWORD(w))))
GW_CRACKER(vwwR, (Call<void, UINT, UINT>(t, h, LOWORD(w), HIWORD(w))))

#undef GW_CRACKER

// A CWnd for a window handle passed with a message: the window's own object,
// or a stand-in for this call only.
class WndArg {
public:
    explicit WndArg(HWND hwnd) : m_pWnd(CWnd::FromHandlePermanent(hwnd))
    {
        if (!m_pWnd && hwnd) {
            m_temp.m_hWnd = hwnd;
            m_pWnd = &m_temp;
        }
    }
    ~WndArg() { m_temp.m_hWnd = nullptr; }
    WndArg(const WndArg&) = delete;
    WndArg& operator=(const WndArg&) = delete;
    CWnd* Get() const { return m_pWnd; }

private:
    CWnd* m_pWnd;
    CWnd m_temp;
};

inline LRESULT bwcds(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l)
{
    WndArg sender(reinterpret_cast<HWND>(w));
    return Call<BOOL, CWnd*, COPYDATASTRUCT*>(t, h, sender.Get(), reinterpret_cast<COPYDATASTRUCT*>(l));
}

}  // namespace GwCrack

#define GW_WM_ENTRY(msg, cracker, type, fn)                                                      \
    { static_cast<UINT>(msg), 0, 0, 0, AfxSig_wm,                                                \
      reinterpret_cast<AFX_PMSG>(static_cast<type>(&ThisClass::fn)), &GwCrack::cracker },

#define ON_MESSAGE(msg, fn) GW_WM_ENTRY(msg, lwl, LRESULT (CWnd::*)(WPARAM, LPARAM), fn)
#define ON_REGISTERED_MESSAGE(msgVariable, fn)                                                   \
    { 0xC000, 0, 0, 0, reinterpret_cast<UINT_PTR>(&msgVariable),                                 \
      reinterpret_cast<AFX_PMSG>(static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(&ThisClass::fn)), \
      &GwCrack::lwl },

#define ON_WM_ACTIVATEAPP() GW_WM_ENTRY(WM_ACTIVATEAPP, vbd, void (CWnd::*)(BOOL, DWORD), OnActivateApp)
#define ON_WM_CANCELMODE() GW_WM_ENTRY(WM_CANCELMODE, vv, void (CWnd::*)(), OnCancelMode)
#define ON_WM_CHAR() GW_WM_ENTRY(WM_CHAR, vwww, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_CHILDACTIVATE() GW_WM_ENTRY(WM_CHILDACTIVATE, vv, void (CWnd::*)(), OnChildActivate)
#define ON_WM_CLOSE() GW_WM_ENTRY(WM_CLOSE, vv, void (CWnd::*)(), OnClose)
#define ON_WM_COMPAREITEM() GW_WM_ENTRY(WM_COMPAREITEM, icompare, int (CWnd::*)(int, LPCOMPAREITEMSTRUCT), OnCompareItem)
#define ON_WM_COPYDATA() GW_WM_ENTRY(WM_COPYDATA, bwcds, BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*), OnCopyData)
#define ON_WM_CREATE() GW_WM_ENTRY(WM_CREATE, is, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_DEADCHAR() GW_WM_ENTRY(WM_DEADCHAR, vwww, void (CWnd::*)(UINT, UINT, UINT), OnDeadChar)
#define ON_WM_DELETEITEM() GW_WM_ENTRY(WM_DELETEITEM, vdelete, void (CWnd::*)(int, LPDELETEITEMSTRUCT), OnDeleteItem)
#define ON_WM_DESTROY() GW_WM_ENTRY(WM_DESTROY, vv, void (CWnd::*)(), OnDestroy)
#define ON_WM_DEVICECHANGE() GW_WM_ENTRY(WM_DEVICECHANGE, bwd, BOOL (CWnd::*)(UINT, DWORD_PTR), OnDeviceChange)
#define ON_WM_DRAWITEM() GW_WM_ENTRY(WM_DRAWITEM, vdraw, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_DROPFILES() GW_WM_ENTRY(WM_DROPFILES, vdrop, void (CWnd::*)(HDROP), OnDropFiles)
#define ON_WM_ENABLE() GW_WM_ENTRY(WM_ENABLE, vb, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_ENDSESSION() GW_WM_ENTRY(WM_ENDSESSION, vb, void (CWnd::*)(BOOL), OnEndSession)
#define ON_WM_ENTERMENULOOP() GW_WM_ENTRY(WM_ENTERMENULOOP, vb, void (CWnd::*)(BOOL), OnEnterMenuLoop)
#define ON_WM_EXITMENULOOP() GW_WM_ENTRY(WM_EXITMENULOOP, vb, void (CWnd::*)(BOOL), OnExitMenuLoop)
#define ON_WM_ENTERSIZEMOVE() GW_WM_ENTRY(WM_ENTERSIZEMOVE, vv, void (CWnd::*)(), OnEnterSizeMove)
#define ON_WM_EXITSIZEMOVE() GW_WM_ENTRY(WM_EXITSIZEMOVE, vv, void (CWnd::*)(), OnExitSizeMove)
#define ON_WM_FONTCHANGE() GW_WM_ENTRY(WM_FONTCHANGE, vv, void (CWnd::*)(), OnFontChange)
#define ON_WM_GETDLGCODE() GW_WM_ENTRY(WM_GETDLGCODE, uv, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_GETMINMAXINFO() GW_WM_ENTRY(WM_GETMINMAXINFO, vmmi, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_HELPINFO() GW_WM_ENTRY(WM_HELPINFO, bhelp, BOOL (CWnd::*)(HELPINFO*), OnHelpInfo)
#define ON_WM_KEYDOWN() GW_WM_ENTRY(WM_KEYDOWN, vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() GW_WM_ENTRY(WM_KEYUP, vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_MEASUREITEM() \
    GW_WM_ENTRY(WM_MEASUREITEM, vmeasure, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_MENUSELECT() GW_WM_ENTRY(WM_MENUSELECT, vmenusel, void (CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)
#define ON_WM_MOUSELEAVE() GW_WM_ENTRY(WM_MOUSELEAVE, vv, void (CWnd::*)(), OnMouseLeave)
#define ON_WM_MOVE() GW_WM_ENTRY(WM_MOVE, vii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_MOVING() GW_WM_ENTRY(WM_MOVING, vwr, void (CWnd::*)(UINT, LPRECT), OnMoving)
#define ON_WM_NCACTIVATE() GW_WM_ENTRY(WM_NCACTIVATE, bb, BOOL (CWnd::*)(BOOL), OnNcActivate)
#define ON_WM_NCCALCSIZE() GW_WM_ENTRY(WM_NCCALCSIZE, vcalc, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)
#define ON_WM_NCCREATE() GW_WM_ENTRY(WM_NCCREATE, bs, BOOL (CWnd::*)(LPCREATESTRUCT), OnNcCreate)
#define ON_WM_NCDESTROY() GW_WM_ENTRY(WM_NCDESTROY, vv, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_NCMOUSELEAVE() GW_WM_ENTRY(WM_NCMOUSELEAVE, vv, void (CWnd::*)(), OnNcMouseLeave)
#define ON_WM_NCPAINT() GW_WM_ENTRY(WM_NCPAINT, vv, void (CWnd::*)(), OnNcPaint)
#define ON_WM_PAINT() GW_WM_ENTRY(WM_PAINT, vv, void (CWnd::*)(), OnPaint)
#define ON_WM_PARENTNOTIFY() GW_WM_ENTRY(WM_PARENTNOTIFY, vwl, void (CWnd::*)(UINT, LPARAM), OnParentNotify)
#define ON_WM_POWERBROADCAST() GW_WM_ENTRY(WM_POWERBROADCAST, uwl, UINT (CWnd::*)(UINT, LPARAM), OnPowerBroadcast)
#define ON_WM_QUERYDRAGICON() GW_WM_ENTRY(WM_QUERYDRAGICON, hv, HCURSOR (CWnd::*)(), OnQueryDragIcon)
#define ON_WM_QUERYENDSESSION() GW_WM_ENTRY(WM_QUERYENDSESSION, bv, BOOL (CWnd::*)(), OnQueryEndSession)
#define ON_WM_QUERYNEWPALETTE() GW_WM_ENTRY(WM_QUERYNEWPALETTE, bv, BOOL (CWnd::*)(), OnQueryNewPalette)
#define ON_WM_SETTINGCHANGE() GW_WM_ENTRY(WM_SETTINGCHANGE, vws, void (CWnd::*)(UINT, LPCWSTR), OnSettingChange)
#define ON_WM_SHOWWINDOW() GW_WM_ENTRY(WM_SHOWWINDOW, vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_SIZE() GW_WM_ENTRY(WM_SIZE, vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_SIZING() GW_WM_ENTRY(WM_SIZING, vwr, void (CWnd::*)(UINT, LPRECT), OnSizing)
#define ON_WM_STYLECHANGED() GW_WM_ENTRY(WM_STYLECHANGED, vstyle, void (CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanged)
#define ON_WM_STYLECHANGING() \
    GW_WM_ENTRY(WM_STYLECHANGING, vstyle, void (CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanging)
#define ON_WM_SYSCHAR() GW_WM_ENTRY(WM_SYSCHAR, vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysChar)
#define ON_WM_SYSCOLORCHANGE() GW_WM_ENTRY(WM_SYSCOLORCHANGE, vv, void (CWnd::*)(), OnSysColorChange)
#define ON_WM_SYSCOMMAND() GW_WM_ENTRY(WM_SYSCOMMAND, vwl, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_SYSKEYDOWN() GW_WM_ENTRY(WM_SYSKEYDOWN, vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSKEYUP() GW_WM_ENTRY(WM_SYSKEYUP, vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyUp)
#define ON_WM_THEMECHANGED() GW_WM_ENTRY(WM_THEMECHANGED, lv, LRESULT (CWnd::*)(), OnThemeChanged)
#define ON_WM_TIMECHANGE() GW_WM_ENTRY(WM_TIMECHANGE, vv, void (CWnd::*)(), OnTimeChange)
#define ON_WM_TIMER() GW_WM_ENTRY(WM_TIMER, vtimer, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_WINDOWPOSCHANGING() \
    GW_WM_ENTRY(WM_WINDOWPOSCHANGING, vpos, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() \
    GW_WM_ENTRY(WM_WINDOWPOSCHANGED, vpos, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_WININICHANGE() GW_WM_ENTRY(WM_WININICHANGE, vs, void (CWnd::*)(LPCWSTR), OnWinIniChange)

// Reflected messages: a control handles what its parent was sent about it.
#define ON_WM_DRAWITEM_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, vdrawR, void (CWnd::*)(LPDRAWITEMSTRUCT), DrawItem)
#define ON_WM_MEASUREITEM_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, vmeasureR, void (CWnd::*)(LPMEASUREITEMSTRUCT), MeasureItem)
#define ON_WM_COMPAREITEM_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_COMPAREITEM, icompareR, int (CWnd::*)(LPCOMPAREITEMSTRUCT), CompareItem)
#define ON_WM_DELETEITEM_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_DELETEITEM, vdeleteR, void (CWnd::*)(LPDELETEITEMSTRUCT), DeleteItem)
#define ON_WM_CHARTOITEM_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_CHARTOITEM, iwwR, int (CWnd::*)(UINT, UINT), CharToItem)
#define ON_WM_VKEYTOITEM_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_VKEYTOITEM, iwwR, int (CWnd::*)(UINT, UINT), VKeyToItem)
#define ON_WM_HSCROLL_REFLECT() GW_WM_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, vwwR, void (CWnd::*)(UINT, UINT), HScroll)
#define ON_WM_VSCROLL_REFLECT() GW_WM_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, vwwR, void (CWnd::*)(UINT, UINT), VScroll)
#define ON_WM_PARENTNOTIFY_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_PARENTNOTIFY, vwl, void (CWnd::*)(UINT, LPARAM), ParentNotify)
