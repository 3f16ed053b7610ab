/*
 * Runs two small dialogs: a logo window whose one link leads to the product page, and an About box
 * with a page link and two mail links on a white face. Each dialog attaches its control members in
 * DoDataExchange, which the base OnInitDialog triggers, so links get their targets only after that
 * call. The About box holds one white brush from OnInitDialog until its destructor and lends it to
 * Windows whenever the dialog or a static control asks for its background.
 */
#include "LogoDialog.h"

#include "BatchIds.h"
#include "classlib/DataExchange.h"
#include "cmdbars/common/DrawUtil.h"

const wchar_t kProductPage[] = L"https://www.example.com/gwbatch";

namespace {
const wchar_t kSalesMail[] = L"mailto:sales@example.com";
const wchar_t kContactMail[] = L"mailto:support@example.com";
const int IDC_LOGO_LINK = 1040;
const int IDC_ABOUT_VERSION = 1067, IDC_ABOUT_HOME = 1068, IDC_ABOUT_SALES = 1069, IDC_ABOUT_CONTACT = 1070;
}  // namespace

LRESULT CLogoLink::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    // Marks the whole client area as painted. Without this Windows would go on sending WM_PAINT,
    // because nothing here calls BeginPaint.
    ValidateRect(nullptr);
    return 0;
  }
  return CTKHyperLink::WindowProc(message, wParam, lParam);
}

void CLogoDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_LOGO_LINK, m_link);
}

BOOL CLogoDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_link.SetURL(kProductPage);
  m_link.ModifyStyle(0, SS_BITMAP);
  // The logo takes no keyboard: the frame's keys (Ctrl+O and the rest) stay with the list.
  return FALSE;
}

CBatchAboutDialog::CBatchAboutDialog() : CDialog(IDD_ABOUT) {}
CBatchAboutDialog::~CBatchAboutDialog() {
  // The brush is null if the box was constructed but never shown.
  if (m_hWhite) DeleteObject(m_hWhite);
}

void CBatchAboutDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_ABOUT_VERSION, m_staticVersion);
  DDX_Control(dx, IDC_ABOUT_HOME, m_linkHome);
  DDX_Control(dx, IDC_ABOUT_SALES, m_linkSales);
  DDX_Control(dx, IDC_ABOUT_CONTACT, m_linkContact);
}

BOOL CBatchAboutDialog::OnInitDialog() {
  // Made before the base call, so that it is ready when the controls first ask for their colours.
  m_hWhite = CreateSolidBrush(RGB(255, 255, 255));
  CDialog::OnInitDialog();
  m_linkHome.SetURL(kProductPage);
  m_linkSales.SetURL(kSalesMail);
  m_linkContact.SetURL(kContactMail);
  for (CTKHyperLink* link : {&m_linkHome, &m_linkSales, &m_linkContact}) link->SetBackColor(RGB(255, 255, 255));
  return TRUE;
}

LRESULT CBatchAboutDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      // The whole face white, with the toolkit's gradient fill (white at both ends), on every
      // paint, whether or not the background was erased.
      CPaintDC dc(this);
      CRect client;
      GetClientRect(&client);
      CTKPDrawUtil::GradientFill(&dc, &client, RGB(255, 255, 255), RGB(255, 255, 255), FALSE);
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORDLG:
      // The brush fills the area behind the control, while the background colour fills the cells
      // behind its letters; both must be white or the text would stand in boxes. The brush stays
      // the dialog's own.
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(m_hWhite);
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
