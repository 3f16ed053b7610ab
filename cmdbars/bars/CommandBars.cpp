/*
 * Holds together the command bars of one frame window: it creates, docks, floats and removes them,
 * and feeds them the frame's keys and messages. SetSite has to come before CreateDockBars, because
 * the dock bars are made as children of the site, and layout requests, notices and accelerators go
 * through it too. The list of bars owns one reference to each bar, and its order decides lookups
 * by id and the walk from bar to bar. Keys arrive through PreTranslateFrameMessage, which searches
 * the bars for an access letter before it tries the accelerators; other frame messages arrive
 * through OnFrameWndMsg. Layout, access-letter underlines and menu tracking are shared state, so
 * changes to them go through RecalcFrameLayout, ShowKeyboardCues and CloseTracking.
 */
#include "cmdbars/bars/CommandBars.h"

#include "classlib/FrameWnd.h"
#include "classlib/MdiFrameWnd.h"
#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/WinApp.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeDrag.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/MenuBar.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/bars/SoundPlayer.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/Hooks.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/MouseTracker.h"
#include "cmdbars/common/PropExchange.h"
#include "cmdbars/common/ToolTipController.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CTKPCommandBars, CCmdTarget)
IMPLEMENT_DYNCREATE(CTKPCommandBarsEx, CTKPCommandBars)

namespace {

// Creation records of the four dock bars: id and alignment with border.
struct DockBarRecord {
    UINT id;
    DWORD style;
};
// The index here becomes the index in dockBars, which DockBar looks up by a bar's position, so the
// order has to be that of the position constants.
const DockBarRecord kDockBars[4] = {
    {TKP_IDW_DOCKBAR_TOP, 0x2800},
    {TKP_IDW_DOCKBAR_BOTTOM, 0x8200},
    {TKP_IDW_DOCKBAR_LEFT, 0x1400},
    {TKP_IDW_DOCKBAR_RIGHT, 0x4100},
};

// The static cast rests on IsFrameWnd having said yes; a null window or one of another kind gives
// null, and callers then take their path for plain windows.
CFrameWnd* AsFrame(CWnd* wnd)
{
    return wnd && wnd->IsFrameWnd() ? static_cast<CFrameWnd*>(wnd) : nullptr;
}

}  // namespace

CTKPCommandBars::CTKPCommandBars()
{
    customizeContext = new CTKPCustomizeDragContext(this);
    options = new CTKPCommandBarsOptions;
    options->commandBars = this;
    // Tips of the bars process their captions' access-key ampersands.
    toolTips = new CTKPToolTipController;
    toolTips->ModifyStyle(TTS_NOPREFIX, 0);
    shortcuts = new CTKPShortcutTable;
    shortcuts->commandBars = this;
    // With command bars about, the edit fields' menus are popup bars too.
    UsePopupBarsForEditMenus();
}

// The order matters: bars leave their dock bars while those still exist, and the managers and
// tables go only after the bars that may use them.
CTKPCommandBars::~CTKPCommandBars()
{
    if (dragControl)
        dragControl->InternalRelease();
    if (dragSource)
        dragSource->InternalRelease();
    // The list is emptied first, so anything that asks for the bars during their release finds
    // none instead of some already released.
    std::vector<CTKPToolBar*> old;
    old.swap(bars);
    for (CTKPToolBar* bar : old) {
        if (bar->m_pDockBar)
            bar->m_pDockBar->RemoveCommandBar(bar);
        // Somebody else may still hold a reference, so the bar can outlive this object and must
        // not keep a pointer to it.
        bar->m_pCommandBars = nullptr;
        bar->InternalRelease();
    }
    for (CTKPDockBar*& dockBar : dockBars) {
        if (dockBar) {
            dockBar->commandBars = nullptr;
            // The window goes before the C++ object that receives its messages.
            if (::IsWindow(dockBar->GetSafeHwnd()))
                dockBar->DestroyWindow();
            delete dockBar;
            dockBar = nullptr;
        }
    }
    delete customizeContext;
    customizeContext = nullptr;
    if (paintManager)
        paintManager->InternalRelease();
    if (imageManager)
        imageManager->InternalRelease();
    toolTips->InternalRelease();
    shortcuts->InternalRelease();
    // As with the bars, another holder may keep the options alive, so their way back is cut before
    // the release.
    options->commandBars = nullptr;
    options->InternalRelease();
    CTKPSoundPlayer::Get().Stop();
}

void CTKPCommandBars::SetSite(CWnd* frame)
{
    site = frame;
    if (site && site->GetSafeHwnd()) {
        // The frame's own map only: not its views, documents or the application.
        AFX_CMDHANDLERINFO info{};
        // Given a handler record, OnCmdMsg only looks the command up and does not run it, so this
        // asks whether the frame handles the customize command without starting it. Without a site
        // window the flag keeps its earlier value.
        customizable = site->CCmdTarget::OnCmdMsg(TKP_ID_CUSTOMIZE, CN_COMMAND, nullptr, &info);
    }
}

// Needs a site with a window, and throws when a dock bar cannot be made. Those made before the
// failure stay in dockBars and are freed by the destructor.
void CTKPCommandBars::CreateDockBars()
{
    for (int i = 0; i < 4; ++i) {
        auto* dockBar = new CTKPDockBar(this);
        DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kDockBars[i].style;
        if (!site || !dockBar->Create(site, style, kDockBars[i].id)) {
            delete dockBar;
            AfxThrowResourceException();
        }
        delete dockBars[i];
        dockBars[i] = dockBar;
    }
}

// Returns null if the bar cannot be placed or its menu cannot be loaded. The bar joins the list
// and becomes menuBar only after both have worked, so a failure leaves the earlier state alone.
CTKPMenuBar* CTKPCommandBars::SetMenu(LPCWSTR title, UINT id)
{
    auto* bar = new CTKPMenuBar;
    bar->m_pCommandBars = this;
    bar->SetFlags(0x5F);
    bar->Title = title;
    bar->BarID = 1;
    if (!bar->SetPosition(TKPBAR_TOP) || !bar->LoadMenuBar(id)) {
        // Placing may have worked before the menu failed to load, so the bar can already sit in a
        // dock bar that must let go of it before the release.
        if (bar->m_pDockBar)
            bar->m_pDockBar->RemoveCommandBar(bar);
        bar->InternalRelease();
        return nullptr;
    }
    if (id != 0) {
        bar->GetControls()->CreateOriginalControls();
        // Kept because GetActiveDocTemplate reports this id while no MDI child is open. An id of 0
        // leaves the earlier value.
        menuId = id;
    }
    bars.push_back(bar);
    menuBar = bar;
    return bar;
}

// The bar returned belongs to the list; a caller who wants to keep it beyond RemoveBar needs a
// reference of its own.
CTKPToolBar* CTKPCommandBars::AddToolBar(LPCWSTR title, int position, CRuntimeClass* runtimeClass)
{
    CObject* object = (runtimeClass ? runtimeClass : RUNTIME_CLASS(CTKPToolBar))->CreateObject();
    // The class is chosen at run time, so it may turn out not to be a toolbar; the cast then gives
    // null and the object is deleted.
    auto* bar = dynamic_cast<CTKPToolBar*>(object);
    if (!bar) {
        delete object;
        return nullptr;
    }
    bar->m_pCommandBars = this;
    bar->SetFlags(0x3F);
    bar->Title = title;
    if (!bar->SetPosition(position)) {
        if (bar->m_pDockBar)
            bar->m_pDockBar->RemoveCommandBar(bar);
        bar->InternalRelease();
        return nullptr;
    }
    bars.push_back(bar);
    return bar;
}

// Makes a bar the user asked for. The site gets the new bar in a request message before it is
// placed, so a handler can set it up first.
CTKPToolBar* CTKPCommandBars::AddCustomToolBar(LPCWSTR title, UINT id, BOOL tearOff)
{
    auto* bar = new CTKPToolBar;
    bar->m_pCommandBars = this;
    TKPNEWBARREQUEST request{bar, FALSE, FALSE, TRUE, tearOff, title, id};
    if (site)
        site->SendMessage(TKPM_NEWBAR, 0, reinterpret_cast<LPARAM>(&request));
    // The default flags are given only if the bar has no dock context after the message, so that
    // flags set by the handler are not overwritten.
    if (!bar->m_pDockContext)
        bar->SetFlags(0x3F);
    bar->Title = title;
    if (!bar->SetPosition(tearOff ? TKPBAR_FLOATING : TKPBAR_TOP)) {
        if (bar->m_pDockBar)
            bar->m_pDockBar->RemoveCommandBar(bar);
        bar->InternalRelease();
        return nullptr;
    }
    bars.push_back(bar);
    bar->BarID = static_cast<int>(id);
    bar->BuiltIn = FALSE;
    bar->TearOff = tearOff;
    // A torn-off bar floats and takes no room in the frame, so only a docked one calls for a new
    // layout.
    if (!tearOff)
        RecalcFrameLayout(FALSE);
    OnBarAdded(bar);
    return bar;
}

// Any index out of range gives null, so callers may pass on the result of a failed search.
CTKPToolBar* CTKPCommandBars::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? bars[static_cast<size_t>(index)] : nullptr;
}

// The -1 for a bar not in the list is also a valid start for NextVisibleBar, where it means before
// the first bar or after the last.
int CTKPCommandBars::IndexOf(const CTKPCommandBar* bar) const
{
    for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i] == bar)
            return static_cast<int>(i);
    return -1;
}

// Id 0 never matches, even if a bar has it; among bars with the same id the first in the list
// wins.
CTKPToolBar* CTKPCommandBars::FindBar(int id) const
{
    if (id == 0)
        return nullptr;
    for (CTKPToolBar* bar : bars)
        if (bar->BarID == id)
            return bar;
    return nullptr;
}

void CTKPCommandBars::ToggleBarVisible(int index)
{
    if (CTKPToolBar* bar = GetAt(index))
        bar->SetVisible(!bar->IsVisible());
}

// Takes the bar out of the dock bar, the layout and the list. A bar that is not in the list is
// left untouched, and the pointer may be dead on return unless the caller holds a reference.
void CTKPCommandBars::RemoveBar(CTKPToolBar* bar)
{
    int index = IndexOf(bar);
    if (index < 0)
        return;
    if (bar->GetSafeHwnd())
        bar->ShowWindow(SW_HIDE);
    bar->m_bVisible = FALSE;
    if (bar->m_pDockBar)
        bar->m_pDockBar->RemoveCommandBar(bar);
    bar->m_pDockBar = nullptr;
    RecalcFrameLayout(FALSE);
    // Called while the bar is still listed and alive, so the handler can use it; the list's
    // reference is dropped last.
    OnBarRemoved(bar);
    bars.erase(bars.begin() + index);
    bar->InternalRelease();
}

// menuBar holds no reference of its own, so it must be forgotten before the bar can be destroyed.
void CTKPCommandBars::OnBarRemoved(CTKPCommandBar* bar)
{
    if (bar == menuBar)
        menuBar = nullptr;
}

// The floating window is made first, so a failure leaves the bar in its dock bar.
BOOL CTKPCommandBars::FloatBar(CTKPToolBar* bar)
{
    if (!bar || !site || !bar->CreateToolBarWindow(site, TRUE))
        return FALSE;
    if (bar->m_pDockBar)
        bar->m_pDockBar->RemoveCommandBar(bar);
    bar->Position = TKPBAR_FLOATING;
    return TRUE;
}

BOOL CTKPCommandBars::DockBar(CTKPToolBar* bar, LPCRECT rect)
{
    // A position that is none of the four sides, such as floating, falls back to the top, which
    // also keeps the index within dockBars.
    int side = bar && bar->Position >= TKPBAR_TOP && bar->Position <= TKPBAR_RIGHT ? bar->Position : TKPBAR_TOP;
    return DockBar(bar, dockBars[side], rect);
}

BOOL CTKPCommandBars::DockBar(CTKPToolBar* bar, CTKPDockBar* dockBar, LPCRECT rect)
{
    if (!bar || !dockBar || !bar->CreateToolBarWindow(site, FALSE))
        return FALSE;
    dockBar->DockCommandBar(bar, rect);
    // The position is taken from the dock bar and not from the request, so the bar's record
    // matches where it really is.
    bar->Position = dockBar->GetPosition();
    return TRUE;
}

// The object's own manager wins; without one, the shared current manager is used, so a later
// change of that one takes effect here too.
CTKPBarPaintManager* CTKPCommandBars::GetPaintManager() const
{
    return paintManager ? paintManager : CTKPBarPaintManager::GetCurrent();
}

void CTKPCommandBars::SetPaintManager(CTKPBarPaintManager* manager)
{
    // The new manager is referenced before the old one is released: when both are the same object
    // and this is its last reference, the other order would destroy it.
    if (manager)
        manager->InternalAddRef();
    if (paintManager)
        paintManager->InternalRelease();
    paintManager = manager;
    if (paintManager)
        paintManager->RefreshMetrics();
}

CTKPImageManager* CTKPCommandBars::GetImageManager() const
{
    return imageManager ? imageManager : CTKPImageManager::Get();
}

void CTKPCommandBars::SetImageManager(CTKPImageManager* manager)
{
    // Referenced before the release for the same reason as in SetPaintManager.
    if (manager)
        manager->InternalAddRef();
    if (imageManager)
        imageManager->InternalRelease();
    imageManager = manager;
}

CTKPMouseTracker* CTKPCommandBars::GetMouseTracker()
{
    if (!mouseTracker)
        mouseTracker = CTKPMouseTracker::Get();
    return mouseTracker;
}

BOOL CTKPCommandBars::IsLayoutRTL() const
{
    if (rightToLeft)
        return TRUE;
    return site && site->GetSafeHwnd() && (site->GetExStyle() & WS_EX_LAYOUTRTL);
}

void CTKPCommandBars::CloseTracking()
{
    // GetIfAny does not make a tracker just to find that nothing is open.
    if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
        tracker->CloseAllTracking();
}

// Does nothing while layoutLocked is set, and the request is not remembered; whoever sets the lock
// has to ask for a layout afterwards, as RecalcBarsLayout does.
void CTKPCommandBars::RecalcFrameLayout(BOOL delay)
{
    if (layoutLocked || !site || !site->GetSafeHwnd())
        return;
    if (CFrameWnd* frame = AsFrame(site)) {
        if (delay)
            frame->DelayRecalcLayout(FALSE);
        else
            frame->RecalcLayout(FALSE);
        return;
    }
    // A site that is no frame has no RecalcLayout, so it is sent a size message with its present
    // client size, which makes it arrange its children as after a resize. The delayed form posts
    // the message instead.
    CRect client;
    site->GetClientRect(&client);
    LPARAM size = MAKELPARAM(client.Width(), client.Height());
    if (delay)
        site->PostMessage(WM_SIZE, SIZE_RESTORED, size);
    else
        site->SendMessage(WM_SIZE, SIZE_RESTORED, size);
}

// Carries out now a layout that was put off until idle time, for callers that need the final
// positions at once.
void CTKPCommandBars::FlushFrameLayout()
{
    CFrameWnd* frame = AsFrame(site);
    if (frame && (frame->m_nIdleFlags & CFrameWnd::idleLayout)) {
        frame->RecalcLayout(frame->m_nIdleFlags & CFrameWnd::idleNotify);
        // Both flags are cleared, or the idle loop would do the same layout again.
        frame->m_nIdleFlags &= ~(CFrameWnd::idleLayout | CFrameWnd::idleNotify);
    }
}

// Finds the dock bar a dragged bar would land in. The preferred one is tried first, so near a
// corner where two enlarged areas overlap the target does not jump; otherwise the order of
// dockBars decides.
CTKPDockBar* CTKPCommandBars::CanDock(CPoint point, CTKPDockBar* dockBar) const
{
    auto isNear = [point](CTKPDockBar* bar) {
        if (!bar || !bar->GetSafeHwnd())
            return false;
        CRect rect;
        bar->GetWindowRect(&rect);
        // An empty dock bar may have no height, and the margin still lets it be hit: one with top
        // and bottom at 100 grows to 80 and 120 and takes y from 81 to 119.
        rect.InflateRect(20, 20);
        // Strictly inside: the enlarged left and top edges do not count.
        return point.x > rect.left && point.y > rect.top && point.x < rect.right && point.y < rect.bottom;
    };
    if (dockBar && isNear(dockBar))
        return dockBar;
    for (CTKPDockBar* bar : dockBars)
        if (isNear(bar))
            return bar;
    return nullptr;
}

void CTKPCommandBars::RecalcBarsLayout()
{
    // Each bar may ask for a frame layout while it recalculates; the lock swallows those requests,
    // and a single layout follows at the end.
    layoutLocked = TRUE;
    for (CTKPToolBar* bar : bars)
        if (bar->IsVisible())
            bar->OnRecalcLayout();
    layoutLocked = FALSE;
    RecalcFrameLayout(FALSE);
}

void CTKPCommandBars::InvalidateBars()
{
    for (CTKPToolBar* bar : bars)
        if (bar->IsVisible() && bar->GetSafeHwnd() && bar->m_nLockRedraw == 0)
            bar->Invalidate();
}

BOOL CTKPCommandBars::IsCommandHidden(UINT id) const
{
    return options->IsCommandHidden(id);
}

// Gives the resource id by which controls are shown for some documents only, or 0 if no template
// can be told.
UINT CTKPCommandBars::GetActiveDocTemplate() const
{
    auto* mdiFrame = dynamic_cast<CMDIFrameWnd*>(site);
    if (!mdiFrame)
        return 0;
    CMDIChildWnd* child = mdiFrame->MDIGetActive();
    if (!child)
        return menuId;
    CDocument* document = child->GetActiveDocument();
    if (!document)
        return child->m_nIDHelp;
    auto* docTemplate = dynamic_cast<CMultiDocTemplate*>(document->GetDocTemplate());
    if (!docTemplate)
        return 0;
    // Usually the child window and the document's template agree. If the template has 130 but the
    // child 131, the loop below looks for a registered template with 131 and returns that, or 0 if
    // there is none.
    if (child->m_nIDHelp == 0 || child->m_nIDHelp == docTemplate->m_nIDResource)
        return docTemplate->m_nIDResource;
    CWinApp* app = AfxGetApp();
    if (app) {
        POSITION position = app->GetFirstDocTemplatePosition();
        while (position) {
            auto* candidate = dynamic_cast<CMultiDocTemplate*>(app->GetNextDocTemplate(position));
            if (candidate && candidate->m_nIDResource == child->m_nIDHelp)
                return candidate->m_nIDResource;
        }
    }
    return 0;
}

// A mode other than 0 passes through unchanged. At the end of tracking the underlines are put
// away, but only if they are shown just for Alt.
int CTKPCommandBars::OnTrackingModeChanged(CTKPCommandBar*, int mode)
{
    if (mode != 0)
        return mode;
    if (!cuesOnAltOnly)
        return 0;
    // A menu still open keeps its access letters underlined.
    if (IsPopupTracked())
        return 1;
    ShowKeyboardCues(FALSE);
    return 1;
}

void CTKPCommandBars::SaveOptions(LPCWSTR profileName)
{
    CWinApp* app = AfxGetApp();
    HKEY key = app ? app->GetAppRegistryKey() : nullptr;
    if (!key)
        return;
    CString section;
    section.Format(L"%s-Options", profileName);
    {
        // The inner block ends the exchange object before the key it works on is closed.
        CTKPPropExchangeRegistry px(FALSE, key, section);
        options->DoPropExchange(&px, TRUE);
    }
    ::RegCloseKey(key);
}

void CTKPCommandBars::LoadOptions(LPCWSTR profileName)
{
    CWinApp* app = AfxGetApp();
    HKEY key = app ? app->GetAppRegistryKey() : nullptr;
    if (!key)
        return;
    CString section;
    // The section name has to be the one SaveOptions builds, or the saved options are not found.
    section.Format(L"%s-Options", profileName);
    {
        CTKPPropExchangeRegistry px(TRUE, key, section);
        options->DoPropExchange(&px, TRUE);
    }
    ::RegCloseKey(key);
}

// Switching either way drops the selected control, so no selection is carried from one customize
// session into the next.
void CTKPCommandBars::SetCustomizeMode(BOOL on)
{
    options->customized = on;
    quickCustomize = on;
    customizeMode = on;
    if (dragControl) {
        // Its bar drops the selection frame it painted.
        if (CTKPCommandBar* bar = dragControl->GetParent(); bar && bar->GetSafeHwnd())
            bar->Invalidate();
        dragControl->InternalRelease();
        dragControl = nullptr;
    }
    // customizeMode must be set by now: ShowKeyboardCues forces the underlines on while it is, and
    // could not hide them on leaving otherwise.
    ShowKeyboardCues(on);
}

void CTKPCommandBars::OnSetPreviewMode(BOOL preview)
{
    shortcuts->Suspend(preview);
    for (CTKPToolBar* bar : bars)
        bar->SetTemporarilyHidden(preview);
}

void CTKPCommandBars::ShowKeyboardCues(BOOL show)
{
    if (customizeMode)
        show = TRUE;
    // If the underlines do not depend on Alt there is nothing to switch, and an unchanged state
    // saves repainting all the bars.
    if (!cuesOnAltOnly || cuesShown == show)
        return;
    cuesShown = show;
    InvalidateBars();
}

// Steps from index to the next bar that is really on screen, wrapping at the ends. With three
// bars, index 2 and step 1, the walk goes on at 0. Coming back to the start returns index itself,
// so callers must check for that; -1 means nothing was found.
int CTKPCommandBars::NextVisibleBar(int index, int step) const
{
    int count = GetCount();
    if (count == 0)
        return -1;
    // From -1 a backward walk begins at the last bar; a forward one gets 0 from the plain sum.
    int i = (index == -1 && step == -1) ? count - 1 : index + step;
    int wraps = 0;
    for (;;) {
        if (i >= count || i < 0) {
            // A walk from -1 that would have to wrap in its own direction
            // finds nothing.
            if (++wraps > 1 || index == -1)
                return -1;
            i = i >= count ? 0 : count - 1;
        }
        if (i == index)
            return index;
        CTKPToolBar* bar = bars[static_cast<size_t>(i)];
        if (bar->IsVisible() && bar->GetSafeHwnd() && (bar->GetStyle() & WS_VISIBLE))
            return i;
        i += step;
    }
}

// Moves keyboard tracking to the bar itself for step 0, or to a neighbour in the direction of
// step. FALSE means there is no other visible bar, and tracking stays as it was.
BOOL CTKPCommandBars::SetTrackingBar(CTKPCommandBar* bar, int step)
{
    if (!bar)
        return FALSE;
    CTKPCommandBar* target = bar;
    if (step != 0) {
        if (GetCount() < 2)
            return FALSE;
        int next = NextVisibleBar(IndexOf(bar), step);
        if (next < 0 || GetAt(next) == bar)
            return FALSE;
        target = GetAt(next);
    }
    CloseTracking();
    ShowKeyboardCues(TRUE);
    target->SetTrackingMode(1, TRUE, TRUE);
    return TRUE;
}

BOOL CTKPCommandBars::HandleMnemonicKey(UINT key)
{
    // Alt with the digits of the number pad types a character by its code, so those keys must not
    // pick controls.
    if (options->keyboardCuesUse == 2 || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9))
        return FALSE;
    // Keys that give no character, such as F4, cannot be access letters; Alt+F4 goes on to its
    // usual handling.
    if (::MapVirtualKeyW(key, MAPVK_VK_TO_CHAR) == 0)
        return FALSE;
    auto visible = [](CTKPCommandBar* bar) {
        return bar && bar->IsVisible() && bar->GetSafeHwnd() && (bar->GetStyle() & WS_VISIBLE);
    };
    // The search starts at a bar already being tracked, then at a visible menu bar, and only if
    // the options let it cross bars at the first visible bar.
    CTKPCommandBar* start = nullptr;
    for (CTKPToolBar* bar : bars)
        if (bar->m_nTrackingMode != 0) {
            start = bar;
            break;
        }
    if (!start && visible(menuBar))
        start = menuBar;
    if (!start && (options->keyboardCuesUse & 1)) {
        int first = NextVisibleBar(-1, 1);
        start = first >= 0 ? GetAt(first) : nullptr;
    }
    if (!visible(start))
        return FALSE;
    BOOL ambiguous = FALSE;
    CTKPControl* control = FindMnemonicControl(start, key, ambiguous);
    if (!control || !control->GetParent())
        return FALSE;
    CTKPCommandBar* target = control->GetParent();
    // A bar already in tracking mode keeps it; closing would end the very tracking the key belongs
    // to.
    if (target->m_nTrackingMode == 0)
        CloseTracking();
    ShowKeyboardCues(TRUE);
    target->SetTrackingMode(1, FALSE, TRUE);
    target->SetSelected(control->m_nIndex, TRUE);
    // If several controls share the letter, the first is only selected, and pressing the letter
    // again moves on, as the search starts from the selection.
    if (!ambiguous)
        control->OnUnderlineActivate();
    return TRUE;
}

// Sees the frame's messages before they are dispatched; TRUE means the message is used up.
BOOL CTKPCommandBars::PreTranslateFrameMessage(MSG* msg)
{
    UINT message = msg->message;
    // Bit 29 is set when Alt is held down, which leaves out F10 pressed alone.
    if (message == WM_SYSKEYDOWN && (msg->lParam & (1 << 29))) {
        CWnd* top = site ? site->GetTopLevelOwner() : nullptr;
        HWND lastPopup = top ? ::GetLastActivePopup(top->GetSafeHwnd()) : nullptr;
        // An open menu or a capture loop (a drag, a focused bar edit) takes
        // its keys itself.
        CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny();
        const BOOL locked = tracker && tracker->m_nCaptureLoop > 0;
        // The foreground window must be the last active popup of the frame's owner, so keys typed
        // in another application's window do not work the bars.
        if (!locked && !IsPopupTracked() && top && ::GetForegroundWindow() == lastPopup) {
            if (msg->wParam == VK_MENU) {
                // There is no return here: Alt itself still goes on to the default handling.
                ShowKeyboardCues(TRUE);
            } else if (msg->wParam != 0 && !(ignoreShiftMnemonics && (::GetKeyState(VK_SHIFT) < 0))) {
                if (HandleMnemonicKey(static_cast<UINT>(msg->wParam)))
                    return TRUE;
            }
        }
    } else if ((message == WM_SYSKEYUP || message == WM_KEYUP) && cuesOnAltOnly && cuesShown && !IsPopupTracked()) {
        ShowKeyboardCues(FALSE);
    }
    // An open menu owns the keyboard and the right button: the frame's own
    // menu must not open under it. Alt let go after its letter opened the
    // menu comes as a plain key-up, which the default window procedure of
    // the focused window would turn into the system's menu key.
    const bool altUp = message == WM_KEYUP && (msg->wParam == VK_MENU || msg->wParam == VK_LMENU ||
                                               msg->wParam == VK_RMENU);
    if ((message == WM_CONTEXTMENU || message == WM_SYSKEYUP || altUp) && IsPopupTracked())
        return TRUE;
    if (message == WM_MOUSEWHEEL && !CTKPHookList::Get().IsEmpty())
        if (CTKPHookList::Get().Dispatch(message, msg->wParam, msg->lParam))
            return TRUE;
    // Accelerators come after the access letters, so an Alt letter that a bar takes never reaches
    // them.
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST && site &&
        shortcuts->TranslateAccelerator(site->GetSafeHwnd(), msg))
        return TRUE;
    return FALSE;
}

BOOL CTKPCommandBars::OnFrameWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_IDLEUPDATECMDUI:
        for (CTKPToolBar* bar : bars)
            if (bar->GetPosition() == TKPBAR_FLOATING && bar->GetSafeHwnd())
                bar->OnUpdateCmdUI(TRUE);
        return FALSE;
    case WM_SYSCOLORCHANGE:
        // Colours come first, since the metrics and images refreshed after them may be built from
        // them.
        CTKPColorTable::Get().Refresh();
        GetPaintManager()->RefreshMetrics();
        GetImageManager()->RefreshAll();
        [[fallthrough]];
    case WM_SETTINGCHANGE:
        GetPaintManager()->RefreshMetrics();
        RecalcFrameLayout(FALSE);
        if (site && site->GetSafeHwnd())
            site->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return FALSE;
    case WM_CLOSE: {
        CWnd* customizeWindow = GetCustomizeWindow();
        // TRUE keeps the close message from the frame while the customize window is open.
        return customizeWindow && ::IsWindow(customizeWindow->GetSafeHwnd());
    }
    case WM_COMMAND:
        // Cut, copy and paste of the frame's menu act on a bar's edit box
        // while it has the focus.
        if (CTKPEdit* edit = GetFocusedBarEdit();
            edit && edit->OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr)) {
            if (result)
                *result = 1;
            return TRUE;
        }
        return FALSE;
    case WM_ACTIVATEAPP:
        // A zero wParam means the application is losing activation, and its open menus must not
        // stay above other windows.
        if (wParam == 0)
            CloseTracking();
        return FALSE;
    case WM_MOVE:
        // Open menus and lists stay where they were dropped: close them.
        CloseTracking();
        return FALSE;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are used by the system, hence the mask. The
        // keyboard menu command leaves tracking alone; commands such as move or minimize end it.
        if (!((LOWORD(wParam) == 0 && wParam != 0) || (wParam & 0xFFF0) == SC_KEYMENU || customizeMode))
            CloseTracking();
        return FALSE;
    default:
        break;
    }
    (void)lParam;
    (void)result;
    return FALSE;
}

CTKPEdit* CTKPCommandBars::GetFocusedBarEdit()
{
    // The permanent map holds only windows that have a C++ object, so a focus window of another
    // kind gives null and no temporary wrapper is made.
    CWnd* focus = CWnd::FromHandlePermanent(::GetFocus());
    return focus ? DYNAMIC_DOWNCAST(CTKPEdit, focus) : nullptr;
}

// Tells an open popup from other tracked bars: a menu bar with keyboard focus is tracked as well
// but does not count.
BOOL CTKPCommandBars::IsPopupTracked()
{
    CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny();
    if (!tracker)
        return FALSE;
    for (int i = 0; i < tracker->GetTrackedCount(); ++i)
        if (CWnd* wnd = CWnd::FromHandlePermanent(tracker->GetTrackedBar(i)->GetTrackingHwnd());
            wnd && DYNAMIC_DOWNCAST(CTKPPopupBar, wnd))
            return TRUE;
    return FALSE;
}

// Hidden by its own id, or, if the options say so, because it is a popup with nothing left to
// show. The check calls itself, so a popup holding only submenus whose commands are all hidden
// disappears too.
BOOL CTKPCommandBars::IsControlHidden(CTKPControl* control) const
{
    if (IsCommandHidden(static_cast<UINT>(control->GetID())))
        return TRUE;
    int type = control->GetType();
    if (!options->autoHideUnusedPopups ||
        (type != TKPCONTROL_POPUP && type != TKPCONTROL_BUTTONPOPUP && type != TKPCONTROL_SPLITBUTTONPOPUP))
        return FALSE;
    CTKPCommandBar* popup = control->GetCommandBar();
    CTKPControls* controls = popup ? popup->GetControls() : nullptr;
    // A popup with no controls at all is not treated as hidden, only one whose controls are all
    // hidden.
    if (!controls || controls->GetCount() == 0)
        return FALSE;
    for (int i = 0; i < controls->GetCount(); ++i)
        if (!IsControlHidden(controls->GetAt(i)))
            return FALSE;
    return TRUE;
}

// Looks for the control a typed letter means, starting after the bar's selection and going once
// round. A letter marked with an ampersand beats a caption's first letter. ambiguous tells the
// caller to select without activating.
CTKPControl* CTKPCommandBars::FindMnemonicControl(CTKPCommandBar* bar, UINT key, BOOL& ambiguous)
{
    ambiguous = FALSE;
    if (!bar)
        return nullptr;
    const int mode = options->keyboardCuesUse;
    const bool acrossBars = (mode & 1) != 0;
    CTKPControl* mnemonic = nullptr;
    CTKPControl* firstLetter = nullptr;
    CTKPControl* first = nullptr;
    CTKPCommandBar* current = bar;
    int index = current->GetControls()->GetNext(current->m_nSelected, 1, TRUE, FALSE, FALSE);
    // The start bar is visible, so the walk across the bars comes back to it
    // and so to the first control examined.
    while (index >= 0) {
        CTKPControl* control = current->GetControls()->GetAt(index);
        if (!control || control == first)
            break;
        if (!first)
            first = control;
        CString caption = control->GetDisplayCaption();
        if (control->GetEnabled() && control->IsCaptionVisible() && !caption.IsEmpty()) {
            int amp = caption.Find(L'&');
            if (amp >= 0 && amp < caption.GetLength() - 1) {
                if (shortcuts->IsKeyForChar(caption[amp + 1], key)) {
                    // A second match settles it: with "&File" and "&Find" the key F returns
                    // whichever comes first after the selection, marked ambiguous.
                    if (mnemonic) {
                        ambiguous = TRUE;
                        return mnemonic;
                    }
                    mnemonic = control;
                }
            } else if (!(mode & 4) && shortcuts->IsKeyForChar(caption[0], key)) {
                bool closedPopup = current->GetType() == TKPBARTYPE_POPUP &&
                                   !(current->GetSafeHwnd() && (current->GetStyle() & WS_VISIBLE));
                if (!closedPopup) {
                    if (firstLetter)
                        ambiguous = TRUE;
                    else
                        firstLetter = control;
                }
            }
        }
        int next = current->GetControls()->GetNext(index, 1, TRUE, FALSE, FALSE);
        // GetNext wraps within a bar, so an index that does not grow means its end was passed.
        // From 4 back to 0, for example, is the sign to change bars.
        if (acrossBars && next <= index) {
            // Past the end of this bar: on with the next visible bar that
            // has a control the keyboard reaches, or back to the start bar.
            CTKPCommandBar* following = current;
            // The count limits the tries, so bars without a reachable control cannot keep the
            // search going.
            for (int tries = 0; tries < GetCount(); ++tries) {
                int at = NextVisibleBar(IndexOf(following), 1);
                following = at >= 0 ? GetAt(at) : nullptr;
                if (!following || following == bar || following->GetControls()->GetNext(-1, 1, TRUE, FALSE, FALSE) >= 0)
                    break;
            }
            if (!following)
                following = bar;
            current = following;
            next = current->GetControls()->GetNext(-1, 1, TRUE, FALSE, FALSE);
        }
        index = next;
    }
    return mnemonic ? mnemonic : firstLetter;
}

void CTKPCommandBars::SetDragControl(CTKPControl* control)
{
    if (control != dragControl) {
        auto invalidate = [](CTKPControl* which) {
            CTKPCommandBar* bar = which ? which->GetParent() : nullptr;
            if (bar && bar->GetSafeHwnd())
                bar->Invalidate();
        };
        // The new control is referenced first and the old one released last, because the repaint
        // in between still reads the old control's parent.
        if (control)
            control->InternalAddRef();
        CTKPControl* old = dragControl;
        dragControl = control;
        invalidate(old);
        invalidate(control);
        if (old)
            old->InternalRelease();
    }
    // The notice goes out even if the control is unchanged, to the customize window if it is open
    // and otherwise to the site.
    CWnd* customizeWindow = GetCustomizeWindow();
    CWnd* target = customizeWindow && ::IsWindow(customizeWindow->GetSafeHwnd()) ? customizeWindow : site;
    if (target && target->GetSafeHwnd())
        target->SendMessage(TKPM_CUSTOMIZE_SELCHANGED, 0, 0);
}

CTKPCustomizeDragContext* CTKPCommandBars::GetCustomizeContext()
{
    return customizeContext;
}

CWnd* CTKPCommandBars::GetCustomizeWindow() const
{
    // The context is deleted and cleared in the destructor, so calls that come during teardown get
    // null.
    return customizeContext ? customizeContext->m_pCustomizeWindow : nullptr;
}
