// A run that adds to an earlier one: what the earlier run left whole is found and not written
// again, and what it left cut short (killed in the middle of a write) is removed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "EarlierOutput.h"
#include "ItemConverter.h"
#include "MboxWriter.h"
#include "OutputFileWriter.h"
#include "OutputPaths.h"
#include "ScratchFolder.h"

using namespace pipeline;
using pipeline_test::MakeScratch;

namespace {

std::string Bytes(const std::wstring& path) {
  std::string bytes;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  char buffer[65536];
  DWORD n = 0;
  while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n) bytes.append(buffer, n);
  CloseHandle(h);
  return bytes;
}

void Put(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(h);
}

std::string Entry(const std::string& id, const std::string& subject) {
  const SYSTEMTIME t{2012, 3, 1, 5, 14, 3, 22, 0};
  const std::string message = "Subject: " + subject + "\r\n\r\nFrom the body of " + subject + "\r\nlast line\r\n";
  std::string entry;
  CMboxWriter::BuildEntry("a@b", t, message.data(), message.size(), entry, id);
  return entry;
}

}  // namespace

// The last entry cut at any point of its writing goes; the whole ones before it (another
// writer's among them) stay as they were and are counted, each id as often as it is there.
TEST(EarlierOutput, MboxEntryCutShortIsRemovedWhereverItWasCut) {
  const std::string foreign = "From x@y Sat Jan  1 00:00:00 2000\r\nSubject: another writer's\r\n\r\nhello\r\n\r\n";
  const std::string whole = Entry("A", "one") + Entry("B", "two") + foreign + Entry("A", "three");
  const std::string last = Entry("C", "four");
  const size_t separatorEnd = last.find("\r\n") + 2;
  const size_t idLine = last.find("X-GroupWise-Id");
  const struct {
    const char* where;
    size_t keep;
  } cuts[] = {
      {"inside the separator line", 10},
      {"after the separator line", separatorEnd},
      {"inside the length line", separatorEnd + 12},
      {"inside the id line", idLine + 5},
      {"in the body", last.find("From the body") + 8},
      {"before the closing blank line", last.size() - 2},
      {"one byte short", last.size() - 1},
  };
  const std::wstring dir = MakeScratch(L"earlier-mbox");
  for (const auto& cut : cuts) {
    const std::wstring path = dir + L"Inbox.mbox";
    Put(path, whole + last.substr(0, cut.keep));
    CMboxContents contents;
    std::wstring error;
    ASSERT_TRUE(ReadMboxContents(path, contents, error)) << cut.where;
    EXPECT_EQ(Bytes(path), whole) << cut.where;
    EXPECT_EQ(contents.cutOffset, static_cast<LONGLONG>(whole.size())) << cut.where;
    EXPECT_EQ(contents.cutBytes, static_cast<LONGLONG>(cut.keep)) << cut.where;
    EXPECT_EQ(contents.entries, 4) << cut.where;
    EXPECT_EQ(contents.ids.Size(), 3u) << cut.where;
    EXPECT_TRUE(contents.ids.Take("A") && contents.ids.Take("A") && !contents.ids.Take("A")) << cut.where;
    EXPECT_TRUE(contents.ids.Take("B")) << cut.where;
    EXPECT_FALSE(contents.ids.Take("C")) << cut.where;
  }
  // Whole, it stays whole; the last entry counts.
  const std::wstring path = dir + L"Whole.mbox";
  Put(path, whole + last);
  CMboxContents contents;
  std::wstring error;
  ASSERT_TRUE(ReadMboxContents(path, contents, error));
  EXPECT_EQ(Bytes(path), whole + last);
  EXPECT_EQ(contents.cutOffset, -1);
  EXPECT_TRUE(contents.ids.Take("C"));
  // Nothing whole at all: the file goes, so that no empty mailbox stands for the folder.
  const std::wstring lone = dir + L"Lone.mbox";
  Put(lone, last.substr(0, last.size() / 2));
  ASSERT_TRUE(ReadMboxContents(lone, contents, error));
  EXPECT_FALSE(FileExists(lone));
  // No file: nothing there, no error.
  EXPECT_TRUE(ReadMboxContents(dir + L"None.mbox", contents, error));
  EXPECT_EQ(contents.entries, 0);
}

// A cut entry with whole ones after it (appended by a version that did not repair first) is not
// counted, and the entries after it are.
TEST(EarlierOutput, EntryShorterThanItsLengthInTheMiddleIsNotCounted) {
  const std::string cut = Entry("A", "cut");
  const std::string after = Entry("B", "after");
  const std::wstring path = MakeScratch(L"earlier-middle") + L"Inbox.mbox";
  const std::string bytes = cut.substr(0, cut.size() - 20) + "\r\n\r\n" + after;
  Put(path, bytes);
  CMboxContents contents;
  std::wstring error;
  ASSERT_TRUE(ReadMboxContents(path, contents, error));
  EXPECT_EQ(Bytes(path), bytes);
  EXPECT_FALSE(contents.ids.Take("A"));
  EXPECT_TRUE(contents.ids.Take("B"));
}

// A file another program has rewritten since (its line ends made bare LF) is never cut: the
// last entry's length runs past the end, but that is no sign of a write left unfinished.
TEST(EarlierOutput, AFileRewrittenByAnotherProgramLosesNothing) {
  std::string crlf = Entry("A", "one") + Entry("B", "two") + Entry("C", "three");
  std::string lf;
  for (char c : crlf)
    if (c != '\r') lf += c;
  const std::wstring path = MakeScratch(L"earlier-rewritten") + L"Inbox.mbox";
  Put(path, lf);
  CMboxContents contents;
  std::wstring error;
  ASSERT_TRUE(ReadMboxContents(path, contents, error));
  EXPECT_EQ(Bytes(path), lf);
  EXPECT_EQ(contents.cutOffset, -1);
}

// A mail reader's header lines added to an entry, as it writes them: with bare line ends, at
// the end of the header.
std::string Touched(const std::string& entry, const std::string& lines) {
  std::string changed = entry;
  changed.insert(changed.find("\r\n\r\n") + 2, lines);
  return changed;
}

// An .mbox a mail reader has read, flagged and synced: every message whose id is still there is
// the item, however the reader grew its header; a message it deleted is simply not there; none
// is taken for cut short and removed. One this program began after that and did not finish is.
TEST(EarlierOutput, MessagesAMailReaderChangedAreStillTheItems) {
  const std::string a = Entry("A", "one"), b = Entry("B", "two"), c = Entry("C", "three"), d = Entry("D", "four");
  const std::string e = Entry("E", "five");
  const std::string mutt = Touched(a, "Status: RO\nContent-Length: 34\nLines: 2\n") +
                           Touched(c, "Status: O\nContent-Length: 36\nLines: 2\n") +  // B deleted
                           Touched(d, "Status: RO\nContent-Length: 35\nLines: 2\n") +
                           Touched(e, "Status: O\nContent-Length: 35\nLines: 2\n");
  const std::string dovecot =
      Touched(a, "X-IMAPbase: 1765800000 0000000005\nX-UID: 1\nStatus: RO\nX-Status: F\nX-Keywords:          "
                 "            \nContent-Length: 34\n") +
      Touched(b, "X-UID: 2\nStatus: O\nX-Status: F\nX-Keywords:                      \nContent-Length: 34\n") +
      Touched(d, "X-UID: 4\nStatus: O\nX-Keywords:                      \nContent-Length: 35\n") +  // C expunged
      Touched(e, "X-UID: 5\nStatus: RO\nX-Status: F\nX-Keywords:                      \nContent-Length: 35\n");
  const std::string cut = Entry("F", "six").substr(0, 60);
  const struct {
    const char* reader;
    std::string bytes;
    const char* gone;
  } cases[] = {{"mutt", mutt, "B"}, {"dovecot", dovecot, "C"}};
  const std::wstring dir = MakeScratch(L"earlier-reader");
  for (const auto& one : cases) {
    for (bool withCut : {false, true}) {
      const std::wstring path = dir + L"Inbox.mbox";
      Put(path, one.bytes + (withCut ? cut : std::string()));
      CMboxContents contents;
      std::wstring error;
      ASSERT_TRUE(ReadMboxContents(path, contents, error)) << one.reader;
      EXPECT_EQ(Bytes(path), one.bytes) << one.reader << withCut;
      EXPECT_EQ(contents.cutOffset, withCut ? static_cast<LONGLONG>(one.bytes.size()) : -1) << one.reader;
      EXPECT_EQ(contents.entries, 4) << one.reader << withCut;
      EXPECT_EQ(contents.ids.Size(), 4u) << one.reader << withCut;
      for (const char* id : {"A", "B", "C", "D", "E"})
        EXPECT_EQ(contents.ids.Take(id), std::string(id) != one.gone) << one.reader << " " << id;
    }
  }
}

// Calendar and contact files: whole ones are known by their content (whatever their write
// time and, for items without an id, their made-up UID); cut or empty ones go; other
// programs' files stay.
TEST(EarlierOutput, SideFilesCutShortAreRemovedAndWholeOnesKnown) {
  const std::string event =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1111@gwmbox\r\nDTSTAMP:20240101T000000Z\r\n"
      "SUMMARY:Plan\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  std::string sameLater = event;
  sameLater.replace(sameLater.find("1111"), 4, "2222");
  sameLater.replace(sameLater.find("20240101"), 8, "20250505");
  const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nEND:VCARD\r\n";
  const std::wstring dir = MakeScratch(L"earlier-side");
  Put(dir + L"Plan.ics", event);
  Put(dir + L"Plan(1).ics", event.substr(0, event.size() / 2));
  Put(dir + L"Ann.VCF", card);
  Put(dir + L"Empty.vcf", "");
  Put(dir + L"Other.ics", "not a calendar of ours");
  Put(dir + L"Notes.txt", "");
  CSideFiles files;
  ReadSideFiles(dir, files);
  EXPECT_EQ(files.removed.size(), 2u);
  EXPECT_FALSE(FileExists(dir + L"Plan(1).ics"));
  EXPECT_FALSE(FileExists(dir + L"Empty.vcf"));
  EXPECT_TRUE(FileExists(dir + L"Other.ics") && FileExists(dir + L"Notes.txt"));
  EXPECT_EQ(SideFileKey(event), SideFileKey(sameLater));
  EXPECT_NE(SideFileKey(event), SideFileKey(card));
  EXPECT_TRUE(files.keys.Take("ics:" + SideFileKey(sameLater)));
  EXPECT_FALSE(files.keys.Take("ics:" + SideFileKey(event)));
  EXPECT_TRUE(files.keys.Take("vcf:" + SideFileKey(card)));
}

// The writer adding to its own earlier output: items found are not written again (a calendar
// item though its write time differs), new ones are, and a second item of an id the earlier
// run wrote once is written.
TEST(EarlierOutput, WriterAddingWritesOnlyWhatIsNotThere) {
  const std::wstring dir = MakeScratch(L"earlier-writer");
  const std::wstring scratch = dir + L"scratch\\";
  CreateFolderTree(scratch);
  auto mail = [](const std::wstring& id, const std::wstring& subject) {
    return CItemConverter::ParseItemText(L"ITEM TYPE - EMAIL\r\nCreation Date : 3/5/2012 10:00:00 AM\r\nRead Status :  READ\r\n"
                         L"From : Ann <ann@example.com>\r\nTo : bob@example.com\r\nCC : \r\nBcc : \r\nSubject : " +
                         subject + L"\r\nItem ID : " + id + L"\r\nBody : body of " + subject);
  };
  const CExportedItem event = CItemConverter::ParseItemText(
      L"ITEM TYPE - CALENDAR\r\nCreation Date : 3/5/2012 10:00:00 AM\r\nRead Status :  READ\r\nFrom : Ann\r\n"
      L"To : \r\nCC : \r\nBcc : \r\nSubject : Plan\r\nStart Date : 3/6/2012 10:00:00 AM\r\n"
      L"End Date : 3/6/2012 11:00:00 AM\r\nLocation : Room 1\r\nItem ID : C-1\r\nBody : agenda");
  {
    COutputFileWriter first;
    first.SetDestination(dir + L"out");
    first.SetTempFolder(scratch);
    ASSERT_TRUE(first.SetOutputFolder(L"Mailbox\\", false));
    ASSERT_EQ(first.ExportParsedItem(mail(L"M-1", L"One"), L"", L""), ExportResult::Written);
    ASSERT_EQ(first.ExportParsedItem(mail(L"M-2", L"Two"), L"", L""), ExportResult::Written);
    ASSERT_EQ(first.ExportParsedItem(event, L"", L""), ExportResult::Written);
    first.Close();
  }
  COutputFileWriter adding;
  adding.SetDestination(dir + L"out");
  adding.SetTempFolder(scratch);
  adding.SetAddToEarlier(true);
  ASSERT_TRUE(adding.SetOutputFolder(L"Mailbox\\", false));
  EXPECT_TRUE(adding.FolderNotes().empty());
  EXPECT_EQ(adding.ExportParsedItem(mail(L"M-1", L"One"), L"", L""), ExportResult::AlreadyThere);
  EXPECT_EQ(adding.ExportParsedItem(event, L"", L""), ExportResult::AlreadyThere);
  EXPECT_EQ(adding.ExportParsedItem(mail(L"M-3", L"Three"), L"", L""), ExportResult::Written);
  EXPECT_EQ(adding.ExportParsedItem(mail(L"M-2", L"Two"), L"", L""), ExportResult::AlreadyThere);
  EXPECT_EQ(adding.ExportParsedItem(mail(L"M-2", L"Two again"), L"", L""), ExportResult::Written);
  adding.Close();
  // One, Two, then Three and the second Two.
  const std::string mbox = Bytes(adding.MboxPath());
  auto count = [&](const std::string& line) {
    size_t n = 0;
    for (size_t at = mbox.find(line); at != std::string::npos; at = mbox.find(line, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\r\nX-GroupWise-Id: "), 4u);
  EXPECT_EQ(count("\r\nX-GroupWise-Id: M-1\r\n"), 1u);
  EXPECT_EQ(count("\r\nX-GroupWise-Id: M-2\r\n"), 2u);
  EXPECT_EQ(count("\r\nX-GroupWise-Id: M-3\r\n"), 1u);
}
