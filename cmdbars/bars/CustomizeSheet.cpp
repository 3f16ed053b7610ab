/*
 * Runs the customization sheet in a modal loop over a frame that stays enabled, so that its bars
 * can be edited meanwhile. DoModal puts the command bars into customize mode, installs mouse and
 * keyboard hooks that reach the sheet through s_pRunning, and takes all this back after the loop.
 * A right click on a bar control makes it the drag control, and that one pointer is the selection
 * for the context menu, its item states and its commands. Executed menu items arrive as
 * TKPM_EXECUTE; those that OnControlExecuted declines return as WM_COMMAND and reach
 * OnContextCommand.
 */
#include "cmdbars/bars/CustomizeSheet.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeDrag.h"
#include "cmdbars/bars/CustomizeRules.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/ShortcutTable.h"
#include "cmdbars/bars/res/TkBarsRes.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/MouseTracker.h"
#include "cmdbars/common/ResourceLoader.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CTKPCustomizeSheet, CPropertySheet)

CTKPCustomizeSheet* CTKPCustomizeSheet::s_pRunning = nullptr;

namespace {

// A stock image of the "Change Button Image" palette: its icon comes from
// the sheet's images, and a click reports to the sheet.
class CTKPCustomizeImageButton : public CTKPControlButton {
public:
    explicit CTKPCustomizeImageButton(CTKPCustomizeSheet* sheet) : m_pSheet(sheet) {}
    CTKPImageIcon* GetImage(int width) override
    {
        return m_pSheet->GetImageManager() ? m_pSheet->GetImageManager()->GetImage(static_cast<UINT>(IconId), width)
                                           : nullptr;
    }
    void OnExecute() override
    {
        // The root bar's owner, found while the popups still hang together.
        CWnd* owner = m_pParent ? m_pParent->GetOwnerSite() : nullptr;
        // The popups close before the command runs; from here on the owner fetched above is used
        // instead of m_pParent.
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->CloseAllTracking();
        if (!owner || !owner->GetSafeHwnd())
            return;
        // The notification carries the control, which a plain WM_COMMAND cannot. An answer of 0
        // means nobody took it, and only then does WM_COMMAND follow.
        TKPEXECUTENOTIFY notify{{nullptr, static_cast<UINT_PTR>(Id), TKPN_EXECUTE}, this};
        if (!owner->SendMessage(TKPM_EXECUTE, static_cast<WPARAM>(Id), reinterpret_cast<LPARAM>(&notify)))
            owner->SendMessage(WM_COMMAND, static_cast<WPARAM>(Id), 0);
    }
    CTKPCustomizeSheet* m_pSheet;
};

// The "&Name:" field of the context menu: what is typed names the control
// when the field executes (Enter); leaving the field only ends the editing.
class CTKPCustomizeNameEdit : public CTKPControlEdit {
public:
    void OnExecute() override
    {
        if (m_pParent)
            m_pParent->SetPopuped(-1);
        NotifyExecute(TKPN_EXECUTE);
    }
};

// FromHandlePermanent finds only windows that already have a lasting object, so foreign windows
// give FALSE. With null commandBars a bar of any command bars counts.
BOOL IsCommandBarWindow(HWND hwnd, CTKPCommandBars* commandBars)
{
    auto* bar = DYNAMIC_DOWNCAST(CTKPCommandBar, CWnd::FromHandlePermanent(hwnd));
    return bar && (!commandBars || bar->GetCommandBars() == commandBars);
}

BOOL IsOrphanBar(HWND hwnd)
{
    auto* bar = DYNAMIC_DOWNCAST(CTKPCommandBar, CWnd::FromHandlePermanent(hwnd));
    return bar && !bar->GetCommandBars();
}

// The outer window counts as inside itself; a null handle on either side gives FALSE.
BOOL IsInside(HWND outer, HWND hwnd)
{
    return outer && hwnd && (outer == hwnd || ::IsChild(outer, hwnd));
}

}  // namespace

CTKPCustomizeSheet::CTKPCustomizeSheet(CTKPCommandBars* commandBars, UINT selectPage)
    : m_pFrame(commandBars->GetSite()), m_pCommandBars(commandBars)
{
    CString caption;
    CTKPResourceLoader::Get()->LoadString(caption, IDS_TKP_CUSTOMIZE);
    m_strCaption = caption;
    CommonConstruct(m_pFrame, selectPage);
    // The sheet owns both pages: AddPage only lists them, and the destructor deletes them.
    m_pToolbarsPage = new CTKPCustomizeToolbarsPage(this);
    m_pCommandsPage = new CTKPCustomizeCommandsPage(this);
    AddPage(m_pToolbarsPage);
    AddPage(m_pCommandsPage);

    m_pImageManager = new CTKPImageManager;
    CBitmap stock;
    if (CTKPResourceLoader::Get()->LoadBitmap(stock, IDB_TKP_STOCK_IMAGES)) {
        BITMAP info{};
        stock.GetBitmap(&info);
        // The stock bitmap is one row of 16-pixel images, so a width of 160 gives 10 images with
        // the ids 1 to 10. OnPopupShowing numbers the palette's buttons the same way.
        m_nStockImages = info.bmWidth / 16;
        std::vector<UINT> ids(static_cast<size_t>(m_nStockImages));
        for (int i = 0; i < m_nStockImages; ++i)
            ids[static_cast<size_t>(i)] = static_cast<UINT>(i + 1);
        m_pImageManager->SetIconsFromBitmapHandle(static_cast<HBITMAP>(stock.GetSafeHandle()), ids.data(),
                                                  m_nStockImages, 16, 16);
    }
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // Comes last because it uses the frame, the command bars and the image manager set up above.
    BuildContextBar();
}

CTKPCustomizeSheet::~CTKPCustomizeSheet()
{
    delete m_pToolbarsPage;
    delete m_pCommandsPage;
    // Null when the menu resource could not be loaded.
    if (m_pContextMenu)
        m_pContextMenu->InternalRelease();
    m_pImageManager->InternalRelease();
}

// Turns the first submenu of the resource into a popup bar with one control per item. The bar is
// built once and shown again for each selection, so nothing that depends on the selected control
// is set here.
void CTKPCustomizeSheet::BuildContextBar()
{
    CMenu menu;
    if (!CTKPResourceLoader::Get()->LoadMenu(menu, IDR_TKP_CUSTOMIZE_MENU))
        return;
    HMENU items = ::GetSubMenu(menu.GetSafeHmenu(), 0);
    if (!items)
        return;
    // It belongs to no command bars, so the sheet's mouse filter lets its
    // clicks through.
    m_pContextMenu = new CTKPPopupBar;
    m_pContextMenu->m_pSite = m_pFrame;
    m_pContextMenu->m_pOwner = this;
    m_pContextMenu->SetPaintManager(m_pCommandBars->GetPaintManager());
    m_pImageManager->InternalAddRef();  // the bar keeps a reference of its own
    m_pContextMenu->SetImageManager(m_pImageManager);
    m_pImageManager->DrawReverted(m_pCommandBars->IsLayoutRTL());
    CTKPControls* controls = m_pContextMenu->GetControls();
    BOOL group = FALSE;
    const int count = ::GetMenuItemCount(items);
    for (int i = 0; i < count; ++i) {
        const UINT id = ::GetMenuItemID(items, i);
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu. Neither
        // becomes a control; the next real item begins a group instead, and two separators in a
        // row still make one group.
        if (id == 0 || id == static_cast<UINT>(-1)) {
            group = TRUE;
            continue;
        }
        wchar_t text[128] = {};
        ::GetMenuStringW(items, static_cast<UINT>(i), text, 127, MF_BYPOSITION);
        CTKPControl* control;
        if (id == ID_TKP_CUSTOMIZE_CHANGEIMAGE) {
            auto* popup = CTKPControlPopup::CreateControlPopup(TKPCONTROL_POPUP);
            // A popup toolbar: the stock images in rows of 23-pixel cells.
            auto* palette = new CTKPPopupBar;
            palette->Type = TKPBARTYPE_NORMAL;
            // The palette stays empty here. OnPopupShowing recognises it by this id and fills it
            // when it is about to open.
            palette->BarID = ID_TKP_CUSTOMIZE_CHANGEIMAGE;
            popup->SetCommandBar(palette);
            // Drops the local reference once the popup has been given the palette.
            palette->InternalRelease();
            control = popup;
        } else if (id == ID_TKP_CUSTOMIZE_NAME) {
            auto* edit = new CTKPCustomizeNameEdit;
            edit->ShowLabel(TRUE);
            control = edit;
        } else {
            control = new CTKPControlButton;
        }
        controls->AddControl(control);
        control->Id = static_cast<int>(id);
        control->SetCaption(text);
        control->BeginGroup = group;
        group = FALSE;
    }
}

BOOL CTKPCustomizeSheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    // There is nothing left to confirm, since the context commands change the controls at once;
    // only the cancel button remains, with the text for closing.
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->ShowWindow(SW_HIDE);
    CString close;
    if (CTKPResourceLoader::Get()->LoadString(close, IDS_TKP_CLOSE))
        SetDlgItemText(IDCANCEL, close);
    return TRUE;
}

// The selection is the command bars' drag control, not a field of the sheet, so it changes with
// every SetDragControl. It can be null, and the callers test for that.
CTKPControl* CTKPCustomizeSheet::GetSelectedControl() const
{
    return m_pCommandBars->dragControl;
}

void CTKPCustomizeSheet::ShowContextMenu(CPoint point)
{
    CTKPControl* selected = GetSelectedControl();
    if (!m_pContextMenu || !selected)
        return;
    const BOOL bitmap = ::IsClipboardFormatAvailable(CF_BITMAP);
    CTKPControls* controls = m_pContextMenu->GetControls();
    for (int i = 0; i < controls->GetCount(); ++i) {
        CTKPControl* item = controls->GetAt(i);
        // Worked out anew at each showing, because the same bar serves every control and still
        // holds the states of the last one.
        TKPCONTEXTSTATE state = TKPContextCommandState(selected, static_cast<UINT>(item->GetID()), bitmap);
        item->m_bEnabled = state.enabled;
        item->m_bChecked = state.checked;
        // Fills the name field with the present caption, so that Enter without typing keeps the
        // text.
        if (auto* name = DYNAMIC_DOWNCAST(CTKPControlEdit, item))
            name->SetEditText(selected->GetCaption());
    }
    // Tracked like a menu, right-aligned for right-to-left bars: the frame
    // owns it and its commands come to the sheet.
    const UINT flags = m_pCommandBars->IsLayoutRTL() ? TPM_RECURSE | TPM_RIGHTALIGN : TPM_RECURSE;
    CTKPCommandBars::TrackPopupMenu(m_pContextMenu, flags, point.x, point.y, m_pFrame, nullptr, this);
}

void CTKPCustomizeSheet::OnPopupShowing(CTKPCommandBar* popup)
{
    // The count test makes this run once per palette: later openings find the buttons in place.
    if (!popup || popup->BarID != ID_TKP_CUSTOMIZE_CHANGEIMAGE || popup->GetControls()->GetCount() != 0)
        return;
    for (int i = 1; i <= m_nStockImages; ++i) {
        auto* button = new CTKPCustomizeImageButton(this);
        popup->GetControls()->AddControl(button);
        button->Id = ID_TKP_CUSTOMIZE_CHANGEIMAGE;
        button->IconId = i;
        button->Flags = 0x8;
    }
    // The square root makes the palette about as wide as it is high: 40 images give floor(6.32) =
    // 6 columns, a width of 6 * 23 + 6 = 144 and seven rows.
    popup->MRUWidth = static_cast<int>(std::floor(std::sqrt(static_cast<double>(m_nStockImages)))) * 23 + 6;
}

// Adds the stock icon to the command bars' own images and points the control at the new id. The
// stock id itself would mean nothing there, as the sheet's images are a separate set. FALSE leaves
// the control as it was.
BOOL CTKPCustomizeSheet::ChangeButtonImage(UINT imageId)
{
    CTKPControl* selected = GetSelectedControl();
    CTKPImageIcon* image = m_pImageManager->GetImage(imageId, 16);
    if (!selected || !image)
        return FALSE;
    // 0 is a failure and must not be stored, since a CustomIconId of 0 stands for no custom image.
    UINT id = m_pCommandBars->GetImageManager()->AddCustomIcon(image->GetIcon());
    if (!id)
        return FALSE;
    selected->CustomIconId = static_cast<int>(id);
    if (CTKPCommandBar* bar = selected->GetParent()) {
        bar->OnRecalcLayout();
        bar->Invalidate();
    }
    return TRUE;
}

// The answer goes back to the sender of TKPM_EXECUTE: TRUE ends the matter, FALSE makes it send
// WM_COMMAND with the same id. The name and image commands must be settled here, because they need
// the executed control, which WM_COMMAND does not carry.
BOOL CTKPCustomizeSheet::OnControlExecuted(UINT id, CTKPControl* control)
{
    CTKPControl* selected = GetSelectedControl();
    if (id == ID_TKP_CUSTOMIZE_NAME) {
        auto* name = DYNAMIC_DOWNCAST(CTKPControlEdit, control);
        if (selected && name) {
            // An emptied field leaves CustomCaption empty, which TKPContextCommandState takes as
            // no custom caption.
            selected->CustomCaption = name->GetEditText();
            if (CTKPCommandBar* bar = selected->GetParent()) {
                bar->OnRecalcLayout();
                bar->Invalidate();
            }
        }
        return TRUE;
    }
    if (id == ID_TKP_CUSTOMIZE_CHANGEIMAGE) {
        if (control)
            ChangeButtonImage(static_cast<UINT>(control->IconId));
        return TRUE;
    }
    // Tested after the name and image ids, which would otherwise be declined too if they lie in
    // this range.
    if (id >= ID_TKP_CUSTOMIZE_RESET && id <= ID_TKP_CUSTOMIZE_BEGINGROUP)
        return FALSE;  // run through WM_COMMAND
    // Any other id belongs to the frame. Menus are closed first, then the frame gets the
    // notification and, if it answers 0, the plain command.
    if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
        tracker->CloseAllTracking();
    if (m_pFrame && m_pFrame->GetSafeHwnd()) {
        TKPEXECUTENOTIFY notify{{nullptr, id, TKPN_EXECUTE}, control};
        if (!m_pFrame->SendMessage(TKPM_EXECUTE, id, reinterpret_cast<LPARAM>(&notify)))
            m_pFrame->SendMessage(WM_COMMAND, id, 0);
    }
    return TRUE;
}

// The three image commands stay with the sheet; the rest follow the rules in
// TKPApplyContextCommand. Without a selected control nothing runs.
BOOL CTKPCustomizeSheet::OnContextCommand(UINT id)
{
    CTKPControl* selected = GetSelectedControl();
    if (!selected)
        return FALSE;
    switch (id) {
    case ID_TKP_CUSTOMIZE_COPYIMAGE:
        return CopyButtonImage();
    case ID_TKP_CUSTOMIZE_PASTEIMAGE:
        return PasteButtonImage();
    case ID_TKP_CUSTOMIZE_EDITIMAGE:
        return EditButtonImage();
    default:
        return TKPApplyContextCommand(m_pCommandBars, selected, id);
    }
}

BOOL CTKPCustomizeSheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // A zero lParam marks a menu command rather than a notification from a child window. The
    // result of OnContextCommand is dropped on purpose of routing: even a command that did nothing
    // must not travel on to the frame.
    if (id >= ID_TKP_CUSTOMIZE_RESET && id <= ID_TKP_CUSTOMIZE_BEGINGROUP && lParam == 0) {
        OnContextCommand(id);
        return TRUE;
    }
    // The sheet's own buttons and the messages of its child controls stay with the sheet.
    if (id == IDOK || id == IDCANCEL || id == IDHELP || lParam != 0)
        return CPropertySheet::OnCommand(wParam, lParam);
    // Everything else is the frame's, so its handlers keep the bars current.
    if (m_pFrame && m_pFrame->GetSafeHwnd())
        return static_cast<BOOL>(m_pFrame->SendMessage(WM_COMMAND, wParam, lParam) == 0);
    return CPropertySheet::OnCommand(wParam, lParam);
}

BOOL CTKPCustomizeSheet::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // Uses the same rules as ShowContextMenu, so a later update of the items agrees with the
    // states set when the menu opened.
    if (id >= ID_TKP_CUSTOMIZE_RESET && id <= ID_TKP_CUSTOMIZE_BEGINGROUP &&
        code == static_cast<int>(CN_UPDATE_COMMAND_UI) && extra) {
        auto* update = static_cast<CCmdUI*>(extra);
        TKPCONTEXTSTATE state =
            TKPContextCommandState(GetSelectedControl(), id, ::IsClipboardFormatAvailable(CF_BITMAP));
        update->Enable(state.enabled);
        if (id != ID_TKP_CUSTOMIZE_CHANGEIMAGE && id != ID_TKP_CUSTOMIZE_NAME)
            update->SetCheck(state.checked);
        return TRUE;
    }
    return CPropertySheet::OnCmdMsg(id, code, extra, handlerInfo);
}

// Gives the index of the tab whose caption has the key as its mnemonic, or -1. The captions are
// read from the tab control itself.
int CTKPCustomizeSheet::FindPageByMnemonic(UINT key) const
{
    CTabCtrl* tabs = GetTabControl();
    if (!tabs || !tabs->GetSafeHwnd() || !m_pCommandBars)
        return -1;
    const int count = static_cast<int>(tabs->SendMessage(TCM_GETITEMCOUNT));
    for (int i = 0; i < count; ++i) {
        WCHAR caption[256] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        item.cchTextMax = 255;
        if (!tabs->SendMessage(TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)))
            continue;
        // Only the first real mnemonic of a caption counts. In "A && &B" the pair is passed over
        // and B is tested. Stepping by two stays in the buffer, since amp[1] was not the
        // terminator.
        for (const WCHAR* amp = wcschr(caption, L'&'); amp && amp[1]; amp = wcschr(amp + 2, L'&')) {
            if (amp[1] == L'&')
                continue;  // a literal ampersand
            if (m_pCommandBars->GetShortcutManager()->IsKeyForChar(amp[1], key))
                return i;
            break;
        }
    }
    return -1;
}

BOOL CTKPCustomizeSheet::PreTranslateMessage(MSG* msg)
{
    // WM_SYSKEYDOWN is a key pressed with Alt. A match is used up here, so the dialog's own
    // handling does not see it; other keys go on as usual.
    if (msg->message == WM_SYSKEYDOWN && m_hWnd) {
        const int page = FindPageByMnemonic(static_cast<UINT>(msg->wParam));
        if (page >= 0) {
            SetActivePage(page);
            return TRUE;
        }
    }
    return CPropertySheet::PreTranslateMessage(msg);
}

LRESULT CTKPCustomizeSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TKPM_EXECUTE) {
        auto* notify = reinterpret_cast<TKPEXECUTENOTIFY*>(lParam);
        // An answer of 0 lets the sender fall back to WM_COMMAND.
        if (!notify || notify->hdr.code != TKPN_EXECUTE)
            return 0;
        return OnControlExecuted(static_cast<UINT>(wParam), notify->pControl);
    }
    if (message == TKPM_INITMENUPOPUP) {
        OnPopupShowing(reinterpret_cast<CTKPCommandBar*>(lParam));
        return 0;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

// TRUE lets the message through. Moves pass everywhere, and so do windows outside the frame, in
// the sheet or in the foreground window. What remains is the frame's area behind another active
// window: there a click on one of these command bars passes, while a click in a document view is
// held back. Without a frame everything passes.
BOOL CTKPCustomizeSheet::IsMouseMessageAllowed(HWND hwnd, UINT message) const
{
    if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE)
        return TRUE;
    CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny();
    if (tracker && tracker->GetTrackedCount() > 0) {
        // The parent is tested too, so that a child window of the context menu, such as an edit
        // field, gets its clicks.
        if (IsOrphanBar(hwnd) || IsOrphanBar(::GetParent(hwnd)))
            return TRUE;
    }
    HWND frame = m_pFrame ? m_pFrame->GetSafeHwnd() : nullptr;
    if (!IsInside(frame, hwnd) || IsInside(m_hWnd, hwnd) || IsInside(::GetForegroundWindow(), hwnd))
        return TRUE;
    return IsCommandBarWindow(hwnd, m_pCommandBars) || IsCommandBarWindow(::GetParent(hwnd), m_pCommandBars);
}

// Keys pass when the focus is in the sheet, in a child of any command bar or in the foreground
// window. They also pass while a window has the mouse captured, wherever the focus is.
BOOL CTKPCustomizeSheet::IsKeyMessageAllowed() const
{
    HWND focus = ::GetFocus();
    return IsInside(m_hWnd, focus) || IsCommandBarWindow(::GetParent(focus), nullptr) ||
           IsInside(::GetForegroundWindow(), focus) || ::GetCapture() != nullptr;
}

LRESULT CALLBACK CTKPCustomizeSheet::MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    CTKPCustomizeSheet* sheet = s_pRunning;
    // A hook procedure has no object, hence s_pRunning. Only HC_ACTION may be filtered; negative
    // codes must go on to the next hook. A nonzero answer discards the message.
    if (code == HC_ACTION && sheet) {
        auto* mouse = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);
        if (!sheet->IsMouseMessageAllowed(mouse->hwnd, static_cast<UINT>(wParam)))
            return 1;
    }
    return ::CallNextHookEx(sheet ? sheet->m_hMouseHook : nullptr, code, wParam, lParam);
}

LRESULT CALLBACK CTKPCustomizeSheet::KeyboardHook(int code, WPARAM wParam, LPARAM lParam)
{
    CTKPCustomizeSheet* sheet = s_pRunning;
    if (code == HC_ACTION && sheet && !sheet->IsKeyMessageAllowed())
        return 1;
    return ::CallNextHookEx(sheet ? sheet->m_hKeyboardHook : nullptr, code, wParam, lParam);
}

// A hook that was not installed is null and skipped. Clearing both handles makes a second call
// harmless.
void CTKPCustomizeSheet::RemoveHooks()
{
    if (m_hMouseHook)
        ::UnhookWindowsHookEx(m_hMouseHook);
    if (m_hKeyboardHook)
        ::UnhookWindowsHookEx(m_hKeyboardHook);
    m_hMouseHook = m_hKeyboardHook = nullptr;
}

INT_PTR CTKPCustomizeSheet::DoModal()
{
    // Only one sheet can run at a time, because the hooks know just one. The test comes before any
    // state is changed, so a refused call leaves nothing to undo.
    if (s_pRunning)
        return IDCANCEL;
    m_pCommandBars->SetCustomizeMode(TRUE);
    m_pCommandBars->GetCustomizeContext()->m_pCustomizeWindow = this;
    CWinApp* app = AfxGetApp();
    if (app)
        app->EnableModeless(FALSE);
    // Set before the hooks are installed, as they filter nothing while it is null.
    s_pRunning = this;
    HWND frame = m_pFrame ? m_pFrame->GetSafeHwnd() : nullptr;
    if (frame) {
        // The hooks cover the current thread only, and their procedures lie in this process, so no
        // module handle is needed.
        m_hMouseHook = ::SetWindowsHookExW(WH_MOUSE, MouseHook, nullptr, ::GetCurrentThreadId());
        m_hKeyboardHook = ::SetWindowsHookExW(WH_KEYBOARD, KeyboardHook, nullptr, ::GetCurrentThreadId());
    }
    // Ends a mouse capture still held from before the sheet opened, which would draw the mouse
    // input away from it.
    if (HWND capture = ::GetCapture())
        ::SendMessageW(capture, WM_CANCELMODE, 0, 0);

    int result = IDCANCEL;
    m_bModeless = FALSE;
    // Cleared before the window exists, so that a second run of the same object does not start
    // with the last result.
    m_nModalResult = -1;
    m_bEndedByCall = FALSE;
    try {
        // The frame stays enabled: its bars take the drags.
        if (BuildAndCreate(frame))
            result = RunSheetLoop();
    } catch (...) {
        // Left by an exception: no hook and no running sheet may outlive it.
        RemoveHooks();
        s_pRunning = nullptr;
        throw;
    }
    // Asked before the window is hidden, since hiding may move the activation. The frame is
    // activated below only if the sheet was active, so a window the user has switched to keeps its
    // place.
    const BOOL wasActive = m_hWnd && ::GetActiveWindow() == m_hWnd;
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
    RemoveHooks();
    if (m_hWnd)
        DestroyWindow();
    // The frame may have been destroyed while the loop ran, so the saved handle is checked again.
    if (wasActive && frame && ::IsWindow(frame))
        ::SetActiveWindow(frame);
    if (app)
        app->EnableModeless(TRUE);

    m_pCommandBars->SetCustomizeMode(FALSE);
    m_pCommandBars->GetCustomizeContext()->m_pCustomizeWindow = nullptr;
    m_pCommandBars->CloseTracking();
    // Cleared last, so that another DoModal is refused until customize mode has ended.
    s_pRunning = nullptr;
    return result;
}

void CTKPCommandBar::OnRButtonDown(UINT, CPoint point)
{
    CTKPCommandBars* commandBars = GetCommandBars();
    CTKPControl* control = Controls->HitTest(point);
    // Outside customize mode, on a bar that cannot be customized, or off a visible control, the
    // click does nothing. Controls with the flag 0x10 cannot be selected this way either.
    if (!IsCustomizeMode() || !IsCustomizable() || !control || !control->IsVisible() || (control->Flags & 0x10))
        return;
    SetPopuped(-1);
    // Must come before ShowContextMenu, which takes its control from here and returns at once when
    // there is none.
    commandBars->SetDragControl(control);
    // The click is in the bar's client coordinates, but the menu is placed in screen coordinates.
    ClientToScreen(&point);
    // With a customization window of another class the control is still selected, only no menu
    // appears.
    if (auto* sheet = DYNAMIC_DOWNCAST(CTKPCustomizeSheet, commandBars->GetCustomizeWindow()))
        sheet->ShowContextMenu(point);
}
