/*
 * Records where a collection's toolbars stand and puts them back through the application's
 * profile. Saving copies every bar into a record held by a CTKPDockState, writes the records and a
 * summary, then adds the slot order of the four dock bars, the status bar's state and the
 * customized controls. Loading reads the controls first, then the records, scaled from the saved
 * screen to the present one, then the dock bars' slots, and last applies each record to the bar
 * with its id. The dock state owns its records and deletes them in Clear.
 */
#include "cmdbars/bars/BarState.h"

#include "classlib/ControlBar.h"
#include "classlib/FrameWnd.h"
#include "classlib/WinApp.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/common/OSVersionInfo.h"
#include "cmdbars/bars/DialogBar.h"
#include "cmdbars/bars/ToolBar.h"

#include <shlobj.h>

namespace {

CSize g_screenOverride(0, 0);

// With the profile name Main and number 2, the format %s-Bar%d gives Main-Bar2. The summary's
// format has no place for a number, so the one passed is ignored.
CString Section(LPCWSTR format, LPCWSTR profileName, int number)
{
    CString section;
    section.Format(format, profileName, number);
    return section;
}

}  // namespace

void CTKPBarState::GetBarInfo(CTKPToolBar* source)
{
    bar = source;
    barId = source->BarID;
    visible = source->IsVisible();
    mruWidth = source->MRUWidth;
    floating = source->GetPosition() == TKPBAR_FLOATING;
    CTKPDockContext* context = source->GetDockContext();
    // A docked bar's place is turned into its dock bar's client coordinates, because SetBarInfo
    // hands it to SetWindowPos, which measures a child window from its parent. A bar without a
    // window gives its last floating place, and one without a dock context either leaves the
    // record's position alone.
    if (source->GetSafeHwnd()) {
        CRect rect;
        source->GetWindowRect(&rect);
        if (source->m_pDockBar && source->m_pDockBar->GetSafeHwnd())
            source->m_pDockBar->ScreenToClient(&rect);
        position = rect.TopLeft();
    } else if (context) {
        position = context->m_ptMRUFloatPos;
    }
    if (context) {
        mruDockId = context->m_uMRUDockID;
        mruDockRect = context->m_rectMRUDockPos;
        mruFloatPos = context->m_ptMRUFloatPos;
    }
    dialogBar = source->IsDialogBar();
    if (auto* dialog = dynamic_cast<CTKPDialogBar*>(source)) {
        dockedClientSize = dialog->dockedClientSize;
        floatingClientSize = dialog->floatingClientSize;
    }
}

// Sets neither the bar's id nor its dock bar nor whether it floats, so LoadBarState settles these
// first. A bar without a window takes only the remembered values and the visible flag.
void CTKPBarState::SetBarInfo(CTKPToolBar* target) const
{
    target->MRUWidth = mruWidth;
    auto* dialog = dynamic_cast<CTKPDialogBar*>(target);
    if (dialogBar && dialog) {
        dialog->dockedClientSize = dockedClientSize;
        dialog->floatingClientSize = floatingClientSize;
    }
    if (!target->m_pDockContext)
        target->m_pDockContext = new CTKPDockContext(target);
    target->m_pDockContext->m_uMRUDockID = mruDockId;
    target->m_pDockContext->m_rectMRUDockPos = mruDockRect;
    target->m_pDockContext->m_ptMRUFloatPos = mruFloatPos;
    if (target->GetSafeHwnd()) {
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
        if (target->GetPosition() == TKPBAR_FLOATING) {
            // Moved there, then laid out as a floating bar (caption row, close button, its
            // remembered width), which gives it its size: a docked layout would leave it without
            // its caption's buttons and as wide as a dock row could be.
            target->SetWindowPos(nullptr, position.x, position.y, 0, 0, flags | SWP_NOSIZE);
            target->OnRecalcLayout();
        } else {
            flags |= SWP_NOSIZE;
            if (!target->m_pDockBar)
                flags |= SWP_NOMOVE;
            target->SetWindowPos(nullptr, position.x, position.y, 0, 0, flags);
        }
    }
    target->m_bVisible = visible;
}

void CTKPBarState::Save(CWinApp* app, LPCWSTR section) const
{
    // A null entry name deletes the whole section, so values left out below cannot survive from an
    // earlier save.
    app->WriteProfileString(section, nullptr, nullptr);
    app->WriteProfileInt(section, L"BarID", barId);
    // Values equal to the fallbacks in Load are left out: a visible, docked bar at -1, -1 with
    // width 32767 writes none of the next five entries. These tests and those fallbacks must
    // change together.
    if (!visible)
        app->WriteProfileInt(section, L"Visible", 0);
    if (floating)
        app->WriteProfileInt(section, L"Floating", floating);
    if (position.x != -1)
        app->WriteProfileInt(section, L"XPos", position.x);
    if (position.y != -1)
        app->WriteProfileInt(section, L"YPos", position.y);
    if (mruWidth != 32767)
        app->WriteProfileInt(section, L"MRUWidth", mruWidth);
    app->WriteProfileInt(section, L"MRUDockID", static_cast<int>(mruDockId));
    app->WriteProfileInt(section, L"MRUDockLeftPos", mruDockRect.left);
    app->WriteProfileInt(section, L"MRUDockTopPos", mruDockRect.top);
    app->WriteProfileInt(section, L"MRUDockRightPos", mruDockRect.right);
    app->WriteProfileInt(section, L"MRUDockBottomPos", mruDockRect.bottom);
    app->WriteProfileInt(section, L"MRUFloatXPos", mruFloatPos.x);
    app->WriteProfileInt(section, L"MRUFloatYPos", mruFloatPos.y);
    app->WriteProfileInt(section, L"DialogBar", dialogBar);
    if (dialogBar) {
        app->WriteProfileInt(section, L"DialogBarDockingClientCx", dockedClientSize.cx);
        app->WriteProfileInt(section, L"DialogBarDockingClientCy", dockedClientSize.cy);
        app->WriteProfileInt(section, L"DialogBarFloatingClientCx", floatingClientSize.cx);
        app->WriteProfileInt(section, L"DialogBarFloatingClientCy", floatingClientSize.cy);
    }
}

// Every entry has a fallback, so a missing section gives id 0 and a visible, docked bar with
// client sizes of 200 by 200. The bar pointer is not touched.
void CTKPBarState::Load(CWinApp* app, LPCWSTR section)
{
    auto get = [&](LPCWSTR name, int fallback) { return static_cast<int>(app->GetProfileInt(section, name, fallback)); };
    barId = get(L"BarID", 0);
    visible = get(L"Visible", 1);
    floating = get(L"Floating", 0);
    position = CPoint(get(L"XPos", -1), get(L"YPos", -1));
    mruWidth = get(L"MRUWidth", 32767);
    mruDockId = static_cast<UINT>(get(L"MRUDockID", 0));
    mruDockRect = CRect(get(L"MRUDockLeftPos", 0), get(L"MRUDockTopPos", 0), get(L"MRUDockRightPos", 0),
                        get(L"MRUDockBottomPos", 0));
    mruFloatPos = CPoint(get(L"MRUFloatXPos", 0), get(L"MRUFloatYPos", 0));
    dialogBar = get(L"DialogBar", 0);
    dockedClientSize = CSize(get(L"DialogBarDockingClientCx", 200), get(L"DialogBarDockingClientCy", 200));
    floatingClientSize = CSize(get(L"DialogBarFloatingClientCx", 200), get(L"DialogBarFloatingClientCy", 200));
}

CTKPDockState::CTKPDockState()
{
    screenSize = GetScreenSize();
    // Limits for a top left corner, leaving room for one icon on the screen. At 1920 by 1080 with
    // 32 pixel icons the furthest corner is 1888, 1048.
    clampRect = CRect(0, 0, screenSize.cx - ::GetSystemMetrics(SM_CXICON), screenSize.cy - ::GetSystemMetrics(SM_CYICON));
}

CTKPDockState::~CTKPDockState()
{
    Clear();
}

void CTKPDockState::Clear()
{
    for (CTKPBarState* state : barStates)
        delete state;
    barStates.clear();
}

void CTKPDockState::SetScreenSizeOverride(CSize size)
{
    g_screenOverride = size;
}

CSize CTKPDockState::GetScreenSize()
{
    if (g_screenOverride.cx > 0 && g_screenOverride.cy > 0)
        return g_screenOverride;
    return CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

// With a saved width of 1280 and 1920 now, x 640 becomes 960. The right and bottom limits then
// apply whether or not the point was scaled; nothing holds it on the left or top, so negative
// coordinates stay negative.
CPoint CTKPDockState::ScalePoint(CPoint point) const
{
    if (scaling) {
        point.x = ::MulDiv(point.x, screenSize.cx, savedScreenSize.cx);
        point.y = ::MulDiv(point.y, screenSize.cy, savedScreenSize.cy);
    }
    if (point.x > clampRect.right)
        point.x = clampRect.right;
    if (point.y > clampRect.bottom)
        point.y = clampRect.bottom;
    return point;
}

// Only the top left corner is scaled; the rectangle moves there and keeps its width and height.
// From 1280 to 1920, left 100 and right 300 become 150 and 350.
CRect CTKPDockState::ScaleRect(CRect rect) const
{
    if (scaling) {
        CPoint corner(::MulDiv(rect.left, screenSize.cx, savedScreenSize.cx),
                      ::MulDiv(rect.top, screenSize.cy, savedScreenSize.cy));
        rect.OffsetRect(corner - rect.TopLeft());
    }
    if (rect.left > clampRect.right)
        rect.OffsetRect(clampRect.right - rect.left, 0);
    if (rect.top > clampRect.bottom)
        rect.OffsetRect(0, clampRect.bottom - rect.top);
    return rect;
}

void CTKPDockState::SaveState(LPCWSTR profileName) const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Sections are numbered by place in the list, not by bar id. The id is inside the record, and
    // loading finds the bar by it.
    for (size_t n = 0; n < barStates.size(); ++n)
        barStates[n]->Save(app, Section(L"%s-Bar%d", profileName, static_cast<int>(n)));
    CString summary = Section(L"%s-Summary", profileName, 0);
    app->WriteProfileInt(summary, L"Bars", static_cast<int>(barStates.size()));
    app->WriteProfileInt(summary, L"ScreenCX", screenSize.cx);
    app->WriteProfileInt(summary, L"ScreenCY", screenSize.cy);
}

void CTKPDockState::LoadState(LPCWSTR profileName)
{
    // Old records go even when there is no application to read from, and a second load does not
    // add to the first.
    Clear();
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    CString summary = Section(L"%s-Summary", profileName, 0);
    int count = static_cast<int>(app->GetProfileInt(summary, L"Bars", 0));
    savedScreenSize = CSize(static_cast<int>(app->GetProfileInt(summary, L"ScreenCX", 0)),
                            static_cast<int>(app->GetProfileInt(summary, L"ScreenCY", 0)));
    // A layout without a recorded screen size is taken as it is.
    scaling = savedScreenSize.cx > 0 && savedScreenSize.cy > 0 && savedScreenSize != screenSize;
    for (int n = 0; n < count; ++n) {
        auto* state = new CTKPBarState;
        state->Load(app, Section(L"%s-Bar%d", profileName, n));
        state->position = ScalePoint(state->position);
        state->mruFloatPos = ScalePoint(state->mruFloatPos);
        state->mruDockRect = ScaleRect(state->mruDockRect);
        barStates.push_back(state);
    }
}

void CTKPCommandBars::SaveBarState(LPCWSTR profileName, BOOL onlyCustomized)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    CTKPDockState state;
    for (CTKPToolBar* bar : bars) {
        auto* record = new CTKPBarState;
        record->GetBarInfo(bar);
        state.barStates.push_back(record);
    }
    state.SaveState(profileName);

    for (int i = 0; i < 4; ++i) {
        CString section = Section(L"%s-DockBar%d", profileName, i);
        // Cleared even when nothing follows, so a dock bar that has lost its bars reads back a
        // count of 0.
        app->WriteProfileString(section, nullptr, nullptr);
        CTKPDockBar* dockBar = dockBars[i];
        if (!dockBar || dockBar->slots.size() <= 1)
            continue;
        int written = 0;
        bool lastWasBreak = false;
        for (size_t k = 0; k < dockBar->slots.size(); ++k) {
            CTKPToolBar* entry = dockBar->slots[k];
            // Null slots are row breaks, written as id 0, and runs of them shrink to one: the
            // slots 0, 5, 0, 0, 7, 0 are written as 0, 5, 0, 7, 0 with a count of 5.
            if (!entry && written > 0 && lastWasBreak)
                continue;
            CString name;
            name.Format(L"Bar#%d", written++);
            app->WriteProfileInt(section, name, entry ? entry->BarID : 0);
            lastWasBreak = entry == nullptr;
        }
        app->WriteProfileInt(section, L"Bars", written);
    }

    CFrameWnd* frame = site && site->IsFrameWnd() ? static_cast<CFrameWnd*>(site) : nullptr;
    CControlBar* statusBar = frame ? frame->GetControlBar(TKP_ID_STATUS_BAR) : nullptr;
    // Only a hidden status bar leaves an entry. Otherwise the null value deletes it, and loading
    // takes a missing entry as 1.
    if (statusBar && statusBar->GetSafeHwnd() && !(statusBar->GetStyle() & WS_VISIBLE))
        app->WriteProfileInt(profileName, L"StatusBar", 0);
    else
        app->WriteProfileString(profileName, L"StatusBar", nullptr);
    SaveControlsState(profileName, onlyCustomized);
    options->customized = FALSE;
}

void CTKPCommandBars::LoadBarState(LPCWSTR profileName, BOOL silent)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Must come first: it can merge saved bars into the collection, and the lookups by id below
    // have to find them.
    LoadControlsState(profileName, silent);
    CTKPDockState state;
    state.LoadState(profileName);

    for (int i = 0; i < 4; ++i) {
        CTKPDockBar* dockBar = dockBars[i];
        if (!dockBar)
            continue;
        CString section = Section(L"%s-DockBar%d", profileName, i);
        int count = static_cast<int>(app->GetProfileInt(section, L"Bars", 0));
        if (count <= 1)
            continue;
        for (int k = 0; k < count; ++k) {
            CString name;
            name.Format(L"Bar#%d", k);
            int id = static_cast<int>(app->GetProfileInt(section, name, 0));
            CTKPToolBar* bar = FindBar(id);
            if (bar) {
                if (bar->GetSafeHwnd() && bar->GetParent() != dockBar)
                    bar->SetParent(dockBar);
                // The bar leaves its old dock bar before it goes into this one, even when both are
                // the same, so that it does not stand in two slots.
                if (bar->m_pDockBar)
                    bar->m_pDockBar->RemoveCommandBar(bar);
                bar->m_pDockBar = dockBar;
                bar->Position = dockBar->GetPosition();
                if (!bar->m_pDockContext)
                    bar->m_pDockContext = new CTKPDockContext(bar);
                bar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(dockBar->GetPosition());
            }
            // Each saved slot goes in at its own index, held to the end of the list when that is
            // shorter. A lookup that finds no bar inserts a null, which is a row break.
            size_t at = std::min(static_cast<size_t>(k), dockBar->slots.size());
            dockBar->slots.insert(dockBar->slots.begin() + static_cast<std::ptrdiff_t>(at), bar);
        }
        // The list has to begin and end with a break, so 5, 7 would become 0, 5, 7, 0. For an
        // empty list this step also gives back() an element to read.
        if (dockBar->slots.empty() || dockBar->slots.front() != nullptr)
            dockBar->slots.insert(dockBar->slots.begin(), nullptr);
        if (dockBar->slots.back() != nullptr)
            dockBar->slots.push_back(nullptr);
    }

    CFrameWnd* frame = site && site->IsFrameWnd() ? static_cast<CFrameWnd*>(site) : nullptr;
    CControlBar* statusBar = frame ? frame->GetControlBar(TKP_ID_STATUS_BAR) : nullptr;
    if (statusBar && app->GetProfileInt(profileName, L"StatusBar", 1) == 0)
        frame->ShowControlBar(statusBar, FALSE, FALSE);

    // The window is made before SetBarInfo runs, since that places and shows only a bar that has
    // one. Records whose bar is not in the collection are passed over.
    for (CTKPBarState* record : state.barStates) {
        CTKPToolBar* bar = FindBar(record->barId);
        if (!bar)
            continue;
        if (record->floating) {
            FloatBar(bar);
        } else {
            bar->CreateToolBarWindow(bar->m_pDockBar ? static_cast<CWnd*>(bar->m_pDockBar) : site, FALSE);
            if (bar->m_pDockBar)
                bar->Position = bar->m_pDockBar->GetPosition();
        }
        record->SetBarInfo(bar);
    }
    RecalcFrameLayout(TRUE);
    options->customized = FALSE;
}

CString CTKPCommandBars::GetControlsFileName(LPCWSTR profileName) const
{
    if (!controlsFileName.IsEmpty())
        return controlsFileName;
    // A backslash would be read as a folder in the path, so the profile name App\Bars becomes
    // App_Bars.
    CString name(profileName);
    name.Replace(L"\\", L"_");
    CString path = GetDataFilePath(name);
    if (!path.IsEmpty())
        return path;
    // One element longer than the call is told and filled with zeros, so a path cut at MAX_PATH
    // still ends in a null.
    wchar_t module[MAX_PATH + 1] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    CString fallback;
    fallback.Format(L"%s-%s", module, profileName);
    return fallback;
}

// Gives a path in the application's folder under the user's roaming data and makes that folder if
// needed. An empty string means there is no such folder, and GetControlsFileName then falls back
// to a name built from the module's path.
CString CTKPCommandBars::GetDataFilePath(LPCWSTR fileName)
{
    if (!CTKOSVersionInfo::IsWin2KOrGreater())
        return CString();
    wchar_t appData[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData)) || !appData[0])
        return CString();
    CWinApp* app = AfxGetApp();
    CString folder;
    folder.Format(L"%s\\%s", appData, app && app->m_pszAppName ? app->m_pszAppName : L"");
    ::CreateDirectoryW(folder, nullptr);
    // CreateDirectoryW also fails when the folder already exists, so its result is not used. The
    // attributes decide, and they turn down a plain file of that name.
    DWORD attributes = ::GetFileAttributesW(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return CString();
    return folder + L"\\" + fileName;
}
