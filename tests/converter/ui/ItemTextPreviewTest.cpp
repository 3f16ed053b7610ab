// What the preview shows of an item text as the engine writes it: the engine's own writer (its
// header and detail lines, "Body : " and the body, into its item text file) is compiled in,
// its file is read back and handed to the preview. The operator reads the sender, recipients,
// subject, dates and the body; the engine's bookkeeping (type line, read state, class, id,
// address kinds, recipient records) stays out.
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

const wchar_t* const kBookkeeping[] = {L"ITEM TYPE", L"Read Status", L"Item Class", L"Item ID", L"Sender Name",
                                       L"Sender Address", L"Recipient :", L"internal", L"Delivered Date",
                                       L"4F2A1B0C", L"Bcc :"};

}  // namespace

TEST(ItemTextPreview, MailShowsItsLinesAndBodyWithoutTheEnginesBookkeeping) {
  MailItemInfo info;
  info.read = false;
  info.created = Date(2026, 12, 1, 9, 30);
  info.from = L"Ann Example";
  info.to = L"Bob Example <bob@example.test>;";
  info.cc = L"Cy <cy@other.test>;";
  info.subject = L"Plans for Monday";
  const CString text = L"ITEM TYPE - EMAIL\r\n" + BuildMailHeader(info) + BuildDetailLines(Details(L"GW.MESSAGE.MAIL")) +
                       L"Body : Hello Bob,\r\nsee you at 10.\r\n";
  const std::wstring engineText = WrittenByTheEngine(text);
  ASSERT_NE(engineText.find(L"Item ID : "), std::wstring::npos);  // the engine wrote its own lines

  const std::wstring shown = ReadableItemText(engineText);
  for (const wchar_t* line : {L"From : Ann Example\r\n", L"To : Bob Example <bob@example.test>\r\n",
                              L"CC : Cy <cy@other.test>\r\n", L"Subject : Plans for Monday\r\n"})
    EXPECT_NE(shown.find(line), std::wstring::npos) << line;
  for (const wchar_t* hidden : kBookkeeping) EXPECT_EQ(shown.find(hidden), std::wstring::npos) << hidden;
  // The body follows a blank line, as it was.
  const std::wstring body = L"\r\nHello Bob,\r\nsee you at 10.\r\n";
  ASSERT_GE(shown.size(), body.size());
  EXPECT_EQ(shown.substr(shown.size() - body.size()), body);

  // The preview's two tabs show it so; the rich-text window has no engine lines either.
  folderstep::Stage s;
  s.preview.ShowItem(engineText.c_str(), L"", L"plan.doc");
  const int n = s.preview.m_textEdit.GetWindowTextLength();
  std::wstring textTab(static_cast<size_t>(n) + 1, L'\0');
  ::GetWindowTextW(s.preview.m_textEdit.GetSafeHwnd(), &textTab[0], n + 1);
  textTab.resize(static_cast<size_t>(n));
  EXPECT_EQ(textTab, shown);
  const HWND rich = s.preview.m_container.m_richText.GetSafeHwnd();
  std::wstring html(static_cast<size_t>(::GetWindowTextLengthW(rich)) + 1, L'\0');
  ::GetWindowTextW(rich, &html[0], static_cast<int>(html.size()));
  EXPECT_NE(html.find(L"Hello Bob,"), std::wstring::npos);
  EXPECT_NE(html.find(L"From : Ann Example"), std::wstring::npos);
  for (const wchar_t* hidden : kBookkeeping) EXPECT_EQ(html.find(hidden), std::wstring::npos) << hidden;
  EXPECT_EQ(s.preview.m_bShowAttachments, 1);
}

TEST(ItemTextPreview, AppointmentsAndTasksKeepTheirDatesAndPlace) {
  AppointmentItemInfo a;
  a.from = L"Ann Example";
  a.subject = L"Review";
  a.start = Date(2026, 12, 3, 14, 0);
  a.end = Date(2026, 12, 3, 15, 0);
  a.place = L"Room 4";
  ItemDetails d = Details(L"GW.MESSAGE.APPOINTMENT");
  d.allDay = 0;
  std::wstring shown = ReadableItemText(WrittenByTheEngine(L"ITEM TYPE - CALENDAR\r\n" + BuildAppointmentHeader(a) +
                                                           BuildDetailLines(d) + L"Body : Agenda attached."));
  EXPECT_NE(shown.find(L"Start Date : " + std::wstring(DateToText(a.start).GetString())), std::wstring::npos);
  EXPECT_NE(shown.find(L"End Date : "), std::wstring::npos);
  EXPECT_NE(shown.find(L"Location : Room 4\r\n"), std::wstring::npos);
  EXPECT_NE(shown.find(L"All Day : NO\r\n"), std::wstring::npos);
  EXPECT_EQ(shown.substr(shown.size() - 16), L"Agenda attached.");
  for (const wchar_t* hidden : kBookkeeping) EXPECT_EQ(shown.find(hidden), std::wstring::npos) << hidden;

  TaskItemInfo t;
  t.from = L"Ann Example";
  t.subject = L"File the report";
  t.due = Date(2026, 12, 9);
  ItemDetails td = Details(L"GW.MESSAGE.TASK");
  td.completed = 1;
  shown = ReadableItemText(
      WrittenByTheEngine(L"ITEM TYPE - TASK\r\n" + BuildTaskHeader(t) + BuildDetailLines(td) + L"Body : "));
  EXPECT_NE(shown.find(L"Due Date : "), std::wstring::npos);
  EXPECT_NE(shown.find(L"Completed : YES\r\n"), std::wstring::npos);
  // A line without a value is left out: no empty "Start Date : ".
  EXPECT_EQ(shown.find(L"Start Date"), std::wstring::npos);

  // Text that is not an item text (a contact card) is shown as it came.
  const std::wstring card = L"Address Book Name : Frequent\r\n\r\nName : Ann\r\n";
  EXPECT_EQ(ReadableItemText(card), card);
}
