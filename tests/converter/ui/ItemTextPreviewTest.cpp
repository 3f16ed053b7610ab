// What the preview shows of an item text as the engine writes it: the engine's own writer (its
// header and detail lines, "Body : " and the body, into its item text file) is compiled in,
// its file is read back and handed to the preview.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "FolderStepStage.h"
#include "PreviewText.h"
#include "engine/ItemDetails.h"
#include "engine/ItemTextFile.h"

namespace {

DATE Date(int y, int m, int d, int h = 0, int min = 0) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(min);
  DATE date = 0;
  ::SystemTimeToVariantTime(&st, &date);
  return date;
}

// The item text file the engine wrote, read back as the converter reads it (UTF-16LE).
std::wstring WrittenByTheEngine(const CString& text) {
  EXPECT_TRUE(WriteItemTextFile(text));
  HANDLE file = ::CreateFileW(ItemTextFilePath(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  std::wstring out(static_cast<size_t>(::GetFileSize(file, nullptr) / 2), L'\0');
  DWORD done = 0;
  if (!out.empty()) ::ReadFile(file, &out[0], static_cast<DWORD>(out.size() * 2), &done, nullptr);
  ::CloseHandle(file);
  return out;
}

ItemDetails Details(const wchar_t* cls) {
  ItemDetails d;
  d.className = cls;
  d.itemId = L"4F2A1B0C.DOM.PO.100.1234567.1.ABC.1";
  d.delivered = Date(2026, 12, 1, 9, 30);
  d.deliveredKnown = true;
  d.senderName = L"Ann Example";
  d.senderAddress = L"ann@example.test";
  d.senderType = L"NGW";
  d.recipients = {L"To\tinternal\tBob Example\tbob@example.test", L"CC\texternal\tCy\tcy@other.test"};
  return d;
}

}  // namespace

// The item text as the engine writes it reaches both tabs whole: its header and detail lines,
// "Body : " and the body, for every kind of item.
TEST(ItemTextPreview, TheEnginesItemTextIsShownAsItCame) {
  MailItemInfo info;
  info.read = false;
  info.created = Date(2026, 12, 1, 9, 30);
  info.from = L"Ann Example";
  info.to = L"Bob Example <bob@example.test>;";
  info.subject = L"Plans for Monday";
  AppointmentItemInfo a;
  a.from = L"Ann Example";
  a.subject = L"Review";
  a.start = Date(2026, 12, 3, 14, 0);
  a.end = Date(2026, 12, 3, 15, 0);
  a.place = L"Room 4";
  TaskItemInfo t;
  t.from = L"Ann Example";
  t.subject = L"File the report";
  t.due = Date(2026, 12, 9);
  const CString texts[] = {
      L"ITEM TYPE - EMAIL\r\n" + BuildMailHeader(info) + BuildDetailLines(Details(L"GW.MESSAGE.MAIL")) +
          L"Body : Hello Bob,\r\nsee you at 10.\r\n",
      L"ITEM TYPE - CALENDAR\r\n" + BuildAppointmentHeader(a) + BuildDetailLines(Details(L"GW.MESSAGE.APPOINTMENT")) +
          L"Body : Agenda attached.",
      L"ITEM TYPE - TASK\r\n" + BuildTaskHeader(t) + BuildDetailLines(Details(L"GW.MESSAGE.TASK")) + L"Body : "};
  folderstep::Stage s;
  for (const CString& text : texts) {
    const std::wstring engineText = WrittenByTheEngine(text);
    ASSERT_NE(engineText.find(L"Item ID : "), std::wstring::npos);  // the engine wrote its own lines
    s.preview.ShowItem(engineText.c_str(), L"", L"plan.doc");
    const int n = s.preview.m_textEdit.GetWindowTextLength();
    std::wstring textTab(static_cast<size_t>(n) + 1, L'\0');
    ::GetWindowTextW(s.preview.m_textEdit.GetSafeHwnd(), &textTab[0], n + 1);
    textTab.resize(static_cast<size_t>(n));
    EXPECT_EQ(textTab, engineText);
    const HWND rich = s.preview.m_container.m_richText.GetSafeHwnd();
    std::wstring html(static_cast<size_t>(::GetWindowTextLengthW(rich)) + 1, L'\0');
    ::GetWindowTextW(rich, &html[0], static_cast<int>(html.size()));
    for (const wchar_t* line : {L"ITEM TYPE - ", L"Item ID : ", L"Body : "})
      EXPECT_NE(html.find(line), std::wstring::npos) << html.size();
    EXPECT_EQ(s.preview.m_bShowAttachments, 1);
  }
}
