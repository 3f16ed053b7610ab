/*
 * Lets the operator choose between one mailbox and a batch file, with two radio buttons or two
 * menu messages. Either way the choice ends up in m_nChoice, and OnNext copies it to the main
 * frame before asking the frame for the next step. The page paints its own rule, heading, bitmaps
 * and help text. Painting, control layout and the minimum size rest on the same margins, so a
 * change to one of them has to be carried through to the others.
 */
#include "SourceStepView.h"

#include "MainFrame.h"

#include <algorithm>

const wchar_t C0MorvaSorceFileTypeView::kHeading[] = L"  Please select appropriate option ";
const wchar_t C0MorvaSorceFileTypeView::kHelpText[] =
    L"Migrate Single GroupWise User Mailbox or a Batch file consisting of GroupWise User Mailbox(s) with gwmbox "
    L"software.\r\n\r\n1 . Migrate Single GroupWise Mailbox option helps to migrate one mailbox at a time.\r\n2 . "
    L"Migrate Batch of GroupWise Mailboxes helps to migrate unlimited GroupWise user mailboxes at a time. Refer "
    L"software help to get more knowledge about Batch file creation.\r\n\r\nSelect appropriate option and click "
    L"Next button";

namespace {
// OnCreate and OnSize place the options at 302 and OnSize leaves 20 free on the right, hence its
// cx - 322.
const int kOptionLeft = 302;
const int kHelpLeft = 290, kHelpTop = 260;
}  // namespace

IMPLEMENT_DYNCREATE(C0MorvaSorceFileTypeView, CMorvaCommonBaseView)

BEGIN_MESSAGE_MAP(C0MorvaSorceFileTypeView, CMorvaCommonBaseView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_OPTION_CLICKED, OnOptionClicked)
  ON_MESSAGE(WM_CMD_SINGLE_MAILBOX, OnCmdSingleMailbox)
  ON_MESSAGE(WM_CMD_BATCH_FILE, OnCmdBatchFile)
END_MESSAGE_MAP()

int C0MorvaSorceFileTypeView::OnCreate(LPCREATESTRUCT create) {
  if (CMorvaCommonBaseView::OnCreate(create) == -1) return -1;
  m_brWhite.CreateSolidBrush(RGB(255, 255, 255));
  // BS_RADIOBUTTON, unlike the auto style, leaves the check marks to the program, so the handlers
  // below clear and set them.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON;
  m_optSingle.Create(L"Select this option to migrate single GroupWise Mailbox", style,
                     CRect(302, 130, 602, 150), this, IDC_STEP_OPTION);
  m_optBatch.Create(L"Select this option to migrate batch of GroupWise Mailboxes", style, CRect(302, 190, 602, 210),
                    this, IDC_STEP_OPTION);
  // These numbers match the 1 and 2 that OnOptionClicked accepts; both buttons share one control
  // id, which cannot tell them apart.
  m_optSingle.m_nOption = 1;
  m_optBatch.m_nOption = 2;
  m_optSingle.SetCheck(BST_CHECKED);
  for (COptionButton* b : {&m_optSingle, &m_optBatch}) b->SetFont(StandardFont());
  // Tab order: the two options, then Exit and Next.
  m_optBatch.SetWindowPos(&m_optSingle, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // SetWindowPos puts a window right behind the one named, and tabbing follows that order, so each
  // call builds on the one before.
  m_btnExit.SetWindowPos(&m_optBatch, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_btnNext.SetWindowPos(&m_btnExit, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return 0;
}

void C0MorvaSorceFileTypeView::OnInitialUpdate() {
  CMorvaCommonBaseView::OnInitialUpdate();
  HideStopButton();
  HideBackButton();
  m_nActiveStep = 0;
}

void C0MorvaSorceFileTypeView::OnSize(UINT type, int cx, int cy) {
  CMorvaCommonBaseView::OnSize(type, cx, cy);
  // A size message can arrive before OnCreate has made the options.
  if (!m_optSingle.GetSafeHwnd()) return;
  m_optSingle.MoveWindow(kOptionLeft, 130, cx - 322, 20);
  m_optBatch.MoveWindow(kOptionLeft, 190, cx - 322, 20);
}

HBRUSH C0MorvaSorceFileTypeView::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
  if (wnd && wnd->GetDlgCtrlID() == IDC_STEP_OPTION) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetBkColor(RGB(255, 255, 255));
    // The control paints with this brush after the handler returns, so it is a member and not a
    // local.
    return static_cast<HBRUSH>(m_brWhite.GetSafeHandle());
  }
  return CMorvaCommonBaseView::OnCtlColor(dc, wnd, type);
}

// The page paints its whole client area: nothing is erased before, so it never flashes white.
BOOL C0MorvaSorceFileTypeView::OnEraseBkgnd(CDC*) { return TRUE; }

void C0MorvaSorceFileTypeView::DrawStep(CDC* dc, const CRect& client) {
  const int cx = client.Width(), cy = client.Height();
  CPen pen(PS_SOLID, 1, RGB(255, 192, 192));
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(220, 100);
  dc->LineTo(cx - 20, 100);
  // The old pen goes back first because GDI does not delete a pen that is still selected when the
  // destructor runs.
  dc->SelectObject(old);
  dc->SetTextColor(RGB(0, 0, 0));
  dc->SelectObject(BoldFont());
  dc->TextOut(230, 70, kHeading, static_cast<int>(wcslen(kHeading)));
  DrawBitmap(dc, 203, 230, 110);
  DrawBitmap(dc, 211, 230, 255);
  dc->SelectObject(StandardFont());
  CRect help = HelpArea(cx, cy);
  dc->DrawText(kHelpText, -1, help, DT_WORDBREAK | DT_NOPREFIX);
}

// A client of 800 by 600 gives a help area from (290, 260) to (770, 550).
CRect C0MorvaSorceFileTypeView::HelpArea(int cx, int cy) { return CRect(kHelpLeft, kHelpTop, cx - 30, cy - 50); }

CRect C0MorvaSorceFileTypeView::HelpTextArea() const {
  CRect client;
  GetClientRect(&client);
  return HelpArea(client.Width(), client.Height());
}

CSize C0MorvaSorceFileTypeView::MinimumClientSize() const {
  // The options show their whole texts; the help fits above the buttons.
  CSize size = CMorvaCommonBaseView::MinimumClientSize();
  // This reverses OnSize: a text 350 wide needs 302 + 350 + 20 = 672, and at 672 OnSize gives the
  // option 350.
  for (const COptionButton* option : {&m_optSingle, &m_optBatch})
    if (option->GetSafeHwnd()) size.cx = std::max(size.cx, static_cast<LONG>(kOptionLeft + option->TextFittingWidth() + 20));
  // The width must be final before the help is measured, since it decides where the lines wrap;
  // the height passed here plays no part.
  const CRect help = HelpArea(size.cx, 0);
  size.cy = std::max(size.cy, static_cast<LONG>(kHelpTop + TextHeight(kHelpText, help.Width()) + 50));
  return size;
}

LRESULT C0MorvaSorceFileTypeView::OnOptionClicked(WPARAM, LPARAM lParam) {
  if (lParam != 1 && lParam != 2) return 0;
  m_nChoice = static_cast<int>(lParam);
  // The clicked option checks itself once this returns.
  m_optSingle.SetCheck(BST_UNCHECKED);
  m_optBatch.SetCheck(BST_UNCHECKED);
  return 0;
}

LRESULT C0MorvaSorceFileTypeView::OnCmdSingleMailbox(WPARAM, LPARAM) {
  ChooseAndGoOn(1);
  return 1;
}

LRESULT C0MorvaSorceFileTypeView::OnCmdBatchFile(WPARAM, LPARAM) {
  ChooseAndGoOn(2);
  return 1;
}

// No button was clicked here, so both checks are set explicitly; OnNext comes last because it
// reads m_nChoice.
void C0MorvaSorceFileTypeView::ChooseAndGoOn(int choice) {
  m_nChoice = choice;
  m_optSingle.SetCheck(choice == 1 ? BST_CHECKED : BST_UNCHECKED);
  m_optBatch.SetCheck(choice == 2 ? BST_CHECKED : BST_UNCHECKED);
  OnNext();
}

void C0MorvaSorceFileTypeView::OnNext() {
  CMainFrame* frame = MainFrame();
  if (!frame) return;
  // The frame gets the type before the step changes, so it already holds it when the next step
  // comes up.
  frame->m_nSourceType = m_nChoice == 2 ? 2 : 1;
  frame->GoToNextStep(STEP_SOURCE);
}

void C0MorvaSorceFileTypeView::OnExit() {
  if (CMainFrame* frame = MainFrame()) frame->SendMessage(WM_CLOSE);
}
