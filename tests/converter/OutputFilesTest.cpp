#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ContentLines.h"
#include "LogHeader.h"
#include "MailMessageBuilder.h"
#include "ItemConverter.h"
#include "MboxWriter.h"
#include "OutputFileWriter.h"
#include "OutputPaths.h"
#include "PipelineText.h"
#include "engine/ExtraAttachmentList.h"
#include "ScratchFolder.h"

using namespace pipeline;

namespace {

using pipeline_test::MakeScratch;

void Touch(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
}

TEST(PipelineOutputNames, SafeComponents) {
  struct Case {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"..", L"_"},          {L".", L"_"},           {L"a/b\\c", L"a_b_c"},      {L"What? <now>*", L"What_ _now__"},
      {L"CON", L"_CON"},      {L"com1.txt", L"_com1.txt"}, {L"Report. ", L"Report"}, {L"Ärende 日本", L"Ärende 日本"},
      {L"", L"_"},            {L"tab\there", L"tab_here"}, {L"C:", L"C_"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFileComponent(c.in), c.out) << c.in;
  EXPECT_EQ(SafeFileComponent(std::wstring(300, L'x')).size(), 120u);
}

TEST(PipelineOutputNames, OutputLocationStaysInsideDestination) {
  struct Case {
    const wchar_t* path;
    bool dropped;
    const wchar_t* folder;
    const wchar_t* name;
  } cases[] = {
      {L"Mailbox\\Inbox\\Projects\\", false, L"D:\\Out\\Inbox\\Projects\\", L"InboxProjects"},
      {L"Owner\\..\\..\\Evil\\", false, L"D:\\Out\\_\\_\\Evil\\", L"__Evil"},
      // The root's own items and the trash get folders of their own.
      {L"Owner\\", false, L"D:\\Out\\Owner\\", L"Owner"},
      {L"Trash\\", false, L"D:\\Out\\Trash\\", L"Trash"},
      {L"Inbox", false, L"D:\\Out\\Inbox\\", L"Inbox"},
      // A path the folder loop has already shortened keeps its first level.
      {L"Inbox\\Sub\\", true, L"D:\\Out\\Inbox\\Sub\\", L"InboxSub"},
      {L"", false, L"D:\\Out\\Trash\\", L"Trash"},
  };
  for (const auto& c : cases) {
    COutputLocation location = MakeOutputLocation(L"D:\\Out", c.path, c.dropped);
    EXPECT_EQ(location.folder, c.folder) << c.path;
    EXPECT_EQ(location.name, c.name) << c.path;
  }
  EXPECT_EQ(MakeOutputLocation(L"\\\\server\\share\\", L"O\\A\\", false).folder, L"\\\\server\\share\\A\\");
}

// Folders in the order the engine reports them: none may share another's output folder by
// accident, and the same folder always finds its own again.
TEST(PipelineOutputNames, DistinctFoldersNeverMerge) {
  struct Case { const wchar_t* path; const wchar_t* key; const wchar_t* folder; const wchar_t* name; };
  const Case cases[] = {
      {L"O\\A:B\\", L"1", L"D:\\Out\\A_B\\", L"A_B"},
      {L"O\\A_B\\", L"2", L"D:\\Out\\A_B (2)\\", L"A_B (2)"},
      {L"O\\A_B\\Sub\\", L"3", L"D:\\Out\\A_B (2)\\Sub\\", L"A_B (2)Sub"},
      {L"O\\A:B\\Sub\\", L"4", L"D:\\Out\\A_B\\Sub\\", L"A_BSub"},
      {L"O\\Work\\", L"5", L"D:\\Out\\Work\\", L"Work"},
      {L"O\\work\\", L"6", L"D:\\Out\\work (2)\\", L"work (2)"},
      {L"O\\.\\", L"7", L"D:\\Out\\_\\", L"_"},
      {L"O\\..\\", L"8", L"D:\\Out\\_ (2)\\", L"_ (2)"},
      {L"O\\Same\\", L"9", L"D:\\Out\\Same\\", L"Same"},
      {L"O\\Same\\", L"10", L"D:\\Out\\Same (2)\\", L"Same (2)"},  // a second folder of one name
      {L"O\\Same\\", L"9", L"D:\\Out\\Same\\", L"Same"},        // the first again
      {L"O\\Work\\", L"5", L"D:\\Out\\Work\\", L"Work"},
      {L"O\\", L"11", L"D:\\Out\\O\\", L"O"},
      {L"Trash\\", L"TRASH_FOLDER", L"D:\\Out\\Trash\\", L"Trash"},
      {L"O\\Trash\\", L"12", L"D:\\Out\\Trash (2)\\", L"Trash (2)"},
  };
  COutputFolderNames names;
  for (const auto& c : cases) {
    COutputLocation location = names.Assign(L"D:\\Out", c.path, false, c.key);
    EXPECT_EQ(location.folder, c.folder) << c.path << " key " << c.key;
    EXPECT_EQ(location.name, c.name) << c.path << " key " << c.key;
  }
  // Without keys the path alone decides; a fresh destination starts afresh.
  names.Clear();
  EXPECT_EQ(names.Assign(L"D:\\Out", L"O\\A\\", false).folder, L"D:\\Out\\A\\");
  EXPECT_EQ(names.Assign(L"D:\\Out", L"O\\a\\", false).folder, L"D:\\Out\\a (2)\\");
  EXPECT_EQ(names.Assign(L"D:\\Out", L"O\\A\\", false).folder, L"D:\\Out\\A\\");
}

TEST(PipelineOutputNames, NumberedNamesSkipWhatExistsAndWhatWasPicked) {
  std::wstring dir = MakeScratch(L"names");
  Touch(dir + L"Meeting(1).ics");  // left by an earlier run
  Touch(dir + L"other.ICS");       // names compare without case
  CNumberedNames names;
  EXPECT_EQ(names.Pick(dir, L"Meeting", L".ics"), dir + L"Meeting.ics");
  // Picked names are taken even before their files are made.
  EXPECT_EQ(names.Pick(dir, L"Meeting", L".ics"), dir + L"Meeting(2).ics");
  // Another base name in between does not make the first reuse a number.
  EXPECT_EQ(names.Pick(dir, L"Other", L".ics"), dir + L"Other(1).ics");
  EXPECT_EQ(names.Pick(dir, L"Meeting", L".ics"), dir + L"Meeting(3).ics");
  EXPECT_EQ(names.Pick(dir, L"Meeting", L".VCF"), dir + L"Meeting.VCF");
  Touch(dir + L"Meeting.ics");
  Touch(dir + L"Meeting(2).ics");
  Touch(dir + L"Meeting(3).ics");
  CNumberedNames fresh;  // a new run counts from 1 again but skips what exists
  EXPECT_EQ(fresh.Pick(dir, L"Meeting", L".ics"), dir + L"Meeting(4).ics");
  // A run that forgets its listings sees the folder as it is now.
  DeleteFileW((dir + L"Meeting.ics").c_str());
  fresh.Clear();
  EXPECT_EQ(fresh.Pick(dir, L"Meeting", L".ics"), dir + L"Meeting.ics");
}

namespace {
std::string FileBytes(const std::wstring& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) && done == bytes.size();
  return CloseHandle(h) && ok;
}

// The item text of a read mail item from Ann to Bob.
CExportedItem MailFromAnn(const std::wstring& subject, const std::wstring& body) {
  return CItemConverter::ParseItemText(L"ITEM TYPE - EMAIL\r\nCreation Date : 3/5/2012 10:00:00 AM\r\nRead Status :  READ\r\n"
                       L"From : Ann <ann@example.com>\r\nTo : bob@example.com\r\nCC : \r\nBcc : \r\nSubject : " +
                       subject + L"\r\nBody : " + body);
}

std::vector<std::wstring> FileNames(const std::wstring& dir) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((dir + L"*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return names;
}
}  // namespace

// The converted message goes straight into the .mbox; the engine's exported file is read,
// never rewritten, and no intermediate file is left beside it.
TEST(PipelineOutputWriter, MessageIsConvertedInMemory) {
  std::wstring dir = MakeScratch(L"writer");
  std::wstring scratch = dir + L"scratch\\";
  CreateFolderTree(scratch);
  const std::string eml =
      "From: Ann <ann@example.com>\r\nTo: bob@example.com\r\nSubject: Quarterly\r\n"
      "Date: Mon, 05 Mar 2012 10:00:00 +0000\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
      "From the desk of Ann.\r\n";
  ASSERT_TRUE(WriteBytes(scratch + L"item.eml", eml));

  COutputFileWriter writer;
  writer.SetDestination(dir + L"out");
  writer.SetTempFolder(scratch);
  ASSERT_TRUE(writer.SetOutputFolder(L"Mailbox\\Work\\", false));
  CExportedItem item = MailFromAnn(L"Quarterly", L"From the desk of Ann.");
  ASSERT_EQ(writer.ExportParsedItem(item, scratch + L"item.eml", L""), ExportResult::Written)
      << std::string(writer.LastError().begin(), writer.LastError().end());
  writer.Close();
  EXPECT_EQ(FileBytes(scratch + L"item.eml"), eml);
  // Beside it only the side folder and list file of attached messages (none here).
  std::vector<std::wstring> names = FileNames(scratch);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"11comtextjjAttach.t", L"item.eml", L"tempAttZeph"}));
  EXPECT_EQ(FileBytes(scratch + L"11comtextjjAttach.t"), "");
  std::string mbox = FileBytes(writer.MboxPath());
  EXPECT_EQ(mbox.compare(0, 22, "From ann@example.com M"), 0) << mbox;
  EXPECT_NE(mbox.find("Subject: Quarterly\r\n"), std::string::npos) << mbox;
  // The item's read flag is not written into the message.
  EXPECT_EQ(mbox.find("Status:"), std::string::npos) << mbox;
}

// An item without a valid creation date gets no "Received" line, and its "From " line repeats
// the date of the message before it.
TEST(PipelineOutputWriter, AnItemWithoutADateTakesTheDateOfThePreviousMessage) {
  const std::wstring dir = MakeScratch(L"undated");
  COutputFileWriter writer;
  writer.SetDestination(dir + L"out");
  writer.SetTempFolder(dir);
  ASSERT_TRUE(writer.SetOutputFolder(L"Mailbox\\Inbox\\", false));
  ASSERT_EQ(writer.ExportParsedItem(MailFromAnn(L"First", L"one"), L"", L""), ExportResult::Written);
  CExportedItem undated = MailFromAnn(L"Second", L"two");
  undated.m_dtCreated = CItemDate();
  ASSERT_EQ(writer.ExportParsedItem(undated, L"", L""), ExportResult::Written);
  writer.Close();
  const std::string mbox = FileBytes(writer.MboxPath());
  const size_t second = mbox.find("\r\nFrom ann@example.com ");
  ASSERT_NE(second, std::string::npos) << mbox;
  const std::string firstLine = mbox.substr(0, mbox.find("\r\n"));
  const std::string secondLine = mbox.substr(second + 2, mbox.find("\r\n", second + 2) - second - 2);
  EXPECT_EQ(firstLine, "From ann@example.com Mon Mar  5 10:00:00 2012");
  EXPECT_EQ(secondLine, firstLine);
  const std::string first = mbox.substr(0, second);
  const size_t received = first.find("\r\nReceived: from by with mapi;");
  ASSERT_NE(received, std::string::npos) << mbox;
  const std::string line = first.substr(received + 2, first.find("\r\n", received + 2) - received - 2);
  EXPECT_NE(line.find("Monday, 05 March 2012 10:00:00 "), std::string::npos) << line;
  EXPECT_EQ(mbox.find("Received:", second), std::string::npos) << mbox;
  EXPECT_NE(mbox.find("Subject: Second\r\n", second), std::string::npos) << mbox;
}

// The messages attached to an item are saved into the side folder, listed in the list file
// (a name already there saved with "(1)" before it), and still reach the .mbox inside the message.
TEST(PipelineOutputWriter, AttachedMessagesAreSavedAside) {
  std::wstring dir = MakeScratch(L"attached \u00e9t\u00e9");  // a temporary folder outside ASCII
  std::wstring scratch = dir + L"scratch\\";
  CreateFolderTree(scratch);
  const std::string inner = "From: Cy <cy@example.com>\r\nSubject: Forwarded %s\r\n\r\nInner %s.\r\n";
  auto attached = [&](const char* tag) {
    std::string text = inner;
    for (int k = 0; k < 2; ++k) text.replace(text.find("%s"), 2, tag);
    return "--b1\r\nContent-Type: message/rfc822\r\nContent-Disposition: attachment; filename=\"fwd.eml\"\r\n\r\n" +
           text;
  };
  const std::string eml = "From: Ann <ann@example.com>\r\nTo: bob@example.com\r\nSubject: Two forwards\r\n"
                          "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
                          "--b1\r\nContent-Type: text/plain\r\n\r\nSee both.\r\n" +
                          attached("one") + attached("two") + "--b1--\r\n";
  ASSERT_TRUE(WriteBytes(scratch + L"item.eml", eml));
  COutputFileWriter writer;
  writer.SetDestination(dir + L"out");
  writer.SetTempFolder(scratch);
  ASSERT_TRUE(writer.SetOutputFolder(L"Mailbox\\Inbox\\", false));
  ASSERT_EQ(writer.ExportParsedItem(MailFromAnn(L"Two forwards", L"See both."), scratch + L"item.eml", L""),
            ExportResult::Written);
  const std::wstring list = L"fwd.eml\r\n(1)fwd.eml\r\n";
  EXPECT_EQ(FileBytes(scratch + L"11comtextjjAttach.t"),
            std::string(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(wchar_t)));
  EXPECT_NE(FileBytes(scratch + L"tempAttZeph\\fwd.eml").find("Inner one."), std::string::npos);
  EXPECT_NE(FileBytes(scratch + L"tempAttZeph\\(1)fwd.eml").find("Inner two."), std::string::npos);
  std::string mbox = FileBytes(writer.MboxPath());
  EXPECT_NE(mbox.find("Inner one."), std::string::npos) << mbox;
  EXPECT_NE(mbox.find("Inner two."), std::string::npos) << mbox;
}

// Numbered names come from one listing of the folder; a file another program makes later
// under the next name is not replaced: the item takes the name after it.
TEST(PipelineOutputWriter, CalendarFilesNeverReplaceLaterFiles) {
  std::wstring dir = MakeScratch(L"numbered");
  COutputFileWriter writer;
  writer.SetDestination(dir + L"out");
  writer.SetTempFolder(dir);
  ASSERT_TRUE(writer.SetOutputFolder(L"Mailbox\\Calendar\\", false));
  CExportedItem item = CItemConverter::ParseItemText(
      L"ITEM TYPE - CALENDAR\r\nCreation Date : 3/5/2012 10:00:00 AM\r\nRead Status :  READ\r\n"
      L"From : Ann <ann@example.com>\r\nTo : \r\nCC : \r\nBcc : \r\nSubject : Review\r\n"
      L"Start Date : 3/6/2012 9:00:00 AM\r\nEnd Date : 3/6/2012 10:00:00 AM\r\nLocation : Room 4\r\nBody : ");
  ASSERT_EQ(writer.ExportParsedItem(item, L"", L""), ExportResult::Written);
  std::wstring folder = writer.Location().folder;
  Touch(folder + L"Review(1).ics");
  ASSERT_EQ(writer.ExportParsedItem(item, L"", L""), ExportResult::Written);
  EXPECT_EQ(FileBytes(folder + L"Review(1).ics"), "");
  std::string first = FileBytes(folder + L"Review.ics"), second = FileBytes(folder + L"Review(2).ics");
  EXPECT_NE(first.find("LOCATION:Room 4"), std::string::npos) << first;
  EXPECT_NE(second.find("LOCATION:Room 4"), std::string::npos) << second;
}

// An address book reached a second way in one mailbox's run is said written again; the next
// mailbox of the session (its own destination, or the same one) starts with none written.
TEST(PipelineOutputWriter, AddressBooksWrittenAgainOnlyWithinOneMailbox) {
  const std::wstring dir = MakeScratch(L"books");
  COutputFileWriter writer;
  writer.SetTempFolder(dir);
  CExportedItem card;
  card.m_nType = ITEM_CONTACT;
  card.m_strAddressBook = L"Frequent Contacts";
  card.m_strSubject = L"Ann";
  const struct {
    const wchar_t* destination;  // a mailbox's run begins (none: the same run goes on)
    const wchar_t* folder;
    bool again;
  } runs[] = {
      {L"first", L"Mailbox\\Frequent Contacts\\", false}, {nullptr, L"Mailbox\\Contacts\\", true},
      {L"second", L"Mailbox\\Frequent Contacts\\", false}, {L"first", L"Mailbox\\Frequent Contacts\\", false},
  };
  std::wstring firstFolder;
  for (const auto& run : runs) {
    if (run.destination) writer.SetDestination(dir + run.destination);
    ASSERT_TRUE(writer.SetOutputFolder(run.folder, false));
    if (firstFolder.empty()) firstFolder = writer.Location().folder;
    ASSERT_EQ(writer.ExportParsedItem(card, L"", L""), ExportResult::Written) << run.folder;
    EXPECT_EQ(writer.LastNote(), run.again ? L"Address book Frequent Contacts: written again here; it was already "
                                             L"written to " + firstFolder
                                           : std::wstring())
        << run.folder;
    writer.Close();
  }
}

TEST(PipelineOutputNames, CreateFolderTreeMakesEveryLevel) {
  std::wstring dir = MakeScratch(L"tree");
  EXPECT_TRUE(CreateFolderTree(dir + L"a\\Ünï\\c\\"));
  EXPECT_TRUE(DirectoryExists(dir + L"a\\Ünï\\c"));
  EXPECT_TRUE(CreateFolderTree(dir + L"a\\Ünï\\c\\"));  // existing levels are fine
  EXPECT_FALSE(CreateFolderTree(L"NoBackslash"));
  // Long-path and network forms keep their prefix; only the levels below it are made.
  EXPECT_TRUE(CreateFolderTree(L"\\\\?\\" + dir + L"long\\form\\"));
  EXPECT_TRUE(DirectoryExists(dir + L"long\\form"));
  EXPECT_FALSE(CreateFolderTree(L"\\\\no-such-server-here\\share\\a\\"));
  // A file in the way makes it fail instead of pretending.
  Touch(dir + L"file");
  EXPECT_FALSE(CreateFolderTree(dir + L"file\\sub\\"));
}

TEST(PipelineMbox, EntryIsQuotedAndSeparated) {
  SYSTEMTIME t{2012, 3, 1, 5, 14, 3, 22, 0};
  const char message[] =
      "From: a@b\nSubject: x\n\nFrom the start\n>From quoted\n>>From twice\nFromage\r\nline\rsplit\n";
  std::string entry;
  CMboxWriter::BuildEntry("a@b", t, message, sizeof message - 1, entry);
  // The writer's own length line comes first: the entry's bytes from "From " through its blank line.
  EXPECT_EQ(entry,
            "From a@b Mon Mar  5 14:03:22 2012\r\nX-Mbox-Entry-Length: 157\r\n"
            "From: a@b\r\nSubject: x\r\n\r\n>From the start\r\n>>From quoted\r\n>>>From twice\r\nFromage\r\n"
            "line\r\nsplit\r\n\r\n");
  EXPECT_EQ(entry.size(), 157u);
  std::string noFinalBreak;
  CMboxWriter::BuildEntry("MAILER-DAEMON", t, "From x", 6, noFinalBreak);
  EXPECT_EQ(noFinalBreak, "From MAILER-DAEMON Mon Mar  5 14:03:22 2012\r\nX-Mbox-Entry-Length: 81\r\n>From x\r\n\r\n");
  EXPECT_EQ(noFinalBreak.size(), 81u);
  // With the item's id; a length whose digits carry it past a power of ten counts them too.
  std::string withId;
  CMboxWriter::BuildEntry("MAILER-DAEMON", t, "", 0, withId, "M-0001");
  EXPECT_EQ(withId, "From MAILER-DAEMON Mon Mar  5 14:03:22 2012\r\nX-Mbox-Entry-Length: 96\r\n"
                    "X-GroupWise-Id: M-0001\r\n\r\n");
  EXPECT_EQ(withId.size(), 96u);
  // 98 bytes and two digits would say 100, which takes three: 101.
  std::string padded;
  CMboxWriter::BuildEntry("MAILER-DAEMON", t, "", 0, padded, "M-00000001");
  EXPECT_EQ(padded.substr(45, 26), "X-Mbox-Entry-Length: 101\r\n");
  EXPECT_EQ(padded.size(), 101u);
}

TEST(PipelineMbox, EnvelopeSenderAndDate) {
  EXPECT_EQ(EnvelopeSender(L"Anna Berg <anna.berg@example.com>"), "anna.berg@example.com");
  EXPECT_EQ(EnvelopeSender(L"bo@example.com"), "bo@example.com");
  EXPECT_EQ(EnvelopeSender(L"\"Svensson, Åke\" <ake@exämple.se>"), "ake@ex\xC3\xA4mple.se");
  EXPECT_EQ(EnvelopeSender(L"Just A Name"), "MAILER-DAEMON");
  EXPECT_EQ(EnvelopeSender(L""), "MAILER-DAEMON");
  EXPECT_EQ(EnvelopeSender(L"<a b@c>"), "ab@c");
  SYSTEMTIME t{2026, 12, 6, 12, 5, 2, 29, 0};
  EXPECT_EQ(AsctimeDate(t), "Sat Dec 12 05:02:29 2026");
  EXPECT_EQ(AsctimeDate(t).size(), 24u);
}

TEST(PipelineMbox, FailedAppendLeavesFileUnchanged) {
  std::wstring dir = MakeScratch(L"mbox");
  std::wstring path = dir + L"Inbox.mbox";
  SYSTEMTIME t{2012, 3, 1, 5, 14, 3, 22, 0};
  CMboxWriter writer;
  ASSERT_TRUE(writer.Append(path, "a@b", t, "Subject: one\r\n\r\nbody\r\n", 23));
  writer.Close();
  std::string before;
  {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buf[4096];
    DWORD n = 0;
    ReadFile(h, buf, sizeof buf, &n, nullptr);
    before.assign(buf, n);
    CloseHandle(h);
  }
  // A second writer cannot append while the file is locked against writing.
  HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(writer.Append(path, "a@b", t, "Subject: two\r\n\r\n", 16));
  CloseHandle(lock);
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, before.size());
  EXPECT_TRUE(writer.Append(path, "a@b", t, "Subject: two\r\n\r\n", 16));
}

// The .mbox file is opened, appended to and closed for every message: between two messages
// another program may take it for itself, and the next message still goes in.
TEST(PipelineMbox, NothingStaysOpenBetweenMessages) {
  std::wstring path = MakeScratch(L"closed") + L"Inbox.mbox";
  SYSTEMTIME t{2012, 3, 1, 5, 14, 3, 22, 0};
  CMboxWriter writer;
  ASSERT_TRUE(writer.Append(path, "a@b", t, "Subject: one\r\n\r\nbody\r\n", 23));
  HANDLE alone = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(alone, INVALID_HANDLE_VALUE) << "the writer still holds the file";
  if (alone != INVALID_HANDLE_VALUE) CloseHandle(alone);
  ASSERT_TRUE(writer.Append(path, "a@b", t, "Subject: two\r\n\r\nbody\r\n", 23));
  std::string first, second;
  CMboxWriter::BuildEntry("a@b", t, "Subject: one\r\n\r\nbody\r\n", 23, first);
  CMboxWriter::BuildEntry("a@b", t, "Subject: two\r\n\r\nbody\r\n", 23, second);
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, first.size() + second.size());
}

// A file left by another program may end in the middle of a line; the next separator must
// still start a line of its own, or the new message is read as part of the last one.
TEST(PipelineMbox, AppendAfterUnfinishedLastLineStartsNewLine) {
  std::wstring path = MakeScratch(L"unfinished") + L"Inbox.mbox";
  const std::string old = "From a@b Mon Mar  5 14:03:22 2012\r\nSubject: old\r\n\r\nlast line";
  {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    WriteFile(h, old.data(), static_cast<DWORD>(old.size()), &n, nullptr);
    CloseHandle(h);
  }
  SYSTEMTIME t{2012, 3, 1, 5, 14, 3, 22, 0};
  CMboxWriter writer;
  ASSERT_TRUE(writer.Append(path, "c@d", t, "Subject: new\r\n\r\nbody\r\n", 24));
  ASSERT_TRUE(writer.Append(path, "e@f", t, "Subject: third\r\n\r\nbody\r\n", 26));
  writer.Close();
  std::string entry2, entry3;
  CMboxWriter::BuildEntry("c@d", t, "Subject: new\r\n\r\nbody\r\n", 24, entry2);
  CMboxWriter::BuildEntry("e@f", t, "Subject: third\r\n\r\nbody\r\n", 26, entry3);
  std::string content;
  {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buf[4096];
    DWORD n = 0;
    ReadFile(h, buf, sizeof buf, &n, nullptr);
    content.assign(buf, n);
    CloseHandle(h);
  }
  // The old text stays; the old last line is ended and set apart by a blank line; only once.
  EXPECT_EQ(content, old + "\r\n\r\n" + entry2 + entry3);
}

// Writes only part of what it is given, as a full disk would.
class CShortWriter : public CMboxWriter {
 protected:
  bool WriteChunk(HANDLE file, const char* data, DWORD size, DWORD& done) override {
    WriteFile(file, data, size / 2, &done, nullptr);
    return false;
  }
};

TEST(PipelineMbox, WriteFailingPartWayIsRolledBack) {
  std::wstring path = MakeScratch(L"rollback") + L"Inbox.mbox";
  SYSTEMTIME t{2012, 3, 1, 5, 14, 3, 22, 0};
  {
    CMboxWriter good;
    ASSERT_TRUE(good.Append(path, "a@b", t, "Subject: one\r\n\r\nbody\r\n", 23));
  }
  std::string first;
  CMboxWriter::BuildEntry("a@b", t, "Subject: one\r\n\r\nbody\r\n", 23, first);
  {
    CShortWriter failing;
    EXPECT_FALSE(failing.Append(path, "a@b", t, "Subject: two\r\n\r\nsecond body\r\n", 30));
  }
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, first.size());  // no half message left behind
  CMboxWriter again;
  EXPECT_TRUE(again.Append(path, "a@b", t, "Subject: three\r\n\r\n", 18));
  ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
  std::string third;
  CMboxWriter::BuildEntry("a@b", t, "Subject: three\r\n\r\n", 18, third);
  EXPECT_EQ(data.nFileSizeLow, first.size() + third.size());
}

// A folder whose first message cannot be written leaves no empty .mbox behind; one that
// already held messages keeps them.
TEST(PipelineMbox, FailedFirstWriteLeavesNoEmptyFile) {
  const std::wstring folder = MakeScratch(L"nofile");
  const std::wstring fresh = folder + L"Fresh.mbox";
  SYSTEMTIME t{2012, 3, 1, 5, 14, 3, 22, 0};
  {
    CShortWriter failing;
    EXPECT_FALSE(failing.Append(fresh, "a@b", t, "Subject: one\r\n\r\nbody\r\n", 23));
    EXPECT_FALSE(failing.Append(fresh, "a@b", t, "Subject: two\r\n\r\nbody\r\n", 23));
  }
  EXPECT_EQ(GetFileAttributesW(fresh.c_str()), INVALID_FILE_ATTRIBUTES);
  // An empty file that was there before this writer is not its to remove.
  const std::wstring earlier = folder + L"Earlier.mbox";
  HANDLE made = CreateFileW(earlier.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  CloseHandle(made);
  {
    CShortWriter failing;
    EXPECT_FALSE(failing.Append(earlier, "a@b", t, "Subject: one\r\n\r\nbody\r\n", 23));
  }
  EXPECT_NE(GetFileAttributesW(earlier.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(PipelineContentLines, EscapingAndFoldingKeepUtf8Whole) {
  EXPECT_EQ(EscapeText(L"a,b;c\\d\r\ne\rf\ng"), "a\\,b\\;c\\\\d\\ne\\nf\\ng");
  std::string out;
  std::wstring value;
  for (int i = 0; i < 60; ++i) value += L"ä€";  // 2- and 3-byte sequences
  AppendContentLine(out, "SUMMARY", EscapeText(value));
  size_t start = 0;
  std::string unfolded;
  while (start < out.size()) {
    size_t end = out.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    std::string line = out.substr(start, end - start);
    EXPECT_LE(line.size(), 75u);
    // No line starts in the middle of a UTF-8 sequence.
    std::string content = start == 0 ? line : line.substr(1);
    if (start != 0) {
      EXPECT_EQ(line[0], ' ');
    }
    ASSERT_FALSE(content.empty());
    EXPECT_NE(static_cast<unsigned char>(content[0]) & 0xC0, 0x80);
    unfolded += content;
    start = end + 2;
  }
  EXPECT_EQ(FromUtf8(unfolded), L"SUMMARY:" + value);
}

TEST(PipelineLogHeader, PasswordsMaskedAndValuesAsStored) {
  CBatchMailbox m{L"Online", L"anna", L"secret", L"10.0.0.1", L"1677", L"<Empty>", L"<Empty>", L"<Empty>",
                  L"<Empty>", L"<Empty>", L"<Empty>", L"C:\\Out", L"NO", L"<Empty>"};
  EXPECT_EQ(BuildLogHeader(m),
            L"Login Mode :Online\r\nUser Id :anna\r\nPassword : ****\r\nIp Address :10.0.0.1\r\nPort No :1677\r\n"
            L"Caching Mailbox Path :<Empty>\r\nRemote Mailbox Path :<Empty>\r\nCommand Line :<Empty>\r\n"
            L"Remote User Name : <Empty>\r\nRemote User Password : <Empty>\r\nRemote User Computer//Ip : <Empty>\r\n"
            L"Destination Path :C:\\Out\r\nSave Archive :NO\r\nArchive Path :<Empty>\r\n");
  m.password = L"";
  m.sharePassword = L"x";
  std::wstring header = BuildLogHeader(m);
  EXPECT_NE(header.find(L"Password :\r\n"), std::wstring::npos);
  EXPECT_NE(header.find(L"Remote User Password :  ****\r\n"), std::wstring::npos);
  EXPECT_EQ(header.find(L"secret"), std::wstring::npos);

  struct {
    const wchar_t* text;
    int mode;
  } modes[] = {{L"Online", 2}, {L"CACHING MAILBOX PATH", 3}, {L"Remote Mailbox Path", 4},
               {L"Command Line (for advance migration)", 5}, {L"Default", -1}, {L"", -1}};
  for (const auto& c : modes) EXPECT_EQ(ConnectionModeOf(c.text), c.mode) << c.text;
  EXPECT_EQ(EmptyMarkerToBlank(L"<Empty>"), L"");
  EXPECT_EQ(EmptyMarkerToBlank(L"x"), L"x");
}

}  // namespace
