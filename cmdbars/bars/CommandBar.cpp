#include "cmdbars/bars/CommandBar.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeDrag.h"
#include "cmdbars/common/DrawScopes.h"

IMPLEMENT_DYNCREATE(CTKPCommandBar, CWnd)

BEGIN_MESSAGE_MAP(CTKPCommandBar, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
END_MESSAGE_MAP()

CTKPCommandBar::CTKPCommandBar()
{
    Controls = new CTKPControls;
    Controls->SetParent(this);
}

CTKPCommandBar::~CTKPCommandBar()
{
    Controls->RemoveAll();
    Controls->InternalRelease();
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
}

void CTKPCommandBar::OnFinalRelease()
{
    if (CTKPCommandBars* commandBars = GetCommandBars(); commandBars && commandBars->customizeContext)
        commandBars->customizeContext->RemoveDropTarget(this);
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
    if (manager)
        manager->InternalAddRef();
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
    m_pPaintManager = manager;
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
    CSize icon = GetIconSize();
    return CSize(icon.cx + 7, icon.cy + 7);
}

int CTKPCommandBar::GetShowTextBelowIcons() const
{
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

void CTKPCommandBar::SetTrackingMode(int mode, BOOL, BOOL)
{
    if (m_nTrackingMode == mode)
        return;
    m_nTrackingMode = mode;
    if (CTKPCommandBars* commandBars = GetCommandBars())
        commandBars->OnTrackingModeChanged(this, mode);
}

BOOL CTKPCommandBar::SetSelected(int index, BOOL keyboard)
{
    if (index == m_nSelected)
        return FALSE;
    if (CTKPControl* old = Controls->GetAt(m_nSelected))
        old->m_nSelected = 0;
    m_nSelected = index;
    if (CTKPControl* control = Controls->GetAt(index))
        control->m_nSelected = keyboard ? 2 : 1;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

int CTKPCommandBar::OnCreate(LPCREATESTRUCT create)
{
    // A bar with a window takes controls dropped while customizing.
    if (CTKPCommandBars* commandBars = GetCommandBars())
        commandBars->GetCustomizeContext()->AddDropTarget(this);
    return CWnd::OnCreate(create);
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
        if (!control->IsVisible() || (control->HideFlags & TKPHIDE_WRAP))
            continue;
        if (control->GetBeginGroup() && !first)
            manager->DrawSeparator(dc, this, control, TRUE);
        first = false;
        CFont* font = manager->GetControlFont(this, control->DefaultItem);
        CTKPFontSelector select(dc, font && font->GetSafeHandle() ? font : nullptr);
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
    // Where a dragged control would go.
    if (commandBars && commandBars->customizeContext && commandBars->customizeContext->GetMarkBar() == this) {
        CRect mark = commandBars->customizeContext->GetInsertMark();
        if (!mark.IsRectEmpty())
            dc->FillSolidRect(mark, RGB(0, 0, 0));
    }
}

void CTKPCommandBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CTKPOffscreenDC memory(paint.GetSafeHdc(), client);
    DrawCommandBar(&memory);
}

LRESULT CTKPCommandBar::OnPrintClient(WPARAM wParam, LPARAM)
{
    DrawCommandBar(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 0;
}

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
        if ((info.fType & MFT_SEPARATOR) || ::GetMenuItemID(menu, i) == 0) {
            beginGroup = true;
            continue;
        }
        CTKPControl* control = Controls->AddMenuItem(menu, i);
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
    CFrameWnd* frame = m_hWnd ? GetParentFrame() : DYNAMIC_DOWNCAST(CFrameWnd, GetSite());
    if (frame)
        frame->m_nIdleFlags |= CFrameWnd::idleNotify | CFrameWnd::idleLayout;
    return TRUE;
}
