/*
 * Implements what bar items have in common: splitting their texts, finding the managers that draw
 * them, running their command, and copying and comparing them. A control asks its parent bar
 * first, then the collection of its control list, and last a shared default. Running a command
 * reads the target site and any return pointer from the bar chain before the menus close, since
 * closing them can undo both. Popup controls add a counted reference to the bar they open.
 */
#include "cmdbars/bars/Control.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/SoundPlayer.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/ResourceLoader.h"

// The macro also supplies the runtime class through which Clone creates objects.
// VERSIONABLE_SCHEMA lets archives with another schema number be read instead of rejected.
IMPLEMENT_SERIAL(CTKPControl, CCmdTarget, VERSIONABLE_SCHEMA | 16)
IMPLEMENT_SERIAL(CTKPControlPopup, CTKPControl, VERSIONABLE_SCHEMA | 16)

void CTKPControl::SetCaption(LPCWSTR text)
{
    CString caption(text ? text : L"");
    int tab = caption.Find(L'\t');
    // "Open\tCtrl+O" gives the caption "Open" and the automatic shortcut "Ctrl+O". Text without a
    // tab leaves the previous automatic shortcut as it is.
    if (tab >= 0) {
        m_strShortcutTextAuto = caption.Mid(tab + 1);
        caption = caption.Left(tab);
    }
    if (caption != Caption) {
        Caption = caption;
        if (m_pParent)
            m_pParent->m_dwUpdateFlags |= 1;
    }
}

void CTKPControl::SetPrompt(LPCWSTR text)
{
    CString prompt(text ? text : L"");
    // An empty prompt keeps the present texts rather than clearing them.
    if (prompt.IsEmpty())
        return;
    int newline = prompt.Find(L'\n');
    if (newline < 0) {
        TooltipText = DescriptionText = prompt;
    } else {
        // "Opens a file\nOpen" gives the description "Opens a file" and the tooltip "Open".
        TooltipText = prompt.Mid(newline + 1);
        DescriptionText = prompt.Left(newline);
    }
    if (Caption.IsEmpty())
        Caption = TooltipText;
}

void CTKPControl::SetID(int id)
{
    if (id == Id)
        return;
    CString prompt;
    // The prompt is the string resource with the same number as the command. If there is none, the
    // texts stay and only the id changes.
    if (CTKPResourceLoader::Get()->LoadString(prompt, static_cast<UINT>(id)))
        SetPrompt(prompt);
    Id = id;
}

CString CTKPControl::GetTooltip(CPoint, CRect*) const
{
    return TooltipText;
}

BOOL CTKPControl::IsPopupOpen() const
{
    auto* popup = dynamic_cast<const CTKPControlPopup*>(this);
    return popup && popup->m_bPopup;
}

CTKPBarPaintManager* CTKPControl::GetPaintManager() const
{
    if (m_pParent)
        return m_pParent->GetPaintManager();
    CTKPCommandBars* commandBars = m_pControls ? m_pControls->GetCommandBars() : nullptr;
    return commandBars ? commandBars->GetPaintManager() : CTKPBarPaintManager::GetCurrent();
}

CTKPImageManager* CTKPControl::GetImageManager() const
{
    // A bar with images of its own (an edit field's menu) draws its controls with them.
    if (CTKPImageManager* own = m_pParent ? m_pParent->GetOwnImageManager() : nullptr)
        return own;
    CTKPCommandBars* commandBars = m_pParent ? m_pParent->GetCommandBars() : nullptr;
    if (!commandBars && m_pControls)
        commandBars = m_pControls->GetCommandBars();
    return commandBars ? commandBars->GetImageManager() : CTKPImageManager::Get();
}

CTKPImageIcon* CTKPControl::GetImage(int width)
{
    // With no custom icon and an IconId of 0 or less, the command id itself serves: Id 57 looks up
    // image 57.
    int id = GetIconIdInUse();
    if (id == 0)
        return nullptr;
    return GetImageManager()->GetImage(static_cast<UINT>(id), static_cast<UINT>(width));
}

// The checks go from strongest to weakest: items of a popup bar show their caption whatever the
// style, an empty caption is not shown elsewhere, then an explicit style decides, and only the
// automatic style looks at the type.
BOOL CTKPControl::IsCaptionVisible()
{
    if (m_pParent && m_pParent->GetType() == TKPBARTYPE_POPUP)
        return TRUE;
    if (GetDisplayCaption().IsEmpty())
        return FALSE;
    switch (GetStyle()) {
    case TKPSTYLE_CAPTION:
    case TKPSTYLE_ICONANDCAPTION:
        return TRUE;
    case TKPSTYLE_ICON:
        return FALSE;
    default:
        break;
    }
    switch (Type) {
    case TKPCONTROL_BUTTON:
    case TKPCONTROL_BUTTONPOPUP:
    case TKPCONTROL_SPLITBUTTONPOPUP:
        // A button falls back to its caption when it has no image, so that it does not appear
        // blank.
        return GetImage(0) == nullptr;
    case TKPCONTROL_POPUP:
    case TKPCONTROL_LABEL:
        return TRUE;
    default:
        return FALSE;
    }
}

CSize CTKPControl::GetSize(CDC* dc)
{
    return GetPaintManager()->DrawControl(dc, this, FALSE);
}

void CTKPControl::Draw(CDC* dc)
{
    GetPaintManager()->DrawControl(dc, this, TRUE);
}

CTKPControlPopup::~CTKPControlPopup()
{
    if (m_pCommandBar)
        m_pCommandBar->InternalRelease();
}

void CTKPControlPopup::SetCommandBar(CTKPCommandBar* bar)
{
    // The new bar is referenced before the old one is released; if both are the same bar,
    // releasing first could destroy it.
    if (bar)
        bar->InternalAddRef();
    if (m_pCommandBar)
        m_pCommandBar->InternalRelease();
    m_pCommandBar = bar;
}

namespace {

// Ends the menus the control runs in: the top-level bar's own loop, else
// every tracked bar of the thread.
void EndMenus(CTKPCommandBar* top)
{
    // m_bRecurse is set while a TPM_RECURSE menu runs. Ending only that bar leaves the menus
    // beneath it open.
    if (top && top->m_bRecurse)
        top->SetTrackingMode(0, TRUE, FALSE);
    else if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
        tracker->CloseAllTracking();
}

}  // namespace

void CTKPControl::OnExecute()
{
    CTKPSoundPlayer::Get().PlaySystemSound(CTKPSoundPlayer::Command);
    m_nPressed = 2;
    CTKPCommandBar* bar = m_pParent;
    CTKPCommandBar* top = bar ? bar->GetTopLevelBar() : nullptr;
    // Where the command goes is known only while the menus are open.
    CWnd* site = bar ? bar->GetOwnerSite() : nullptr;
    // The menu was opened with TPM_RETURNCMD: its caller gets the id and no message is sent. The
    // pointer is copied first because the bar may drop it while closing.
    if (top && top->m_pReturnCmd) {
        int* returned = top->m_pReturnCmd;
        EndMenus(top);
        *returned = Id;
        return;
    }
    CTKPCommandBars* commandBars = bar ? bar->GetCommandBars() : nullptr;
    if (commandBars && Id != 0) {
        commandBars->SetCommandUsed(static_cast<UINT>(Id));
        // The control that opened the menu counts as used too, so a personalised menu does not
        // hide the way to a used command.
        if (auto* popup = DYNAMIC_DOWNCAST(CTKPPopupBar, bar))
            if (popup->m_pControlPopup && popup->m_pControlPopup->GetID() != 0)
                commandBars->SetCommandUsed(static_cast<UINT>(popup->m_pControlPopup->GetID()));
    }
    // Closing the menus may release the popup that holds this control, so an extra reference keeps
    // it alive until the end. Each exit below has to release it.
    InternalAddRef();
    if (CloseSubMenuOnClick)
        EndMenus(top);
    // A control without an id still closes its menus but has nothing to send.
    if (Id == 0) {
        InternalRelease();
        return;
    }
    if (site && site->GetSafeHwnd()) {
        TKPEXECUTENOTIFY notify{{nullptr, static_cast<UINT_PTR>(Id), TKPN_EXECUTE}, this};
        // A nonzero answer means the site took the command, and WM_COMMAND is then left out. The
        // notify structure is on the stack and valid only during the call.
        if (!site->SendMessage(TKPM_EXECUTE, static_cast<WPARAM>(Id), reinterpret_cast<LPARAM>(&notify)))
            site->SendMessage(WM_COMMAND, static_cast<WPARAM>(Id), 0);
    }
    // The menu stayed open, so its controls are updated to show what the command changed.
    if (!CloseSubMenuOnClick && m_pParent) {
        m_pParent->OnUpdateCmdUI(TRUE);
        RedrawParent();
    }
    InternalRelease();
}

// Parent, control list, index, rectangles and the selected and pressed states are left alone, as
// they belong to the place in a bar. A new setting must be added here or clones lose it.
void CTKPControl::Copy(CTKPControl* source, BOOL)
{
    Id = source->Id;
    Tag = source->Tag;
    Flags = source->Flags;
    Type = source->Type;
    Caption = source->Caption;
    CustomCaption = source->CustomCaption;
    ShortcutText = source->ShortcutText;
    m_strShortcutTextAuto = source->m_strShortcutTextAuto;
    TooltipText = source->TooltipText;
    DescriptionText = source->DescriptionText;
    Parameter = source->Parameter;
    CustomIconId = source->CustomIconId;
    IconId = source->IconId;
    m_bTemporary = source->m_bTemporary;
    Category = source->Category;
    HideFlags = source->HideFlags;
    DefaultItem = source->DefaultItem;
    m_bEnabled = source->m_bEnabled;
    m_bChecked = source->m_bChecked;
    Style = source->Style;
    CustomStyle = source->CustomStyle;
    BeginGroup = source->BeginGroup;
    CloseSubMenuOnClick = source->CloseSubMenuOnClick;
    DocTemplatesAssigned = source->DocTemplatesAssigned;
    DocTemplatesExcluded = source->DocTemplatesExcluded;
}

CTKPControl* CTKPControl::Clone(BOOL recursive)
{
    // Creates the class named by the runtime class, so a derived class without its own runtime
    // declaration is cloned as its nearest base that has one. The virtual Copy then fills in the
    // rest.
    auto* control = static_cast<CTKPControl*>(GetRuntimeClass()->CreateObject());
    if (control)
        control->Copy(this, recursive);
    return control;
}

// Of the hide flags only the customize bit counts, as the others depend on layout or state: 0x12
// and 0x10 compare equal.
BOOL CTKPControl::Compare(CTKPControl* other)
{
    return other && GetStyle() == other->GetStyle() && Type == other->Type && Id == other->Id &&
           Flags == other->Flags && BeginGroup == other->BeginGroup &&
           GetIconIdInUse() == other->GetIconIdInUse() && Caption == other->Caption &&
           TooltipText == other->TooltipText && DescriptionText == other->DescriptionText &&
           CustomCaption == other->CustomCaption && CustomStyle == other->CustomStyle &&
           Parameter == other->Parameter &&
           (HideFlags & TKPHIDE_CUSTOMIZE) == (other->HideFlags & TKPHIDE_CUSTOMIZE);
}

void CTKPControlPopup::Copy(CTKPControl* source, BOOL recursive)
{
    CTKPControl::Copy(source, recursive);
    auto* popup = DYNAMIC_DOWNCAST(CTKPControlPopup, source);
    if (!popup)
        return;
    if (!popup->m_pCommandBar) {
        SetCommandBar(nullptr);
    } else if (recursive) {
        CTKPCommandBar* bar = popup->m_pCommandBar->Clone(TRUE);
        SetCommandBar(bar);
        // SetCommandBar took its own reference; dropping the clone's first one leaves this control
        // as the only owner.
        if (bar)
            bar->InternalRelease();
    } else {
        SetCommandBar(popup->m_pCommandBar);
    }
}

BOOL CTKPControlPopup::Compare(CTKPControl* other)
{
    if (!CTKPControl::Compare(other))
        return FALSE;
    auto* popup = DYNAMIC_DOWNCAST(CTKPControlPopup, other);
    if (!popup)
        return FALSE;
    // Compares the contents and not the pointers, so a recursively cloned menu can still match its
    // source.
    if (m_pCommandBar && popup->m_pCommandBar)
        return m_pCommandBar->GetControls()->Compare(popup->m_pCommandBar->GetControls());
    return TRUE;
}
