// The saved MDI tab layout: the tab settings, the modes, and per tab window
// the documents on its tabs (or, without tabs, the children's placements).
// A value is read whole and checked before anything changes: a damaged
// value, or one with counts beyond the bounds, keeps the current layout.
#include "officeui/frames/DARAMainClientAreaWnd.h"

#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/frames/DARAPaneState.h"

#include <algorithm>
#include <climits>

namespace {

const wchar_t kMDITabsStateSection[] = L"MDIClientArea";
const wchar_t kValueName[] = L"MDITabsState";

// Leaves the reading code by the same way as an archive that ends too early: ReadLayout catches
// either as a CException and returns FALSE.
[[noreturn]] void Corrupt()
{
    AfxThrowArchiveException(CArchiveException::genericException);
}

// Reads a count that drives a loop and throws unless it lies in 0 to nMax, both included. Checking
// it before the loop keeps a damaged count from filling memory with entries.
int ReadBounded(CArchive& ar, int nMax)
{
    int count = 0;
    ar >> count;
    if (count < 0 || count > nMax)
        Corrupt();
    return count;
}

int ReadInt(CArchive& ar)
{
    int value = 0;
    ar >> value;
    return value;
}

BOOL ReadBool(CArchive& ar)
{
    return ReadInt(ar) != 0;
}

CString MDITabsStateStateKey(LPCTSTR lpszProfileName, int nIndex)
{
    return DARAPaneStateKey(kMDITabsStateSection, lpszProfileName, L"MDIClientArea", nIndex, static_cast<UINT>(-1));
}

// The version the saved data claims; without a workspace, this build's.
int DataVersion()
{
    CDARAWorkspaceState* workspace = DARAGetWorkspaceState();
    // INT_MAX passes the "newer than kBarIdVersion" tests, so data read without a workspace is
    // expected to contain the bar ids that WriteStrip and WriteClassic write.
    return workspace ? workspace->GetDataVersion() : INT_MAX;
}

// A document object saved with a tab or window, when there is one.
std::shared_ptr<CObject> ReadDocumentObject(CArchive& ar)
{
    if (!ReadBool(ar))
        return nullptr;
    // Passing nullptr accepts an object of any serializable class. Shared ownership lets the saved
    // window entries be copied into the vectors while the object is freed once, with the last
    // copy.
    return std::shared_ptr<CObject>(ar.ReadObject(nullptr));
}

// Writes the name, a flag and, if the flag is 1, the object. A window that is null or not a
// CDARAMDIChildWnd still writes an empty name and 0, so the record keeps the shape that the
// readers expect.
void WriteDocument(CArchive& ar, CWnd* pWnd)
{
    CString name;
    CObject* object = nullptr;
    if (auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, pWnd))
        name = child->GetDocumentName(&object);
    ar << name;
    ar << static_cast<int>(object != nullptr);
    if (object) {
        ar.WriteObject(object);
        // GetDocumentName hands the object over to the caller, so it is freed here once it is in
        // the archive.
        delete object;
    }
}

// The control id of the bar that the child hosts, or -1 when there is no child, no bar or no bar
// window. OpenSavedWindow takes -1 as "no bar named".
int HostedBarId(CWnd* pWnd)
{
    auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, pWnd);
    CDARADockingControlBar* bar = child ? child->GetHostedBar() : nullptr;
    return bar && bar->GetSafeHwnd() ? bar->GetDlgCtrlID() : -1;
}

void WriteRect(CArchive& ar, const RECT& rect)
{
    ar << static_cast<int>(rect.left) << static_cast<int>(rect.top) << static_cast<int>(rect.right)
       << static_cast<int>(rect.bottom);
}

CRect ReadRect(CArchive& ar)
{
    CRect rect;
    rect.left = ReadInt(ar);
    rect.top = ReadInt(ar);
    rect.right = ReadInt(ar);
    rect.bottom = ReadInt(ar);
    return rect;
}

// Mirrors WriteStrip field by field. The archive has no field names, so a change in the order or
// number of values in one must be made in the other, with a version test if older data is still to
// load.
void ReadStrip(CArchive& ar, int nVersion, CDARAMDISavedStrip& strip)
{
    const int count = ReadBounded(ar, CDARAMainClientAreaWnd::kMaxSavedTabs);
    strip.m_iActiveTab = ReadInt(ar);
    strip.m_bActiveGroup = ReadBool(ar);
    for (int i = 0; i < count; ++i) {
        CDARAMDISavedWindow tab;
        ar >> tab.m_strDocument;
        tab.m_pDocument = ReadDocumentObject(ar);
        ar >> tab.m_strLabel;
        tab.m_nSplitterSide = ReadInt(ar);
        if (tab.m_nSplitterSide < 0 || tab.m_nSplitterSide > 2)
            Corrupt();
        // Colours travel as signed ints and are cast back without loss: 0xFFFFFFFF is written as
        // -1 and returns as 0xFFFFFFFF.
        tab.m_clrBack = static_cast<COLORREF>(ReadInt(ar));
        // Data up to and including kBarIdVersion has no id here. Reading one anyway would take the
        // next tab's first bytes and shift everything after them.
        if (nVersion > CDARAMainClientAreaWnd::kBarIdVersion)
            tab.m_nBarID = ReadInt(ar);
        strip.m_tabs.push_back(tab);
    }
    strip.m_bAutoColor = ReadBool(ar);
    const int colors = ReadBounded(ar, CDARAMainClientAreaWnd::kMaxAutoColors);
    for (int i = 0; i < colors; ++i)
        strip.m_autoColors.push_back(static_cast<COLORREF>(ReadInt(ar)));
    strip.m_bDocumentMenu = ReadBool(ar);
    strip.m_bTabSwap = ReadBool(ar);
    strip.m_nBorderSize = ReadInt(ar);
    strip.m_rect = ReadRect(ar);
}

// Mirrors WriteClassic: document, placement, active flag and, in newer data, the bar id. The
// fields are read in the order they were written, which is not the order of the members in
// WINDOWPLACEMENT.
void ReadClassic(CArchive& ar, int nVersion, std::vector<CDARAMDISavedWindow>& windows)
{
    const int count = ReadBounded(ar, CDARAMainClientAreaWnd::kMaxSavedTabs);
    for (int i = 0; i < count; ++i) {
        CDARAMDISavedWindow window;
        ar >> window.m_strDocument;
        window.m_pDocument = ReadDocumentObject(ar);
        WINDOWPLACEMENT& placement = window.m_placement;
        placement.flags = static_cast<UINT>(ReadInt(ar));
        ReadInt(ar);  // the length is this build's
        placement.length = sizeof(placement);
        placement.ptMaxPosition.x = ReadInt(ar);
        placement.ptMaxPosition.y = ReadInt(ar);
        placement.ptMinPosition.x = ReadInt(ar);
        placement.ptMinPosition.y = ReadInt(ar);
        placement.rcNormalPosition = ReadRect(ar);
        placement.showCmd = static_cast<UINT>(ReadInt(ar));
        window.m_bActive = ReadBool(ar);
        if (nVersion > CDARAMainClientAreaWnd::kBarIdVersion)
            window.m_nBarID = ReadInt(ar);
        windows.push_back(window);
    }
}

// ReadParams must take these eight values in the same order. The other members of the settings are
// not saved, so after a load they have the values the CDARAMDITabParams constructor gives them.
void WriteParams(CArchive& ar, const CDARAMDITabParams& params)
{
    ar << params.m_tabLocation << params.m_style << static_cast<int>(params.m_bTabCloseButton)
       << static_cast<int>(params.m_bTabIcons) << static_cast<int>(params.m_bAutoColor)
       << static_cast<int>(params.m_bDocumentMenu) << static_cast<int>(params.m_bEnableTabSwap)
       << params.m_nTabBorderSize;
}

void ReadParams(CArchive& ar, CDARAMDITabParams& params)
{
    params.m_tabLocation = ReadInt(ar);
    params.m_style = ReadInt(ar);
    params.m_bTabCloseButton = ReadBool(ar);
    params.m_bTabIcons = ReadBool(ar);
    params.m_bAutoColor = ReadBool(ar);
    params.m_bDocumentMenu = ReadBool(ar);
    params.m_bEnableTabSwap = ReadBool(ar);
    params.m_nTabBorderSize = ReadInt(ar);
}

}  // namespace

// Writes one tab window: counts and flags, the tabs, the palette, the settings and the screen
// rectangle. The splitter side belongs to the whole strip but is repeated with each tab, which is
// where ReadStrip looks for it.
void CDARAMainClientAreaWnd::WriteStrip(CArchive& ar, CDARAMDITabStrip* pStrip) const
{
    ar << pStrip->GetTabsNum() << pStrip->GetActiveTab() << static_cast<int>(pStrip->m_bActiveGroup);
    for (int i = 0; i < pStrip->GetTabsNum(); ++i) {
        CWnd* wnd = CWnd::FromHandlePermanent(pStrip->GetTabWnd(i));
        WriteDocument(ar, wnd);
        ar << pStrip->GetTabLabel(i);
        ar << pStrip->m_nSplitterSide << static_cast<int>(pStrip->GetTabBkColor(i)) << HostedBarId(wnd);
    }
    const CDARATabWnd& tabs = pStrip->GetTabWindow();
    // Capped at the bound ReadStrip enforces, since a longer palette would make the whole saved
    // layout unreadable.
    const int colors = std::min(static_cast<int>(tabs.GetAutoColors().GetSize()), static_cast<int>(kMaxAutoColors));
    ar << static_cast<int>(pStrip->m_params.m_bAutoColor) << colors;
    for (int i = 0; i < colors; ++i)
        ar << static_cast<int>(tabs.GetAutoColors()[i]);
    ar << static_cast<int>(pStrip->m_params.m_bDocumentMenu) << static_cast<int>(pStrip->m_params.m_bEnableTabSwap)
       << pStrip->m_params.m_nTabBorderSize;
    CRect rect(0, 0, 0, 0);
    // These are screen coordinates; ApplyStrip converts them to the parent's client coordinates
    // when loading.
    if (pStrip->GetSafeHwnd())
        pStrip->GetWindowRect(&rect);
    WriteRect(ar, rect);
}

void CDARAMainClientAreaWnd::WriteClassic(CArchive& ar) const
{
    // Oldest first, so that loading stacks them as they were.
    std::vector<CDARAMDIChildWnd*> children;
    if (GetSafeHwnd())
        for (HWND hwnd = ::GetWindow(m_hWnd, GW_CHILD); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT))
            if (auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(hwnd))) {
                // The name decides here whether the child is saved at all, and the object that
                // comes with it is not needed yet. WriteDocument asks for both again when the
                // child is written.
                CObject* object = nullptr;
                const BOOL named = !child->GetDocumentName(&object).IsEmpty();
                delete object;
                if (named)
                    children.insert(children.begin(), child);
            }
    const HWND active = GetSafeHwnd() ? reinterpret_cast<HWND>(::SendMessageW(m_hWnd, WM_MDIGETACTIVE, 0, 0))
                                      : nullptr;
    ar << static_cast<int>(children.size());
    for (CDARAMDIChildWnd* child : children) {
        WriteDocument(ar, child);
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        ::GetWindowPlacement(child->GetSafeHwnd(), &placement);
        ar << static_cast<int>(placement.flags) << static_cast<int>(placement.length)
           << static_cast<int>(placement.ptMaxPosition.x) << static_cast<int>(placement.ptMaxPosition.y)
           << static_cast<int>(placement.ptMinPosition.x) << static_cast<int>(placement.ptMinPosition.y);
        WriteRect(ar, placement.rcNormalPosition);
        ar << static_cast<int>(placement.showCmd) << static_cast<int>(child->GetSafeHwnd() == active)
           << HostedBarId(child);
    }
}

// Loading reads the complete layout before applying it, and throws if it cannot be read. Saving
// writes the settings, the modes and then one of three bodies; ReadLayout picks the body by the
// two mode flags, so flags and body have to agree.
void CDARAMainClientAreaWnd::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        CDARAMDISavedLayout layout;
        if (!ReadLayout(ar, DataVersion(), layout))
            Corrupt();
        ApplyLayout(layout);
        return;
    }
    WriteParams(ar, m_tabSettings);
    ar << static_cast<int>(m_bSingleTabMode) << static_cast<int>(m_bGroupMode) << static_cast<int>(m_bTabsShown)
       << m_nSplitOrientation << m_nMinGroupExtent << m_nNewGroupZone;
    if (m_bSingleTabMode && m_tabStrip) {
        WriteStrip(ar, m_tabStrip);
    } else if (m_bGroupMode) {
        ar << GetGroupCount();
        for (CDARAMDITabStrip* group : m_groups)
            WriteStrip(ar, group);
    } else {
        WriteClassic(ar);
    }
}

// Fills the layout without touching the client area, which is why a failure part way through
// changes nothing on screen. After FALSE the layout may be half filled and is to be dropped.
BOOL CDARAMainClientAreaWnd::ReadLayout(CArchive& ar, int nDataVersion, CDARAMDISavedLayout& layout)
{
    try {
        ReadParams(ar, layout.m_params);
        layout.m_bSingleTabMode = ReadBool(ar);
        layout.m_bGroupMode = ReadBool(ar);
        layout.m_bTabsShown = ReadBool(ar);
        layout.m_nSplitOrientation = ReadInt(ar);
        layout.m_nMinGroupExtent = ReadInt(ar);
        layout.m_nNewGroupZone = ReadInt(ar);
        // The two modes exclude each other, and with both flags set it would be unclear which body
        // follows.
        if (layout.m_bSingleTabMode && layout.m_bGroupMode)
            Corrupt();
        if (layout.m_nSplitOrientation < 0 || layout.m_nSplitOrientation > 2)
            Corrupt();
        // Values no build writes: a tab window in an unknown look or place,
        // or splitter drags bounded by lengths beyond any screen.
        const CDARAMDITabParams& params = layout.m_params;
        if (params.m_tabLocation < CDARATabWnd::LOCATION_BOTTOM || params.m_tabLocation > CDARATabWnd::LOCATION_TOP ||
            params.m_style < CDARATabWnd::STYLE_3D || params.m_style > CDARATabWnd::STYLE_3D_ROUNDED_SCROLL)
            Corrupt();
        for (int length : {layout.m_nMinGroupExtent, layout.m_nNewGroupZone})
            if (length < 0 || length > kMaxSavedExtent)
                Corrupt();
        if (layout.m_bSingleTabMode) {
            // Single tab mode puts exactly one strip in the list, and ApplyLayout relies on that
            // when it takes the front one.
            layout.m_strips.emplace_back();
            ReadStrip(ar, nDataVersion, layout.m_strips.back());
        } else if (layout.m_bGroupMode) {
            const int groups = ReadBounded(ar, kMaxSavedGroups);
            for (int i = 0; i < groups; ++i) {
                layout.m_strips.emplace_back();
                ReadStrip(ar, nDataVersion, layout.m_strips.back());
            }
        } else {
            ReadClassic(ar, nDataVersion, layout.m_classic);
        }
    } catch (CException* e) {
        // MFC exceptions are thrown by pointer, and the handler that ends them has to free them
        // with Delete.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// Opens the window for one saved entry, by its bar or by its document, and returns its handle. The
// result is null when there is no frame, the entry names neither, the bar is not found or nothing
// could be created; callers skip such entries.
HWND CDARAMainClientAreaWnd::OpenSavedWindow(const CDARAMDISavedWindow& saved, BOOL bTabbed)
{
    CDARAMDIFrameWnd* frame = GetMDIFrame();
    if (!frame)
        return nullptr;
    // Borrowed: the saved entry goes on owning the object, which is freed with the layout after
    // the load.
    CObject* document = saved.m_pDocument.get();
    CWnd* made = nullptr;
    // A tab opens by its document whatever bar it names; a classic window
    // by its bar when it names one.
    const BOOL byBar = saved.m_nBarID != -1 && (!bTabbed || saved.m_strDocument.IsEmpty());
    // An entry with bar 5 and document "a.txt" opens "a.txt" as a tab but bar 5 as a classic
    // window. With bar 5 and no document, both open the bar.
    if (byBar) {
        auto* bar = DYNAMIC_DOWNCAST(CDARADockingControlBar, frame->GetDockManager()->FindBarWithId(
                                                                 static_cast<UINT>(saved.m_nBarID), TRUE));
        if (bar) {
            // The tabbed parent is looked up and the bar's place in it stored before the
            // conversion, as the bar leaves that parent by becoming a document.
            CDARABaseTabbedBar* tabbed = bar->GetParentTabbedBar();
            if (tabbed)
                bar->StoreRecentTabInfo();
            made = frame->ControlBarToTabbedDocument(bar);
            if (tabbed && tabbed->GetSafeHwnd())
                tabbed->DropTabBar(bar);
        }
    } else if (!saved.m_strDocument.IsEmpty()) {
        // For tabs, the application's hook is asked at a document's first appearance in this load.
        // Later tabs with the same name, like classic windows, go straight to
        // CreateDocumentWindow.
        if (!bTabbed || m_loadedDocuments.Find(saved.m_strDocument)) {
            made = frame->CreateDocumentWindow(saved.m_strDocument, document);
        } else {
            made = frame->OnMDITabHook(saved.m_strDocument, document);
            // Without an application hook the document is opened the
            // ordinary way, so that its first tab is not lost.
            if (!made)
                made = frame->CreateDocumentWindow(saved.m_strDocument, document);
            m_loadedDocuments.AddTail(saved.m_strDocument);
        }
    }
    return made ? made->GetSafeHwnd() : nullptr;
}

// Refills a strip from its saved form: active flag, old tabs out, palette, saved tabs, settings,
// position and last the active tab. bSetGroup also ties each child to the strip through
// m_pRelatedTabGroup, which tabs in single tab mode do not need.
void CDARAMainClientAreaWnd::ApplyStrip(CDARAMDITabStrip* pStrip, const CDARAMDISavedStrip& saved, BOOL bSetGroup)
{
    if (saved.m_bActiveGroup) {
        // One group at most carries the flag, so it is taken from the others before this strip
        // gets it.
        for (CDARAMDITabStrip* group : m_groups)
            group->SetActiveGroup(FALSE);
        pStrip->SetActiveGroup(TRUE);
    }
    // Removing index 0 moves the rest down, so the loop ends when the strip is empty.
    while (pStrip->GetTabsNum() > 0)
        pStrip->RemoveTab(0);
    // Before the tabs: setting the palette clears the tabs' colours.
    CArray<COLORREF, COLORREF> colors;
    for (COLORREF color : saved.m_autoColors)
        colors.Add(color);
    pStrip->GetTabWindow().SetAutoColors(colors);
    for (const CDARAMDISavedWindow& tab : saved.m_tabs) {
        const HWND hwnd = OpenSavedWindow(tab, TRUE);
        if (!hwnd)
            continue;
        // A window opened twice keeps its first tab.
        if (FindTabStripOf(hwnd) || pStrip->FindTab(hwnd) >= 0)
            continue;
        pStrip->AddTab(hwnd, tab.m_strLabel, nullptr);
        // The new tab is taken to be the last one, so this depends on AddTab appending.
        pStrip->SetTabBkColor(pStrip->GetTabsNum() - 1, tab.m_clrBack);
        pStrip->SetSplitterSide(tab.m_nSplitterSide);
        if (bSetGroup)
            if (auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(hwnd)))
                child->m_pRelatedTabGroup = pStrip;
    }
    // These four replace the values ApplyLayout took from the general settings. With several
    // groups the last one applied decides, because m_tabSettings is shared by them all.
    m_tabSettings.m_bAutoColor = saved.m_bAutoColor;
    m_tabSettings.m_bDocumentMenu = saved.m_bDocumentMenu;
    m_tabSettings.m_bEnableTabSwap = saved.m_bTabSwap;
    m_tabSettings.m_nTabBorderSize = saved.m_nBorderSize;
    ApplyTabSettings(pStrip);
    CRect rect = saved.m_rect;
    if (CWnd* parent = pStrip->GetParent()) {
        parent->ScreenToClient(&rect);
        pStrip->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Fewer tabs may have opened than were saved, so the index is held within the strip: a saved 4
    // with 3 tabs gives 2, and a saved -1 gives 0.
    if (pStrip->GetTabsNum() > 0)
        pStrip->SetActiveTab(std::min(std::max(saved.m_iActiveTab, 0), pStrip->GetTabsNum() - 1));
}

// Closes the open children, takes over the saved settings and rebuilds the windows in the saved
// mode. Expects a layout that ReadLayout accepted; returns FALSE if a child stayed open, before
// any saved setting is taken over.
BOOL CDARAMainClientAreaWnd::ApplyLayout(const CDARAMDISavedLayout& layout)
{
    // The saved layout replaces the windows open now. A child that refuses
    // to close (unsaved work the user keeps) stops the load: opening the
    // saved documents beside it would show them twice.
    m_bLoadingLayout = TRUE;
    const BOOL closed = CloseChildren(nullptr);
    m_bLoadingLayout = FALSE;
    if (!closed) {
        // The load ends here, so the tabs and the frame are brought in line with the children that
        // are still open.
        SyncTabs(FALSE);
        if (CFrameWnd* frame = GetParentFrame())
            frame->RecalcLayout();
        return FALSE;
    }
    // OpenSavedWindow uses this list to tell a document's first tab from later ones, so it has to
    // start empty with each load.
    m_loadedDocuments.RemoveAll();
    // Stays set while windows are opened and strips filled. Each branch clears it before its last
    // step, the mode switch or the activation, so that step runs with layout enabled again.
    m_bLayoutSuspended = TRUE;
    m_tabSettings = layout.m_params;
    m_nSplitOrientation = layout.m_nSplitOrientation;
    m_nMinGroupExtent = layout.m_nMinGroupExtent;
    m_nNewGroupZone = layout.m_nNewGroupZone;
    m_nResizeRemainder = 0;
    CDARAMDIFrameWnd* frame = GetMDIFrame();

    if (layout.m_bSingleTabMode) {
        if (!m_tabStrip)
            m_tabStrip = NewTabStrip(GetParent());
        if (m_tabStrip)
            ApplyStrip(m_tabStrip, layout.m_strips.front(), FALSE);
        m_bLayoutSuspended = FALSE;
        SetSingleTabMode(TRUE, m_tabSettings);
    } else if (layout.m_bGroupMode) {
        // Group mode is left first, so that the old groups are retired and new ones built while it
        // is off; it is switched on again once the list is complete.
        SetGroupMode(FALSE, m_tabSettings);
        // The saved groups replace the ones kept from before.
        RetireAllGroups();
        // Set a second time so that the saved orientation holds whatever the two calls above did
        // to it.
        m_nSplitOrientation = layout.m_nSplitOrientation;
        for (const CDARAMDISavedStrip& saved : layout.m_strips) {
            CDARAMDITabStrip* group = NewTabStrip(this);
            if (!group)
                continue;
            // The group joins the list before it is filled, since ApplyStrip clears the active
            // flag through m_groups. If none of its tabs could be opened, it is taken off again
            // and deleted.
            m_groups.push_back(group);
            ApplyStrip(group, saved, TRUE);
            if (group->GetTabsNum() == 0) {
                m_groups.pop_back();
                group->DestroyWindow();
                delete group;
            }
        }
        // A splitter lies between a group and the next one. The last group has none after it, even
        // if its saved neighbour was dropped for having no tabs.
        if (!m_groups.empty())
            m_groups.back()->SetSplitterSide(0);
        if (m_groups.size() <= 1)
            m_nSplitOrientation = 0;
        m_bLayoutSuspended = FALSE;
        SetGroupMode(TRUE, m_tabSettings);
        // Posted, not sent, so the activation is handled after this call has finished, including
        // the frame's layout below.
        if (CDARAMDITabStrip* active = FindFlaggedGroup())
            if (HWND hwnd = active->GetTabWnd(active->GetActiveTab()))
                PostMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
    } else {
        if (m_bSingleTabMode)
            SetSingleTabMode(FALSE, m_tabSettings);
        if (m_bGroupMode)
            SetGroupMode(FALSE, m_tabSettings);
        HWND activate = nullptr;
        BOOL maximised = FALSE;
        for (const CDARAMDISavedWindow& saved : layout.m_classic) {
            const HWND hwnd = OpenSavedWindow(saved, FALSE);
            if (!hwnd)
                continue;
            WINDOWPLACEMENT placement = saved.m_placement;
            // Once one window is maximised, the ones opened after it are too: saved commands 1, 3,
            // 1 (normal, maximised, normal) are applied as 1, 3, 3.
            if (maximised)
                placement.showCmd = SW_MAXIMIZE;
            ::SetWindowPlacement(hwnd, &placement);
            maximised = maximised || placement.showCmd == SW_MAXIMIZE || placement.showCmd == SW_SHOWMAXIMIZED;
            if (saved.m_bActive)
                activate = hwnd;
        }
        m_bLayoutSuspended = FALSE;
        // Activated after the loop, because each window opened or shown in it could take the
        // activation from the one saved as active.
        if (activate)
            SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(activate), 0);
    }
    if (frame)
        frame->RecalcLayout();
    return TRUE;
}

// Stores the layout under a key made from the profile name and index, so LoadState finds it when
// given the same pair.
BOOL CDARAMainClientAreaWnd::SaveState(LPCTSTR lpszProfileName, int nIndex)
{
    return DARAWriteArchiveValue(MDITabsStateStateKey(lpszProfileName, nIndex), kValueName, [this](CArchive& ar) { Serialize(ar); });
}

BOOL CDARAMainClientAreaWnd::LoadState(LPCTSTR lpszProfileName, int nIndex)
{
    CDARAMDISavedLayout layout;
    if (!DARAReadArchiveValue(MDITabsStateStateKey(lpszProfileName, nIndex), kValueName,
                              [&](CArchive& ar) { return ReadLayout(ar, DataVersion(), layout); }))
        return FALSE;
    // Reached after the value has been read and checked in full. FALSE from here means that a
    // child refused to close, not that the data was bad.
    return ApplyLayout(layout);
}
