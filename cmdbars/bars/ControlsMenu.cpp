// Controls made from the items of a Windows menu.
#include "cmdbars/bars/Controls.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/ControlLists.h"
#include "cmdbars/bars/PopupBar.h"

#include <vector>

namespace {

// AddMenuItem makes no control for an item with this id and returns null before the site hears of
// it.
constexpr int kNoControlId = 0xFF00;

}  // namespace

// Asks for the text's length first, then copies it: four characters need a buffer of five, because
// the length leaves out the terminator. Empty text and a failed call both give an empty string.
CString CTKPControls::MenuText(HMENU menu, int position)
{
    int length = ::GetMenuStringW(menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
    if (length <= 0)
        return CString();
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
    ::GetMenuStringW(menu, static_cast<UINT>(position), text.data(), length + 1, MF_BYPOSITION);
    return CString(text.data());
}

// Tries the command bars' site first, then the parent bar's owner, then whatever the parent bar
// itself finds. With no such site and no parent the result is null.
CWnd* CTKPControls::GetSite() const
{
    CTKPCommandBars* commandBars = GetCommandBars();
    if (commandBars && commandBars->site)
        return commandBars->site;
    if (!m_pParent)
        return nullptr;
    return m_pParent->m_pOwner ? m_pParent->m_pOwner : m_pParent->GetSite();
}

// The site may supply the bar by answering TKPM_NEWBAR; otherwise a popup bar is created. The
// caption goes both ways: the site's version comes back even when the site supplied no bar. The
// caller releases the returned bar once it has handed it over.
CTKPCommandBar* CTKPControls::RequestPopupBar(CTKPControl* control, CString& caption) const
{
    CTKPCommandBar* bar = nullptr;
    CWnd* site = GetSite();
    if (site && site->GetSafeHwnd()) {
        TKPNEWBARREQUEST request{nullptr, TRUE, FALSE, FALSE, FALSE, caption, static_cast<UINT>(control->Id)};
        if (site->SendMessage(TKPM_NEWBAR, 0, reinterpret_cast<LPARAM>(&request)) && request.pCommandBar)
            bar = request.pCommandBar;
        caption = request.lpszCaption ? request.lpszCaption : L"";
    }
    if (!bar)
        bar = CTKPPopupBar::CreatePopupBar(GetCommandBars());
    if (!bar->m_pCommandBars)
        bar->m_pCommandBars = GetCommandBars();
    return bar;
}

// Fills a record from the item, lets the site change it, makes the control, appends it and tells
// the site again. Returns null for kNoControlId, for a type not handled here, or when a popup,
// combo box or edit cannot be made.
CTKPControl* CTKPControls::AddMenuItem(HMENU menu, int position)
{
    HMENU submenu = ::GetSubMenu(menu, position);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID;
    ::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
    int id = static_cast<int>(info.wID);
    // A popup item of a menu resource carries its submenu in place of an id.
    if (submenu && static_cast<UINT_PTR>(info.wID) == reinterpret_cast<UINT_PTR>(submenu))
        id = 0;
    if (id == kNoControlId)
        return nullptr;
    // GetMenuDefaultItem gives -1 when there is no default, so the test of position keeps -1 from
    // matching.
    const BOOL isDefault =
        static_cast<int>(::GetMenuDefaultItem(menu, TRUE, GMDI_USEDISABLED)) == position && position >= 0;
    CString text = MenuText(menu, position);

    TKPCONTROLCREATE record{id, nullptr, FALSE, position, menu, m_pParent, text,
                            submenu ? TKPCONTROL_POPUP : TKPCONTROL_BUTTON, 0};
    CWnd* site = GetSite();
    if (site && !site->GetSafeHwnd())
        site = nullptr;
    CString caption = text;
    CTKPControl* control = nullptr;
    // A nonzero answer makes the site's id, caption and control count. The type and style are read
    // from the record below whatever the answer.
    if (site && site->SendMessage(TKPM_BEFORECREATECONTROL, 0, reinterpret_cast<LPARAM>(&record))) {
        id = record.commandId;
        caption = record.caption ? record.caption : L"";
        control = record.control;
        if (!control && (record.type < TKPCONTROL_BUTTON || record.type > TKPCONTROL_EDIT))
            return nullptr;
    }
    if (!control) {
        switch (record.type) {
        case TKPCONTROL_BUTTON:
            control = TKPCreateListPlaceholder(id, text);
            if (!control)
                control = CreateControlOfType(TKPCONTROL_BUTTON);
            break;
        case TKPCONTROL_POPUP:
        case TKPCONTROL_BUTTONPOPUP:
        case TKPCONTROL_SPLITBUTTONPOPUP: {
            CTKPControl* made = CreateControlOfType(record.type);
            auto* popup = DYNAMIC_DOWNCAST(CTKPControlPopup, made);
            if (!popup) {
                if (made)
                    made->InternalRelease();
                return nullptr;
            }
            // RequestPopupBar reads the id from the popup to pass it to the site, so it is set for
            // that call, cleared afterwards, and set for good by SetID below.
            popup->Id = id;
            CString title = caption;
            title.Remove(L'&');
            CTKPCommandBar* bar = RequestPopupBar(popup, title);
            bar->Title = title;
            if (submenu) {
                bar->LoadMenu(submenu, FALSE);
            } else if (id != 0) {
                if (HMENU resource = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id))) {
                    bar->LoadMenu(::GetSubMenu(resource, 0), FALSE);
                    ::DestroyMenu(resource);
                }
            }
            popup->Id = 0;
            popup->SetCommandBar(bar);
            bar->InternalRelease();
            control = popup;
            break;
        }
        case TKPCONTROL_COMBOBOX:
        case TKPCONTROL_EDIT:
            control = CreateControlOfType(record.type);
            if (!control)
                return nullptr;
            break;
        default:
            return nullptr;
        }
        // A control the site supplied skips this block and keeps its own type and style, but still
        // gets the id, caption and default state below.
        control->Type = record.type;
        control->Style = record.style;
        if (m_pParent)
            m_pParent->m_dwUpdateFlags |= 1;
    }
    control->SetID(id);
    control->SetCaption(caption);
    control->SetDefaultItem(isDefault);
    AppendControl(control);
    RefreshIndexes();
    if (site) {
        record.control = control;
        site->SendMessage(TKPM_AFTERCREATECONTROL, 0, reinterpret_cast<LPARAM>(&record));
    }
    return control;
}
