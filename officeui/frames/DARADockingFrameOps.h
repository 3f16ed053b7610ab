// What every library frame shares around its dock manager: the docking
// operations forwarded to it, and the hooks of the toolbar code.
#pragma once

#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/frames/DARAFrameImpl.h"

class CDARABaseControlBar;
class CDARAMiniFrameWnd;
class CDARAToolbarButton;
class CDARAToolbarMenuButton;
class COleClientItem;

// The docking operations every library frame offers, forwarded to its dock
// manager, and the hooks the toolbar and popup-menu code ask every frame.
template <class TBase>
class CDARADockingFrameOps : public TBase {
public:
    using TBase::TBase;
    virtual CDARADockManager& DockingManager() = 0;
    BOOL AddControlBar(CDARABaseControlBar* pBar, BOOL bTail = TRUE)
    {
        return DockingManager().AddControlBar(pBar, bTail);
    }
    BOOL InsertControlBar(CDARABaseControlBar* pControlBar, CDARABaseControlBar* pTarget, BOOL bAfter = TRUE)
    {
        return DockingManager().InsertControlBar(pControlBar, pTarget, bAfter);
    }
    virtual void RemoveControlBarFromDockManager(CDARABaseControlBar* pBar, BOOL bDestroy = TRUE,
                                                 BOOL bAdjustLayout = FALSE, BOOL bAutoHide = FALSE,
                                                 CDARABaseControlBar* pBarReplacement = nullptr)
    {
        DockingManager().RemoveControlBar(pBar, bDestroy, bAdjustLayout, bAutoHide, pBarReplacement);
    }
    virtual void DockControlBar(CDARABaseControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr)
    {
        DockingManager().DockControlBar(pBar, nDockBarID, lpRect);
    }
    BOOL DockControlBarLeftOf(CDARAControlBar* pBar, CDARAControlBar* pLeftOf)
    {
        return DockingManager().DockControlBarLeftOf(pBar, pLeftOf);
    }
    CDARABaseControlBar* ControlBarFromPoint(CPoint point, int nSensitivity, bool bExactBar = false,
                                             CRuntimeClass* pRTCBarType = nullptr)
    {
        return DockingManager().GetDockSite()
                   ? DockingManager().BarFromPoint(point, nSensitivity, bExactBar, pRTCBarType)
                   : nullptr;
    }
    BOOL IsPointNearDockBar(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge)
    {
        return DockingManager().GetDockSite() &&
               DockingManager().IsPointNearDockSite(point, dwBarAlignment, bOuterEdge);
    }
    CDARABaseControlBar* GetControlBar(UINT nID) { return DockingManager().FindBarWithId(nID, TRUE); }
    // The view-bar commands (status bar, toolbar, rebar): the bar with the
    // command's id is shown when hidden and hidden when shown, and its item
    // is checked while it shows (by its WS_VISIBLE style, or by whether its
    // window is visible). FALSE, so that the command keeps routing, when no
    // such bar exists.
    BOOL OnViewBarCmdMsg(UINT nID, int nCode, void* pExtra, BOOL bByWindowVisibility = FALSE)
    {
        if (nID != ID_VIEW_STATUS_BAR && nID != ID_VIEW_TOOLBAR && nID != ID_VIEW_REBAR)
            return FALSE;
        const UINT code = static_cast<UINT>(nCode);
        if (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI)
            return FALSE;
        CDARABaseControlBar* bar = DockingManager().GetDockSite() ? GetControlBar(nID) : nullptr;
        if (!bar || !bar->GetSafeHwnd())
            return FALSE;
        const BOOL shown = bByWindowVisibility ? bar->IsWindowVisible() : (bar->GetStyle() & WS_VISIBLE) != 0;
        if (code == CN_UPDATE_COMMAND_UI) {
            if (auto* ui = static_cast<CCmdUI*>(pExtra))
                ui->SetCheck(shown);
            return TRUE;
        }
        bar->ShowControlBar(!shown, FALSE, FALSE);
        return TRUE;
    }
    // A mini frame being moved may dock in this frame.
    virtual BOOL OnMoveMiniFrame(CDARAMiniFrameWnd* pFrame)
    {
        CPoint cursor;
        CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
        return pFrame && DockingManager().TrackMiniFrameMove(pFrame, cursor);
    }

    // Hooks of the toolbar and popup-menu code: a menu image the frame
    // draws, a tool or tooltip text of the frame's own (none by default).
    virtual BOOL OnDrawMenuImage(CDC* /*pDC*/, const CDARAToolbarMenuButton* /*pMenuButton*/,
                                 const CRect& /*rectImage*/)
    {
        return FALSE;
    }
    virtual BOOL OnButtonToolHitTest(const CDARAToolbarButton* /*pButton*/, TOOLINFOW* /*pTI*/) { return FALSE; }
    virtual BOOL GetToolbarButtonToolTipText(CDARAToolbarButton* /*pButton*/, CString& /*strTTText*/) { return FALSE; }
};

// What the SDI and MDI main frames share besides: no window menu while the
// menu bar or the ribbon shows, context help with the toolbars' hook, and
// the OLE item active in place.
template <class TBase>
class CDARAMainFrameOps : public CDARADockingFrameOps<TBase> {
public:
    using CDARADockingFrameOps<TBase>::CDARADockingFrameOps;
    virtual CDARAFrameImpl& MainFrameImpl() = 0;

    void OnUpdateFrameMenu(HMENU hMenuAlt) override
    {
        TBase::OnUpdateFrameMenu(hMenuAlt);
        MainFrameImpl().OnUpdateFrameMenu(hMenuAlt);
    }
    void DelayUpdateFrameMenu(HMENU hMenuAlt) override
    {
        OnUpdateFrameMenu(hMenuAlt);
        TBase::DelayUpdateFrameMenu(hMenuAlt);
    }
    // Asked for help on nothing while in context help: context help again.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override
    {
        if (dwData == 0 && m_bContextHelp) {
            OnContextHelp();
            return;
        }
        TBase::WinHelp(dwData, nCmd);
    }
    // The OLE item active in place in the active view (not a print
    // preview) of the active frame, or null.
    virtual COleClientItem* GetInPlaceActiveItem() { return CDARAFrameImpl::GetInPlaceActiveItem(this); }

protected:
    // WM_SIZE: a minimised frame keeps its docked layout and hides its
    // floating bars; minimising, maximising and restoring from maximised
    // run the base, the last two then lay everything out anew (TRUE). Any
    // other size change is left to the caller (FALSE).
    BOOL OnSizeOfKind(UINT nType, int cx, int cy)
    {
        m_bIsMinimized = nType == SIZE_MINIMIZED;
        this->DockingManager().ShowFloatingFrames(!m_bIsMinimized);
        const BOOL fromMaximized = nType == SIZE_RESTORED && m_bWasMaximized;
        m_bWasMaximized = nType == SIZE_MAXIMIZED;
        if (nType != SIZE_MINIMIZED && nType != SIZE_MAXIMIZED && !fromMaximized)
            return FALSE;
        TBase::OnSize(nType, cx, cy);
        if (nType != SIZE_MINIMIZED)
            this->RecalcLayout();
        return TRUE;
    }
    // Context help, with the toolbars' mouse hook so that a click on a
    // button asks for the button's help.
    void OnContextHelp()
    {
        CDARAFrameImpl::RunContextHelp(this, m_bContextHelp, [this] { TBase::OnContextHelp(); });
    }

    BOOL m_bContextHelp = FALSE;
    BOOL m_bWasMaximized = FALSE;
    BOOL m_bIsMinimized = FALSE;
};
