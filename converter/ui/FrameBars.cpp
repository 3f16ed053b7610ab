#include "FrameBars.h"

#include "WizardIds.h"

const wchar_t kWizardCaption[] = L"gwmbox - ver 12.10.01";

void CreateFrameBars(CFrameWnd* frame) {
  HMENU bar = ::CreateMenu();
  HMENU file = ::CreatePopupMenu();
  ::AppendMenuW(file, MF_STRING, ID_SOURCE_SINGLE_MAILBOX, L"&Single Mailbox");
  ::AppendMenuW(file, MF_STRING, ID_SOURCE_BATCH_FILE, L"&Batch File");
  ::AppendMenuW(file, MF_STRING, ID_FILE_EXPORT, L"&Export");
  ::AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(file, MF_STRING, ID_APP_EXIT, L"E&xit");
  HMENU help = ::CreatePopupMenu();
  ::AppendMenuW(help, MF_STRING, ID_HELP_CONTENTS, L"&Help");
  ::AppendMenuW(help, MF_STRING, ID_APP_ABOUT, L"&About gwmbox...");
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
  ::SetMenu(frame->GetSafeHwnd(), bar);
}

CRect GetFrameBarsArea(CFrameWnd* frame) {
  CRect client;
  frame->GetClientRect(&client);
  return client;
}
