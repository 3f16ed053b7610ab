// Window-message entries of message maps: ON_MESSAGE, ON_REGISTERED_MESSAGE,
// the ON_WM_* handlers with their framework signatures and the reflected
// forms a control uses to handle its own notifications. Each entry carries
// the cracker that turns WPARAM/LPARAM into the handler's arguments.
// Included by Wnd.h after CWnd.
#pragma once

#include "classlib/Dc.h"
#include "classlib/MessageMap.h"
#include "classlib/Menu.h"

#include <type_traits>

namespace GwCrack {

// Calls a CWnd handler of the given signature and turns its result into the
// message's result.
template <class R, class... Args>
LRESULT Call(CCmdTarget* target, AFX_PMSG handler, Args... args)
{
    // The entry stores the handler with its type erased, and this cast has to restore exactly the
    // type it had there. A call through any other member pointer type is undefined, and the
    // compiler can't notice a mismatch, so R and Args must repeat the signature named in the ON_
    // macro.
    auto fn = reinterpret_cast<R (CWnd::*)(Args...)>(handler);
    // Unchecked downcast: entries that use these crackers belong only in the maps of classes
    // derived from CWnd.
    CWnd* wnd = static_cast<CWnd*>(target);
    // The branches are chosen at compile time, since a void result can't be cast and a pointer
    // needs another cast than a number.
    if constexpr (std::is_void<R>::value) {
        (wnd->*fn)(args...);
        // A handler without a result reports 0. Messages that need another answer from a void
        // handler have their own cracker, such as vwwp below.
        return 0;
    } else if constexpr (std::is_pointer<R>::value) {
        // Brushes and cursors are handles, which are pointers, and travel back in the message
        // result at full width.
        return reinterpret_cast<LRESULT>((wnd->*fn)(args...));
    } else {
        // Signed results keep their sign when widened: a -1 from an int handler such as OnCreate
        // arrives as -1 and not as 4294967295.
        return static_cast<LRESULT>((wnd->*fn)(args...));
    }
}

// LOWORD is unsigned, so the step through short brings back the sign. For 0xFFF6FFEC the low half
// is 0xFFEC, 65516 as a WORD, and becomes -20; HiSigned makes -10 of the high half 0xFFF6. Such
// coordinates occur on monitors left of or above the primary one.
inline int LoSigned(LPARAM v) { return static_cast<short>(LOWORD(v)); }
inline int HiSigned(LPARAM v) { return static_cast<short>(HIWORD(v)); }

// Each body is wrapped in parentheses where it is used, because the commas in its template
// argument list would otherwise split it into several macro arguments. The void casts keep
// crackers that ignore w or l free of unused-parameter warnings.
#define GW_CRACKER(name, body) \
    inline LRESULT name(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) { (void)w; (void)l; return body; }

// The template arguments are written out and not left to deduction: LOWORD yields a WORD, and a
// deduced WORD would give Call a member pointer type that differs from the handler's UINT. For a
// key message with l = 0x001E0001, vwww passes w whole as the first argument, then the repeat
// count 1 and the flags 0x1E.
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

inline CWnd* WndOf(WPARAM w) { return CWnd::FromHandle(reinterpret_cast<HWND>(w)); }
// WPARAM is unsigned and LPARAM signed, so the type of the argument picks the overload. The object
// returned may be a temporary wrapper of the handle map, so a handler that needs the window later
// keeps the HWND and not the pointer.
inline CWnd* WndOf(LPARAM l) { return CWnd::FromHandle(reinterpret_cast<HWND>(l)); }
// As with windows, the CDC belongs to the handle map and stands for a device context the sender
// owns; a handler neither deletes nor keeps it.
inline CDC* DcOf(WPARAM w) { return CDC::FromHandle(reinterpret_cast<HDC>(w)); }
// The signed halves matter here too. WM_CONTEXTMENU from the keyboard has l = -1, which becomes
// the point (-1, -1) and not (65535, 65535). No coordinates are converted: the point is in client
// or screen coordinates, whichever the message uses.
inline CPoint PointOf(LPARAM l) { return CPoint(static_cast<int>(LoSigned(l)), static_cast<int>(HiSigned(l))); }

// A CMenu for a menu handle passed with a message, for this call only.
class MenuArg {
public:
    // The handle is put straight into the member, so the CMenu only borrows the menu for the time
    // of the call.
    explicit MenuArg(HMENU menu) { m_menu.m_hMenu = menu; }
    // Gives the handle up before m_menu is destroyed, because the menu belongs to the sender of
    // the message and has to outlive this object.
    ~MenuArg() { m_menu.Detach(); }
    // A copy would hold the same borrowed handle a second time.
    MenuArg(const MenuArg&) = delete;
    MenuArg& operator=(const MenuArg&) = delete;
    // A message without a menu gives the handler a null pointer, not a CMenu with an empty handle,
    // so handlers test the pointer.
    CMenu* Get() { return m_menu.m_hMenu ? &m_menu : nullptr; }

private:
    // Lives on the stack of the cracker; the pointer from Get() is dead as soon as the handler has
    // returned.
    CMenu m_menu;
};

// Defined a second time because the crackers that follow need the helpers above, while the first
// group was closed with its own #undef.
#define GW_CRACKER(name, body) \
    inline LRESULT name(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) { (void)w; (void)l; return body; }

// These crackers turn handles into objects and points before the call. The wheel crackers cast the
// high half of w to short: a turn of one notch towards the user is 0xFF88 there, 65416 unsigned,
// and reaches the handler as -120. The other window of a message comes from w or from l depending
// on the message, hence both vW and vWl.
GW_CRACKER(bwcds, (Call<BOOL, CWnd*, COPYDATASTRUCT*>(t, h, WndOf(w), reinterpret_cast<COPYDATASTRUCT*>(l))))
GW_CRACKER(vwp, (Call<void, UINT, CPoint>(t, h, static_cast<UINT>(w), PointOf(l))))
GW_CRACKER(bwsp, (Call<BOOL, UINT, short, CPoint>(t, h, LOWORD(w), static_cast<short>(HIWORD(w)), PointOf(l))))
GW_CRACKER(vwsp, (Call<void, UINT, short, CPoint>(t, h, LOWORD(w), static_cast<short>(HIWORD(w)), PointOf(l))))
GW_CRACKER(lp, (Call<LRESULT, CPoint>(t, h, PointOf(l))))
GW_CRACKER(vWp, (Call<void, CWnd*, CPoint>(t, h, WndOf(w), PointOf(l))))
GW_CRACKER(vW, (Call<void, CWnd*>(t, h, WndOf(w))))
GW_CRACKER(vWl, (Call<void, CWnd*>(t, h, WndOf(l))))
GW_CRACKER(vwWb, (Call<void, UINT, CWnd*, BOOL>(t, h, LOWORD(w), WndOf(l), static_cast<BOOL>(HIWORD(w)))))
GW_CRACKER(bWww, (Call<BOOL, CWnd*, UINT, UINT>(t, h, WndOf(w), LOWORD(l), HIWORD(l))))
GW_CRACKER(iWww, (Call<int, CWnd*, UINT, UINT>(t, h, WndOf(w), LOWORD(l), HIWORD(l))))
GW_CRACKER(vwW, (Call<void, UINT, CWnd*>(t, h, static_cast<UINT>(w), WndOf(l))))
GW_CRACKER(bD, (Call<BOOL, CDC*>(t, h, DcOf(w))))
GW_CRACKER(vD, (Call<void, CDC*>(t, h, DcOf(w))))
GW_CRACKER(vwwS, (Call<void, UINT, UINT, CScrollBar*>(t, h, LOWORD(w), HIWORD(w),
                                                       reinterpret_cast<CScrollBar*>(WndOf(l)))))
GW_CRACKER(iwLw, (Call<int, UINT, CListBox*, UINT>(t, h, LOWORD(w), reinterpret_cast<CListBox*>(WndOf(l)), HIWORD(w))))

// WM_CTLCOLOR: lParam is an AFX_CTLCOLOR the dispatch made.
inline LRESULT hDWw(CCmdTarget* t, AFX_PMSG h, WPARAM, LPARAM l)
{
    // The lParam is a pointer to a structure and no packed value, so sending WM_CTLCOLOR with any
    // other lParam would read wild memory here.
    auto* ctl = reinterpret_cast<AFX_CTLCOLOR*>(l);
    return Call<HBRUSH, CDC*, CWnd*, UINT>(t, h, CDC::FromHandle(ctl->hDC), CWnd::FromHandle(ctl->hWnd), ctl->nCtlType);
}
inline LRESULT hDw(CCmdTarget* t, AFX_PMSG h, WPARAM, LPARAM l)
{
    // The reflected form leaves out the window, because the control that handles the message is
    // itself the window being coloured.
    auto* ctl = reinterpret_cast<AFX_CTLCOLOR*>(l);
    return Call<HBRUSH, CDC*, UINT>(t, h, CDC::FromHandle(ctl->hDC), ctl->nCtlType);
}
inline LRESULT vM(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM)
{
    // The guard has to be a named local: it must live until the handler has returned, since the
    // handler works with the CMenu inside it.
    MenuArg menu(reinterpret_cast<HMENU>(w));
    return Call<void, CMenu*>(t, h, menu.Get());
}
inline LRESULT vMwb(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l)
{
    MenuArg menu(reinterpret_cast<HMENU>(w));
    // The low half of l is the position of the submenu's item, the high half tells whether it is
    // the window menu.
    return Call<void, CMenu*, UINT, BOOL>(t, h, menu.Get(), LOWORD(l), static_cast<BOOL>(HIWORD(l)));
}
inline LRESULT lwwM(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l)
{
    // Here the menu comes in l, unlike the popup messages above, while w holds the character and
    // the menu type. The handler's LRESULT goes back whole, because the menu code reads both of
    // its halves: the action in the high one, the item in the low one.
    MenuArg menu(reinterpret_cast<HMENU>(l));
    return Call<LRESULT, UINT, UINT, CMenu*>(t, h, LOWORD(w), HIWORD(w), menu.Get());
}

inline LRESULT vMw(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l)
{
    MenuArg menu(reinterpret_cast<HMENU>(w));
    // l is passed as one value; the handler itself takes the part it needs, unlike in vMwb.
    return Call<void, CMenu*, UINT>(t, h, menu.Get(), static_cast<UINT>(l));
}
inline LRESULT vwM(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l)
{
    MenuArg menu(reinterpret_cast<HMENU>(l));
    // w is the position of the item and l its menu, so the arguments keep the order of the
    // message.
    return Call<void, UINT, CMenu*>(t, h, static_cast<UINT>(w), menu.Get());
}
// The window being activated is this one, or another MDI child.
inline LRESULT vbWW(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l)
{
    // Both children involved get the message with the same parameters, w the one losing and l the
    // one gaining activation. When A gives way to B, A finds B's handle in l and passes FALSE,
    // while B finds its own and passes TRUE. The handler gets the activated window before the
    // deactivated one, the reverse of the message's order.
    BOOL activate = reinterpret_cast<HWND>(l) == static_cast<CWnd*>(t)->m_hWnd;
    return Call<void, BOOL, CWnd*, CWnd*>(t, h, activate, WndOf(l), WndOf(w));
}
// X buttons: the key state, the button, the point; handled means TRUE.
inline LRESULT vwwp(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l)
{
    // With w = 0x00010020 the key state is 0x20 and the button 1. The result of Call is 0 for a
    // void handler and is dropped in favour of TRUE.
    Call<void, UINT, UINT, CPoint>(t, h, GET_KEYSTATE_WPARAM(w), GET_XBUTTON_WPARAM(w), PointOf(l));
    return TRUE;
}
inline LRESULT vswp(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l)
{
    // The non-client form carries a hit-test code in place of the key state. It stays a short
    // because hit-test codes can be negative.
    Call<void, short, UINT, CPoint>(t, h, static_cast<short>(GET_NCHITTEST_WPARAM(w)), GET_XBUTTON_WPARAM(w), PointOf(l));
    return TRUE;
}
// The handles of vHH stay raw and no wrappers are made for them. Note how w is taken: vww passes w
// and l whole as two values, while vuiww splits w alone, so 0x00010002 gives 2 and then 1.
// Swapping the two would compile, as their handlers have the same signature.
GW_CRACKER(vHH, (Call<void, HWND, HWND>(t, h, reinterpret_cast<HWND>(w), reinterpret_cast<HWND>(l))))
GW_CRACKER(vu, (Call<void, UINT>(t, h, static_cast<UINT>(w))))
GW_CRACKER(vww, (Call<void, UINT, UINT>(t, h, static_cast<UINT>(w), static_cast<UINT>(l))))
GW_CRACKER(vuiww, (Call<void, UINT, UINT>(t, h, LOWORD(w), HIWORD(w))))
GW_CRACKER(lDw, (Call<LRESULT, CDC*, UINT>(t, h, DcOf(w), static_cast<UINT>(l))))

#undef GW_CRACKER

}  // namespace GwCrack

// Builds one entry of a message map, trailing comma included, and needs ThisClass to name the
// map's class. The static_cast makes the compiler check the handler's signature and pick the right
// overload; only then is the type erased. Nothing checks that the cracker fits the type, so both
// must be changed together.
#define GW_WM_ENTRY(msg, cracker, type, fn)                                                      \
    { static_cast<UINT>(msg), 0, 0, 0, AfxSig_wm,                                                \
      reinterpret_cast<AFX_PMSG>(static_cast<type>(&ThisClass::fn)), &GwCrack::cracker },

// The handler gets both parameters untouched and its result is the result of the message, so it is
// also the way to handle messages that have no macro of their own.
#define ON_MESSAGE(msg, fn) GW_WM_ENTRY(msg, lwl, LRESULT (CWnd::*)(WPARAM, LPARAM), fn)
// A registered message has its number only at run time, in the range from 0xC000 up. The entry
// therefore holds 0xC000 as a marker and the address of the variable in place of the signature
// code. The variable must outlive the map, and its value may be set after the map is built.
#define ON_REGISTERED_MESSAGE(msgVariable, fn)                                                   \
    { 0xC000, 0, 0, 0, reinterpret_cast<UINT_PTR>(&msgVariable),                                 \
      reinterpret_cast<AFX_PMSG>(static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(&ThisClass::fn)), \
      &GwCrack::lwl },

// In the macros from here on the handler's name is fixed, so a class has to declare or inherit a
// function of that name; one with other parameters does not compile.
#define ON_WM_ACTIVATE() GW_WM_ENTRY(WM_ACTIVATE, vwWb, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
// The window gaining the capture comes in l, whereas the focus messages name the other window in
// w; that is why this entry uses vWl and those use vW.
#define ON_WM_CAPTURECHANGED() GW_WM_ENTRY(WM_CAPTURECHANGED, vWl, void (CWnd::*)(CWnd*), OnCaptureChanged)
// The result steers the list box: -1 asks for its default action, -2 says that all is done, and 0
// or more is the index of an item to act on. OnVKeyToItem answers in the same way.
#define ON_WM_CHARTOITEM() GW_WM_ENTRY(WM_CHARTOITEM, iwLw, int (CWnd::*)(UINT, CListBox*, UINT), OnCharToItem)
#define ON_WM_CONTEXTMENU() GW_WM_ENTRY(WM_CONTEXTMENU, vWp, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_CTLCOLOR() GW_WM_ENTRY(WM_CTLCOLOR, hDWw, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
// The number is moved up by WM_REFLECT_BASE, so a class can handle the colours of its own children
// and its own reflected colour message in one map without a clash.
#define ON_WM_CTLCOLOR_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, hDw, HBRUSH (CWnd::*)(CDC*, UINT), CtlColor)
#define ON_WM_ENTERIDLE() GW_WM_ENTRY(WM_ENTERIDLE, vwW, void (CWnd::*)(UINT, CWnd*), OnEnterIdle)
#define ON_WM_ERASEBKGND() GW_WM_ENTRY(WM_ERASEBKGND, bD, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
// The position comes from the high half of w and so has 16 bits only. A handler with a larger
// range asks the scroll bar itself, for instance with GetScrollInfo.
#define ON_WM_HSCROLL() GW_WM_ENTRY(WM_HSCROLL, vwwS, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_ICONERASEBKGND() GW_WM_ENTRY(WM_ICONERASEBKGND, vD, void (CWnd::*)(CDC*), OnIconEraseBkgnd)
#define ON_WM_INITMENU() GW_WM_ENTRY(WM_INITMENU, vM, void (CWnd::*)(CMenu*), OnInitMenu)
#define ON_WM_INITMENUPOPUP() GW_WM_ENTRY(WM_INITMENUPOPUP, vMwb, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_KILLFOCUS() GW_WM_ENTRY(WM_KILLFOCUS, vW, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_LBUTTONDBLCLK() GW_WM_ENTRY(WM_LBUTTONDBLCLK, vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_LBUTTONDOWN() GW_WM_ENTRY(WM_LBUTTONDOWN, vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() GW_WM_ENTRY(WM_LBUTTONUP, vwp, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_MBUTTONDBLCLK() GW_WM_ENTRY(WM_MBUTTONDBLCLK, vwp, void (CWnd::*)(UINT, CPoint), OnMButtonDblClk)
#define ON_WM_MBUTTONDOWN() GW_WM_ENTRY(WM_MBUTTONDOWN, vwp, void (CWnd::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() GW_WM_ENTRY(WM_MBUTTONUP, vwp, void (CWnd::*)(UINT, CPoint), OnMButtonUp)
#define ON_WM_MENUCHAR() GW_WM_ENTRY(WM_MENUCHAR, lwwM, LRESULT (CWnd::*)(UINT, UINT, CMenu*), OnMenuChar)
#define ON_WM_MOUSEACTIVATE() GW_WM_ENTRY(WM_MOUSEACTIVATE, iWww, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_MOUSEHOVER() GW_WM_ENTRY(WM_MOUSEHOVER, vwp, void (CWnd::*)(UINT, CPoint), OnMouseHover)
// A void handler, so the message is answered with 0, while the vertical wheel below returns the
// BOOL of its handler.
#define ON_WM_MOUSEHWHEEL() GW_WM_ENTRY(WM_MOUSEHWHEEL, vwsp, void (CWnd::*)(UINT, short, CPoint), OnMouseHWheel)
#define ON_WM_MOUSEMOVE() GW_WM_ENTRY(WM_MOUSEMOVE, vwp, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_MOUSEWHEEL() GW_WM_ENTRY(WM_MOUSEWHEEL, bwsp, BOOL (CWnd::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_NCHITTEST() GW_WM_ENTRY(WM_NCHITTEST, lp, LRESULT (CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_NCLBUTTONDBLCLK() GW_WM_ENTRY(WM_NCLBUTTONDBLCLK, vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonDblClk)
#define ON_WM_NCLBUTTONDOWN() GW_WM_ENTRY(WM_NCLBUTTONDOWN, vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() GW_WM_ENTRY(WM_NCLBUTTONUP, vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonUp)
// The non-client mouse entries share vwp with the client ones, but their UINT is a hit-test code
// and no key state, and their point is in screen coordinates.
#define ON_WM_NCMOUSEHOVER() GW_WM_ENTRY(WM_NCMOUSEHOVER, vwp, void (CWnd::*)(UINT, CPoint), OnNcMouseHover)
#define ON_WM_NCMOUSEMOVE() GW_WM_ENTRY(WM_NCMOUSEMOVE, vwp, void (CWnd::*)(UINT, CPoint), OnNcMouseMove)
#define ON_WM_NCRBUTTONDOWN() GW_WM_ENTRY(WM_NCRBUTTONDOWN, vwp, void (CWnd::*)(UINT, CPoint), OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() GW_WM_ENTRY(WM_NCRBUTTONUP, vwp, void (CWnd::*)(UINT, CPoint), OnNcRButtonUp)
#define ON_WM_PALETTECHANGED() GW_WM_ENTRY(WM_PALETTECHANGED, vW, void (CWnd::*)(CWnd*), OnPaletteChanged)
#define ON_WM_RBUTTONDBLCLK() GW_WM_ENTRY(WM_RBUTTONDBLCLK, vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_RBUTTONDOWN() GW_WM_ENTRY(WM_RBUTTONDOWN, vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() GW_WM_ENTRY(WM_RBUTTONUP, vwp, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_SETCURSOR() GW_WM_ENTRY(WM_SETCURSOR, bWww, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_SETFOCUS() GW_WM_ENTRY(WM_SETFOCUS, vW, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_VKEYTOITEM() GW_WM_ENTRY(WM_VKEYTOITEM, iwLw, int (CWnd::*)(UINT, CListBox*, UINT), OnVKeyToItem)
#define ON_WM_VSCROLL() GW_WM_ENTRY(WM_VSCROLL, vwwS, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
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
// The second argument keeps the full width of a pointer, as many device events pass the address of
// a structure in it.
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
// The handler answers by filling in the structure it is given, whose contents the sender reads
// after the call.
#define ON_WM_MEASUREITEM() \
    GW_WM_ENTRY(WM_MEASUREITEM, vmeasure, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
// The menu is passed as a raw handle and may be null. When a menu closes, the flags are 0xFFFF and
// the handle is null, so a handler checks for this before it uses them.
#define ON_WM_MENUSELECT() GW_WM_ENTRY(WM_MENUSELECT, vmenusel, void (CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)
#define ON_WM_MOUSELEAVE() GW_WM_ENTRY(WM_MOUSELEAVE, vv, void (CWnd::*)(), OnMouseLeave)
#define ON_WM_MOVE() GW_WM_ENTRY(WM_MOVE, vii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_MOVING() GW_WM_ENTRY(WM_MOVING, vwr, void (CWnd::*)(UINT, LPRECT), OnMoving)
#define ON_WM_NCACTIVATE() GW_WM_ENTRY(WM_NCACTIVATE, bb, BOOL (CWnd::*)(BOOL), OnNcActivate)
// The pointer is an NCCALCSIZE_PARAMS only when the BOOL is TRUE. Otherwise it points to a single
// RECT, which lines up with rgrc[0], and a handler must not touch anything beyond it.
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
// WM_SETTINGCHANGE and WM_WININICHANGE are the same number, so this entry and ON_WM_WININICHANGE
// match the same message; they differ in that only this one passes on w.
#define ON_WM_SETTINGCHANGE() GW_WM_ENTRY(WM_SETTINGCHANGE, vws, void (CWnd::*)(UINT, LPCWSTR), OnSettingChange)
#define ON_WM_SHOWWINDOW() GW_WM_ENTRY(WM_SHOWWINDOW, vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_SIZE() GW_WM_ENTRY(WM_SIZE, vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_SIZING() GW_WM_ENTRY(WM_SIZING, vwr, void (CWnd::*)(UINT, LPRECT), OnSizing)
// The int tells which style changed and is negative, GWL_STYLE (-16) or GWL_EXSTYLE (-20), which
// the cast from the unsigned w brings back.
#define ON_WM_STYLECHANGED() GW_WM_ENTRY(WM_STYLECHANGED, vstyle, void (CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanged)
// Sent before the change takes place, so a handler can still alter styleNew in the structure.
#define ON_WM_STYLECHANGING() \
    GW_WM_ENTRY(WM_STYLECHANGING, vstyle, void (CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanging)
#define ON_WM_SYSCHAR() GW_WM_ENTRY(WM_SYSCHAR, vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysChar)
#define ON_WM_SYSCOLORCHANGE() GW_WM_ENTRY(WM_SYSCOLORCHANGE, vv, void (CWnd::*)(), OnSysColorChange)
#define ON_WM_SYSCOMMAND() GW_WM_ENTRY(WM_SYSCOMMAND, vwl, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_SYSKEYDOWN() GW_WM_ENTRY(WM_SYSKEYDOWN, vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSKEYUP() GW_WM_ENTRY(WM_SYSKEYUP, vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyUp)
#define ON_WM_THEMECHANGED() GW_WM_ENTRY(WM_THEMECHANGED, lv, LRESULT (CWnd::*)(), OnThemeChanged)
#define ON_WM_TIMECHANGE() GW_WM_ENTRY(WM_TIMECHANGE, vv, void (CWnd::*)(), OnTimeChange)
// The timer id is passed at full pointer width, so an id made from an address is not cut off in
// 64-bit programs.
#define ON_WM_TIMER() GW_WM_ENTRY(WM_TIMER, vtimer, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_WINDOWPOSCHANGING() \
    GW_WM_ENTRY(WM_WINDOWPOSCHANGING, vpos, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() \
    GW_WM_ENTRY(WM_WINDOWPOSCHANGED, vpos, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_WININICHANGE() GW_WM_ENTRY(WM_WININICHANGE, vs, void (CWnd::*)(LPCWSTR), OnWinIniChange)
#define ON_WM_MDIACTIVATE() GW_WM_ENTRY(WM_MDIACTIVATE, vbWW, void (CWnd::*)(BOOL, CWnd*, CWnd*), OnMDIActivate)
#define ON_WM_UNINITMENUPOPUP() GW_WM_ENTRY(WM_UNINITMENUPOPUP, vMw, void (CWnd::*)(CMenu*, UINT), OnUnInitMenuPopup)
#define ON_WM_MENURBUTTONUP() GW_WM_ENTRY(WM_MENURBUTTONUP, vwM, void (CWnd::*)(UINT, CMenu*), OnMenuRButtonUp)
#define ON_WM_XBUTTONDOWN() GW_WM_ENTRY(WM_XBUTTONDOWN, vwwp, void (CWnd::*)(UINT, UINT, CPoint), OnXButtonDown)
#define ON_WM_XBUTTONUP() GW_WM_ENTRY(WM_XBUTTONUP, vwwp, void (CWnd::*)(UINT, UINT, CPoint), OnXButtonUp)
#define ON_WM_XBUTTONDBLCLK() GW_WM_ENTRY(WM_XBUTTONDBLCLK, vwwp, void (CWnd::*)(UINT, UINT, CPoint), OnXButtonDblClk)
#define ON_WM_NCXBUTTONDOWN() GW_WM_ENTRY(WM_NCXBUTTONDOWN, vswp, void (CWnd::*)(short, UINT, CPoint), OnNcXButtonDown)
#define ON_WM_NCXBUTTONUP() GW_WM_ENTRY(WM_NCXBUTTONUP, vswp, void (CWnd::*)(short, UINT, CPoint), OnNcXButtonUp)
#define ON_WM_CLIPBOARDUPDATE() GW_WM_ENTRY(WM_CLIPBOARDUPDATE, vv, void (CWnd::*)(), OnClipboardUpdate)
#define ON_WM_DRAWCLIPBOARD() GW_WM_ENTRY(WM_DRAWCLIPBOARD, vv, void (CWnd::*)(), OnDrawClipboard)
#define ON_WM_CHANGECBCHAIN() GW_WM_ENTRY(WM_CHANGECBCHAIN, vHH, void (CWnd::*)(HWND, HWND), OnChangeCbChain)
#define ON_WM_RENDERFORMAT() GW_WM_ENTRY(WM_RENDERFORMAT, vu, void (CWnd::*)(UINT), OnRenderFormat)
#define ON_WM_RENDERALLFORMATS() GW_WM_ENTRY(WM_RENDERALLFORMATS, vv, void (CWnd::*)(), OnRenderAllFormats)
#define ON_WM_DESTROYCLIPBOARD() GW_WM_ENTRY(WM_DESTROYCLIPBOARD, vv, void (CWnd::*)(), OnDestroyClipboard)
#define ON_WM_INPUTLANGCHANGE() GW_WM_ENTRY(WM_INPUTLANGCHANGE, vww, void (CWnd::*)(UINT, UINT), OnInputLangChange)
#define ON_WM_UPDATEUISTATE() GW_WM_ENTRY(WM_UPDATEUISTATE, vuiww, void (CWnd::*)(UINT, UINT), OnUpdateUIState)
#define ON_WM_CHANGEUISTATE() GW_WM_ENTRY(WM_CHANGEUISTATE, vuiww, void (CWnd::*)(UINT, UINT), OnChangeUIState)
#define ON_WM_QUERYUISTATE() GW_WM_ENTRY(WM_QUERYUISTATE, uv, UINT (CWnd::*)(), OnQueryUIState)
#define ON_WM_PRINTCLIENT() GW_WM_ENTRY(WM_PRINTCLIENT, lDw, LRESULT (CWnd::*)(CDC*, UINT), OnPrintClient)
#define ON_WM_DWMCOMPOSITIONCHANGED() \
    GW_WM_ENTRY(WM_DWMCOMPOSITIONCHANGED, vv, void (CWnd::*)(), OnCompositionChanged)

// Reflected messages: a control handles what its parent was sent about it.
#define ON_WM_DRAWITEM_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, vdrawR, void (CWnd::*)(LPDRAWITEMSTRUCT), DrawItem)
// As in the other reflected owner-draw entries, the control id from w is left out: the control
// knows that it is the one meant.
#define ON_WM_MEASUREITEM_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, vmeasureR, void (CWnd::*)(LPMEASUREITEMSTRUCT), MeasureItem)
#define ON_WM_COMPAREITEM_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_COMPAREITEM, icompareR, int (CWnd::*)(LPCOMPAREITEMSTRUCT), CompareItem)
#define ON_WM_DELETEITEM_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_DELETEITEM, vdeleteR, void (CWnd::*)(LPDELETEITEMSTRUCT), DeleteItem)
// The list box argument of the parent's form is gone, because the list box itself is the one being
// asked. The key and the caret position come from the two halves of w.
#define ON_WM_CHARTOITEM_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_CHARTOITEM, iwwR, int (CWnd::*)(UINT, UINT), CharToItem)
#define ON_WM_VKEYTOITEM_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_VKEYTOITEM, iwwR, int (CWnd::*)(UINT, UINT), VKeyToItem)
// The scroll bar handles its own scrolling here, so only the scroll code and the position remain
// as arguments.
#define ON_WM_HSCROLL_REFLECT() GW_WM_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, vwwR, void (CWnd::*)(UINT, UINT), HScroll)
#define ON_WM_VSCROLL_REFLECT() GW_WM_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, vwwR, void (CWnd::*)(UINT, UINT), VScroll)
// Needs no cracker of its own, since the reflected handler takes the same two arguments as
// OnParentNotify.
#define ON_WM_PARENTNOTIFY_REFLECT() \
    GW_WM_ENTRY(WM_REFLECT_BASE + WM_PARENTNOTIFY, vwl, void (CWnd::*)(UINT, LPARAM), ParentNotify)
