/*
 * Follows an exported item from its text file to the vCard or iCalendar text made of it. The
 * reader tests write UTF-16 files to a scratch folder, parse them into a CExportedItem and compare
 * its fields. Contact fields stay in the item's body as ITEM elements, and a converter must be fed
 * that body before its card is asked for. The calendar tests fill items by hand and pass in a
 * fixed time stamp, so the text can be compared exactly.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "CalendarWriter.h"
#include "ContactCard.h"
#include "ExportedItem.h"
#include "ItemConverter.h"
#include "OutputPaths.h"
#include "ScratchFolder.h"

using namespace pipeline;

namespace {

// Hands back the item alone, so a file that could not be read shows up as an item whose type is
// still ITEM_UNKNOWN.
CExportedItem ReadItemFile(const std::wstring& path) {
  CExportedItem item;
  CItemConverter::ReadItemTextFile(path, item);
  return item;
}

// A contact's card as the converter builds it: its fields go through the contact field table
// one by one or as the elements of its body.
struct ContactOf {
  // Must stay declared before converter: members are constructed in declaration order, and the
  // converter receives this writer in its constructor.
  COutputFileWriter target;
  CItemConverter converter{target};
  // Card lines gathered so far. Field and Elements add to the same list, so repeated calls build
  // up one card; use a new ContactOf for an independent one.
  std::vector<std::string> lines;
  void Field(const std::wstring& name, const std::wstring& value) { converter.ApplyContactField(name, value, lines); }
  void Elements(const std::wstring& body) { converter.ApplyContactElements(body, lines); }
  // The default item has no book, group or display name, so such a card rests on the gathered
  // fields alone.
  std::string Card(const CExportedItem& item = CExportedItem()) const { return converter.ContactCardText(item, lines); }
};

// The name is appended directly, so the scratch path has to end in a backslash.
std::wstring ScratchFile(const wchar_t* name) { return pipeline_test::MakeScratch(L"items") + name; }

// Writes the text as the engine does: UTF-16LE, no byte-order mark.
std::wstring WriteItemFile(const wchar_t* name, const std::wstring& text) {
  std::wstring path = ScratchFile(name);
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  // The size is in bytes: a UTF-16 unit takes two, so 10 units make 20 bytes. The terminating null
  // is not written.
  WriteFile(h, text.data(), static_cast<DWORD>(text.size() * 2), &done, nullptr);
  CloseHandle(h);
  return path;
}

// The seven lines that follow the type line in the mail, task and calendar samples, in the order
// the reader expects. The doubled Subject label lets a test tell removing one label from removing
// both.
const wchar_t kHead[] =
    L"Creation Date : 3/5/2012 2:03:22 PM\r\nRead Status :  UNREAD\r\nFrom : Anna <anna@example.com>\r\n"
    L"To : bo@example.com\r\nCC : c@example.com\r\nBcc : \r\nSubject : Subject : Plan\r\n";

TEST(PipelineItemReader, MailBodyKeepsLinesAndLabelsInsideText) {
  std::wstring path = WriteItemFile(L"mail.t", std::wstring(L"ITEM TYPE - EMAIL\r\n") + kHead +
                                                   L"Body : first\r\nsecond Body : kept\r\nthird\r\n");
  CExportedItem item = ReadItemFile(path);
  EXPECT_EQ(item.m_nType, ITEM_EMAIL);
  ASSERT_TRUE(item.m_dtCreated.valid);
  // The month comes first in this text, and 2:03:22 PM turns into hour 14.
  EXPECT_EQ(item.m_dtCreated.ToICalendar(), "20120305T140322");
  EXPECT_FALSE(item.m_bRead);
  EXPECT_EQ(item.m_strFrom, L"Anna <anna@example.com>");
  EXPECT_EQ(item.m_strTo, L"bo@example.com");
  EXPECT_EQ(item.m_strCc, L"c@example.com");
  EXPECT_EQ(item.m_strBcc, L"");
  EXPECT_EQ(item.m_strSubject, L"Subject : Plan");  // only the leading label goes
  // Everything after the first Body label belongs to the body, line breaks included, so a later
  // label inside a line is plain text.
  EXPECT_EQ(item.m_strBody, L"first\r\nsecond Body : kept\r\nthird\r\n");
}

TEST(PipelineItemReader, TypeSpecificLines) {
  CExportedItem task = ReadItemFile(WriteItemFile(
      L"task.t", std::wstring(L"ITEM TYPE - TASK\r\n") + kHead +
                     L"Start Date : 1/1/2012 9:05:00 AM\r\nDue Date : 1/2/2012\r\nBody : do it"));
  EXPECT_EQ(task.m_nType, ITEM_TASK);
  EXPECT_EQ(task.m_dtStart.ToICalendar(), "20120101T090500");
  // A date without a time of day counts as midnight.
  EXPECT_EQ(task.m_dtDue.ToICalendar(), "20120102T000000");
  EXPECT_EQ(task.m_strBody, L"do it");

  CExportedItem event = ReadItemFile(WriteItemFile(
      L"cal.t", std::wstring(L"ITEM TYPE - CALENDAR\r\n") + kHead +
                    L"Start Date : 1/1/2012 9:05:00 AM\r\nEnd Date : not a date\r\nLocation : Room 1\r\nBody : agenda\r\n"));
  EXPECT_EQ(event.m_nType, ITEM_CALENDAR);
  EXPECT_TRUE(event.m_dtStart.valid);
  // An unreadable date just leaves its field invalid; the Location and Body lines after it are
  // still read.
  EXPECT_FALSE(event.m_dtEnd.valid);
  EXPECT_EQ(event.m_strLocation, L"Room 1");
  EXPECT_EQ(event.m_strBody, L"agenda\r\n");
}

TEST(PipelineItemReader, ContactsWithAndWithoutGroup) {
  // Contacts keep the common header lines, here with empty values, and carry on with ITEM elements
  // instead of a Body label.
  const std::wstring head = L"ITEM TYPE - CONTACT\r\nCreation Date : \r\nRead Status : \r\nFrom : \r\nTo : \r\nCC : \r\n"
                            L"Bcc : \r\nSubject : \r\n<ITEM>Address Book Name : Friends</ITEM>\r\n";
  CExportedItem grouped = ReadItemFile(WriteItemFile(
      L"c1.t", head + L"<ITEM>Group Name : Team</ITEM>\r\n<ITEM>Name : Anna</ITEM>\r\n<ITEM>Last Name : Berg</ITEM>\r\n"));
  EXPECT_EQ(grouped.m_nType, ITEM_CONTACT);
  EXPECT_EQ(grouped.m_strAddressBook, L"Friends");
  EXPECT_EQ(grouped.m_strGroup, L"Team");
  EXPECT_FALSE(grouped.m_dtCreated.valid);
  ContactOf card;
  // The reader does not interpret contact fields; it leaves the elements in the body, and this
  // call turns them into the name parts checked below.
  card.Elements(grouped.m_strBody);
  EXPECT_EQ(card.converter.GetName(), L"Anna");
  EXPECT_EQ(card.converter.GetLastName(), L"Berg");

  // Without a group line the first field still reaches the card.
  CExportedItem plain = ReadItemFile(WriteItemFile(
      L"c2.t", head + L"<ITEM>Name : Bo</ITEM>\r\n<ITEM>Comments : a : b\r\nsecond</ITEM>\r\n"));
  EXPECT_EQ(plain.m_strGroup, L"");
  ContactOf second;
  second.Elements(plain.m_strBody);
  EXPECT_EQ(second.converter.GetName(), L"Bo");
  // The value is split off at the first separator, so "a : b" survives whole. The real line break
  // inside the element is written as a backslash and an n, which keeps the note on one line of the
  // card.
  EXPECT_NE(second.Card().find("NOTE:a : b\\nsecond\r\n"), std::string::npos);
}

TEST(PipelineItemReader, DetailLinesBetweenHeaderAndBody) {
  CExportedItem phone = ReadItemFile(WriteItemFile(
      L"phone.t", std::wstring(L"ITEM TYPE - EMAIL\r\n") + kHead +
                      L"Item Class : GW.MESSAGE.PHONE.X\r\nItem ID : M-5\r\nDelivered Date : 3/6/2012 8:00:00 AM\r\n"
                      L"Sender Name : Anna Berg\r\nSender Address : anna@example.com\r\nSender Address Kind : external\r\n"
                      L"Recipient : To\tinternal\tBo\tbo\r\nRecipient : Bcc\texternal\t\tc@example.com\r\n"
                      L"Caller : Dana : Fischer\r\nCompany : F & S\r\nPhone Number : +49 30\r\n"
                      L"Body : Caller : not a detail\r\n"));
  // The class matches by its leading parts: GW.MESSAGE.PHONE.X counts as a GW.MESSAGE.PHONE.
  EXPECT_TRUE(IsItemClass(phone.m_strClassName, L"GW.MESSAGE.PHONE"));
  EXPECT_EQ(phone.m_strItemId, L"M-5");
  EXPECT_EQ(phone.m_dtDelivered.ToICalendar(), "20120306T080000");
  EXPECT_EQ(phone.m_strSenderName, L"Anna Berg");
  EXPECT_EQ(phone.m_strSenderAddress, L"anna@example.com");
  EXPECT_FALSE(phone.m_bSenderInternal);
  // A recipient line holds target, kind, name and address separated by tabs. An empty name keeps
  // its place, so in the second line the address is still found in the fourth field.
  ASSERT_EQ(phone.m_recipients.size(), 2u);
  EXPECT_EQ(phone.m_recipients[0].m_strTarget, L"To");
  EXPECT_TRUE(phone.m_recipients[0].m_bInternal);
  EXPECT_EQ(phone.m_recipients[0].m_strAddress, L"bo");
  EXPECT_EQ(phone.m_recipients[1].m_strTarget, L"Bcc");
  EXPECT_EQ(phone.m_recipients[1].m_strName, L"");
  EXPECT_EQ(phone.m_strCaller, L"Dana : Fischer");
  EXPECT_EQ(phone.m_strCompany, L"F & S");
  EXPECT_EQ(phone.m_strPhone, L"+49 30");
  // Details are looked for up to the Body label, so the Caller text in the body does not overwrite
  // Dana : Fischer.
  EXPECT_EQ(phone.m_strBody, L"Caller : not a detail\r\n");

  CExportedItem event = ReadItemFile(WriteItemFile(
      L"event.t", std::wstring(L"ITEM TYPE - CALENDAR\r\n") + kHead +
                      L"Start Date : 12/24/2011\r\nEnd Date : 12/25/2011\r\nLocation : \r\nItem ID : E-1\r\nBody : "));
  // In a calendar item the detail lines come after Location, the last of the type's own lines.
  EXPECT_EQ(event.m_strItemId, L"E-1");
  EXPECT_EQ(event.m_strBody, L"");

  // A line that is no detail ends them; the body is taken from there as before.
  CExportedItem odd = ReadItemFile(WriteItemFile(
      L"odd-detail.t", std::wstring(L"ITEM TYPE - EMAIL\r\n") + kHead + L"Item ID : A-2\r\nSomething else\r\nBody : y"));
  EXPECT_EQ(odd.m_strItemId, L"A-2");
  // The Body label stays in the text here because it no longer stands at the start of what
  // remains.
  EXPECT_EQ(odd.m_strBody, L"Something else\r\nBody : y");
}

TEST(PipelineItemReader, ContactEntryLinesAndGroupMembers) {
  const std::wstring head = L"ITEM TYPE - CONTACT\r\nCreation Date : \r\nRead Status : \r\nFrom : \r\nTo : \r\nCC : \r\n"
                            L"Bcc : \r\nSubject : \r\n<ITEM>Address Book Name : Friends</ITEM>\r\n";
  CExportedItem entry = ReadItemFile(WriteItemFile(
      L"e1.t", head + L"<ITEM>Group Name : </ITEM>\r\n<ITEM>Entry Display Name : Anna Berg</ITEM>\r\n"
                      L"<ITEM>Entry E-mail Address : anna</ITEM>\r\n<ITEM>Entry Address Kind : internal</ITEM>\r\n"
                      L"<ITEM>Last Name : Berg</ITEM>\r\n<ITEM>Entry Display Name : a field</ITEM>\r\n"));
  EXPECT_EQ(entry.m_strDisplayName, L"Anna Berg");
  EXPECT_EQ(entry.m_strEmailAddress, L"anna");
  EXPECT_TRUE(entry.m_bEmailInternal);
  EXPECT_TRUE(entry.m_members.empty());
  // Fields stay in the body, also one that happens to share an entry line's name.
  EXPECT_EQ(entry.m_strBody, L"<ITEM>Last Name : Berg</ITEM>\r\n<ITEM>Entry Display Name : a field</ITEM>\r\n");

  CExportedItem group = ReadItemFile(WriteItemFile(
      L"g1.t", head + L"<ITEM>Group Name : Team</ITEM>\r\n<ITEM>Child Group Name : Leads</ITEM>\r\n"
                      L"<ITEM>Entry Display Name : Leads</ITEM>\r\n<ITEM>Group Member : Dana\tdana@f.test</ITEM>\r\n"
                      L"<ITEM>Group Member : Inner\t\tgroup</ITEM>\r\n"));
  EXPECT_EQ(group.m_strGroup, L"Team");
  EXPECT_EQ(group.m_strChildGroup, L"Leads");
  // A member line is name, address and an optional third part, separated by tabs. Dana has two
  // parts and is a person; Inner has an empty address and the word group, so it is a nested group.
  ASSERT_EQ(group.m_members.size(), 2u);
  EXPECT_EQ(group.m_members[0].m_strName, L"Dana");
  EXPECT_EQ(group.m_members[0].m_strAddress, L"dana@f.test");
  EXPECT_FALSE(group.m_members[0].m_bGroup);
  EXPECT_TRUE(group.m_members[1].m_bGroup);
  // Each element of this file was recognised as an entry line, which leaves nothing for the body.
  EXPECT_EQ(group.m_strBody, L"");
}

TEST(PipelineItemReader, MissingTruncatedAndUnknownFiles) {
  // A missing file, an empty one and a type line in the wrong case all end the same way, as an
  // unknown item.
  EXPECT_EQ(ReadItemFile(ScratchFile(L"does-not-exist.t")).m_nType, ITEM_UNKNOWN);
  EXPECT_EQ(ReadItemFile(WriteItemFile(L"empty.t", L"")).m_nType, ITEM_UNKNOWN);
  EXPECT_EQ(ReadItemFile(WriteItemFile(L"lower.t", L"item type - email\r\n")).m_nType, ITEM_UNKNOWN);

  // The text stops in the middle of the Read Status label. What came before is kept, and the rest
  // holds its defaults: read, empty strings and invalid dates.
  CExportedItem cut = ReadItemFile(WriteItemFile(L"cut.t", L"ITEM TYPE - CALENDAR\r\nCreation Date : 1/1/2012\r\nRead"));
  EXPECT_EQ(cut.m_nType, ITEM_CALENDAR);
  EXPECT_TRUE(cut.m_dtCreated.valid);
  EXPECT_TRUE(cut.m_bRead);
  EXPECT_EQ(cut.m_strSubject, L"");
  EXPECT_FALSE(cut.m_dtStart.valid);
  EXPECT_EQ(cut.m_strBody, L"");

  // An odd byte count (a file cut inside a unit) is read up to the last whole unit.
  std::wstring path = ScratchFile(L"odd.t");
  // Sixteen UTF-16 units spell the type line, 32 bytes, and a lone carriage return makes 33. The
  // literal's own terminator is left out by the "- 1" in the write below.
  const char bytes[] = "I\0T\0E\0M\0 \0T\0Y\0P\0E\0 \0-\0 \0T\0A\0S\0K\0\r";
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, bytes, sizeof bytes - 1, &done, nullptr);
  CloseHandle(h);
  EXPECT_EQ(ReadItemFile(path).m_nType, ITEM_TASK);
}

TEST(PipelineItemReader, SmallParsers) {
  struct {
    const wchar_t* line;
    ExportedItemType type;
  } types[] = {{L"ITEM TYPE - EMAIL", ITEM_EMAIL}, {L"ITEM TYPE - TASK", ITEM_TASK},
               {L"ITEM TYPE - CALENDAR", ITEM_CALENDAR}, {L"ITEM TYPE - CONTACT", ITEM_CONTACT},
               {L"ITEM TYPE - NOTE", ITEM_UNKNOWN}};
  for (const auto& c : types) EXPECT_EQ(CItemConverter::ParseItemType(c.line), c.type) << c.line;
  EXPECT_TRUE(CItemConverter::ParseReadStatus(L"Read Status :  READ"));
  EXPECT_FALSE(CItemConverter::ParseReadStatus(L"Read Status :  UNREAD"));
  // An absent status counts as read, which agrees with the truncated file above.
  EXPECT_TRUE(CItemConverter::ParseReadStatus(L""));
  std::wstring key = L"x", value = L"y";
  EXPECT_FALSE(CItemConverter::SplitKeyValue(L"no separator", key, value));
  // A failed split empties both outputs, so the x and y set before the call do not linger.
  EXPECT_TRUE(key.empty() && value.empty());
  EXPECT_TRUE(CItemConverter::SplitKeyValue(L"Comments : a : b", key, value));
  EXPECT_EQ(key, L"Comments");
  EXPECT_EQ(value, L"a : b");
  EXPECT_EQ(CItemConverter::CountItemElements(L"<ITEM>a : 1</ITEM><ITEM>b : 2</ITEM>"), 2);
  EXPECT_EQ(CItemConverter::GetItemElement(L"<ITEM>a : 1</ITEM><ITEM>b : 2</ITEM>", 1), L"b : 2");
  // The index counts from zero, and one past the last element gives an empty string instead of
  // failing.
  EXPECT_EQ(CItemConverter::GetItemElement(L"<ITEM>a : 1</ITEM>", 3), L"");
}

TEST(PipelineItemReader, InvalidDatesAreAllLeftOut) {
  // A date the text does not name is no date, whatever its shape: the zero
  // date of a numeric form must not roll over into 1999-11-30.
  const wchar_t* invalid[] = {L"0000-00-00 00:00", L"2011-00-10", L"2011-13-01", L"2011-02-00",
                              L"not a date", L""};
  // Out-of-range parts are refused, not carried over: day 0 of February must not become 31
  // January, nor month 13 the next January.
  for (const wchar_t* text : invalid) EXPECT_FALSE(CItemDate::FromText(text).valid) << text;
  CItemDate good = CItemDate::FromText(L"2011-08-03 14:05");
  ASSERT_TRUE(good.valid);
  EXPECT_EQ(good.ToIso(true), "2011-08-03T14:05:00");
  // A text that begins with the day or the month is read as the locale reads it.
  CItemDate dayFirst = CItemDate::FromText(L"5-3-2012 12:00:00");
  ASSERT_TRUE(dayFirst.valid);
  // Just the year is compared, because 5-3 is 5 March in one locale and May 3 in another.
  EXPECT_EQ(dayFirst.ToIso(false).substr(0, 4), "2012");
}

// Swedish and English field names lead to the same card properties, and the values are written as
// UTF-8.
TEST(PipelineContactCard, FieldTableAndCard) {
  ContactOf card;
  card.Field(L"Namn", L"Åsa");
  card.Field(L"Efternamn", L"Öberg");
  card.Field(L"E-postadress", L"asa@example.se");
  card.Field(L"Cellular Phone Number", L"+46 70 1");
  card.Field(L"Organization", L"Acme; Inc");
  card.Field(L"Birthday", L"3/5/1970");
  card.Field(L"LastModificationDate", L"3/5/2012 2:03:22 PM");
  card.Field(L"name", L"ignored");
  std::string text = card.Card();
  // Field names are matched with their case, so "name" does not stand for Name and its value
  // reaches no line.
  EXPECT_EQ(text.find("ignored"), std::string::npos) << text;
  // The two opening lines are 13 bytes each with their line breaks, hence 26.
  EXPECT_EQ(text.compare(0, 26, "BEGIN:VCARD\r\nVERSION:3.0\r\n"), 0);
  // The literal is split after \x96 because a hex escape takes in every hex digit that follows,
  // and the b and e of "berg" are such digits. The last name comes before the first name in N.
  EXPECT_NE(text.find("N:\xC3\x96" "berg;\xC3\x85sa;;;\r\n"), std::string::npos);
  // With no display name given, FN is put together from the first and last name, in that order.
  EXPECT_NE(text.find("FN:\xC3\x85sa \xC3\x96" "berg\r\n"), std::string::npos);
  EXPECT_NE(text.find("EMAIL;INTERNET:asa@example.se\r\n"), std::string::npos);
  EXPECT_NE(text.find("TEL;VOICE;CELL:+46 70 1\r\n"), std::string::npos);
  // The semicolon inside the value is escaped; the unescaped one at the end separates the
  // organization from an empty unit.
  EXPECT_NE(text.find("ORG:Acme\\; Inc;\r\n"), std::string::npos);
  // Dates go in as the client gave them.
  EXPECT_NE(text.find("\r\nBDAY:3/5/1970\r\nREV:3/5/2012 2:03:22 PM\r\n"), std::string::npos) << text;
  // An empty line inside the card would mean that some field had produced a line without content.
  EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 11), "END:VCARD\r\n");

  // Every row of the table that makes a line, with its property and parameters as written;
  // long values stay on one line.
  const struct {
    // The field name as the client exports it, paired below with the complete line it must produce
    // for the value v.
    const wchar_t* field;
    const char* line;
  } rows[] = {{L"E-Mail Address", "EMAIL;INTERNET:v"}, {L"LastModificationDate", "REV:v"},
              {L"First Name", "FN:v"},                 {L"Office Phone Number", "TEL;WORK:v"},
              {L"F\u00f6rnamn", "FN:v"},
              {L"Home Phone Number", "TEL;HOME:v"},    {L"Cellular Phone Number", "TEL;VOICE;CELL:v"},
              {L"Title", "TITLE:v"},                   {L"Phone Number", "TEL;WORK:v"},
              {L"Pager Number", "TEL;PAGER:v"},        {L"Fax Number", "TEL;FAX:v"},
              {L"Birthday", "BDAY:v"},                 {L"Personal Web Site", "URL;HOME:v"},
              {L"Office Web Site", "URL;WORK:v"}};
  for (const auto& row : rows) {
    // A new card for each row, so a line left by an earlier field cannot satisfy the search.
    ContactOf one;
    one.Field(row.field, L"v");
    EXPECT_NE(one.Card().find(std::string("\r\n") + row.line + "\r\n"), std::string::npos) << row.line;
  }
  ContactOf addresses;
  addresses.Field(L"Address", L"Main Street 1");
  addresses.Field(L"Home City", L"Lund");
  text = addresses.Card();
  // ADR has seven parts separated by semicolons. The street is the third and the city the fourth,
  // so the other six stay empty but keep their separators. Work and home addresses get a line
  // each.
  EXPECT_NE(text.find("\r\nADR;INTL;PARCEL;WORK:;;Main Street 1;;;;\r\nADR;DOM;PARCEL;HOME:;;;Lund;;;\r\nEND:VCARD"),
            std::string::npos)
      << text;
  ContactOf longTitle;
  const std::wstring title(120, L'x');
  longTitle.Field(L"Title", title);
  // The line is 126 characters long, well past the 75 bytes at which other content lines are
  // folded, and must still come out in one piece.
  EXPECT_NE(longTitle.Card().find("\r\nTITLE:" + std::string(120, 'x') + "\r\n"), std::string::npos);
}

// Field names outside the table, also names close to the table's, reach no line of the card.
TEST(PipelineContactCard, UnknownFieldsAreIgnored) {
  ContactOf card;
  card.Elements(L"<ITEM>Assistant : Fischer & S\u00f6hne; GmbH</ITEM>\r\n<ITEM>Spouse Phone : +49 30 1</ITEM>\r\n"
                L"<ITEM>** : odd</ITEM>\r\n<ITEM>Company : Acme</ITEM>\r\n<ITEM>Business Phone : +1 2</ITEM>\r\n"
                L"<ITEM>Notes : n</ITEM>\r\n<ITEM>title : lower</ITEM>\r\n<ITEM>Title : Boss</ITEM>\r\n");
  std::string text = card.Card();
  // X-GW is in the list because an unknown field must not be kept under an extension property
  // either.
  for (const char* gone : {"Fischer", "+49", "odd", "Acme", "+1 2", ":n\r\n", "lower", "X-GW"})
    EXPECT_EQ(text.find(gone), std::string::npos) << gone << " in " << text;
  EXPECT_NE(text.find("\r\nTITLE:Boss\r\n"), std::string::npos) << text;
  // The ORG line is written even when no organization was given, with both parts empty.
  EXPECT_NE(text.find("ORG:;\r\n"), std::string::npos) << text;
}

}  // namespace

namespace {

// Builds a date from its parts. The structure starts zeroed, so seconds, milliseconds and the day
// of the week are 0.
CItemDate At(int y, int m, int d, int hh = 0, int mm = 0) {
  SYSTEMTIME t = {};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(m);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(hh);
  t.wMinute = static_cast<WORD>(mm);
  return CItemDate::FromSystemTime(t);
}

// Looks for a complete line by requiring a line break on both sides. The very first line of a text
// has none before it and is therefore not found.
bool Has(const std::string& text, const std::string& line) { return text.find("\r\n" + line + "\r\n") != std::string::npos; }

}  // namespace

// An event is made of its start, end, place, text and subject: the sender, recipients and
// creation date do not reach the file; its UID is the item's id.
TEST(PipelineCalendar, EventsAndUids) {
  // The third value is the day of the week, which SYSTEMTIME places before the day, so this is 2
  // January 2020, 03:04:05.
  const SYSTEMTIME stamp = {2020, 1, 0, 2, 3, 4, 5, 0};
  CExportedItem event;
  event.m_nType = ITEM_CALENDAR;
  event.m_strItemId = L"M-31";
  event.m_dtCreated = At(2011, 11, 30, 12);
  event.m_dtStart = At(2011, 12, 31);
  event.m_dtEnd = At(2012, 1, 1);
  // UID and stamp are handed in by the caller, so the text itself depends on nothing random or on
  // the clock.
  std::string text = BuildCalendarText(event, CalendarUid(event), stamp);
  EXPECT_TRUE(Has(text, "DTSTART:20111231T000000")) << text;
  EXPECT_TRUE(Has(text, "DTEND:20120101T000000")) << text;
  EXPECT_EQ(text.find("CREATED"), std::string::npos) << text;
  EXPECT_TRUE(Has(text, "UID:M-31@gwmbox")) << text;
  EXPECT_TRUE(Has(text, "DTSTAMP:20200102T030405Z")) << text;
  // An item with an id gives the same UID on each call, so exporting it again names the same
  // event.
  EXPECT_EQ(CalendarUid(event), CalendarUid(event));
  CExportedItem unknown;
  EXPECT_NE(CalendarUid(unknown), CalendarUid(unknown));  // no id: a fresh one each time

  CExportedItem meeting;
  meeting.m_nType = ITEM_CALENDAR;
  meeting.m_dtStart = At(2012, 3, 12, 14);
  meeting.m_strSenderName = L"Lead";
  meeting.m_strSenderAddress = L"lead@example.test";
  meeting.m_recipients = {{L"To", false, L"Ann", L"ann@example.test"}};
  text = BuildCalendarText(meeting, "u", stamp);
  EXPECT_EQ(text.find("ORGANIZER"), std::string::npos) << text;
  EXPECT_EQ(text.find("ATTENDEE"), std::string::npos) << text;
  // A search for the domain also catches an address that slips into some property other than the
  // two above.
  EXPECT_EQ(text.find("example.test"), std::string::npos) << text;
}

// Start and end are the item's own local times without a zone mark; the lines keep their
// order, and an empty location still has its line.
TEST(PipelineCalendar, EventTimesAreLocalAndLinesKeepTheirOrder) {
  const SYSTEMTIME stamp = {2020, 1, 0, 2, 3, 4, 5, 0};
  CExportedItem event;
  event.m_nType = ITEM_CALENDAR;
  event.m_dtStart = At(2012, 1, 1, 9, 5);
  event.m_dtEnd = At(2012, 1, 1, 10, 0);
  event.m_strSubject = L"Review";
  event.m_strBody = L"Agenda";
  std::string text = BuildCalendarText(event, "u", stamp);
  // The hours come out exactly as set and without a trailing Z, unlike DTSTAMP, which is in UTC.
  EXPECT_NE(text.find("\r\nDTSTART:20120101T090500\r\nDTEND:20120101T100000\r\n"), std::string::npos) << text;
  // PRIORITY:3 appears although the item sets no priority.
  EXPECT_NE(text.find("\r\nLOCATION:\r\nDESCRIPTION:Agenda\r\nSUMMARY:Review\r\nPRIORITY:3\r\nEND:VEVENT\r\n"
                      "END:VCALENDAR\r\n"),
            std::string::npos)
      << text;
}

TEST(PipelineContactCard, EntryNameAddressAndGroups) {
  CExportedItem entry;
  entry.m_strAddressBook = L"Book";
  entry.m_strGroup = L"Team";
  entry.m_strDisplayName = L"Ann Example";
  entry.m_strEmailAddress = L"ANN@example.test";
  ContactOf card;
  // The last name is given first on purpose of order: N leads the card whatever comes in, and the
  // other fields follow as they arrived.
  card.Elements(L"<ITEM>Last Name : Example</ITEM>\r\n<ITEM>First Name : Ann</ITEM>\r\n"
                L"<ITEM>E-Mail Address : ann@example.test</ITEM>\r\n");
  std::string text = card.Card(entry);
  // The first name is the card's formatted name, in its place among the fields.
  EXPECT_NE(text.find("\r\nN:Example;;;;\r\nFN:Ann\r\nEMAIL;INTERNET:ann@example.test\r\n"), std::string::npos)
      << text;
  // The entry's display name gives way as soon as a first name field has supplied FN.
  EXPECT_EQ(text.find("FN:Ann Example"), std::string::npos) << text;
  EXPECT_TRUE(Has(text, "CATEGORIES:Team")) << text;
  EXPECT_TRUE(Has(text, "UID:" + ContactUid(L"Book", L"Ann Example", L"ann@example.test"))) << text;
  // The second search starts just past the first hit. The entry's address and the field's differ
  // in case alone, so they count as one.
  EXPECT_EQ(text.find("EMAIL", text.find("EMAIL") + 1), std::string::npos) << "one address, not two: " << text;

  CExportedItem internal;
  internal.m_strEmailAddress = L"jdoe.po.domain";
  internal.m_bEmailInternal = true;
  text = ContactOf().Card(internal);
  EXPECT_TRUE(Has(text, "X-GROUPWISE:jdoe.po.domain")) << text;
  // With neither name nor display name, the address serves as FN; with no address either, the card
  // falls back to "Unnamed contact".
  EXPECT_TRUE(Has(text, "FN:jdoe.po.domain")) << text;
  EXPECT_TRUE(Has(ContactOf().Card(), "FN:Unnamed contact"));

  CExportedItem group;
  group.m_strAddressBook = L"Book";
  group.m_strChildGroup = L"Leads";
  group.m_strDisplayName = L"Leads";
  // Each member is a name, an address and a flag for a nested group.
  group.m_members = {{L"Ann Example", L"ann@example.test", false}, {L"Inner", L"", true}};
  ContactOf third;
  text = third.Card(group);
  EXPECT_TRUE(Has(text, "FN:Leads")) << text;
  EXPECT_TRUE(Has(text, "X-ADDRESSBOOKSERVER-KIND:group")) << text;
  // A member is referred to by the UID made from its book, name and address, the same way an
  // entry's own UID is made above. Changing ContactUid in one place alone would break these links.
  EXPECT_TRUE(Has(text, "X-ADDRESSBOOKSERVER-MEMBER:" + ContactUid(L"Book", L"Ann Example", L"ann@example.test")));
  EXPECT_TRUE(Has(text, "X-ADDRESSBOOKSERVER-MEMBER:" + ContactUid(L"Book", L"Inner", L"")));
  EXPECT_TRUE(Has(text, "ORG:;")) << text;
  // The group's display name fills FN without being taken for a person's name by the converter.
  EXPECT_TRUE(third.converter.GetName().empty());
  // The book is part of the UID, so the same person in two books gets two distinct cards.
  EXPECT_NE(ContactUid(L"Book", L"Ann", L""), ContactUid(L"Other", L"Ann", L""));
}
