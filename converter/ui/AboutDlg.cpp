/*
 * Builds the About box from a template held in memory and attaches the two text controls to their
 * members once the window exists.
 */
#include "AboutDlg.h"

#include "DialogTemplateBuffer.h"
#include "FrameBars.h"

namespace {
const CDialogTemplateBuffer& AboutTemplate() {
  // Static, so the template handed over in the constructor still exists when the box is opened
  // later.
  static const CDialogTemplateBuffer buffer(
      L"About gwmbox", 235, 76,
      {
          {L"STATIC", kWizardCaption, IDC_ABOUT_VERSION, SS_LEFT | SS_NOPREFIX, 12, 10, 211, 10},
          {L"STATIC", L"Migrates GroupWise mailboxes into MBOX files, with calendars as iCalendar and "
                      L"contacts as vCard files.",
           IDC_ABOUT_PURPOSE, SS_LEFT | SS_NOPREFIX, 12, 24, 211, 20},
          {L"BUTTON", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 173, 54, 50, 14},
      });
  return buffer;
}
}  // namespace

CAboutDlg::CAboutDlg(CWnd* parent) { InitModalIndirect(AboutTemplate().Get(), parent); }

BOOL CAboutDlg::OnInitDialog() {
  // The base class runs first; the controls are then looked up by their ids.
  CDialog::OnInitDialog();
  m_version.SubclassDlgItem(IDC_ABOUT_VERSION, this);
  m_purpose.SubclassDlgItem(IDC_ABOUT_PURPOSE, this);
  return TRUE;
}
