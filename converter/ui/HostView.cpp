/*
 * Holds the wizard's four steps as pages of a tab control below a painted banner, and passes the
 * frame's messages on to the step concerned. A page change is handled in two stages: the control's
 * notification posts WM_STEP_PAGE_CHANGED, and its handler records the page, activates the step
 * and makes it the frame's active view. Engine data goes to a fixed step whichever page is
 * showing, while toolbar commands depend on the active view. The banner's height is learnt while
 * painting and used by the layout after that.
 */
#include "HostView.h"

#include <algorithm>

#include "ConnectionStepView.h"
#include "FolderTreeStepView.h"
#include "EngineRecords.h"
#include "MainFrame.h"
#include "SavingStepView.h"
#include "SourceStepView.h"
#include "StepBaseView.h"

namespace {
const UINT kBannerBitmap = 130;
const UINT kBannerFiller = 131;
// How far the page control reaches below the view: its tab strip stays out of sight.
const int kHiddenStrip = 25;
const int kPageImage = 58;

// Sizes of 0 without a default-size flag load the bitmap at its own size. It is not shared, so the
// caller must delete it.
HBITMAP LoadBanner(UINT id) {
  return static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
}
}  // namespace

IMPLEMENT_DYNCREATE(CTarvosEmlConverterGuiView, CView)

BEGIN_MESSAGE_MAP(CTarvosEmlConverterGuiView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_SELECT_STEP, OnSelectStep)
  ON_MESSAGE(WM_STEP_PAGE_CHANGED, OnStepPageChanged)
  ON_MESSAGE(WM_STOP_FOLDER_SCAN, OnStopFolderScan)
  ON_MESSAGE(WM_CURRENT_STEP_NOTIFY, OnCurrentStepNotify)
  ON_MESSAGE(WM_FOLDER_STEP_DATA, OnFolderStepData)
  ON_MESSAGE(WM_SAVING_STEP_DATA, OnSavingStepData)
  ON_MESSAGE(pipeline::WM_SAVING_LOG_LINE, OnSavingLogLine)
  ON_MESSAGE(WM_SAVING_STEP_FLAG, OnSavingStepFlag)
  ON_MESSAGE(WM_CMD_SINGLE_MAILBOX, OnCmdSingleMailbox)
  ON_MESSAGE(WM_CMD_BATCH_FILE, OnCmdBatchFile)
  ON_MESSAGE(WM_CMD_EXPORT, OnCmdExport)
  ON_MESSAGE(WM_ENABLE_CONNECTION_STEP, OnEnableConnectionStep)
  ON_MESSAGE(WM_REFRESH_FOLDER_STEP, OnRefreshFolderStep)
END_MESSAGE_MAP()

int CTarvosEmlConverterGuiView::OnCreate(LPCREATESTRUCT create) {
  if (CView::OnCreate(create) == -1) return -1;
  if (!m_pages.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 200, 200),
                      this, IDC_STEP_PAGES))
    return -1;
  m_pages.SetOwner(this);
  m_pages.GetPaintManager()->SetAppearance(7);
  m_pages.GetPaintManager()->SetPosition(2);
  // Only the page shows: no frame is drawn around it.
  m_pages.GetPaintManager()->m_nClientFrame = 2;
  m_pages.Reposition();
  // The order here is the step numbering: GetStep looks pages up by position, and the STEP_
  // constants passed to it must agree with that.
  struct Page {
    CRuntimeClass* type;
    const wchar_t* caption;
  } const pages[kStepCount] = {{RUNTIME_CLASS(C0MorvaSorceFileTypeView), L""},
                               {RUNTIME_CLASS(C1MorvaWelcomeView), L""},
                               {RUNTIME_CLASS(C2MorvaFolderTreeView), L"Folder Selection"},
                               {RUNTIME_CLASS(C3MorvaSaveNsfToPst), L"Savinf Progress"}};
  CCreateContext context;
  context.m_pCurrentDoc = GetDocument();
  for (const Page& page : pages) {
    auto* view = static_cast<CMorvaCommonBaseView*>(page.type->CreateObject());
    if (!view) continue;
    // The ids follow the number of pages already inserted, so the first page gets
    // IDW_FIRST_STEP_PAGE and the fourth that value plus 3.
    const UINT id = IDW_FIRST_STEP_PAGE + static_cast<UINT>(m_pages.GetItemCount());
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &m_pages, id,
                      &context))
      continue;  // the view deleted itself with its window
    view->SetOwner(this);
    m_pages.InsertItem(m_pages.GetItemCount(), page.caption, view->GetSafeHwnd(), kPageImage);
  }
  // From here the frame can reach the steps; under any other kind of parent the cast gives null
  // and nothing is stored.
  if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame())) frame->m_pHostView = this;
  return 0;
}

// Finds a step by its page position, or gives null when the page is missing or its window is not a
// step view. The permanent lookup returns just objects already attached to a handle, without
// making a temporary wrapper that the cast would reject.
CMorvaCommonBaseView* CTarvosEmlConverterGuiView::GetStep(int n) const {
  CTKPTabManagerItem* item = m_pages.GetItem(n);
  if (!item || !item->GetHandle()) return nullptr;
  return dynamic_cast<CMorvaCommonBaseView*>(CWnd::FromHandlePermanent(item->GetHandle()));
}

// The client size at which every step fits. Width and height are maximised separately, so they may
// come from different steps. Example: the steps need 800 by 500, the view is 1000 by 700 and the
// page shown 996 by 604; the surroundings take 4 and 96, giving 804 by 596.
CSize CTarvosEmlConverterGuiView::MinimumSize() const {
  CSize size(0, 0);
  for (int i = 0; i < kStepCount; ++i)
    if (const CMorvaCommonBaseView* step = GetStep(i)) {
      const CSize needed = step->MinimumClientSize();
      size.cx = std::max(size.cx, needed.cx);
      size.cy = std::max(size.cy, needed.cy);
    }
  // The page shown takes what the banner leaves: what it is short of the view is added.
  CRect client;
  GetClientRect(&client);
  CTKPTabManagerItem* selected = m_pages.GetSelectedItem();
  HWND page = selected ? selected->GetHandle() : nullptr;
  CRect shown;
  if (page && ::GetClientRect(page, &shown) && shown.Height() > 0)
    return CSize(size.cx + client.Width() - shown.Width(), size.cy + client.Height() - shown.Height());
  // Without a laid-out page there is nothing to measure, so just the banner is added, taken as 70
  // high until it has been painted.
  return CSize(size.cx, size.cy + (m_nBannerHeight > 0 ? m_nBannerHeight : 70));
}

// Gives -1 until the first page change has been handled, as m_pCurrentPage is set there.
int CTarvosEmlConverterGuiView::CurrentStepIndex() const {
  for (int i = 0; i < kStepCount; ++i)
    if (m_pCurrentPage && GetStep(i) == m_pCurrentPage) return i;
  return -1;
}

void CTarvosEmlConverterGuiView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  LayoutPages(cx, cy);
}

// Places the page control under the banner and lets it reach 25 pixels below the view. For a
// height of 600 and a banner of 90, it starts at 90 and is 535 high, ending at 625.
void CTarvosEmlConverterGuiView::LayoutPages(int cx, int cy) {
  if (!m_pages.GetSafeHwnd()) return;
  const int top = m_nBannerHeight > 0 ? m_nBannerHeight : 70;
  // The 45 is the assumed banner height of 70 less the hidden 25, so both branches end at the same
  // place.
  int height = m_nBannerHeight > 0 ? cy - top + kHiddenStrip : cy - 45;
  // 25 pixels below the client area: the bottom tab strip is never seen.
  m_pages.MoveWindow(0, top, cx, height);
  m_pages.Reposition();
}

// Paints the banner and records its size. Both bitmaps are loaded and freed on each paint; if
// either is missing, nothing is drawn and the recorded height stays as it was.
void CTarvosEmlConverterGuiView::OnDraw(CDC* dc) {
  HBITMAP banner = LoadBanner(kBannerBitmap);
  HBITMAP filler = LoadBanner(kBannerFiller);
  if (banner && filler) {
    BITMAP b{}, f{};
    ::GetObjectW(banner, sizeof b, &b);
    ::GetObjectW(filler, sizeof f, &f);
    CRect client;
    GetClientRect(&client);
    HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
    // The bitmap first selected in the memory context is kept, because our own must be selected
    // out before they can be deleted.
    HGDIOBJ old = ::SelectObject(memory, banner);
    ::BitBlt(dc->GetSafeHdc(), 0, 0, b.bmWidth, b.bmHeight, memory, 0, 0, SRCCOPY);
    // The filler covers what is right of the banner, overlapping it by 5 pixels. With a banner 800
    // wide in a view of 1200 it starts at 795; its width of 1200 runs past the edge, where it is
    // clipped.
    if (b.bmWidth < client.Width()) {
      ::SelectObject(memory, filler);
      ::StretchBlt(dc->GetSafeHdc(), b.bmWidth - 5, 0, client.Width(), b.bmHeight, memory, 0, 0, f.bmWidth, b.bmHeight,
                   SRCCOPY);
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    // The pages take the banner's height at the next layout.
    m_nBannerWidth = b.bmWidth;
    m_nBannerHeight = b.bmHeight;
  }
  if (banner) ::DeleteObject(banner);
  if (filler) ::DeleteObject(filler);
}

// Asks the frame for its active view and does not use m_pCurrentPage, which changes earlier during
// a page switch. The const_cast is there for GetParentFrame alone.
bool CTarvosEmlConverterGuiView::IsActive(int n) const {
  CFrameWnd* frame = const_cast<CTarvosEmlConverterGuiView*>(this)->GetParentFrame();
  CMorvaCommonBaseView* step = GetStep(n);
  return frame && step && frame->GetActiveView() == step;
}

// A missing step answers 0, which for folder data is also the answer that refuses an item record.
LRESULT CTarvosEmlConverterGuiView::SendToStep(int n, UINT message, WPARAM wParam, LPARAM lParam) const {
  CMorvaCommonBaseView* step = GetStep(n);
  return step ? step->SendMessage(message, wParam, lParam) : 0;
}

LRESULT CTarvosEmlConverterGuiView::OnSelectStep(WPARAM wParam, LPARAM) {
  int n = static_cast<int>(wParam);
  // Requests out of range are clamped: -1 selects the first page, and 7 with four pages selects
  // index 3.
  if (n < 0) n = 0;
  if (n >= m_pages.GetItemCount()) n = m_pages.GetItemCount() - 1;
  m_pages.SetCurSel(n);
  return 0;
}

BOOL CTarvosEmlConverterGuiView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == IDC_STEP_PAGES && header->code == static_cast<UINT>(TCN_SELCHANGE)) {
    // The step learns it is current once the request that chose it has returned.
    PostMessage(WM_STEP_PAGE_CHANGED);
    *result = 0;
    return TRUE;
  }
  return CView::OnNotify(wParam, lParam, result);
}

LRESULT CTarvosEmlConverterGuiView::OnStepPageChanged(WPARAM, LPARAM) {
  CTKPTabManagerItem* item = m_pages.GetSelectedItem();
  auto* page = item ? dynamic_cast<CMorvaCommonBaseView*>(CWnd::FromHandlePermanent(item->GetHandle())) : nullptr;
  if (!page) return 1;
  m_pCurrentPage = page;
  // Sent, so the step's whole activation runs before the next line. Until it returns, IsActive
  // still reports the previous step, and commands arriving meanwhile are judged by that one.
  page->SendMessage(WM_STEP_ACTIVATE, 0, 0);
  if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(page, TRUE);
  // The page control lays out and redraws its tabs where it stands.
  m_pages.Reposition();
  m_pages.RedrawControl();
  page->Invalidate(TRUE);
  Invalidate(TRUE);
  return 1;
}

LRESULT CTarvosEmlConverterGuiView::OnStopFolderScan(WPARAM, LPARAM) {
  // Goes to the folder step whichever page is active; that step decides whether an enumeration or
  // a listing is to be stopped.
  SendToStep(STEP_FOLDERS, WM_STOP_FOLDER_SCAN, 1, 0);
  return 1;
}

LRESULT CTarvosEmlConverterGuiView::OnCurrentStepNotify(WPARAM, LPARAM) {
  if (m_pCurrentPage) m_pCurrentPage->SendMessage(WM_CURRENT_STEP_NOTIFY, 0, 0);
  return 1;
}

LRESULT CTarvosEmlConverterGuiView::OnFolderStepData(WPARAM wParam, LPARAM lParam) {
  // The step's result must travel back unchanged, since a 0 is how a stopped listing refuses
  // further records.
  return SendToStep(STEP_FOLDERS, WM_FOLDER_STEP_DATA, wParam, lParam);
}

LRESULT CTarvosEmlConverterGuiView::OnSavingStepData(WPARAM wParam, LPARAM lParam) {
  return SendToStep(STEP_SAVING, WM_SAVING_STEP_DATA, wParam, lParam);
}

LRESULT CTarvosEmlConverterGuiView::OnSavingLogLine(WPARAM wParam, LPARAM lParam) {
  return SendToStep(STEP_SAVING, pipeline::WM_SAVING_LOG_LINE, wParam, lParam);
}

LRESULT CTarvosEmlConverterGuiView::OnSavingStepFlag(WPARAM wParam, LPARAM lParam) {
  return SendToStep(STEP_SAVING, WM_SAVING_STEP_FLAG, wParam, lParam);
}

LRESULT CTarvosEmlConverterGuiView::OnCmdSingleMailbox(WPARAM, LPARAM) {
  // IsActive is true only with a frame and an active view present, so the chained calls below need
  // no null checks of their own. On the other steps the command is ignored.
  if (IsActive(STEP_SOURCE) || IsActive(STEP_CONNECTION))
    GetParentFrame()->GetActiveView()->SendMessage(WM_CMD_SINGLE_MAILBOX, 0, 0);
  return 1;
}

LRESULT CTarvosEmlConverterGuiView::OnCmdBatchFile(WPARAM, LPARAM) {
  if (IsActive(STEP_SOURCE) || IsActive(STEP_CONNECTION))
    GetParentFrame()->GetActiveView()->SendMessage(WM_CMD_BATCH_FILE, 0, 0);
  return 0;
}

LRESULT CTarvosEmlConverterGuiView::OnCmdExport(WPARAM, LPARAM) {
  // Tested before the folder step, and left by a return: Next may change the step, and a second
  // test afterwards could apply the same command to the step just reached.
  if (IsActive(STEP_CONNECTION)) {
    SendToStep(STEP_CONNECTION, WM_CMD_EXPORT, 0, 0);
    return 0;  // Next of the connection step chooses the step that follows itself
  }
  if (IsActive(STEP_FOLDERS)) SendToStep(STEP_FOLDERS, WM_CMD_EXPORT, 0, 0);
  return 0;
}

LRESULT CTarvosEmlConverterGuiView::OnEnableConnectionStep(WPARAM wParam, LPARAM lParam) {
  // Dropped when another step is active, so a late message does not reach the connection step
  // behind it.
  if (IsActive(STEP_CONNECTION)) SendToStep(STEP_CONNECTION, WM_ENABLE_CONNECTION_STEP, wParam, lParam);
  return 0;
}

LRESULT CTarvosEmlConverterGuiView::OnRefreshFolderStep(WPARAM, LPARAM) {
  // Calls the view directly, which needs its concrete type; a missing page gives null and is
  // skipped.
  if (auto* step = dynamic_cast<C2MorvaFolderTreeView*>(GetStep(STEP_FOLDERS))) step->RefreshPanes();
  return 0;
}
