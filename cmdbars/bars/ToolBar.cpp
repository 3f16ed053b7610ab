#include "cmdbars/bars/ToolBar.h"

#include "classlib/WndClasses.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/DockBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/ImageManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CTKPToolBar, CTKPCommandBar, VERSIONABLE_SCHEMA | 16)

CTKPToolBar::CTKPToolBar()
{
    Style = TKPBARSTYLE_GRIPPER;
    Closeable = TRUE;
}

CTKPToolBar::~CTKPToolBar()
{
    if (m_pDockBar)
        m_pDockBar->RemoveCommandBar(this);
    delete m_pDockContext;
}

void CTKPToolBar::SetFlags(DWORD flags)
{
    if (!m_pDockContext)
        m_pDockContext = new CTKPDockContext(this);
    Flags = flags;
}

BOOL CTKPToolBar::SetButtons(const UINT* ids, int count)
{
    Controls->RemoveAll();
    CWnd* site = GetSite();
    bool beginGroup = false;
    for (int i = 0; i < count; ++i) {
        if (ids[i] == 0) {
            beginGroup = true;
            continue;
        }
        TKPCONTROLCREATE record{static_cast<int>(ids[i]), nullptr, TRUE, i, nullptr, this, Title, TKPCONTROL_BUTTON, 0};
        CTKPControl* control = nullptr;
        if (site && site->GetSafeHwnd() &&
            site->SendMessage(TKPM_BEFORECREATECONTROL, 0, reinterpret_cast<LPARAM>(&record)) && record.control)
            control = Controls->AddControl(record.control, record.commandId, nullptr, -1, FALSE);
        if (!control) {
            control = Controls->Add(record.type, record.commandId);
            if (!control)
                continue;
            control->Style = record.style;
            if (record.type == TKPCONTROL_POPUP && control->IconId != record.commandId)
                control->IconId = record.commandId;
        }
        if (beginGroup)
            control->BeginGroup = TRUE;
        beginGroup = false;
        if (site && site->GetSafeHwnd()) {
            record.control = control;
            site->SendMessage(TKPM_AFTERCREATECONTROL, 0, reinterpret_cast<LPARAM>(&record));
        }
    }
    m_dwUpdateFlags |= 1;
    return TRUE;
}

BOOL CTKPToolBar::LoadToolBar(UINT resourceId, BOOL loadIcons)
{
    BarID = static_cast<int>(resourceId);
    Controls->RemoveAll();
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(241));
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const BYTE* data = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    const DWORD size = found ? ::SizeofResource(module, found) : 0;
    WORD header[4] = {};
    if (!data || size < sizeof(header))
        return FALSE;
    std::memcpy(header, data, sizeof(header));
    const size_t count = std::min<size_t>(header[3], (size - sizeof(header)) / sizeof(WORD));
    std::vector<UINT> ids(count);
    for (size_t i = 0; i < count; ++i) {
        WORD id;
        std::memcpy(&id, data + sizeof(header) + i * sizeof(WORD), sizeof(id));
        ids[i] = id;
    }
    SetButtons(ids.data(), static_cast<int>(ids.size()));
    Controls->CreateOriginalControls();
    if (loadIcons) {
        CTKPCommandBars* commandBars = GetCommandBars();
        CTKPImageManager* images = commandBars ? commandBars->GetImageManager() : CTKPImageManager::Get();
        if (!images->SetIconsFromToolBar(resourceId))
            return FALSE;
        if (header[1] != 16)
            IconSize = CSize(header[1], header[2]);
    }
    return TRUE;
}

void CTKPToolBar::Copy(CTKPCommandBar* source, BOOL recursive)
{
    CTKPCommandBar::Copy(source, recursive);
    if (auto* toolBar = DYNAMIC_DOWNCAST(CTKPToolBar, source)) {
        BuiltIn = toolBar->BuiltIn;
        TearOff = toolBar->TearOff;
        Closeable = toolBar->Closeable;
    }
}

BOOL CTKPToolBar::CreateToolBarWindow(CWnd* parent, BOOL floating)
{
    if (!parent)
        return FALSE;
    BOOL isFloating = m_hWnd && (GetStyle() & WS_POPUP);
    if (m_hWnd && isFloating == floating) {
        if (!floating && GetParent() != parent)
            SetParent(parent);
        return TRUE;
    }
    if (m_hWnd)
        DestroyWindow();
    LPCWSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    DWORD visible = m_bVisible && !m_bTemporarilyHidden ? WS_VISIBLE : 0;
    if (floating) {
        CPoint at = m_pDockContext ? m_pDockContext->m_ptMRUFloatPos : CPoint(0, 0);
        CSize size = CalcDockingLayout(32767, TKPLM_HORZ | TKPLM_MRUWIDTH);
        if (!CreateEx(WS_EX_TOOLWINDOW, className, Title, WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                      CRect(at, size), parent, 0))
            return FALSE;
        // A floating bar shows without taking the activation from its frame.
        if (visible)
            ShowWindow(SW_SHOWNA);
        return TRUE;
    }
    return CreateEx(0, className, Title, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | visible, CRect(0, 0, 0, 0),
                    parent, 0);
}

BOOL CTKPToolBar::SetPosition(int position)
{
    CTKPCommandBars* commandBars = GetCommandBars();
    if (!commandBars)
        return FALSE;
    if (position >= TKPBAR_TOP && position <= TKPBAR_RIGHT)
        return commandBars->DockBar(this, commandBars->dockBars[position], nullptr);
    if (position == TKPBAR_FLOATING)
        return commandBars->FloatBar(this);
    return FALSE;
}

void CTKPToolBar::SetVisible(BOOL visible)
{
    BOOL changed = m_bVisible != visible;
    if (changed && !visible && m_nTrackingMode != 0)
        SetTrackingMode(0, TRUE, FALSE);
    m_bVisible = visible;
    if (m_hWnd && !m_bTemporarilyHidden)
        ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
    if (changed) {
        if (CWnd* site = GetSite())
            site->SendMessage(TKPM_TOOLBARVISIBLECHANGED, reinterpret_cast<WPARAM>(this), visible);
        if (CTKPCommandBars* commandBars = GetCommandBars()) {
            commandBars->RecalcFrameLayout(TRUE);
            // A torn-off menu hidden is gone (this may be the last reference).
            if (!visible && TearOff)
                commandBars->RemoveBar(this);
        }
    }
}

void CTKPToolBar::SetTemporarilyHidden(BOOL hide)
{
    if (m_bTemporarilyHidden == hide)
        return;
    if (hide) {
        m_bWasVisible = m_bVisible;
        if (m_hWnd)
            ShowWindow(SW_HIDE);
        m_bTemporarilyHidden = TRUE;
    } else {
        m_bTemporarilyHidden = FALSE;
        if (m_hWnd && m_bWasVisible)
            ShowWindow(SW_SHOWNA);
    }
}

void CTKPToolBar::OnRecalcLayout()
{
    if (Position == TKPBAR_FLOATING && m_hWnd) {
        // A floating toolbar keeps its top-left corner.
        CSize size = CalcDynamicLayout(-1, TKPLM_HORZ | TKPLM_MRUWIDTH | TKPLM_COMMIT);
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate(FALSE);
        return;
    }
    if (CTKPCommandBars* commandBars = GetCommandBars())
        commandBars->RecalcFrameLayout(TRUE);
}

void CTKPToolBar::SetShowTextBelowIcons(int value)
{
    m_nShowTextBelowIcons = value;
    m_dwUpdateFlags |= 1;
}
