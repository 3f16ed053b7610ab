// The menu bar in a multiple-document frame: the maximized child's system
// menu and window buttons on the bar, and the menus of the document types.
#include "cmdbars/bars/MenuBar.h"

#include "classlib/MdiFrameWnd.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/common/DrawScopes.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CTKPMenuBar, CTKPToolBar)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr int kSystemMenuId = 9406;
constexpr int kMinimizeId = 9405;
constexpr int kRestoreId = 9404;
constexpr int kCloseId = 9403;
constexpr UINT TKPM_GETMDICHILDICON = 0x2860;

// A window button of the maximized child: a Marlett glyph that posts its
// system command to the active child.
class CTKPControlMdiButton : public CTKPControlButton {
public:
    // The command is one of the SC_ values, sent on unchanged as the wParam of WM_SYSCOMMAND.
    explicit CTKPControlMdiButton(UINT command) : m_nCommand(command) { Flags |= 0x8; }
    CSize GetSize(CDC*) override { return CSize(16, 16); }
    void Draw(CDC* dc) override
    {
        GetPaintManager()->DrawControlState(dc, this);
        CFont marlett;
        // The size is in tenths of a point and shrinks as the resolution grows, so the glyph keeps
        // its pixel height in the 16 by 16 cell: 80 at 96 dpi, 40 at 192 dpi, both about 11
        // pixels.
        marlett.CreatePointFont(80 * 96 / std::max(1, dc->GetDeviceCaps(LOGPIXELSY)), L"Marlett");
        CTKPFontSelector font(dc, &marlett);
        int mode = dc->SetBkMode(TRANSPARENT);
        CRect rect = m_rcControl;
        dc->DrawText(Parameter, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc->SetBkMode(mode);
    }
    void OnExecute() override
    {
        auto* menuBar = DYNAMIC_DOWNCAST(CTKPMenuBar, m_pParent);
        // The child is looked up at the click, so one button serves whichever child is active.
        // Posting lets the click finish before the child acts, since closing it can lead to the
        // removal of this button.
        if (HWND child = menuBar ? menuBar->GetActiveMdiChild() : nullptr)
            ::PostMessageW(child, WM_SYSCOMMAND, m_nCommand, 0);
    }
    UINT m_nCommand;
};

// The maximized child's icon, opening the child's system menu.
class CTKPControlMdiSysMenu : public CTKPControlPopup {
public:
    CTKPControlMdiSysMenu() { Flags |= 0x18; }
    ~CTKPControlMdiSysMenu() override
    {
        if (m_hIcon)
            ::DestroyIcon(m_hIcon);
    }
    CSize GetSize(CDC*) override { return CSize(16, 16); }
    void Draw(CDC* dc) override
    {
        if (m_hIcon)
            ::DrawStateW(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(m_hIcon), 0, m_rcControl.left,
                         m_rcControl.top, 16, 16, DST_ICON | DSS_NORMAL);
    }
    // The system menu opens just clear of the icon.
    void AdjustExcludeRect(CRect& rect) override { rect.InflateRect(1, 1); }
    void SetIcon(HICON icon)
    {
        if (m_hIcon)
            ::DestroyIcon(m_hIcon);
        // The control keeps a 16 by 16 copy of its own, because the handle passed in may belong to
        // a window, a class or the system and must not be destroyed here.
        m_hIcon = icon ? static_cast<HICON>(::CopyImage(icon, IMAGE_ICON, 16, 16, 0)) : nullptr;
    }
    HMENU m_hSystemMenu = nullptr;
    HICON m_hIcon = nullptr;
};

// Asks in order of preference: the site through a private message, the child's small and big
// icons, the small icon of its class, and last a stock icon. The caller does not own the result;
// SetIcon copies it.
HICON ChildIcon(HWND child, HWND site)
{
    HICON icon = site ? reinterpret_cast<HICON>(::SendMessageW(site, TKPM_GETMDICHILDICON, reinterpret_cast<WPARAM>(child), 0))
                      : nullptr;
    if (!icon)
        icon = reinterpret_cast<HICON>(::SendMessageW(child, WM_GETICON, ICON_SMALL, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(::SendMessageW(child, WM_GETICON, ICON_BIG, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(::GetClassLongPtrW(child, GCLP_HICONSM));
    if (!icon)
        icon = ::LoadIconW(nullptr, IDI_WINLOGO);
    return icon;
}

}  // namespace

HWND CTKPMenuBar::GetMdiClient() const
{
    auto* frame = DYNAMIC_DOWNCAST(CMDIFrameWnd, GetFrame());
    return frame ? frame->m_hWndMDIClient : nullptr;
}

HWND CTKPMenuBar::GetActiveMdiChild(BOOL* maximized) const
{
    if (maximized)
        *maximized = FALSE;
    HWND client = GetMdiClient();
    if (!client)
        return nullptr;
    BOOL max = FALSE;
    // The client writes the maximized state through lParam and returns the active child, or null
    // when there is none.
    HWND child = reinterpret_cast<HWND>(::SendMessageW(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&max)));
    if (maximized)
        *maximized = child && max;
    return child;
}

void CTKPMenuBar::WatchMdiChild(HWND child)
{
    if (child == m_hwndMdiChild)
        return;
    // The refresh runs from a posted message, so the child watched before may already be destroyed
    // by now.
    if (m_hwndMdiChild && ::IsWindow(m_hwndMdiChild))
        CTKPSubclassManager::RemoveHook(m_hwndMdiChild, this);
    m_hwndMdiChild = child;
    if (child)
        CTKPSubclassManager::SetHook(child, this);
}

CTKPControl* CTKPMenuBar::AddMdiButton(CTKPControl* control, int id, LPCWSTR parameter, int before)
{
    return Controls->AddControl(control, id, parameter, before, TRUE);
}

// Removes the icon control when no child is maximized or flag 0x2000 is off. Otherwise it creates
// the control if needed and refills its popup from the child's system menu. The menu handle
// identifies the child: while it stays the same, icon and items are left alone.
void CTKPMenuBar::RefreshSystemMenuControl(HWND child, BOOL maximized)
{
    auto* control = dynamic_cast<CTKPControlMdiSysMenu*>(Controls->FindControl(kSystemMenuId));
    HMENU systemMenu = maximized && (Flags & 0x2000) ? ::GetSystemMenu(child, FALSE) : nullptr;
    if (!systemMenu || !::IsMenu(systemMenu)) {
        if (control)
            Controls->Remove(control);
        return;
    }
    if (control && control->m_hSystemMenu == systemMenu)
        return;
    if (!control) {
        control = new CTKPControlMdiSysMenu;
        control->Type = TKPCONTROL_POPUP;
        CTKPPopupBar* popup = CTKPPopupBar::CreatePopupBar(GetCommandBars());
        popup->Customizable = FALSE;
        control->SetCommandBar(popup);
        // Gives up the reference from the creation; from here on the popup is reached through the
        // control.
        popup->InternalRelease();
        AddMdiButton(control, kSystemMenuId, L"", 0);
        control->SetCaption(L"-");
    }
    control->m_hSystemMenu = systemMenu;
    CWnd* site = GetSite();
    control->SetIcon(ChildIcon(child, site ? site->GetSafeHwnd() : nullptr));
    CTKPCommandBar* popup = control->GetCommandBar();
    CTKPControls* items = popup->GetControls();
    items->RemoveAll();
    // Separators become no items of their own. The flag waits for the next item that is really
    // added, so two in a row start one group and a trailing one starts none.
    bool beginGroup = false;
    const int count = ::GetMenuItemCount(systemMenu);
    for (int i = 0; i < count; ++i) {
        const UINT id = ::GetMenuItemID(systemMenu, i);
        if (id == 0) {
            beginGroup = true;
            continue;
        }
        CTKPControl* item = nullptr;
        // Ids outside the system command range are entries added by the program. A submenu comes
        // here too, as its id reads as 0xFFFFFFFF.
        if (id < 0xF000 || id > 0xF1EF) {
            item = items->AddMenuItem(systemMenu, i);
        } else {
            item = items->Add(TKPCONTROL_BUTTON, static_cast<int>(id));
            if (item) {
                item->Flags = 0x8;
                item->SetCaption(CTKPControls::MenuText(systemMenu, i));
                // System commands are 16 apart while their description strings are numbered one by
                // one: SC_CLOSE, 0xF060, gives 0xEF06.
                item->DescriptionText = TKPLoadString(0xEF00 + (id - 0xF000) / 16, L"");
                // Compared by position; a menu without a default item yields -1, which matches no
                // index.
                item->DefaultItem = static_cast<int>(::GetMenuDefaultItem(systemMenu, TRUE, 0)) == i;
                item->m_bEnabled = !(::GetMenuState(systemMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_DISABLED);
            }
        }
        if (item && beginGroup)
            item->BeginGroup = TRUE;
        if (item)
            beginGroup = false;
    }
    Invalidate(FALSE);
}

void CTKPMenuBar::RefreshMdiButtons()
{
    BOOL maximized = FALSE;
    HWND child = GetActiveMdiChild(&maximized);
    // Done before the visibility test, so a hidden bar still follows the active child.
    WatchMdiChild(child);
    if (!m_hWnd || !IsVisible())
        return;
    RefreshSystemMenuControl(child, maximized);
    // Each row has the window style the child must have, 0 for none, and the bar flag that
    // suppresses the button. The buttons are appended in this order, so a child without
    // WS_MAXIMIZEBOX gets minimize and then close.
    const struct {
        int id;
        const wchar_t* glyph;
        UINT command;
        LONG style;
        DWORD noFlag;
    } buttons[] = {
        {kMinimizeId, L"0", SC_MINIMIZE, WS_MINIMIZEBOX, 0x100},
        {kRestoreId, L"2", SC_RESTORE, WS_MAXIMIZEBOX, 0x200},
        {kCloseId, L"r", SC_CLOSE, 0, 0x1000},
    };
    const LONG style = child ? ::GetWindowLongW(child, GWL_STYLE) : 0;
    for (const auto& button : buttons) {
        CTKPControl* control = Controls->FindControl(button.id);
        if (!maximized) {
            if (control)
                Controls->Remove(control);
            continue;
        }
        const BOOL wanted = (button.style == 0 || (style & button.style)) && !(Flags & button.noFlag);
        if (!control && wanted) {
            AddMdiButton(new CTKPControlMdiButton(button.command), button.id, button.glyph, -1);
        }
    }
    OnRecalcLayout();
}

void CTKPMenuBar::OnTimer(UINT_PTR id)
{
    // The id arrives in a WM_TIMER message posted by OnHookMessage, with no real timer behind it.
    if (id == TKPTIMER_MDIREFRESH)
        RefreshMdiButtons();
    CTKPCommandBar::OnTimer(id);
}

// Maps the menu to an id, ResourceId for the frame's own menu and the active document template for
// another one, and does nothing if that id is 0 or already shown. With customization on, the
// outgoing controls are parked under their id: going from 128 to 129 stores the set of 128, and
// going back takes it out again and stores that of 129. The new set starts without window buttons
// if it was just loaded, so OnHookMessage calls RefreshMdiButtons afterwards.
void CTKPMenuBar::SwitchMdiMenu(HMENU menu)
{
    CTKPCommandBars* commandBars = GetCommandBars();
    int target = menu == m_hMenuFrame ? ResourceId
                                      : (commandBars ? static_cast<int>(commandBars->GetActiveDocTemplate()) : 0);
    if (target == 0 || target == m_nCurrentMenuId || !menu || ::GetMenuItemCount(menu) <= 0)
        return;
    if (commandBars && commandBars->customizable) {
        // Each document menu keeps its own (customized) controls.
        auto old = m_mapMdiMenus.find(m_nCurrentMenuId);
        if (old != m_mapMdiMenus.end())
            old->second->InternalRelease();
        // The map's reference is added before the bar's is released below, so the count cannot
        // reach zero in between.
        Controls->InternalAddRef();
        m_mapMdiMenus[m_nCurrentMenuId] = Controls;
        CTKPControls* controls = nullptr;
        auto stored = m_mapMdiMenus.find(target);
        if (stored != m_mapMdiMenus.end()) {
            controls = stored->second;
            // Erased without a release: the reference passes from the map to the bar, and the set
            // on show is not in the map.
            m_mapMdiMenus.erase(stored);
        }
        Controls->InternalRelease();  // the map holds it now
        if (controls) {
            Controls = controls;
            Controls->SetParent(this);
            if (!Controls->GetOriginalControls()) {
                // The originals are the menu's, not the stored customization.
                CTKPControls* stored = Controls;
                Controls = new CTKPControls;
                Controls->SetParent(this);
                LoadMenu(menu, TRUE);
                CTKPControls* originals = Controls->Duplicate(TRUE);
                originals->ClearOriginalControls();
                Controls->InternalRelease();
                Controls = stored;
                Controls->m_pOriginalControls = originals;
            }
        } else {
            Controls = new CTKPControls;
            Controls->SetParent(this);
            LoadMenu(menu, TRUE);
            Controls->CreateOriginalControls();
        }
    } else {
        // Without customization there is nothing to keep, so the one set of controls is simply
        // reloaded.
        LoadMenu(menu, TRUE);
    }
    OnRecalcLayout();
    m_nCurrentMenuId = target;
}

void CTKPMenuBar::RemoveUnchangedMdiMenus()
{
    if (!m_mapMdiMenus.empty()) {
        // Switching first moves the document controls on show into the map, so that the loop below
        // checks them as well, and brings the default set back to the bar.
        SwitchMdiMenu(m_hMenuFrame);
        m_bMdiMenusSaved = TRUE;
    }
    for (auto it = m_mapMdiMenus.begin(); it != m_mapMdiMenus.end();) {
        if (!it->second->IsChanged()) {
            it->second->InternalRelease();
            // erase returns the following entry, so the iterator advances by hand just when the
            // entry stays.
            it = m_mapMdiMenus.erase(it);
        } else {
            ++it;
        }
    }
}
