// The toolbar's expand button with its menu of the controls that did not
// fit and the "&Add or Remove Buttons" lists, and the reset of a toolbar to
// its original controls.
#include "cmdbars/bars/ToolBar.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/res/TkBarsRes.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/ResourceLoader.h"

#include <algorithm>

// The fallback is used both when the lookup fails and when the string found is empty, so a caller
// gets a blank text only if its own fallback is blank.
CString TKPLoadString(UINT id, LPCWSTR fallback)
{
    CString text;
    if (!CTKPResourceLoader::Get()->LoadString(text, id) || text.IsEmpty())
        text = fallback;
    return text;
}

namespace {

// The expand button: its popup is made afresh each time it opens.
class CTKPControlExpandButton : public CTKPControlPopup {
public:
    // Flags 0x1C contains the bit 0x10, one of the marks by which FillAddRemoveList leaves a
    // control out of its list.
    CTKPControlExpandButton()
    {
        Type = TKPCONTROL_BUTTONPOPUP;
        Flags = 0x1C;
    }
    // Closing goes straight to the base class. An opening rebuilds the popup first, except while
    // the present one is tracking, since replacing it then would take it from under the tracking.
    BOOL OnSetPopup(BOOL open) override
    {
        auto* toolBar = DYNAMIC_DOWNCAST(CTKPToolBar, m_pParent);
        if (open && toolBar && !(m_pCommandBar && m_pCommandBar->IsTracking()))
            BuildPopup(toolBar);
        return CTKPControlPopup::OnSetPopup(open);
    }

private:
    // The site is asked first for a popup through TKPM_NEWBAR, and the standard one is created
    // only when it supplies none. The hidden controls go in before the add-or-remove entry, whose
    // separator depends on how many entries stand above it.
    void BuildPopup(CTKPToolBar* toolBar)
    {
        CTKPCommandBars* commandBars = toolBar->GetCommandBars();
        CTKPCommandBar* popup = nullptr;
        if (CWnd* site = toolBar->GetSite(); site && site->GetSafeHwnd()) {
            CString caption;
            TKPNEWBARREQUEST request{nullptr, TRUE, TRUE, FALSE, FALSE, caption, static_cast<UINT>(Id)};
            // Both a nonzero answer and a filled pCommandBar are needed for the site's popup to
            // count.
            if (site->SendMessage(TKPM_NEWBAR, 0, reinterpret_cast<LPARAM>(&request)) && request.pCommandBar)
                popup = request.pCommandBar;
        }
        if (!popup)
            popup = CTKPPopupToolBar::CreatePopupToolBar(commandBars);
        popup->Customizable = FALSE;
        if (commandBars) {
            commandBars->AddHiddenControls(toolBar, popup);
            if (commandBars->options->showExpandButtonAlways || commandBars->customizable) {
                CTKPControl* addRemove = popup->GetControls()->Add(TKPCONTROL_POPUP, 0);
                if (addRemove) {
                    addRemove->SetCaption(TKPLoadString(IDS_TKP_ADD_REMOVE_BUTTONS, L"&Add or Remove Buttons"));
                    // The count already includes this entry, so the separator needs at least two
                    // others: with two hidden controls it is 3 and a group begins, with one it is
                    // 2 and none does.
                    addRemove->BeginGroup = popup->GetControls()->GetCount() > 2;
                    if (CTKPCommandBar* list = addRemove->GetCommandBar())
                        commandBars->AddCustomizeControls(toolBar, list);
                }
            }
        }
        SetCommandBar(popup);
        // The local reference is given up only after the button has been handed the popup; popup
        // must not be used below this line.
        popup->InternalRelease();
    }
};

// An entry of the add-or-remove list: shows or hides its control.
class CTKPControlAddRemoveEntry : public CTKPControlButton {
public:
    // An entry has one of two roles: with a target it toggles that control, with resetBar it
    // resets that bar. The target is reference counted for the entry's life, because the control
    // can be taken out of its toolbar while the list still points at it. The bar pointer is held
    // without a reference.
    CTKPControlAddRemoveEntry(CTKPControl* target, CTKPToolBar* resetBar) : m_pTarget(target), m_pResetBar(resetBar)
    {
        if (m_pTarget)
            m_pTarget->InternalAddRef();
        CloseSubMenuOnClick = resetBar != nullptr;
    }
    ~CTKPControlAddRemoveEntry() override
    {
        if (m_pTarget)
            m_pTarget->InternalRelease();
    }
    void OnExecute() override
    {
        if (m_pResetBar) {
            // The bar is copied to a local because closing the tracking can take down the popup
            // that holds this entry. Nothing after that call may read a member.
            CTKPToolBar* bar = m_pResetBar;
            if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
                tracker->CloseAllTracking();
            bar->ResetToolBar();
            return;
        }
        CTKPCommandBar* bar = m_pTarget ? m_pTarget->GetParent() : nullptr;
        if (!bar)
            return;
        if (CTKPCommandBars* commandBars = bar->GetCommandBars())
            commandBars->options->customized = TRUE;
        // Only the customize bit flips; other reasons for hiding stay. A control that is also
        // hidden by TKPHIDE_WRAP therefore becomes checked here and can still be missing from the
        // row.
        m_pTarget->HideFlags ^= TKPHIDE_CUSTOMIZE;
        m_bChecked = (m_pTarget->HideFlags & TKPHIDE_CUSTOMIZE) == 0;
        bar->OnRecalcLayout();
        bar->RedrawBars();
        RedrawParent();
    }

    CTKPControl* m_pTarget;
    CTKPToolBar* m_pResetBar;
};

// The text is a format with one %s for the bar's title, and a translated resource must keep
// exactly that placeholder. Anything but OK, a message box that fails to open included, counts as
// a refusal.
BOOL ConfirmReset(CTKPToolBar* bar)
{
    CString message;
    const CString format = TKPLoadString(IDS_TKP_CONFIRM_RESET_TOOLBAR,
                                         L"Are you sure you want to reset the changes made to the '%s' toolbar?");
    message.Format(format.GetString(), bar->Title.GetString());
    CWnd* site = bar->GetSite();
    return ::MessageBoxW(site ? site->GetSafeHwnd() : nullptr, message, AfxGetAppName(),
                         MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

}  // namespace

// A null pointer here makes ResetToolBar do nothing, just as a refusal does.
BOOL (*CTKPToolBar::s_pfnConfirmReset)(CTKPToolBar* bar) = &ConfirmReset;

CTKPControl* CTKPToolBar::GetExpandButton()
{
    CTKPControl* expand = Controls->FindControl(TKP_ID_EXPAND_TOOLBAR);
    if (!expand) {
        expand = Controls->AddControl(new CTKPControlExpandButton, TKP_ID_EXPAND_TOOLBAR, L"", -1, TRUE);
        if (expand->TooltipText.IsEmpty())
            expand->TooltipText = L"Toolbar Options";
    }
    // The hide bit is set again on every call, not just at creation. Each layout thus starts with
    // the button out of the row and must clear the bit itself to show it.
    expand->HideFlags |= TKPHIDE_GENERIC;
    return expand;
}

// SetVisible also takes a torn-off bar out of the command bars, which can end the bar and this
// button with it, so it has to stay the last step.
void CTKPBarCloseButton::OnExecute()
{
    if (auto* bar = DYNAMIC_DOWNCAST(CTKPToolBar, m_pParent))
        bar->SetVisible(FALSE);
}

CTKPControl* CTKPToolBar::GetCloseButton()
{
    CTKPControl* close = Controls->FindControl(TKP_ID_CLOSE_TOOLBAR);
    if (!close) {
        close = Controls->AddControl(new CTKPBarCloseButton, TKP_ID_CLOSE_TOOLBAR, L"", -1, TRUE);
        if (close->TooltipText.IsEmpty())
            close->TooltipText = L"Close";
    }
    // Hidden again on every call, as with the expand button; CalcDynamicLayout clears the bit once
    // it has a place in the caption row.
    close->HideFlags |= TKPHIDE_GENERIC;
    return close;
}

CSize CTKPToolBar::LayoutControls(int length, DWORD layoutFlags, const CRect& borders, int minimum)
{
    CTKPBarPaintManager* manager = GetPaintManager();
    CClientDC dc(m_hWnd ? this : nullptr);
    CFont* font = manager->GetControlFont(this, FALSE);
    // Sizes depend on the text, so the control font has to be in the device context before
    // measuring. The selector is declared after dc and so is destroyed before it.
    CTKPFontSelector select(&dc, font && font->GetSafeHandle() ? font : nullptr);
    return Controls->CalcDynamicSize(&dc, length, layoutFlags, borders, minimum);
}

// Lays the controls out inside the borders and gripper, then decides whether the expand button
// needs room. Without TKPLM_COMMIT it normally just measures; with it, a second, shorter layout
// follows if controls did not fit. The option to show the button always skips both tests and
// reserves the room at once.
CSize CTKPToolBar::CalcDockingLayout(int length, DWORD layoutFlags, int minimum)
{
    CTKPBarPaintManager* manager = GetPaintManager();
    CRect borders = manager->GetBarBorders(this);
    if (Style & TKPBARSTYLE_GRIPPER) {
        CClientDC dc(m_hWnd ? this : nullptr);
        CSize grip = manager->DrawGripper(&dc, this, FALSE);
        borders.left += grip.cx;
        borders.top += grip.cy;
    }
    // A bar that floated earlier may still have its close button showing. FindControl is used so
    // that a bar without one does not get one made here.
    if (CTKPControl* close = Controls->FindControl(TKP_ID_CLOSE_TOOLBAR))
        close->HideFlags |= TKPHIDE_GENERIC;
    CTKPCommandBars* commandBars = GetCommandBars();
    if (!m_bShowExpandButton || !commandBars)
        return LayoutControls(length, layoutFlags, borders, minimum);
    CTKPControl* expand = GetExpandButton();
    const BOOL horizontal = (layoutFlags & TKPLM_HORZDOCK) != 0;
    if (!commandBars->options->showExpandButtonAlways) {
        if (!(layoutFlags & TKPLM_COMMIT)) {
            CSize size = LayoutControls(length, layoutFlags, borders, minimum);
            if (Controls->GetVisibleCount(FALSE) > 1) {
                // A length of 1 gives the smallest layout, and the bar must hold that plus 11
                // pixels for the expand button. If the smallest is 40 wide, a horizontal bar
                // reports at least 51.
                CSize smallest = LayoutControls(1, layoutFlags, borders, minimum);
                if (horizontal)
                    size.cx = std::max<int>(size.cx, smallest.cx + 11);
                else
                    size.cy = std::max<int>(size.cy, smallest.cy + 11);
            }
            return size;
        }
        CSize size = LayoutControls(length, layoutFlags, borders, minimum);
        bool hidden = false;
        // The comparison is for equality, so a control hidden for a further reason does not call
        // for the expand button. The button itself carries TKPHIDE_GENERIC at this point and
        // cannot count either.
        for (int i = 0; i < Controls->GetCount(); ++i)
            hidden = hidden || Controls->GetAt(i)->HideFlags == TKPHIDE_WRAP;
        if (!hidden)
            return size;
    }
    (horizontal ? borders.right : borders.bottom) += 11;
    // Laid out again with 11 pixels kept free at the end, which may push out one more control than
    // the first pass did.
    CSize size = LayoutControls(length, layoutFlags, borders, minimum);
    expand->HideFlags &= ~static_cast<DWORD>(TKPHIDE_GENERIC);
    int pair[2] = {size.cx, size.cy};
    CClientDC dc(m_hWnd ? this : nullptr);
    manager->DrawSpecialControl(&dc, 0, expand, this, FALSE, pair);
    return size;
}

// Ids may repeat within a bar, so a caller pairs up duplicates by passing the place after the last
// match as start. A negative start searches from the beginning.
int CTKPToolBar::FindSameControl(CTKPControls* controls, CTKPControl* control, int start)
{
    for (int i = std::max(start, 0); i < controls->GetCount(); ++i) {
        CTKPControl* candidate = controls->GetAt(i);
        if (candidate->GetID() == control->GetID() && candidate->GetType() == control->GetType())
            return i;
    }
    return -1;
}

void CTKPToolBar::FillAddRemoveList(CTKPCommandBar* popup)
{
    if (!popup)
        return;
    CTKPControls* originals = Controls->GetOriginalControls();
    // The selected control and the one whose popup is open (the expand
    // button, when the list opens from its menu) keep their places while the
    // controls are taken out and merged in again.
    CTKPControl* selected = GetControl(m_nSelected);
    CTKPControl* popuped = GetControl(m_nPopuped);
    auto keepIndexes = [&]() {
        m_nSelected = selected ? selected->m_nIndex : -1;
        m_nPopuped = popuped ? popuped->m_nIndex : -1;
    };
    // The user's hidden controls are merged in again from the originals.
    for (int i = Controls->GetCount() - 1; i >= 0; --i) {
        // Walking from the end keeps the indexes still to be visited valid after a removal.
        CTKPControl* control = Controls->GetAt(i);
        if (!(control->HideFlags & TKPHIDE_CUSTOMIZE))
            continue;
        // A removed control must not be asked for its index afterwards, so its pointer is cleared
        // and keepIndexes stores -1.
        if (control == selected)
            selected = nullptr;
        if (control == popuped)
            popuped = nullptr;
        Controls->RemoveAt(i);
        keepIndexes();
    }
    // One flag per control, in step with Controls: each insertion there needs one here at the same
    // index.
    std::vector<bool> original(static_cast<size_t>(Controls->GetCount()), false);
    if (originals) {
        int at = 0;
        for (int k = 0; k < originals->GetCount(); ++k) {
            CTKPControl* source = originals->GetAt(k);
            int found = FindSameControl(Controls, source, at);
            // Example: the originals are A B C and the bar holds A X C. A is found at 0; B is not
            // found from 1 on, so a clone goes in at 1; C is then found at 3. The bar becomes A B
            // X C, with X alone not marked as original.
            if (found == -1) {
                CTKPControl* copy = Controls->AddClone(source, at, FALSE);
                keepIndexes();
                // An original that was absent comes back hidden, so the toolbar looks unchanged
                // and the list shows an unchecked entry for it.
                if (copy)
                    copy->HideFlags |= TKPHIDE_CUSTOMIZE;
                original.insert(original.begin() + at, true);
                found = at;
            } else {
                original[static_cast<size_t>(found)] = true;
            }
            at = found + 1;
        }
    }
    CTKPShortcutTable* shortcuts = GetCommandBars() ? GetCommandBars()->GetShortcutManager() : nullptr;
    for (int i = 0; i < Controls->GetCount(); ++i) {
        CTKPControl* control = Controls->GetAt(i);
        const int id = control->GetID();
        if (id == TKP_ID_EXPAND_TOOLBAR || id == TKP_ID_CLOSE_TOOLBAR ||
            (control->HideFlags & (TKPHIDE_GENERIC | TKPHIDE_DOCTEMPLATE)) || (control->Flags & 0x10))
            continue;
        auto* entry = new CTKPControlAddRemoveEntry(control, nullptr);
        entry->SetCaption(control->GetDisplayCaption());
        if (control->GetType() >= TKPCONTROL_BUTTON && control->GetType() <= TKPCONTROL_SPLITBUTTONPOPUP)
            entry->IconId = control->GetIconIdInUse();
        CString shortcut;
        if (shortcuts && id > 0)
            shortcuts->FindDefaultAccelerator(static_cast<UINT>(id), shortcut);
        entry->ShortcutText = shortcut;
        // A control that is not among the originals is listed but disabled, so it cannot be
        // toggled from here.
        entry->m_bEnabled = original[static_cast<size_t>(i)];
        entry->m_bChecked = (control->HideFlags & TKPHIDE_CUSTOMIZE) == 0;
        entry->Flags |= 0x8;
        popup->GetControls()->AddControl(entry);
    }
    // Reset is offered only where there are originals to return to and ResetToolBar would not
    // refuse for lack of BuiltIn.
    if (originals && !TearOff && BuiltIn) {
        auto* reset = new CTKPControlAddRemoveEntry(nullptr, this);
        reset->SetCaption(TKPLoadString(IDS_TKP_RESET_TOOLBAR, L"Reset"));
        reset->BeginGroup = TRUE;
        reset->Flags |= 0x8;
        popup->GetControls()->AddControl(reset);
    }
}

// The kept originals are cloned back, leaving them intact for the next reset; temporary ones are
// passed over. Without originals the buttons are read again from the resource whose id is BarID,
// which is why a bar with id 0 is refused.
void CTKPToolBar::ResetToolBar()
{
    if (!BuiltIn || BarID == 0 || !IsCustomizable())
        return;
    if (!s_pfnConfirmReset || !s_pfnConfirmReset(this))
        return;
    if (CTKPControls* originals = Controls->GetOriginalControls()) {
        Controls->RemoveAll();
        for (int i = 0; i < originals->GetCount(); ++i)
            if (!originals->GetAt(i)->m_bTemporary)
                Controls->AddClone(originals->GetAt(i), -1, TRUE);
    } else {
        // Icons are not loaded again, and LoadToolBar also records the originals, so a later reset
        // takes the other branch.
        LoadToolBar(static_cast<UINT>(BarID), FALSE);
    }
    // The controls are new objects, so their command state is refreshed before the bar is laid out
    // with them.
    OnUpdateCmdUI(TRUE);
    OnRecalcLayout();
}
