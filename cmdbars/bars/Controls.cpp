/*
 * Keeps a bar's controls in order, creates them by type, clones and compares them, and searches
 * them by position, point or id. AddControl and Remove end in RefreshIndexes, which renumbers the
 * controls, ties them to this collection and its bar, and tells the bar of the change.
 * AppendControl leaves that step to its caller, and code that reads m_nIndex relies on it having
 * been done. Temporary controls are left out of duplicates and comparisons, so items that a list
 * inserts for display do not count as a change.
 */
#include "cmdbars/bars/Controls.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/ControlComboBox.h"
#include "cmdbars/bars/ControlCustom.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/ControlLabel.h"
#include "cmdbars/bars/ControlLists.h"
#include "cmdbars/bars/PopupBar.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CTKPControls, CCmdTarget)

CTKPControls::~CTKPControls()
{
    RemoveAll();
    ClearOriginalControls();
}

void CTKPControls::AppendControl(CTKPControl* control)
{
    if (!control)
        return;
    // Takes over the caller's reference without adding one. The control's index stays stale until
    // RefreshIndexes runs.
    m_arrControls.push_back(control);
    control->m_pControls = this;
    control->m_pParent = m_pParent;
}

CTKPControl* CTKPControls::AddClone(CTKPControl* control, int before, BOOL recursive)
{
    return control ? AddControl(control->Clone(recursive), before) : nullptr;
}

CTKPControls* CTKPControls::Duplicate(BOOL recursive) const
{
    auto* copy = new CTKPControls;
    // The copy has no parent bar, so it must carry the command bars itself for GetCommandBars to
    // find them.
    copy->m_pCommandBars = GetCommandBars();
    for (CTKPControl* control : m_arrControls)
        if (!control->m_bTemporary)
            copy->AppendControl(control->Clone(recursive));
    copy->RefreshIndexes();
    if (m_pOriginalControls)
        copy->m_pOriginalControls = m_pOriginalControls->Duplicate(recursive);
    return copy;
}

void CTKPControls::CreateOriginalControls()
{
    CTKPControls* originals = Duplicate(TRUE);
    // The originals keep no originals of their own.
    originals->ClearOriginalControls();
    ClearOriginalControls();
    m_pOriginalControls = originals;
}

void CTKPControls::ClearOriginalControls()
{
    if (m_pOriginalControls)
        m_pOriginalControls->InternalRelease();
    m_pOriginalControls = nullptr;
}

// Walks both collections with separate positions that step over temporary controls: A, temporary,
// B matches A, B. Order matters, and both must run out together.
BOOL CTKPControls::Compare(const CTKPControls* other) const
{
    if (!other)
        return FALSE;
    size_t i = 0, k = 0;
    for (;;) {
        while (i < m_arrControls.size() && m_arrControls[i]->m_bTemporary)
            ++i;
        while (k < other->m_arrControls.size() && other->m_arrControls[k]->m_bTemporary)
            ++k;
        bool mineDone = i == m_arrControls.size(), otherDone = k == other->m_arrControls.size();
        if (mineDone || otherDone)
            return mineDone && otherDone;
        if (!m_arrControls[i]->Compare(other->m_arrControls[k]))
            return FALSE;
        ++i;
        ++k;
    }
}

CTKPControl* CTKPControls::GetAt(int index) const
{
    // An index outside the range gives null, which lets RemoveAt pass it on, as Remove finds no
    // such control and returns.
    return index >= 0 && index < GetCount() ? m_arrControls[static_cast<size_t>(index)] : nullptr;
}

CTKPControl* CTKPControls::GetNextControl(const CTKPControl* control) const
{
    return control ? GetAt(control->m_nIndex + 1) : nullptr;
}

CTKPControl* CTKPControls::AddControl(CTKPControl* control, int before)
{
    if (!control)
        return nullptr;
    if (before < 0 || before >= GetCount())
        m_arrControls.push_back(control);
    else
        m_arrControls.insert(m_arrControls.begin() + before, control);
    control->m_pControls = this;
    control->m_pParent = m_pParent;
    RefreshIndexes();
    return control;
}

CTKPControl* CTKPControls::AddControl(CTKPControl* control, int id, LPCWSTR parameter, int before, BOOL temporary)
{
    if (!control)
        return nullptr;
    // Set before the insertion, because AddControl tells the bar of the change and the control
    // should be complete by then.
    control->Parameter = parameter ? parameter : L"";
    control->m_bTemporary = temporary;
    control->SetID(id);
    return AddControl(control, before);
}

CTKPControl* CTKPControls::CreateControlOfType(int type)
{
    switch (type) {
    case TKPCONTROL_BUTTON:
        return new CTKPControlButton;
    case TKPCONTROL_POPUP:
    // The three popup types share one class, so the caller must set Type to tell them apart, as
    // Add does.
    case TKPCONTROL_BUTTONPOPUP:
    case TKPCONTROL_SPLITBUTTONPOPUP:
        return new CTKPControlPopup;
    case TKPCONTROL_COMBOBOX:
        return new CTKPControlComboBox;
    case TKPCONTROL_EDIT:
        return new CTKPControlEdit;
    case TKPCONTROL_CUSTOM:
        return new CTKPControlCustom;
    case TKPCONTROL_LABEL:
        return new CTKPControlLabel;
    default:
        return nullptr;  // no control has this type code
    }
}

CTKPControl* CTKPControls::Add(int type, int id, LPCWSTR parameter, int before, BOOL temporary)
{
    // The list placeholders stand for their command ids.
    CTKPControl* control = type == TKPCONTROL_BUTTON ? TKPCreateListPlaceholder(id, nullptr) : nullptr;
    if (!control)
        control = CreateControlOfType(type);
    if (!control)
        return nullptr;
    control->Type = type;
    auto* popup = DYNAMIC_DOWNCAST(CTKPControlPopup, control);
    // A control that brings its own popup (a combo box's list) keeps it.
    if (!popup || popup->GetCommandBar())
        return AddControl(control, id, parameter, before, temporary);
    control->Parameter = parameter ? parameter : L"";
    control->m_bTemporary = temporary;
    CTKPCommandBar* bar = nullptr;
    // Without a usable id there is no menu resource to load, so the popup bar starts out new and
    // is not filled here.
    if (id < 1) {
        bar = CTKPPopupBar::CreatePopupBar(GetCommandBars());
    } else {
        // The popup of a menu resource: its first item's text and submenu.
        HMENU resource = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
        CString caption;
        if (resource && ::GetMenuItemCount(resource) > 0)
            caption = MenuText(resource, 0);
        // The popup carries the id while its bar is requested and filled. It is cleared again
        // below, and types other than TKPCONTROL_POPUP get it back through SetID at the end.
        popup->Id = id;
        // A copy is passed because the request may change the text; the control's own caption
        // still comes from the menu resource.
        CString title = caption;
        bar = RequestPopupBar(popup, title);
        if (!caption.IsEmpty())
            popup->SetCaption(caption);
        if (HMENU submenu = resource ? ::GetSubMenu(resource, 0) : nullptr)
            bar->LoadMenu(submenu, TRUE);
        // A menu from LoadMenuW that is attached to no window must be destroyed by its loader, and
        // only after the submenu has been read.
        if (resource)
            ::DestroyMenu(resource);
        popup->Id = 0;
    }
    popup->SetCommandBar(bar);
    // Gives up the reference obtained with the new bar, now that the popup control has been given
    // it.
    bar->InternalRelease();
    AddControl(control, before);
    if (type != TKPCONTROL_POPUP)
        control->SetID(id);
    return control;
}

void CTKPControls::Remove(CTKPControl* control)
{
    auto found = std::find(m_arrControls.begin(), m_arrControls.end(), control);
    if (found == m_arrControls.end())
        return;
    // Clears the selection while the indexes are still valid; after the erase the same number
    // would mean the following control.
    if (m_pParent && m_pParent->m_nSelected == control->m_nIndex)
        m_pParent->SetSelected(-1);
    m_arrControls.erase(found);
    control->m_pControls = nullptr;
    control->SetParent(nullptr);
    // Released last, after the control has been detached, because this may destroy it.
    control->InternalRelease();
    RefreshIndexes();
}

void CTKPControls::RemoveAll()
{
    std::vector<CTKPControl*> old;
    // Emptied first, so that anything reached while the controls are detached and released sees an
    // empty collection. The bar gets no OnControlsChanged here, unlike in Remove.
    old.swap(m_arrControls);
    for (CTKPControl* control : old) {
        control->m_pControls = nullptr;
        control->SetParent(nullptr);
        control->InternalRelease();
    }
}

void CTKPControls::RefreshIndexes()
{
    for (size_t i = 0; i < m_arrControls.size(); ++i) {
        CTKPControl* control = m_arrControls[i];
        control->m_nIndex = static_cast<int>(i);
        control->m_pControls = this;
        control->SetParent(m_pParent);
    }
    if (m_pParent)
        m_pParent->OnControlsChanged();
}

void CTKPControls::SetParent(CTKPCommandBar* bar)
{
    m_pParent = bar;
    // With no controls there is nothing to renumber, and the new bar is not told of a change.
    if (!m_arrControls.empty())
        RefreshIndexes();
}

int CTKPControls::GetVisibleCount(BOOL onlyShown) const
{
    int count = 0;
    for (CTKPControl* control : m_arrControls)
        count += (onlyShown ? control->HideFlags == 0 : control->IsVisible()) ? 1 : 0;
    return count;
}

CTKPCommandBars* CTKPControls::GetCommandBars() const
{
    if (m_pParent && m_pParent->GetCommandBars())
        return m_pParent->GetCommandBars();
    return m_pCommandBars;
}

int CTKPControls::GetNext(int index, int direction, BOOL keyboard, BOOL skipTemporary, BOOL skipRarelyUsed) const
{
    const int count = GetCount();
    if (count == 0)
        return -1;
    // An index of -1 means no current control: forwards starts at 0, backwards at the last one. A
    // direction of 0 returns the index itself.
    int i = (index == -1 && direction < 0) ? count - 1 : index + direction;
    if (i == index)
        return index;
    // Controls hidden by these flags alone can still be reached; any other hide flag rules a
    // control out.
    const DWORD reachable = skipRarelyUsed ? TKPHIDE_SCROLL : (TKPHIDE_SCROLL | TKPHIDE_MRU);
    int wraps = 0;
    for (;;) {
        if (i >= count || i < 0) {
            // A search from -1 has seen every control once it reaches the end, so it does not
            // wrap.
            if (++wraps > 1 || index == -1)
                return -1;
            i = i >= count ? 0 : count - 1;
        }
        // Back at the start after wrapping, the starting index is the answer, even if that control
        // would itself be skipped.
        if (i == index)
            return index;
        CTKPControl* control = m_arrControls[static_cast<size_t>(i)];
        bool skip = (control->HideFlags & ~reachable) != 0 || (keyboard && (control->Flags & 0x2)) ||
                    (skipTemporary && control->m_bTemporary);
        if (!skip)
            return i;
        i += direction;
    }
}

CTKPControl* CTKPControls::HitTest(CPoint point) const
{
    for (CTKPControl* control : m_arrControls)
        if (control->HideFlags == 0 && control->m_rcControl.PtInRect(point))
            return control;
    return nullptr;
}

CTKPControl* CTKPControls::FindControl(int type, int id, BOOL visibleOnly, BOOL recursive) const
{
    for (CTKPControl* control : m_arrControls) {
        if ((type == 0 || control->Type == type) && (!visibleOnly || control->IsVisible()) &&
            (id == -1 || control->Id == id))
            return control;
        // Searches depth first: a popup's own controls come before the popup's next sibling. A
        // hidden popup is still entered with visibleOnly, which applies to the match and not to
        // the path.
        const int kind = control->Type;
        const bool popup = kind == TKPCONTROL_POPUP || kind == TKPCONTROL_BUTTONPOPUP || kind == TKPCONTROL_SPLITBUTTONPOPUP;
        if (recursive && popup && control->GetCommandBar())
            if (CTKPControl* found = control->GetCommandBar()->GetControls()->FindControl(type, id, visibleOnly, TRUE))
                return found;
    }
    return nullptr;
}
