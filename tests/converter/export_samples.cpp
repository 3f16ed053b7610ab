// Exports a hand-made set of items through the output target into a destination folder,
// as the migration driver does for the engine's item-saved replies. The files are then
// checked by independent readers (check_outputs.py).
#include <windows.h>

#include <cstdio>
#include <string>

#include "FolderMapping.h"
#include "MailMessageBuilder.h"
#include "OutputFileWriter.h"
#include "OutputPaths.h"

using namespace pipeline;

namespace {

// Ends in a backslash once wmain has set it, because file names are appended to it directly.
// WriteItemText depends on it, so it must be set before the first item text is written.
std::wstring g_scratch;
// Counts results that differ from the expected one. A mismatch doesn't stop the run, so a single
// run reports all of them, and the exit code is taken from this count at the end.
int g_problems = 0;

// Writes the bytes unchanged, with no newline translation, so the LF and CRLF samples stay
// distinct. CREATE_ALWAYS truncates a file left by an earlier run. Share mode 0 blocks other opens
// until CloseHandle, so the file has to be closed before an export reads it.
void WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  CloseHandle(h);
}

// Sets the item text for the next export. ExportItem is not given this path; the text is found
// through the temp folder, so call this before each export. The file name is fixed, and each call
// replaces the previous item's text. An empty string deletes the file instead of leaving an empty
// one, which sets up the case of an item without text.
void WriteItemText(const std::wstring& text) {
  std::wstring path = g_scratch + L"11comtextjj.t";
  if (text.empty()) {
    DeleteFileW(path.c_str());
    return;
  }
  // Stores the text as raw UTF-16 without a byte-order mark or terminator. wchar_t is two bytes on
  // Windows, so "Plan" becomes 8 bytes.
  WriteBytes(path, std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
}

// Builds the lines that item texts have in common and stops after Subject, so callers append the
// type's own fields and then Body. An empty argument keeps its label with nothing after it. Read
// status is fixed to READ, and CC and Bcc are blank; an item that needs other values spells out
// its whole text instead.
std::wstring Head(const wchar_t* type, const wchar_t* created, const wchar_t* from, const wchar_t* to,
                  const wchar_t* subject) {
  return std::wstring(L"ITEM TYPE - ") + type + L"\r\nCreation Date : " + created + L"\r\nRead Status :  READ\r\n" +
         L"From : " + from + L"\r\nTo : " + to + L"\r\nCC : \r\nBcc : \r\nSubject : " + subject + L"\r\n";
}

// The export has already run when this body starts, since it is evaluated as the argument `got`.
// LastError therefore describes that same export, as long as no other call on the writer comes
// between.
void Expect(COutputFileWriter& writer, ExportResult got, ExportResult want, const char* what) {
  if (got != want) {
    std::fprintf(stderr, "FAIL: %s: result %d, expected %d (%ls)\n", what, static_cast<int>(got),
                 static_cast<int>(want), writer.LastError().c_str());
    ++g_problems;
  }
}

// An mbox file starts each message with a line beginning "From ", so body lines with that prefix
// must not be mistaken for one. This message has them at the start of a part, after a blank line,
// inside a forwarded message, and once already quoted with ">". The "From:" headers don't count,
// as a colon follows the word.
const char kMailPlan[] =
    "From: Anna Berg <anna@example.com>\r\n"
    "To: Bo Ek <bo@example.com>\r\n"
    "Cc: cia@example.com\r\n"
    "Subject: =?utf-8?B?UGxhbiDDpCDml6XmnKw=?=\r\n"
    "Date: Mon, 05 Mar 2012 14:03:22 +0000\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b1\"\r\n"
    "\r\n"
    "--b1\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "\r\n"
    "From the start of the plan\r\n"
    ">From a quoted line\r\n"
    "\r\n"
    "From here too\r\n"
    "--b1\r\n"
    "Content-Type: text/plain; name=\"notes.txt\"\r\n"
    "Content-Disposition: attachment; filename=\"notes.txt\"\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "bm90ZXMgb2YgdGhlIHBsYW4=\r\n"
    "--b1\r\n"
    "Content-Type: message/rfc822\r\n"
    "\r\n"
    "From: Cia <cia@example.com>\r\n"
    "Subject: Forwarded inner\r\n"
    "\r\n"
    "From inside the forwarded message\r\n"
    "--b1--\r\n";

// Has bare LF endings, no Date and no MIME headers. Several mails below reuse it, so what differs
// between them comes from the item text and the HTML file.
const char kMailLf[] =
    "From: bo@example.com\n"
    "To: anna@example.com\n"
    "Subject: Second\n"
    "\n"
    "Plain body with LF endings\n"
    "From a line that needs quoting\n";

// What an export assembles for an item without a MIME source: dated at export time, no
// Message-ID, no trace; an HTML-only body.
const char kMailAssembled[] =
    "From: \"John Doe\" <John Doe>\r\n"
    "To: anna@example.com\r\n"
    "Subject: Summer\r\n"
    "Date: Sat, 12 Dec 2026 09:00:00 +0000\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/html; charset=utf-8\r\n"
    "\r\n"
    "<html><body><p>Summer HTML</p></body></html>\r\n";

// A text attachment in UTF-8 that does not say so.
const char kMailTextAttachment[] =
    "From: bo@example.com\r\n"
    "To: anna@example.com\r\n"
    "Subject: Notes attached\r\n"
    "Date: Thu, 08 Mar 2012 10:00:00 +0100\r\n"
    "Message-ID: <notes@example.com>\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b7\"\r\n"
    "\r\n"
    "--b7\r\n"
    "Content-Type: text/plain; charset=us-ascii\r\n"
    "\r\n"
    "See the notes.\r\n"
    "--b7\r\n"
    "Content-Type: text/plain; name=\"gruesse.txt\"\r\n"
    "Content-Disposition: attachment; filename=\"gruesse.txt\"\r\n"
    "Content-Transfer-Encoding: 8bit\r\n"
    "\r\n"
    "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln\r\n"
    "--b7--\r\n";

const char kTask[] =
    "From: anna@example.com\r\nTo: anna@example.com\r\nSubject: Do the taxes\r\n\r\nBefore May.\r\n";

}  // namespace

// One writer serves the whole run and keeps its destination, temp folder and current output folder
// between exports. Each SetOutputFolder call applies to the exports after it, so moving an item to
// another section changes where it goes.
int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: export_samples DEST SCRATCH\n");
    return 2;
  }
  std::wstring dest = argv[1];
  g_scratch = argv[2];
  // Without the separator, "C:\tmp" and "m1.eml" would join to "C:\tmpm1.eml".
  if (g_scratch.back() != L'\\') g_scratch += L'\\';
  CreateFolderTree(g_scratch);
  CreateFolderTree(dest + L"\\");

  CFolderMappingOptions mapping;
  mapping.applyFolderRename = true;
  COutputFileWriter writer;
  writer.SetDestination(dest);
  // Must be the folder WriteItemText writes to, or the exports would not find their item texts.
  writer.SetTempFolder(g_scratch);

  // Mail folder.
  writer.SetOutputFolder(MapFolderPath(L"Owner\\Mailbox\\", mapping), false);
  WriteBytes(g_scratch + L"m1.eml", kMailPlan);
  // The item text names Bo again (already in the message) and Dan (new); its body replaces the message's.
  WriteItemText(Head(L"EMAIL", L"3/5/2012 2:03:22 PM", L"Anna Berg <anna@example.com>",
                     L"Bo Ek <BO@example.com>; Dan <dan@example.com>;", L"Plan ä 日本") +
                L"Body : From the start of the plan\r\n>From a quoted line\r\n\r\nFrom here too\r\n");
  Expect(writer, writer.ExportItem(g_scratch + L"m1.eml", L""), ExportResult::Written, "mail 1");
  WriteBytes(g_scratch + L"m2.eml", kMailLf);
  // Neither source gives a date here: the message has no Date header and the creation date is
  // blank. The export must still succeed.
  WriteItemText(Head(L"EMAIL", L"", L"bo@example.com", L"anna@example.com", L"Second") +
                L"Body : Plain body with LF endings\r\nFrom a line that needs quoting");
  Expect(writer, writer.ExportItem(g_scratch + L"m2.eml", L""), ExportResult::Written, "mail 2 (no date)");
  // A message file and HTML text in a folder whose name is outside the ANSI code page.
  std::wstring wide = g_scratch + L"Ärger 日本 Встреча\\";
  // CreateFileW does not create missing folders, so this comes before the two writes. Only the
  // message and the HTML go here; the item text stays in the scratch folder.
  CreateFolderTree(wide);
  WriteBytes(wide + L"m3.eml", kMailLf);
  WriteBytes(wide + L"m3.htm", "<html><body><p>Wide path HTML \xC3\xA4</p></body></html>");
  WriteItemText(Head(L"EMAIL", L"3/7/2012 9:00:00 AM", L"bo@example.com", L"anna@example.com", L"Wide path") +
                L"Body : Wide path plain");
  Expect(writer, writer.ExportItem(wide + L"m3.eml", wide + L"m3.htm"), ExportResult::Written, "wide path");
  // An HTML text in the charset its meta tag names.
  WriteBytes(g_scratch + L"m4.eml", kMailLf);
  // The body bytes are windows-1251 and not valid UTF-8: CF would need a continuation byte from 80
  // to BF, but F0 follows. Only the meta tag tells a reader how to decode them.
  WriteBytes(g_scratch + L"m4.htm",
             "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head>"
             "<body>\xCF\xF0\xE8\xE2\xE5\xF2</body></html>");
  WriteItemText(Head(L"EMAIL", L"3/8/2012", L"bo@example.com", L"anna@example.com", L"Cyrillic HTML") + L"Body : -");
  Expect(writer, writer.ExportItem(g_scratch + L"m4.eml", g_scratch + L"m4.htm"), ExportResult::Written, "1251 html");
  // An empty subject in the item text empties the message's subject.
  WriteBytes(g_scratch + L"m5.eml", kMailLf);
  WriteItemText(Head(L"EMAIL", L"3/9/2012", L"bo@example.com", L"anna@example.com", L"") + L"Body : -");
  Expect(writer, writer.ExportItem(g_scratch + L"m5.eml", L""), ExportResult::Written, "empty subject");
  // A summer item of a message assembled without a MIME source: its own date with the summer
  // offset, a name-only sender, a Bcc recipient, a Message-ID, and its HTML kept.
  WriteBytes(g_scratch + L"m6.eml", kMailAssembled);
  // Written out in full because Head leaves Bcc blank. The July date is far from the message's own
  // December header, so output that kept the wrong date or a winter offset stands out.
  WriteItemText(L"ITEM TYPE - EMAIL\r\nCreation Date : 7/10/2012 10:00:00 AM\r\nRead Status :  READ\r\n"
                L"From : John Doe\r\nTo : anna@example.com\r\nCC : \r\nBcc : Hidden One <hidden@example.com>\r\n"
                L"Subject : Summer\r\nBody : Summer plain\r\nFrom the summer plan\r\n");
  Expect(writer, writer.ExportItem(g_scratch + L"m6.eml", L""), ExportResult::Written, "assembled summer mail");
  WriteBytes(g_scratch + L"m7.eml", kMailTextAttachment);
  WriteItemText(Head(L"EMAIL", L"3/8/2012 10:00:00 AM", L"bo@example.com", L"anna@example.com", L"Notes attached") +
                L"Body : See the notes.\r\n");
  Expect(writer, writer.ExportItem(g_scratch + L"m7.eml", L""), ExportResult::Written, "text attachment");
  // An unread phone message without a message file: caller, company and number kept, the
  // sender's display name with the address the detail lines give.
  WriteItemText(L"ITEM TYPE - EMAIL\r\nCreation Date : 3/12/2012 11:00:00 AM\r\nRead Status :  UNREAD\r\n"
                L"From : Ann Example\r\nTo : john.doe@example.test\r\nCC : \r\nBcc : \r\nSubject : Please call back\r\n"
                L"Item Class : GW.MESSAGE.PHONE\r\nSender Name : Ann Example\r\nSender Address : ann@example.test\r\n"
                L"Sender Address Kind : internet\r\nCaller : Carl Caller\r\nCompany : Acme Ltd\r\n"
                L"Phone Number : +49 30 1234\r\nBody : Wants the figures.\r\n");
  Expect(writer, writer.ExportItem(L"", L""), ExportResult::Written, "phone message");
  // Removes the previous item's text, so the next export has a message path but no item text. It
  // is the only export expected to fail, and the one after it shows that the same writer still
  // works.
  WriteItemText(L"");
  Expect(writer, writer.ExportItem(g_scratch + L"m2.eml", L""), ExportResult::Failed, "no item text");
  WriteItemText(Head(L"EMAIL", L"3/6/2012", L"x@example.com", L"y@example.com", L"No message file") +
                L"Body : Only the item text");
  Expect(writer, writer.ExportItem(L"", L""), ExportResult::Written,
         "mail without message file");

  // Calendar folder.
  writer.SetOutputFolder(MapFolderPath(L"Owner\\Calendar\\", mapping), false);
  // Each copy is 25 characters, or 34 bytes in UTF-8, so 40 copies give 1000 characters and 1360
  // bytes. It mixes commas, semicolons and backslashes, which iCalendar text escapes, with
  // multi-byte characters that line folding must not split.
  std::wstring longText;
  for (int i = 0; i < 40; ++i) longText += L"Agenda, punkt; åäö 日本語 \\ ";
  // The events differ only in subject. The first two are exact duplicates, and both must be
  // written. The others have no subject and one containing parent-folder steps.
  const wchar_t* subjects[] = {L"Weekly, sync; review", L"Weekly, sync; review", L"", L"..\\..\\evil"};
  for (const wchar_t* subject : subjects) {
    WriteItemText(Head(L"CALENDAR", L"3/1/2012 8:00:00 AM", L"anna@example.com", L"", subject) +
                  L"Start Date : 3/7/2012 9:05:00 AM\r\nEnd Date : 3/7/2012 10:00:00 AM\r\nLocation : Room 1, floor 2\r\n" +
                  L"Body : " + longText + L"\r\nline two\r\n");
    Expect(writer, writer.ExportItem(L"", L""), ExportResult::Written, "event");
  }
  // All labels are present, but the dates, location and body are empty.
  WriteItemText(Head(L"CALENDAR", L"", L"", L"", L"Undated") + L"Start Date : \r\nEnd Date : \r\nLocation : \r\nBody : ");
  Expect(writer, writer.ExportItem(L"", L""), ExportResult::Written, "undated event");
  // Start and end are dates without a time of day, one day apart, unlike the timed events above.
  WriteItemText(Head(L"CALENDAR", L"11/30/2011 12:00:00 PM", L"anna@example.com", L"", L"Christmas Eve") +
                L"Start Date : 12/24/2011\r\nEnd Date : 12/25/2011\r\nLocation : \r\nBody : ");
  Expect(writer, writer.ExportItem(L"", L""), ExportResult::Written, "all-day event");

  // Task folder: each task a message in the .mbox.
  writer.SetOutputFolder(MapFolderPath(L"Owner\\Checklist\\", mapping), false);
  WriteBytes(g_scratch + L"t1.eml", kTask);
  WriteItemText(Head(L"TASK", L"4/1/2012 10:00:00 AM", L"anna@example.com", L"anna@example.com", L"Do the taxes") +
                L"Start Date : 4/1/2012\r\nDue Date : 4/30/2012\r\nBody : Before May.");
  Expect(writer, writer.ExportItem(g_scratch + L"t1.eml", L""), ExportResult::Written, "task");
  // Unlike the task before it, this one has no message file, so its content comes from the item
  // text alone.
  WriteItemText(Head(L"TASK", L"12/31/2010 4:00:00 PM", L"anna@example.com", L"anna@example.com", L"Renew passport") +
                L"Start Date : 1/1/2011\r\nDue Date : 1/31/2011\r\nBody : Done.");
  Expect(writer, writer.ExportItem(L"", L""), ExportResult::Written, "completed task");

  // An address book.
  writer.SetOutputFolder(MapFolderPath(L"All AddressBook Contacts\\Friends\\", mapping), false);
  const std::wstring contactHead = Head(L"CONTACT", L"", L"", L"", L"") + L"<ITEM>Address Book Name : Friends</ITEM>\r\n";
  // The first two entries share a name. The first also has a comment with a line break and " : "
  // inside its value, so a field ends at its closing tag, not at the line end. CON is a reserved
  // device name on Windows, and the fourth entry has no name at all. Group members are
  // tab-separated: "Inner" has an empty second column before "group", while Dana has only two
  // columns.
  const wchar_t* contacts[] = {
      L"<ITEM>Group Name : Team</ITEM>\r\n<ITEM>Name : Åsa</ITEM>\r\n<ITEM>Last Name : Öberg</ITEM>\r\n"
      L"<ITEM>E-Mail Address : asa@example.se</ITEM>\r\n<ITEM>Address : Gatan 1, lgh 2</ITEM>\r\n"
      L"<ITEM>City : Umeå</ITEM>\r\n<ITEM>Comments : line one\r\nline two; with : colon</ITEM>\r\n",
      L"<ITEM>Name : Åsa</ITEM>\r\n<ITEM>Cellular Phone Number : +46 70 123</ITEM>\r\n",
      L"<ITEM>Name : CON</ITEM>\r\n",
      L"<ITEM>E-Mail Address : nobody@example.com</ITEM>\r\n<ITEM>Organization : Acme, Inc; East</ITEM>\r\n",
      // The entry's own name and address, with no field repeating them.
      L"<ITEM>Group Name : </ITEM>\r\n<ITEM>Entry Display Name : Dana Fischer</ITEM>\r\n"
      L"<ITEM>Entry E-mail Address : dana@fischer.test</ITEM>\r\n<ITEM>Entry Address Kind : external</ITEM>\r\n"
      L"<ITEM>Business Phone : +49 30 1234567</ITEM>\r\n",
      // The item that stands for a group.
      L"<ITEM>Group Name : </ITEM>\r\n<ITEM>Child Group Name : Leads</ITEM>\r\n<ITEM>Entry Display Name : Leads</ITEM>\r\n"
      L"<ITEM>Group Member : Dana Fischer\tdana@fischer.test</ITEM>\r\n<ITEM>Group Member : Inner\t\tgroup</ITEM>\r\n",
  };
  for (const wchar_t* body : contacts) {
    WriteItemText(contactHead + body);
    Expect(writer, writer.ExportItem(L"", L""), ExportResult::Written, "contact");
  }
  std::printf("export_samples: %d problems\n", g_problems);
  return g_problems == 0 ? 0 : 1;
}
