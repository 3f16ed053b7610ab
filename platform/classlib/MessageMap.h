// Message-map macros. Between BEGIN_MESSAGE_MAP(theClass, baseClass) and
// END_MESSAGE_MAP() a class lists the commands, notifications and window
// messages it handles; each macro names the handler with the signature the
// framework calls it with (a mismatch does not compile).
#pragma once

#include "classlib/CmdTarget.h"

// GetThisMessageMap is static and names exactly this class's table; GetMessageMap is virtual and
// finds the table of the object's real class. The macro ends under protected access, so members
// declared after it are protected until another specifier.
#define DECLARE_MESSAGE_MAP()                           \
protected:                                              \
    static const AFX_MSGMAP* GetThisMessageMap();       \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens a static table that the entry macros fill and END_MESSAGE_MAP closes, so only entries can
// stand between the two. ThisClass lets the entries form &ThisClass::fn without being given the
// class, and TheBaseClass carries the base to END_MESSAGE_MAP.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                \
    {                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                               \
        typedef baseClass TheBaseClass;                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

// The AfxSig_end entry marks the end, since no length is stored. The base is linked by the address
// of its function, not of its table, so this table does not depend on the base's having been set
// up first.
#define END_MESSAGE_MAP()                                                          \
            { 0, 0, 0, 0, AfxSig_end, nullptr, nullptr }                           \
        };                                                                         \
        static const AFX_MSGMAP map = { &TheBaseClass::GetThisMessageMap, entries }; \
        return &map;                                                               \
    }

// --- Commands and control notifications -----------------------------------

#define GW_CMD_ENTRY(msg, code, id, last, sig, type, fn)                                              \
    { static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<WORD>(id), static_cast<WORD>(last), \
      sig, reinterpret_cast<AFX_PMSG>(static_cast<type>(&ThisClass::fn)), nullptr },

// The cast to the declared type checks the handler; a second cast then drops that type, so the
// AfxSig value has to tell the dispatcher how to call it. A single id is stored as a range from
// the id to itself.
#define ON_COMMAND(id, fn) GW_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AfxSigCmd_v, void (CCmdTarget::*)(), fn)
// Both ends belong to the range: 100 and 102 cover 100, 101 and 102, and the handler is given the
// id to tell them apart.
#define ON_COMMAND_RANGE(id, idLast, fn) \
    GW_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, AfxSigCmd_RANGE, void (CCmdTarget::*)(UINT), fn)
// By the usual MFC convention a handler returning FALSE lets the command travel on to further
// handlers.
#define ON_COMMAND_EX(id, fn) GW_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AfxSigCmd_EX, BOOL (CCmdTarget::*)(UINT), fn)
#define ON_COMMAND_EX_RANGE(id, idLast, fn) \
    GW_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, AfxSigCmd_EX, BOOL (CCmdTarget::*)(UINT), fn)
// Stored under WM_COMMAND like the command itself, with only the code different, so a command and
// its update handler share one id.
#define ON_UPDATE_COMMAND_UI(id, fn) \
    GW_CMD_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, AfxSigCmdUI, void (CCmdTarget::*)(CCmdUI*), fn)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn) \
    GW_CMD_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, AfxSigCmdUI, void (CCmdTarget::*)(CCmdUI*), fn)
// Reflected entries belong in the map of the control's own class. WM_REFLECT_BASE keeps them apart
// from entries for messages of its children, and the id is 0 because the control is itself the
// sender.
#define ON_UPDATE_COMMAND_UI_REFLECT(fn)                                                          \
    GW_CMD_ENTRY(WM_COMMAND + WM_REFLECT_BASE, static_cast<WORD>(CN_UPDATE_COMMAND_UI), 0, 0, AfxSigCmdUI, \
                 void (CCmdTarget::*)(CCmdUI*), fn)

#define ON_CONTROL(code, id, fn) \
    GW_CMD_ENTRY(WM_COMMAND, static_cast<WORD>(code), id, id, AfxSigCmd_v, void (CCmdTarget::*)(), fn)
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
    GW_CMD_ENTRY(WM_COMMAND, static_cast<WORD>(code), id, idLast, AfxSigCmd_RANGE, void (CCmdTarget::*)(UINT), fn)
#define ON_CONTROL_REFLECT(code, fn) \
    GW_CMD_ENTRY(WM_COMMAND + WM_REFLECT_BASE, static_cast<WORD>(code), 0, 0, AfxSigCmd_v, void (CCmdTarget::*)(), fn)
#define ON_CONTROL_REFLECT_EX(code, fn) \
    GW_CMD_ENTRY(WM_COMMAND + WM_REFLECT_BASE, static_cast<WORD>(code), 0, 0, AfxSigCmd_b, BOOL (CCmdTarget::*)(), fn)

// NM_CLICK is -2, or 0xFFFFFFFE as a UINT, and is stored as 0xFFFE, so it has to be compared as a
// 16-bit value. The handler writes its answer to the control through the LRESULT pointer.
#define ON_NOTIFY(code, id, fn)                                                           \
    GW_CMD_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, id, AfxSigNotify_v,              \
                 void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                             \
    GW_CMD_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, idLast, AfxSigNotify_RANGE,      \
                 void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)
#define ON_NOTIFY_EX(code, id, fn)                                                        \
    GW_CMD_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, id, AfxSigNotify_EX,             \
                 BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)
#define ON_NOTIFY_EX_RANGE(code, id, idLast, fn)                                          \
    GW_CMD_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, idLast, AfxSigNotify_EX,         \
                 BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)
#define ON_NOTIFY_REFLECT(code, fn)                                                       \
    GW_CMD_ENTRY(WM_NOTIFY + WM_REFLECT_BASE, static_cast<WORD>(code), 0, 0, AfxSigNotify_v, \
                 void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                    \
    GW_CMD_ENTRY(WM_NOTIFY + WM_REFLECT_BASE, static_cast<WORD>(code), 0, 0, AfxSigNotify_b, \
                 BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), fn)

// Control notifications by control kind.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
// Focus notifications need BS_NOTIFY on the button.
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
// Comes before the changed text is drawn, EN_CHANGE after.
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_ERRSPACE(id, fn) ON_CONTROL(EN_ERRSPACE, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_EN_HSCROLL(id, fn) ON_CONTROL(EN_HSCROLL, id, fn)
#define ON_EN_VSCROLL(id, fn) ON_CONTROL(EN_VSCROLL, id, fn)
// The list box needs LBS_NOTIFY, and a selection made by the program is not reported.
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SELCANCEL(id, fn) ON_CONTROL(LBN_SELCANCEL, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
#define ON_LBN_ERRSPACE(id, fn) ON_CONTROL(LBN_ERRSPACE, id, fn)
// At this point the edit field still shows the earlier text; the new one must be read from the
// list.
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
#define ON_CBN_ERRSPACE(id, fn) ON_CONTROL(CBN_ERRSPACE, id, fn)
// A static control reports clicks only with SS_NOTIFY.
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)
#define ON_STN_ENABLE(id, fn) ON_CONTROL(STN_ENABLE, id, fn)
#define ON_STN_DISABLE(id, fn) ON_CONTROL(STN_DISABLE, id, fn)

// --- Messages of threads (no window) ----------------------------------------

namespace GwCrack {
// Restores the exact type that ON_THREAD_MESSAGE checked, since the stored pointer may not be
// called through any other. The handler returns nothing, so the result is 0.
inline LRESULT ThreadMessage(CCmdTarget* target, AFX_PMSG handler, WPARAM wParam, LPARAM lParam)
{
    (target->*reinterpret_cast<void (CCmdTarget::*)(WPARAM, LPARAM)>(handler))(wParam, lParam);
    return 0;
}
}  // namespace GwCrack

#define ON_THREAD_MESSAGE(msg, fn)                                                                 \
    { static_cast<UINT>(msg), 0, 0, 0, AfxSig_thread,                                              \
      reinterpret_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)(WPARAM, LPARAM)>(&ThisClass::fn)), \
      &GwCrack::ThreadMessage },
// A registered message gets its number only at run time, somewhere from 0xC000 up, so the entry
// holds 0xC000 as a marker and the variable's address in place of a signature. The variable must
// live as long as the static table.
#define ON_REGISTERED_THREAD_MESSAGE(msgVariable, fn)                                              \
    { 0xC000, 0, 0, 0, reinterpret_cast<UINT_PTR>(&msgVariable),                                   \
      reinterpret_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)(WPARAM, LPARAM)>(&ThisClass::fn)), \
      &GwCrack::ThreadMessage },
