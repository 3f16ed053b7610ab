/*
 * Keeps the one current visual manager, creates it on demand and replaces it when the application
 * changes its look. GetInstance builds the registered class, or the base class if none can be
 * made. ChangeVisualManager records the new class, deletes the old manager, and then notifies
 * frames, updates toolbars and repaints, in that order. Temporary managers never become current
 * through their constructor and leave the global settings alone.
 */
#include "officeui/foundation/DARAVisualManager.h"

#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAToolBar.h"

IMPLEMENT_DYNCREATE(CDARAVisualManager, CObject)

CDARAVisualManager* CDARAVisualManager::s_pCurrent = nullptr;
// The class GetInstance creates next; null selects the base look.
CRuntimeClass* CDARAVisualManager::s_pManagerClass = nullptr;

namespace {
// Registered as the program starts, before any window can be told of a change.
const UINT s_nChangeMessage = ::RegisterWindowMessageW(L"VUZU_CHANGEVISUALMANAGER");
}  // namespace

UINT CDARAVisualManager::GetChangeMessage()
{
    // A registered message number is known only at run time, so receivers must compare against
    // this value and cannot use it as a case label.
    return s_nChangeMessage;
}

CDARAVisualManager::CDARAVisualManager(BOOL bTemporary) : m_bTemporary(bTemporary)
{
    // The first permanent manager makes itself current; a later one does not displace it.
    if (!bTemporary && !s_pCurrent)
        s_pCurrent = this;
    if (!bTemporary) {
        // These shared settings return to their defaults for each permanent manager. A derived
        // constructor runs afterwards and can set its own.
        g_bBarColorsChanged = TRUE;
        CDARADockingControlBar::s_bShowMenuButton = FALSE;
        CDARAAutoHideButton::s_bOverlappingTabs = TRUE;
        DARAGlobals().UpdateSysColors();
    }
    // During construction a call cannot reach a derived class, so just the base colours are set
    // here; GetInstance calls RefreshColors once the object is complete.
    RefreshBaseColors();
}

CDARAVisualManager::~CDARAVisualManager()
{
    // Only the current manager gives up its place; destroying another one
    // must not orphan it.
    if (!m_bTemporary && s_pCurrent == this)
        s_pCurrent = nullptr;
    m_brPlannerPattern.DeleteObject();
}

void CDARAVisualManager::RefreshBaseColors()
{
    m_clrPlannerDefault = RGB(255, 255, 0);
    m_clrPlannerGrey = RGB(128, 128, 128);
    // This is a copy, so it must be taken again whenever the global colours change.
    m_clrSelectionCopy = DARAGlobals().m_clrSelection;
}

void CDARAVisualManager::RefreshColors()
{
    RefreshBaseColors();
}

CDARAVisualManager* CDARAVisualManager::GetInstance()
{
    if (s_pCurrent)
        return s_pCurrent;
    CDARAVisualManager* created = nullptr;
    if (s_pManagerClass) {
        CObject* object = s_pManagerClass->CreateObject();
        // An object of another type gives null here and is deleted, as nothing else would own it.
        created = DYNAMIC_DOWNCAST(CDARAVisualManager, object);
        if (!created)
            delete object;
    }
    // A registered class that cannot be made falls back to the base look;
    // callers never get null.
    if (!created)
        created = new CDARAVisualManager(FALSE);
    // The constructor fills the place only when it is empty, so it is set here in every case.
    s_pCurrent = created;
    created->m_bAutoDelete = TRUE;
    created->RefreshColors();
    return created;
}

void CDARAVisualManager::ChangeVisualManager(CRuntimeClass* pVisualManager)
{
    // An unrelated class is refused before anything changes, and the present look stays.
    if (pVisualManager && !pVisualManager->IsDerivedFrom(RUNTIME_CLASS(CDARAVisualManager)))
        return;
    // The class is stored before the old manager goes, so whichever call asks for an instance next
    // builds the new look.
    s_pManagerClass = pVisualManager;
    if (s_pCurrent) {
        delete s_pCurrent;
        s_pCurrent = nullptr;
    }
    // The global colours are renewed before the new manager exists, because it copies from them.
    DARAGlobals().UpdateSysColors();
    CDARADockManager::SetDockingMode(DT_STANDARD);
    // Tabbed bars take the new look's tab style (this makes the new manager).
    CDARATabbedControlBar::RestyleAll();
    // Frames and toolbars adapt first and painting follows, so the repaint already shows their new
    // settings.
    BroadcastChange();
    RefreshToolBars();
    RedrawAll();
    if (CDARATooltipManager::s_pInstalled)
        CDARATooltipManager::s_pInstalled->RebuildAll();
}

void CDARAVisualManager::BroadcastChange()
{
    CList<CFrameWnd*, CFrameWnd*>& frames = CDARAFrameImpl::GetFrameList();
    for (POSITION pos = frames.GetHeadPosition(); pos;) {
        // The position moves on before the message is sent, so a handler may take its own frame
        // out of the list without breaking the loop.
        CFrameWnd* frame = frames.GetNext(pos);
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            ::SendMessageW(frame->GetSafeHwnd(), GetChangeMessage(), 0, 0);
    }
}

void CDARAVisualManager::RefreshToolBars()
{
    CObList& bars = CDARAToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAToolBar, bars.GetNext(pos));
        if (bar && ::IsWindow(bar->GetSafeHwnd()))
            bar->OnChangeVisualManager();
    }
}

void CDARAVisualManager::RedrawAll()
{
    // RDW_UPDATENOW paints before the call returns rather than waiting for the message loop.
    const UINT full = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
    CList<CFrameWnd*, CFrameWnd*>& frames = CDARAFrameImpl::GetFrameList();
    for (POSITION pos = frames.GetHeadPosition(); pos;) {
        CFrameWnd* frame = frames.GetNext(pos);
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            ::RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr, full);
    }
    CWnd* main = AfxGetMainWnd();
    if (main && ::IsWindow(main->GetSafeHwnd()))
        ::RedrawWindow(main->GetSafeHwnd(), nullptr, nullptr, full);
    // Toolbars are painted by themselves as well, which covers those that are not children of a
    // listed frame.
    CObList& bars = CDARAToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, bars.GetNext(pos));
        if (bar && ::IsWindow(bar->GetSafeHwnd()))
            ::RedrawWindow(bar->GetSafeHwnd(), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    CDARAMiniFrameWnd::RedrawAll();
}

void CDARAVisualManager::SetPlainLook(BOOL bPlain)
{
    // Only the flag changes: the manager stays, and the windows are repainted even if the value is
    // the same.
    m_bPlainLook = bPlain;
    CWnd* main = AfxGetMainWnd();
    if (main && ::IsWindow(main->GetSafeHwnd()))
        ::RedrawWindow(main->GetSafeHwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
    RedrawAll();
}

void CDARAVisualManager::GetSmartDockingBaseMarkerColors(COLORREF& clrBaseGroupBackground,
                                                         COLORREF& clrBaseGroupBorder)
{
    // Read from the globals at each call, so the markers follow a change of system colours.
    clrBaseGroupBackground = DARAGlobals().m_clrBarFace;
    clrBaseGroupBorder = DARAGlobals().m_clrBarShadow;
}
