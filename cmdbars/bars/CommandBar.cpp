/*
 * Gives a command bar its window behaviour, its painting and the controls it holds. A bar looks
 * for its paint and image managers on itself, then in the collection found by walking up the
 * parent bars, then on the topmost bar, and at last takes a shared default, so a popup follows the
 * bar it hangs from. Messages pass through OnWndMsg, which feeds the tooltips before the message
 * map runs. Creation registers the bar for dropped controls; destroying the window undoes that and
 * ends tracking. The destructor releases the controls, the managers and the tooltip context.
 */
#include "cmdbars/bars/CommandBar.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeDrag.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/ToolTipController.h"

// VERSIONABLE_SCHEMA lets an archive with another schema number reach Serialize instead of failing
// on the class version. The macro also provides the CreateObject that Clone relies on.
IMPLEMENT_SERIAL(CTKPCommandBar, CWnd, VERSIONABLE_SCHEMA | 16)

BEGIN_MESSAGE_MAP(CTKPCommandBar, CWnd)
    ON_WM_NCCREATE()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_PRINT, OnPrintClient)
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdate)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
END_MESSAGE_MAP()

CTKPCommandBar::CTKPCommandBar()
{
    Controls = new CTKPControls;
    Controls->SetParent(this);
}

CTKPCommandBar::~CTKPCommandBar()
{
    // OnDestroy ends tracking for a bar with a window. A bar still tracking here has to leave the
    // tracker and the hook list, or they would keep a pointer to a deleted bar.
    if (m_nTrackingMode != 0) {
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->Remove(this);
        CTKPHookList::Get().Remove(this);
    }
    CTKPSubclassManager::RemoveAll(this);
    if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
        tracker->ForgetBar(this);
    Controls->RemoveAll();
    Controls->InternalRelease();
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
    if (m_pImageManager)
        m_pImageManager->InternalRelease();
    if (m_pToolTipContext)
        m_pToolTipContext->InternalRelease();
}

void CTKPCommandBar::OnFinalRelease()
{
    // The window goes while the object is still whole, so that OnDestroy and the overrides of
    // derived classes can run; in the base destructor it would be too late for them.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    delete this;
}

CTKPCommandBars* CTKPCommandBar::GetCommandBars() const
{
    for (const CTKPCommandBar* bar = this; bar; bar = bar->GetParentCommandBar())
        if (bar->m_pCommandBars)
            return bar->m_pCommandBars;
    return nullptr;
}

CTKPCommandBar* CTKPCommandBar::GetTopLevelBar() const
{
    const CTKPCommandBar* bar = this;
    while (CTKPCommandBar* parent = bar->GetParentCommandBar())
        bar = parent;
    return const_cast<CTKPCommandBar*>(bar);
}

// Tries in turn the collection's site, the site set on the topmost bar, that bar's owner window,
// its parent window and the application's main window.
CWnd* CTKPCommandBar::GetSite() const
{
    CTKPCommandBars* commandBars = GetCommandBars();
    if (commandBars && commandBars->site)
        return commandBars->site;
    CTKPCommandBar* top = GetTopLevelBar();
    if (top->m_pSite)
        return top->m_pSite;
    if (top->m_hWnd) {
        HWND owner = ::GetWindow(top->m_hWnd, GW_OWNER);
        if (!owner)
            owner = ::GetParent(top->m_hWnd);
        if (owner)
            return CWnd::FromHandle(owner);
    }
    return AfxGetMainWnd();
}

CWnd* CTKPCommandBar::GetOwnerSite() const
{
    CTKPCommandBar* top = GetTopLevelBar();
    return top->m_pOwner ? top->m_pOwner : GetSite();
}

CTKPBarPaintManager* CTKPCommandBar::GetPaintManager() const
{
    if (m_pPaintManager)
        return m_pPaintManager;
    if (CTKPCommandBars* commandBars = GetCommandBars())
        return commandBars->GetPaintManager();
    CTKPCommandBar* top = GetTopLevelBar();
    if (top != this && top->m_pPaintManager)
        return top->m_pPaintManager;
    return CTKPBarPaintManager::GetCurrent();
}

void CTKPCommandBar::SetPaintManager(CTKPBarPaintManager* manager)
{
    // The new manager is referenced before the old one is released, so setting the same one again
    // cannot free it in between.
    if (manager)
        manager->InternalAddRef();
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
    m_pPaintManager = manager;
    // The bar draws with it at once: its fonts and colours must be today's.
    if (manager)
        manager->RefreshMetrics();
}

BOOL CTKPCommandBar::IsCustomizeMode() const
{
    CTKPCommandBars* commandBars = GetCommandBars();
    return commandBars && commandBars->customizeMode;
}

BOOL CTKPCommandBar::IsKeyboardCuesVisible() const
{
    CTKPCommandBars* commandBars = GetCommandBars();
    return commandBars ? commandBars->cuesShown : TRUE;
}

// A size set on the bar wins, then the popup size for popups. Otherwise the normal size, 16 by 16
// when unset, gives way to the large one, which is double when unset: 32 by 32. A bar with its own
// button size is not enlarged.
CSize CTKPCommandBar::GetIconSize() const
{
    if (IconSize.cx > 0 && IconSize.cy > 0)
        return IconSize;
    CTKPCommandBars* commandBars = GetCommandBars();
    if (!commandBars)
        return CSize(16, 16);
    CTKPCommandBarsOptions* options = commandBars->options;
    if (Type == TKPBARTYPE_POPUP)
        return options->popupIconsSize;
    CSize size = options->iconsSize.cx ? CSize(options->iconsSize) : CSize(16, 16);
    if (options->largeIcons && m_szButton.cx == 0)
        size = options->largeIconsSize.cx ? CSize(options->largeIconsSize) : CSize(size.cx * 2, size.cy * 2);
    return size;
}

CSize CTKPCommandBar::GetButtonSize() const
{
    if (m_szButton.cx > 0 && m_szButton.cy > 0)
        return m_szButton;
    // Seven pixels are added each way: a 16 by 16 icon gives a 23 by 23 button.
    CSize icon = GetIconSize();
    return CSize(icon.cx + 7, icon.cy + 7);
}

int CTKPCommandBar::GetShowTextBelowIcons() const
{
    // 2 means that the bar has no setting of its own and the collection decides; without a
    // collection the result is 0.
    if (m_nShowTextBelowIcons != 2)
        return m_nShowTextBelowIcons;
    CTKPCommandBars* commandBars = GetCommandBars();
    return commandBars ? commandBars->options->showTextBelowIcons : 0;
}

int CTKPCommandBar::IsPointInBar(POINT screen) const
{
    CRect rect;
    if (!m_hWnd)
        return 0;
    GetWindowRect(&rect);
    return rect.PtInRect(screen) ? 1 : 0;
}

BOOL CTKPCommandBar::OnNcCreate(LPCREATESTRUCT create)
{
    if (!CWnd::OnNcCreate(create))
        return FALSE;
    if (!(create->style & MFS_SYNCACTIVE))
        return TRUE;
    // Active when the frame is in front, or its last active popup is and
    // follows the frame's activation too.
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    HWND top = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    HWND foreground = ::GetForegroundWindow();
    BOOL active = top && foreground == top;
    // The popup in front is asked with FS_SYNCACTIVE, and a nonzero answer means that it shares
    // the frame's activation. A bar made while such a popup is up starts out active.
    if (top && !active && foreground && foreground == ::GetLastActivePopup(top))
        active = ::SendMessageW(foreground, WM_FLOATSTATUS, FS_SYNCACTIVE, 0) != 0;
    SendMessage(WM_FLOATSTATUS, active ? FS_ACTIVATE : FS_DEACTIVATE);
    return TRUE;
}

int CTKPCommandBar::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    if (CTKPCommandBars* commandBars = GetCommandBars()) {
        // A bar with a window takes controls dropped while customizing, and
        // shows its tips through the collection's controller.
        commandBars->GetCustomizeContext()->AddDropTarget(this);
        if (!m_pToolTipContext && commandBars->toolTips) {
            m_pToolTipContext = commandBars->toolTips;
            m_pToolTipContext->InternalAddRef();
        }
    } else if (Type != TKPBARTYPE_POPUP) {
        // Without a collection there is no shared controller, so the window's own tooltips are
        // turned on, except for popups.
        EnableToolTips(TRUE);
    }
    return 0;
}

void CTKPCommandBar::OnDestroy()
{
    if (CTKPCommandBars* commandBars = GetCommandBars(); commandBars && commandBars->customizeContext)
        commandBars->customizeContext->RemoveDropTarget(this);
    // Tracking has to end while the window still exists, before the base class handles the
    // message.
    if (m_nTrackingMode != 0)
        SetTrackingMode(0, TRUE, FALSE);
    CWnd::OnDestroy();
}

BOOL CTKPCommandBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Comes before the other handling, so the tooltips also see messages that are dealt with
    // below.
    if (m_pToolTipContext)
        m_pToolTipContext->RelayHover(this, message, wParam, lParam);
    if (message == GetDeferredEnterMessage()) {
        // Still tracking: nothing closed the menus since the key came.
        if (m_nTrackingMode != 0)
            OnKeyNavigate(TKPNAV_ENTER);
        if (result)
            *result = 0;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

CTKPControl* CTKPCommandBar::GetControl(int index) const
{
    return Controls->GetAt(index);
}

int CTKPCommandBar::NextReachable(int index, int direction) const
{
    return Controls->GetNext(index, direction, TRUE, FALSE, TRUE);
}

CTKPImageManager* CTKPCommandBar::GetImageManager() const
{
    if (m_pImageManager)
        return m_pImageManager;
    if (CTKPCommandBars* commandBars = GetCommandBars())
        return commandBars->GetImageManager();
    CTKPCommandBar* top = GetTopLevelBar();
    if (top != this && top->m_pImageManager)
        return top->m_pImageManager;
    return CTKPImageManager::Get();
}

void CTKPCommandBar::SetImageManager(CTKPImageManager* manager)
{
    // The bar takes over the caller's reference: none is added here, and the destructor releases
    // one. SetPaintManager differs in adding its own.
    if (m_pImageManager)
        m_pImageManager->InternalRelease();
    m_pImageManager = manager;
}

// Looks only at this bar and its topmost bar. The result is null where GetImageManager would go on
// to the collection's or the shared manager.
CTKPImageManager* CTKPCommandBar::GetOwnImageManager() const
{
    if (m_pImageManager)
        return m_pImageManager;
    CTKPCommandBar* top = GetTopLevelBar();
    return top && top != this ? top->m_pImageManager : nullptr;
}

CTKPMouseTracker* CTKPCommandBar::GetMouseTracker() const
{
    if (CTKPCommandBars* commandBars = GetCommandBars())
        return commandBars->GetMouseTracker();
    return CTKPMouseTracker::Get();
}

void CTKPCommandBar::DrawCommandBar(CDC* dc)
{
    CTKPBarPaintManager* manager = GetPaintManager();
    manager->FillCommandBar(dc, this);
    if (Style & TKPBARSTYLE_GRIPPER)
        manager->DrawGripper(dc, this, TRUE);
    bool first = true;
    for (int i = 0; i < Controls->GetCount(); ++i) {
        CTKPControl* control = Controls->GetAt(i);
        // Hidden and wrapped controls do not count for groups either: a separator is drawn only
        // when a control was drawn before it, so the bar never begins with one.
        if (!control->IsVisible() || (control->HideFlags & TKPHIDE_WRAP))
            continue;
        if (control->GetBeginGroup() && !first)
            manager->DrawSeparator(dc, this, control, TRUE);
        first = false;
        CFont* font = manager->GetControlFont(this, control->DefaultItem);
        CTKPFontSelector select(dc, font && font->GetSafeHandle() ? font : nullptr);
        if (!DrawSpecialControl(dc, control))
            control->Draw(dc);
    }
    // The customization selection is framed in black.
    CTKPCommandBars* commandBars = GetCommandBars();
    if (commandBars && commandBars->customizeMode && commandBars->dragControl &&
        commandBars->dragControl->GetParent() == this) {
        CRect frame = commandBars->dragControl->GetRect();
        dc->Draw3dRect(frame, RGB(0, 0, 0), RGB(0, 0, 0));
        frame.DeflateRect(1, 1);
        dc->Draw3dRect(frame, RGB(0, 0, 0), RGB(0, 0, 0));
    }
    if (commandBars && commandBars->customizeMode && !m_rcInsertMark.IsRectEmpty())
        DrawInsertMark(dc);
}

BOOL CTKPCommandBar::DrawSpecialControl(CDC* dc, CTKPControl* control)
{
    // Only temporary controls with one of the three ids below are drawn here. For the others FALSE
    // tells DrawCommandBar to let the control draw itself.
    if (!control->m_bTemporary)
        return FALSE;
    int kind;
    switch (control->GetID()) {
    case TKP_ID_EXPAND_TOOLBAR:
        kind = Position == TKPBAR_FLOATING ? 3 : 0;
        break;
    case TKP_ID_CLOSE_TOOLBAR:
        kind = 2;
        break;
    case TKP_ID_EXPAND_MENU_BUTTON:
        kind = 1;
        break;
    default:
        return FALSE;
    }
    // The first entry becomes 1 as soon as one control is wrapped away; the second stays 0.
    int hidden[2] = {0, 0};
    for (int i = 0; i < Controls->GetCount(); ++i)
        if (Controls->GetAt(i)->HideFlags & TKPHIDE_WRAP)
            hidden[0] = 1;
    GetPaintManager()->DrawSpecialControl(dc, kind, control, this, TRUE, hidden);
    return TRUE;
}

void CTKPCommandBar::DrawInsertMark(CDC* dc)
{
    CBrush brush(::GetSysColor(COLOR_BTNFACE));
    CBrush* old = dc->SelectObject(&brush);
    const CRect& r = m_rcInsertMark;
    // PATINVERT combines the brush with the screen by XOR, so a pixel covered twice would turn
    // back. The five strips therefore do not overlap: with a column mark 10 wide, columns 0 and 9
    // are the ends, 1 and 8 the shorter strips and 2 to 7 the bar between.
    auto bar = [dc](int x, int y, int cx, int cy) { dc->PatBlt(x, y, cx, cy, PATINVERT); };
    if (m_bColumnMark) {
        // An I-beam lying down: ends at the left and right, a bar between.
        bar(r.left, r.top, 1, r.Height());
        bar(r.left + 1, r.top + 1, 1, r.Height() - 2);
        bar(r.right - 1, r.top, 1, r.Height());
        bar(r.right - 2, r.top + 1, 1, r.Height() - 2);
        bar(r.left + 2, r.top + r.Height() / 2 - 1, r.Width() - 4, 2);
    } else {
        bar(r.left, r.top, r.Width(), 1);
        bar(r.left + 1, r.top + 1, r.Width() - 2, 1);
        bar(r.left, r.bottom - 1, r.Width(), 1);
        bar(r.left + 1, r.bottom - 2, r.Width() - 2, 1);
        bar(r.left + r.Width() / 2 - 1, r.top + 2, 2, r.Height() - 4);
    }
    dc->SelectObject(old);
}

void CTKPCommandBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Declared after the paint DC and so destroyed before it, while the paint DC it was made from
    // is still open.
    CTKPOffscreenDC memory(paint.GetSafeHdc(), client);
    DrawCommandBar(&memory);
}

LRESULT CTKPCommandBar::OnPrintClient(WPARAM wParam, LPARAM)
{
    DrawCommandBar(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 0;
}

// This bar keeps its own window, paint and image managers and tooltip context. Its controls are
// replaced by duplicates of the source's, while the collection pointer is shared.
void CTKPCommandBar::Copy(CTKPCommandBar* source, BOOL recursive)
{
    Type = source->Type;
    Position = source->Position;
    BarID = source->BarID;
    Flags = source->Flags;
    Style = source->Style;
    Title = source->Title;
    Customizable = source->Customizable;
    MRUWidth = source->MRUWidth;
    IconSize = source->IconSize;
    m_szButton = source->m_szButton;
    m_pCommandBars = source->m_pCommandBars;
    CTKPControls* controls = source->Controls->Duplicate(recursive);
    Controls->RemoveAll();
    Controls->InternalRelease();
    Controls = controls;
    Controls->SetParent(this);
}

CTKPCommandBar* CTKPCommandBar::Clone(BOOL recursive)
{
    // The runtime class is that of the actual object, so a derived bar clones to its own type. The
    // result is null when that class cannot create objects.
    auto* bar = static_cast<CTKPCommandBar*>(GetRuntimeClass()->CreateObject());
    if (bar)
        bar->Copy(this, recursive);
    return bar;
}

BOOL CTKPCommandBar::LoadMenu(HMENU menu, BOOL clearFirst)
{
    if (!menu || !::IsMenu(menu))
        return FALSE;
    if (clearFirst)
        Controls->RemoveAll();
    bool beginGroup = false;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_FTYPE;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        // A separator becomes no control but marks the next one as the start of a group: Open,
        // separator, separator, Exit gives two controls, and only Exit begins a group. A submenu
        // has the id -1, so the test for 0 does not catch it.
        if ((info.fType & MFT_SEPARATOR) || ::GetMenuItemID(menu, i) == 0) {
            beginGroup = true;
            continue;
        }
        CTKPControl* control = Controls->AddMenuItem(menu, i);
        // A pending separator is kept for the next item when this one yields no control.
        if (!control)
            continue;
        if (beginGroup)
            control->BeginGroup = TRUE;
        beginGroup = false;
        if (info.fState & MFS_CHECKED)
            control->m_bChecked = TRUE;
        if (info.fState & (MFS_GRAYED | MFS_DISABLED))
            control->m_bEnabled = FALSE;
    }
    // A bar without a window finds the frame through its site. The flags leave the layout and the
    // notification to the frame's next idle time instead of doing them at once.
    CFrameWnd* frame = m_hWnd ? GetParentFrame() : DYNAMIC_DOWNCAST(CFrameWnd, GetSite());
    if (frame)
        frame->m_nIdleFlags |= CFrameWnd::idleNotify | CFrameWnd::idleLayout;
    return TRUE;
}
