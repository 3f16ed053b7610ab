/*
 * Splits a dialog template into the items the system can create and the OLE controls, recognised
 * by a CLSID as class name, which it creates itself. GwDialogTemplate parses either template form
 * and builds a copy without the OLE items. GwTemplateControlScope publishes the removed items for
 * the current thread while the dialog is made. At WM_INITDIALOG GwCreateTemplateControls reads
 * them from there, creates each one in a temporary holder window object and restores its tab
 * position. GwTakeOverTemplateControl later moves a control from its holder to a program's own
 * CWnd.
 */
#include "classlib/DialogTemplate.h"

#include "classlib/ControlContainer.h"
#include "classlib/ModuleState.h"
#include "classlib/Wnd.h"

#include <cstring>

namespace {

// The scope of the dialog being made on this thread.
struct PendingScope : CNoTrackObject {
    GwTemplateControlScope* scope = nullptr;
};
CThreadLocal<PendingScope> g_pending;

// A string or an ordinal (0xFFFF, then the number), or nothing (0).
const WORD* SkipStringOrOrdinal(const WORD* p)
{
    if (*p == 0)
        return p + 1;
    if (*p == 0xFFFF)
        return p + 2;
    // The increment also happens on the terminating zero, so p ends just after the string.
    while (*p++)
        ;
    return p;
}

// Rounds up relative to the start of the template, not the address in memory: offset 26 becomes
// 28, and 28 stays.
const BYTE* AlignToDword(const BYTE* base, const BYTE* p)
{
    size_t offset = static_cast<size_t>(p - base);
    return base + ((offset + 3) & ~static_cast<size_t>(3));
}

// Copies bytes instead of casting the pointer, because fields are only packed to WORD boundaries
// and a DWORD may lie unaligned.
template <class T>
T Read(const BYTE* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// The control's window until a member takes it over (DDX_Control); goes
// with its window otherwise.
class CTemplateControlWnd : public CWnd {
protected:
    // Holders must therefore come from new. One whose window was never created has to be deleted
    // by hand.
    void PostNcDestroy() override { delete this; }
};

}  // namespace

// The source is not owned, and Get returns it directly when nothing was removed, so it must
// outlive this object.
GwDialogTemplate::GwDialogTemplate(LPCDLGTEMPLATEW source) : m_source(source)
{
    if (!source)
        return;
    const BYTE* base = reinterpret_cast<const BYTE*>(source);
    // The extended form starts with version 1 and the signature 0xFFFF.
    const bool extended = Read<WORD>(base) == 1 && Read<WORD>(base + 2) == 0xFFFF;
    const DWORD style = Read<DWORD>(base + (extended ? 12 : 0));
    const size_t countOffset = extended ? 16 : 8;
    const WORD count = Read<WORD>(base + countOffset);
    const WORD* p = reinterpret_cast<const WORD*>(base + (extended ? 26 : 18));
    p = SkipStringOrOrdinal(p);  // menu
    p = SkipStringOrOrdinal(p);  // window class
    p = SkipStringOrOrdinal(p);  // title
    if (style & DS_SETFONT) {
        // Counted in WORDs: the extended form has size, weight, and one WORD shared by the italic
        // and character set bytes. The typeface name follows.
        p += extended ? 3 : 1;  // point size (weight, italic and character set)
        p = SkipStringOrOrdinal(p);
    }

    struct Item {
        const BYTE* start;
        const BYTE* end;
    };
    std::vector<Item> kept;
    const BYTE* item = AlignToDword(base, reinterpret_cast<const BYTE*>(p));
    const BYTE* itemsStart = item;
    for (WORD i = 0; i < count; ++i) {
        GwTemplateControl control{};
        const WORD* q;
        if (extended) {
            control.exStyle = Read<DWORD>(item + 4);
            control.style = Read<DWORD>(item + 8);
            control.dialogUnits = CRect(Read<short>(item + 12), Read<short>(item + 14), 0, 0);
            // Templates store width and height, a CRect stores edges: left 10 and width 50 give
            // right 60.
            control.dialogUnits.right = control.dialogUnits.left + Read<short>(item + 16);
            control.dialogUnits.bottom = control.dialogUnits.top + Read<short>(item + 18);
            control.id = Read<DWORD>(item + 20);
            q = reinterpret_cast<const WORD*>(item + 24);
        } else {
            control.style = Read<DWORD>(item);
            control.exStyle = Read<DWORD>(item + 4);
            control.dialogUnits = CRect(Read<short>(item + 8), Read<short>(item + 10), 0, 0);
            control.dialogUnits.right = control.dialogUnits.left + Read<short>(item + 12);
            control.dialogUnits.bottom = control.dialogUnits.top + Read<short>(item + 14);
            control.id = Read<WORD>(item + 16);
            q = reinterpret_cast<const WORD*>(item + 18);
        }
        const WORD* className = q;
        q = SkipStringOrOrdinal(q);
        const WORD* title = q;
        q = SkipStringOrOrdinal(q);
        WORD extra = *q++;
        // The creation data is counted in bytes, so the pointer changes to BYTE before it is
        // added.
        const BYTE* end = reinterpret_cast<const BYTE*>(q) + extra;

        // The test for a brace keeps ordinary class names and ordinals away from the parser. On
        // success the call has also filled in control.clsid.
        bool ole = className[0] == L'{' &&
                   SUCCEEDED(::CLSIDFromString(reinterpret_cast<LPCOLESTR>(className), &control.clsid));
        if (ole) {
            if (title[0] != 0xFFFF)
                control.text = reinterpret_cast<LPCWSTR>(title);
            // Counts all earlier items, OLE ones included. For an edit, an OLE control and a
            // button, the control gets 1.
            control.itemsBefore = i;
            m_controls.push_back(control);
        } else {
            kept.push_back({ item, end });
        }
        item = AlignToDword(base, end);
    }
    // Without OLE items m_stripped stays empty, which makes Get return the source unchanged.
    if (m_controls.empty())
        return;

    // The header as it was, then the items the system can make.
    std::vector<BYTE> out(base, itemsStart);
    for (const Item& k : kept) {
        // Each item must start on a DWORD boundary, and the one before may end anywhere: a size of
        // 61 is padded to 64.
        out.resize((out.size() + 3) & ~static_cast<size_t>(3));
        out.insert(out.end(), k.start, k.end);
    }
    // The count in the copied header must match, or the system would read past the last item kept.
    WORD keptCount = static_cast<WORD>(kept.size());
    std::memcpy(out.data() + countOffset, &keptCount, sizeof keptCount);
    // Rounds up so that a length that is no multiple of four still fits: 61 bytes take 16
    // elements.
    m_stripped.assign((out.size() + 3) / 4, 0);
    std::memcpy(m_stripped.data(), out.data(), out.size());
}

LPCDLGTEMPLATEW GwDialogTemplate::Get() const
{
    return m_stripped.empty() ? m_source : reinterpret_cast<LPCDLGTEMPLATEW>(m_stripped.data());
}

// Scopes nest: the previous one is remembered and put back by the destructor, so they must end in
// reverse order of creation. It refers to the template's control list, so the template object has
// to live longer.
GwTemplateControlScope::GwTemplateControlScope(const GwDialogTemplate& dialogTemplate)
    : m_controls(dialogTemplate.Controls()), m_outer(g_pending->scope)
{
    g_pending->scope = this;
}

GwTemplateControlScope::~GwTemplateControlScope()
{
    g_pending->scope = m_outer;
}

BOOL GwCreateTemplateControls(HWND dialog)
{
    GwTemplateControlScope* scope = g_pending->scope;
    if (!scope || scope->m_done)
        return TRUE;
    // Marked before any control is made, so a dialog that appears on this thread during creation
    // does not make the same controls again.
    scope->m_done = true;
    CWnd* parent = CWnd::FromHandle(dialog);
    for (const GwTemplateControl& c : scope->m_controls) {
        CRect rect = c.dialogUnits;
        ::MapDialogRect(dialog, &rect);
        auto* holder = new CTemplateControlWnd;
        // On failure the flag is what DoModal later sees through Failed; the return value only
        // ends the initialisation.
        if (!holder->CreateControl(c.clsid, c.text, c.style, rect, parent, c.id)) {
            delete holder;
            scope->m_failed = true;
            return FALSE;
        }
        if (c.exStyle)
            holder->ModifyStyleEx(0, c.exStyle, SWP_FRAMECHANGED);
        // Its place among its siblings is its place in the template: after
        // the window of the item before it (the tab order follows).
        HWND after = HWND_TOP;
        // Walks the dialog's children in order and passes over the new window itself. Controls are
        // made in template order, so earlier OLE ones are already in place and count. With 1 item
        // before, the walk stops at the first sibling and the control goes right after it; with 0
        // it goes to the top.
        UINT before = c.itemsBefore;
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child && before; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (child == holder->m_hWnd)
                continue;
            after = child;
            --before;
        }
        ::SetWindowPos(holder->m_hWnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return TRUE;
}

// Succeeds only for a window still held by a temporary holder and a target with neither a window
// nor a site.
BOOL GwTakeOverTemplateControl(HWND control, CWnd& wnd)
{
    auto* holder = dynamic_cast<CTemplateControlWnd*>(CWnd::FromHandlePermanent(control));
    if (!holder || wnd.m_hWnd || wnd.m_pCtrlSite)
        return FALSE;
    COleControlSite* site = holder->m_pCtrlSite;
    // The site and window are taken from the holder before it is deleted, so that its destructor
    // does not take them down with it.
    holder->m_pCtrlSite = nullptr;
    holder->Detach();
    delete holder;
    wnd.m_pCtrlSite = site;
    // The site points back to its window object, which until now was the deleted holder.
    if (site)
        site->m_pWndCtrl = &wnd;
    return wnd.SubclassWindow(control);
}
