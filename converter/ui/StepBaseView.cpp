#include "StepBaseView.h"

#include "MainFrame.h"
#include "cmdbars/common/ColorValue.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/GlobalData.h"

namespace {
const UINT kStepImagesBitmap = 133;
const UINT kLogoBitmap = 222;
// The step buttons' pictures: Next, Back, Exit and Stop in this order.
const UINT kNextPicture = 169;
const COLORREF kFrameColour = RGB(173, 178, 173);
const COLORREF kLater = RGB(136, 136, 136);
const int kTopMargin = 10, kCaptionOffset = 30, kDescriptionOffset = 30;
}  // namespace

IMPLEMENT_DYNCREATE(CMorvaCommonBaseView, CView)

BEGIN_MESSAGE_MAP(CMorvaCommonBaseView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_COMMAND(IDC_STEP_NEXT, OnNextCommand)
  ON_COMMAND(IDC_STEP_BACK, OnBackCommand)
  ON_COMMAND(IDC_STEP_EXIT, OnExitCommand)
  ON_COMMAND(IDC_STEP_STOP, OnStopCommand)
  ON_COMMAND(IDC_STEP_PERVIEW, OnPreviewCommand)
  ON_MESSAGE(WM_STEP_ACTIVATE, OnStepActivateMessage)
END_MESSAGE_MAP()

CMorvaCommonBaseView::CMorvaCommonBaseView() = default;

CMorvaCommonBaseView::~CMorvaCommonBaseView() = default;

CMainFrame* CMorvaCommonBaseView::MainFrame() const {
  return dynamic_cast<CMainFrame*>(const_cast<CMorvaCommonBaseView*>(this)->GetParentFrame());
}

CFont* CMorvaCommonBaseView::StandardFont() { return &CTKGlobalData::Get().font; }

CFont* CMorvaCommonBaseView::BoldFont() { return &CTKGlobalData::Get().fontBold; }

std::wstring CMorvaCommonBaseView::WindowText(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text.GetString();
}

void CMorvaCommonBaseView::AddStep(const wchar_t* caption, const wchar_t* description) {
  m_arrCaptions.push_back(caption);
  m_arrDescriptions.push_back(description);
}

int CMorvaCommonBaseView::OnCreate(LPCREATESTRUCT create) {
  if (CView::OnCreate(create) == -1) return -1;
  const DWORD shown = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  const CRect none(0, 0, 0, 0);
  m_btnNext.Create(L"Next", shown, none, this, IDC_STEP_NEXT);
  m_btnBack.Create(L"Back", shown, none, this, IDC_STEP_BACK);
  m_btnExit.Create(L"Exit", shown, none, this, IDC_STEP_EXIT);
  m_btnStop.Create(L"Stop", shown, none, this, IDC_STEP_STOP);
  m_btnPerview.Create(L"Perview", (shown & ~WS_VISIBLE), none, this, IDC_STEP_PERVIEW);
  return 0;
}

void CMorvaCommonBaseView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  for (CTKButton* b : {&m_btnNext, &m_btnBack, &m_btnExit, &m_btnStop, &m_btnPerview}) {
    // The system's button look where theming is on.
    b->SetXButtonStyle(TKBS_VISUAL_STYLE, TRUE);
    b->SetButtonFont(BoldFont());
  }
  // Next, Back, Exit and Stop carry their pictures (a missing one leaves the text alone).
  const UINT pictures[] = {kNextPicture, kNextPicture + 1, kNextPicture + 2, kNextPicture + 3};
  CTKButton* pictured[] = {&m_btnNext, &m_btnBack, &m_btnExit, &m_btnStop};
  for (int i = 0; i < 4; ++i) pictured[i]->SetBitmap(CSize(16, 16), pictures[i]);
  // The frame sends the first update once per start; a second one never lists the steps twice.
  if (m_arrCaptions.empty()) {
    AddStep(L"Step 1:", L"Please select the Migration Option");
    AddStep(L"Step 2:", L"Please select the Mode to connect to GroupWise Mailboxes");
    AddStep(L"Step 3:", L"Preview emails and other items of GroupWise User mailbox");
    AddStep(L"Step 4:", L"Select and Migrate folder(s) in MBOX");
  }
}

void CMorvaCommonBaseView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (!m_btnBack.GetSafeHwnd()) return;
  const int top = cy - 50;
  m_btnNext.MoveWindow(cx - 120, top, 100, 30);
  m_btnStop.MoveWindow(cx - 120, top, 100, 30);
  m_btnBack.MoveWindow(cx - 240, top, 100, 30);
  m_btnExit.MoveWindow(cx - 240, top, 100, 30);
  m_btnPerview.MoveWindow(cx - 240, top, 100, 30);
}

CSize CMorvaCommonBaseView::MinimumClientSize() const {
  // The step list beside two buttons; its four entries above the logo.
  const int listBottom = kTopMargin + STEP_ROW_HEIGHT * 3 + kCaptionOffset + 60;
  return CSize(200 + 2 * 120 + 20, listBottom + 10 + BitmapSize(kLogoBitmap).cy + 10);
}

int CMorvaCommonBaseView::TextHeight(const wchar_t* text, int width) {
  HDC screen = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(screen, StandardFont()->GetSafeHandle());
  RECT r{0, 0, width, 0};
  ::DrawTextW(screen, text, -1, &r, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  ::SelectObject(screen, old);
  ::ReleaseDC(nullptr, screen);
  return r.bottom - r.top;
}

CSize CMorvaCommonBaseView::BitmapSize(UINT id) {
  HBITMAP bitmap = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
  if (!bitmap) return CSize(0, 0);
  BITMAP info{};
  ::GetObjectW(bitmap, sizeof info, &info);
  ::DeleteObject(bitmap);
  return CSize(info.bmWidth, info.bmHeight);
}

void CMorvaCommonBaseView::Show(CWnd& button, bool show) {
  if (button.GetSafeHwnd()) button.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMorvaCommonBaseView::PressStop() {
  SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STEP_STOP, BN_CLICKED), reinterpret_cast<LPARAM>(m_btnStop.GetSafeHwnd()));
}

BOOL CMorvaCommonBaseView::PreTranslateMessage(MSG* msg) {
  // Escape never closes or cancels a step.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
  // Tab and the arrow keys move between the step's controls as in a dialog. Alt and its
  // letters are the frame's: they open its menus (the dialog manager would swallow them).
  // Alt let go comes as a plain key-up: it ends what Alt began and is the frame's too.
  const bool altKey = msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP || msg->message == WM_SYSCHAR ||
                      msg->message == WM_SYSDEADCHAR || (msg->message == WM_KEYUP && msg->wParam == VK_MENU);
  if (!altKey && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && ::IsDialogMessageW(m_hWnd, msg))
    return TRUE;
  return CView::PreTranslateMessage(msg);
}

// The page itself takes no keys, and from it the frame's Alt+F finds no menu: a hidden button or
// a closed box that hands the keyboard back to the page leaves it with a control instead.
void CMorvaCommonBaseView::OnSetFocus(CWnd* oldWnd) {
  CView::OnSetFocus(oldWnd);
  PassKeyboardToAControl();
}

void CMorvaCommonBaseView::PassKeyboardToAControl() {
  HWND target = nullptr;
  if (m_btnNext.GetSafeHwnd() && m_btnNext.IsWindowVisible() && m_btnNext.IsWindowEnabled())
    target = m_btnNext.GetSafeHwnd();
  else
    target = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
  if (target && target != m_hWnd && ::IsWindowVisible(target) && ::IsWindowEnabled(target)) ::SetFocus(target);
}

COLORREF CMorvaCommonBaseView::CaptionColour(int i, int active) {
  return i == active ? RGB(255, 0, 0) : i < active ? RGB(0, 91, 0) : kLater;
}

COLORREF CMorvaCommonBaseView::DescriptionColour(int i, int active) {
  return i == active ? RGB(0, 0, 255) : i < active ? RGB(0, 0, 0) : kLater;
}

int CMorvaCommonBaseView::MarkerImage(int i, int active) { return i == active ? 46 : i < active ? 53 : -1; }

void CMorvaCommonBaseView::DrawFramedRect(CDC* dc, CRect rect, int style) {
  dc->FillSolidRect(rect, kFrameColour);
  rect.DeflateRect(1, 1);
  switch (style) {
    case 0:
      CTKPDrawUtil::GradientFill(dc, rect, RGB(255, 255, 255), RGB(255, 254, 239), FALSE);
      break;
    case 1:
      dc->FillSolidRect(rect, RGB(255, 255, 255));
      break;
    case 2:
      CTKPDrawUtil::GradientFill(dc, rect, RGB(255, 242, 169), RGB(255, 255, 255), FALSE);
      break;
    default:
      break;
  }
}

void CMorvaCommonBaseView::DrawBitmap(CDC* dc, UINT id, int x, int y, CSize* size) {
  HBITMAP bitmap = static_cast<HBITMAP>(
      ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bitmap) bitmap = ::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
  if (!bitmap) return;  // a missing picture is left out
  BITMAP info{};
  ::GetObjectW(bitmap, sizeof info, &info);
  HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(dc->GetSafeHdc(), x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::DeleteObject(bitmap);
  if (size) *size = CSize(info.bmWidth, info.bmHeight);
}

void CMorvaCommonBaseView::OnDraw(CDC* target) {
  CRect r;
  GetClientRect(&r);
  if (r.IsRectEmpty()) return;
  // Drawn off-screen and copied once: the step never flickers while it is resized.
  CTKMemDC memory(target, r, CTKPGradientColor());
  if (!memory.IsValid()) return;
  CDC* dc = &memory;
  dc->SetBkMode(TRANSPARENT);
  DrawFramedRect(dc, CRect(100, r.top, r.right, r.bottom), 0);
  DrawFramedRect(dc, CRect(0, r.top, 200, r.bottom), 1);
  if (!m_stepImages.GetSafeHandle())
    m_stepImages.Create(kStepImagesBitmap, 16, 0, RGB(255, 0, 255));
  for (int i = 0; i < StepCount(); ++i) {
    const int y = kTopMargin + STEP_ROW_HEIGHT * i;
    CRect description(r.left + 50, y + kCaptionOffset, 180, y + kCaptionOffset + 60);
    dc->SelectObject(StandardFont());
    dc->SetTextColor(DescriptionColour(i, m_nActiveStep));
    dc->DrawText(m_arrDescriptions[static_cast<size_t>(i)].c_str(), -1, description, DT_WORDBREAK | DT_NOPREFIX);
    CRect caption(r.left + 50, y + kDescriptionOffset - 20, 180, y + kDescriptionOffset);
    dc->SelectObject(BoldFont());
    dc->SetTextColor(CaptionColour(i, m_nActiveStep));
    dc->DrawText(m_arrCaptions[static_cast<size_t>(i)].c_str(), -1, caption, DT_WORDBREAK | DT_NOPREFIX);
    const int marker = MarkerImage(i, m_nActiveStep);
    if (marker >= 0 && m_stepImages.GetSafeHandle() && marker < m_stepImages.GetImageCount())
      m_stepImages.Draw(dc, marker, CPoint(20, 19 + STEP_ROW_HEIGHT * i), ILD_TRANSPARENT);
  }
  dc->FillSolidRect(CRect(200, r.bottom - 10, r.right, r.bottom), RGB(251, 211, 10));
  const CSize logo = BitmapSize(kLogoBitmap);
  if (logo.cy > 0) DrawBitmap(dc, kLogoBitmap, 10, r.bottom - logo.cy - 10);
  DrawStep(dc, r);
}
