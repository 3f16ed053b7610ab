// The stand-in's object model over the sample mailbox.
#include "GwInterfaceIds.h"
#include "StandInFixture.h"

namespace {

// Reads a string property. A failed read marks the test as failed with the property's name but
// does not stop it; the caller then goes on with the string as the read left it.
std::wstring Str(IDispatch* obj, const wchar_t* name) {
  std::wstring s;
  EXPECT_TRUE(CComDispatch::GetString(obj, name, s)) << Utf8(name);
  return s;
}

// Reads a number like Str reads text. The -1 set beforehand makes a failed read unlikely to pass
// for a real count or type.
long Num(IDispatch* obj, const wchar_t* name) {
  long n = -1;
  EXPECT_TRUE(CComDispatch::GetLong(obj, name, n)) << Utf8(name);
  return n;
}

// Pre-order "path|id|type|count" lines of a folder tree.
void WalkTree(IDispatch* folder, const std::wstring& parent, std::vector<std::string>& out) {
  std::wstring path = parent + Str(folder, L"Name") + L"\\";
  // The count stays -1 when the folder offers no Messages collection, which sets such a folder
  // apart from an empty one with 0.
  long count = -1;
  if (IDispatch* msgs = CComDispatch::GetObject(folder, L"Messages", IID_IGWMessages)) {
    CComDispatch::GetCount(msgs, count);
    msgs->Release();
  }
  // The line is added before the subfolders are visited, which gives the pre-order. The path
  // already ends in a backslash, so the root becomes "John Doe\|F-ROOT|2|0".
  out.push_back(Utf8(path + L"|" + Str(folder, L"FolderID")) + "|" + std::to_string(Num(folder, L"ObjType")) + "|" +
                std::to_string(count));
  IDispatch* kids = CComDispatch::GetObject(folder, L"Folders", IID_IGWFolders);
  if (!kids) return;
  long n = 0;
  CComDispatch::GetCount(kids, n);
  // The collections count from 1, so the last valid index is n itself.
  for (long i = 1; i <= n; ++i)
    if (IDispatch* kid = CComDispatch::GetItem(kids, i, IID_IGWFolder)) {
      // The path so far becomes the parent of the next level. This function is outside the fixture
      // and cannot use Hold, so it releases each object once the walk below it is done.
      WalkTree(kid, path, out);
      kid->Release();
    }
  kids->Release();
}

// Fixture with John Doe's account already open. Folder and Message look objects up by id and hold
// each step, so tests can chain the calls without releasing anything.
class StandInObjects : public StandInTest {
 protected:
  void SetUp() override {
    // The base set-up must come first, since the login needs COM initialized and the sample store
    // named in the environment.
    StandInTest::SetUp();
    m_account = LoginJdoe();
    ASSERT_NE(nullptr, m_account);
    m_all = Hold(CComDispatch::GetObject(m_account, L"AllFolders", IID_IGWFolders));
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can rely
    // on both members being set.
    ASSERT_NE(nullptr, m_all);
  }
  // AllFolders is a flat collection, so a nested folder such as F-WORK is found by its id without
  // walking down from the root.
  IDispatch* Folder(const wchar_t* id) { return Hold(CComDispatch::GetItemByKey(m_all, id, IID_IGWFolder)); }
  IDispatch* Message(const wchar_t* folderId, const wchar_t* id) {
    IDispatch* msgs = Hold(CComDispatch::GetObject(Folder(folderId), L"Messages", IID_IGWMessages));
    return Hold(CComDispatch::GetItemByKey(msgs, id, IID_IGWMessage));
  }
  IDispatch* m_account = nullptr;
  IDispatch* m_all = nullptr;
};

TEST_F(StandInObjects, FolderTreeOfTheSampleMailbox) {
  IDispatch* root = Hold(CComDispatch::GetObject(m_account, L"RootFolder", IID_IGWFolder));
  ASSERT_NE(nullptr, root);
  std::vector<std::string> tree;
  WalkTree(root, L"", tree);
  const std::vector<std::string> expected = {
      "John Doe\\|F-ROOT|2|0",
      "John Doe\\Mailbox\\|F-MAILBOX|1|9",
      "John Doe\\Mailbox\\Work\\|F-WORK|4|1",
      "John Doe\\Mailbox\\Work\\2012\\|F-WORK-2012|4|1",
      "John Doe\\Mailbox\\Projekt \xC3\x84rger & <Co>\\|F-PROJEKT|4|1",
      "John Doe\\Sent Items\\|F-SENT|12|2",
      "John Doe\\Calendar\\|F-CAL|6|4",
      "John Doe\\Checklist\\|F-CHECKLIST|13|1",
      "John Doe\\Cabinet\\|F-CABINET|5|0",
      "John Doe\\Cabinet\\Archive 2009\\|F-CAB-2009|4|2",
      "John Doe\\Cabinet\\\xD0\x94\xD0\xB5\xD0\xBB\xD0\xB0\\|F-CAB-DELA|4|0",
      "John Doe\\Contacts\\|F-CONTACTS|14|-1",  // a contacts folder has no messages
  };
  EXPECT_EQ(expected, tree);
  long all = 0;
  EXPECT_TRUE(CComDispatch::GetCount(m_all, all));
  // The flat collection has to hold the root and every nested folder, 12 in all, the same number
  // as the lines of the walk.
  EXPECT_EQ((long)expected.size(), all);
  EXPECT_EQ(nullptr, CComDispatch::GetItemByKey(m_all, L"F-NONE", IID_IGWFolder));

  // _NewEnum walks the same folders in the same order.
  VARIANT e;
  ASSERT_EQ(S_OK, CComDispatch::GetProperty(m_all, L"_NewEnum", &e));
  IEnumVARIANT* en = nullptr;
  // QueryInterface adds a reference of its own, so the variant can be cleared right after it while
  // the enumerator stays usable.
  ASSERT_EQ(S_OK, V_UNKNOWN(&e)->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&en)));
  VariantClear(&e);
  std::vector<std::wstring> ids;
  VARIANT v;
  ULONG got = 0;
  // Next hands over one item at a time, together with a reference to it. Clearing the variant at
  // the end of each round releases that reference before the next item overwrites it.
  while (en->Next(1, &v, &got) == S_OK && got == 1) {
    std::wstring id;
    CComDispatch::GetString(V_DISPATCH(&v), L"FolderID", id);
    ids.push_back(id);
    VariantClear(&v);
  }
  en->Release();
  ASSERT_EQ(expected.size(), ids.size());
  // Only the number of ids and the two ends are compared here: the root comes first and the
  // contacts folder last, as in the tree above.
  EXPECT_EQ(L"F-ROOT", ids.front());
  EXPECT_EQ(L"F-CONTACTS", ids.back());
}

TEST_F(StandInObjects, MailWithMimeSourceHtmlBodyAndAttachment) {
  IDispatch* m = Message(L"F-MAILBOX", L"M-0001");
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(L"GW.MESSAGE.MAIL", Str(m, L"ClassName"));
  EXPECT_EQ(1, Num(m, L"BoxType"));
  EXPECT_EQ(L"Ann Example", Str(m, L"FromText"));
  IDispatch* subject = Hold(CComDispatch::GetObject(m, L"Subject", IID_IGWFormattedText));
  EXPECT_EQ(L"Quarterly figures", Str(subject, L"PlainText"));
  IDispatch* body = Hold(CComDispatch::GetObject(m, L"BodyText", IID_IGWFormattedText));
  EXPECT_EQ(L"Hello John,\r\n\r\nthe quarterly figures are attached.\r\n\r\nAnn\r\n", Str(body, L"PlainText"));
  IDispatch* sender = Hold(CComDispatch::GetObject(m, L"Sender", IID_IGWAddress));
  EXPECT_EQ(L"ann@example.test", Str(sender, L"EmailAddress"));
  DATE created = 0;
  EXPECT_TRUE(CComDispatch::GetDate(m, L"CreationDate", created));
  SYSTEMTIME st;
  VariantTimeToSystemTime(created, &st);
  EXPECT_EQ(2012, st.wYear);
  // The date and the hour are checked as the stored local values; VariantTimeToSystemTime only
  // splits a DATE into its parts and converts no time zone.
  EXPECT_EQ(9, st.wHour);

  IDispatch* recips = Hold(CComDispatch::GetObject(m, L"Recipients", IID_IGWRecipients));
  std::string seen;
  for (long i = 1; i <= Num(recips, L"Count"); ++i) {
    IDispatch* r = Hold(CComDispatch::GetItem(recips, i, IID_IGWRecipient));
    // Each recipient adds its target type and name, such as "1Bob Builder;", so one comparison
    // covers order, type and name together.
    seen += std::to_string(Num(r, L"TargetType")) + Utf8(Str(r, L"DisplayName")) + ";";
  }
  EXPECT_EQ("0John Doe;0Team Lead;1Bob Builder;", seen);

  IDispatch* atts = Hold(CComDispatch::GetObject(m, L"Attachments", IID_IGWAttachments));
  // The loop below uses a fixed 3, so a different count has to stop the test here.
  ASSERT_EQ(3, Num(atts, L"Count"));
  std::string names;
  for (long i = 1; i <= 3; ++i) {
    IDispatch* a = Hold(CComDispatch::GetItem(atts, i, IID_IGWAttachment));
    bool hidden = false;
    CComDispatch::GetBool(a, L"Hidden", hidden);
    names += Utf8(Str(a, L"DisplayName")) + (hidden ? "(h);" : ";");
  }
  // Hidden attachments are counted and keep their place. That is why the visible figures.csv is
  // the third item and the MIME source saved below is the second.
  EXPECT_EQ("TEXT.htm(h);Mime.822(h);figures.csv;", names);

  // Save writes the stored bytes, also over a longer file already there, with the stored file's times.
  IDispatch* mime = Hold(CComDispatch::GetItem(atts, 2, IID_IGWAttachment));
  std::wstring out = TempDir() + L"gwstandin-save.eml";
  const std::wstring stored = SampleStore() + L"\\mailboxes\\jdoe\\root\\Mailbox\\files\\0001.eml";
  {
    HANDLE stale = CreateFileW(out.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, stale);
    // The old file is 4096 bytes longer than the one to be saved. If Save overwrote it without
    // cutting it off, a tail of x characters would remain and the comparison would fail.
    std::string filler(ReadUtf8File(stored).size() + 4096, 'x');
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(stale, filler.data(), static_cast<DWORD>(filler.size()), &written, nullptr));
    // The file was opened with share mode 0, so Save could not open it while this handle exists.
    CloseHandle(stale);
  }
  VARIANT p;
  VariantInit(&p);
  V_VT(&p) = VT_BSTR;
  V_BSTR(&p) = SysAllocString(out.c_str());
  EXPECT_EQ(S_OK, CComDispatch::CallMethod(mime, L"Save", nullptr, &p, 1));
  VariantClear(&p);
  std::string saved = ReadUtf8File(out);
  WIN32_FILE_ATTRIBUTE_DATA source = {}, copy = {};
  EXPECT_TRUE(GetFileAttributesExW(stored.c_str(), GetFileExInfoStandard, &source));
  // The times and the content are read before the copy is deleted; the checks after that work only
  // on what was kept in memory.
  EXPECT_TRUE(GetFileAttributesExW(out.c_str(), GetFileExInfoStandard, &copy));
  DeleteFileW(out.c_str());
  // Position 0 means that the text begins with this header line. It also shows that the content is
  // not empty, since ReadUtf8File returns an empty string when it cannot open a file.
  EXPECT_EQ(0u, saved.find("From: Ann Example <ann@example.test>\r\n"));
  EXPECT_EQ(ReadUtf8File(stored), saved);
  EXPECT_EQ(0, CompareFileTime(&source.ftLastWriteTime, &copy.ftLastWriteTime));
}

TEST_F(StandInObjects, ReadStateIsWritableAndLogged) {
  IDispatch* m = Message(L"F-MAILBOX", L"M-0002");
  // The variable starts as the opposite of the expected value, so a getter that succeeds without
  // writing to it is noticed.
  bool read = true;
  ASSERT_TRUE(CComDispatch::GetBool(m, L"Read", read));
  EXPECT_FALSE(read);
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = VARIANT_TRUE;
  EXPECT_EQ(S_OK, CComDispatch::PutProperty(m, L"Read", v));
  EXPECT_TRUE(CComDispatch::GetBool(m, L"Read", read));
  EXPECT_TRUE(read);
  // The log names the message and writes the new state as 1, although the variant passed in holds
  // VARIANT_TRUE, which is -1.
  EXPECT_NE(std::string::npos, Log().find("PutRead\tM-0002\t1\n"));
  VARIANT text;
  VariantInit(&text);
  V_VT(&text) = VT_BSTR;
  V_BSTR(&text) = SysAllocString(L"changed");
  EXPECT_TRUE(FAILED(CComDispatch::PutProperty(m, L"ClassName", text)));  // read-only
  VariantClear(&text);
  // The refused write must also leave the old value in place.
  EXPECT_EQ(L"GW.MESSAGE.MAIL", Str(m, L"ClassName"));
}

TEST_F(StandInObjects, EmbeddedMessageDocumentReferenceAndOtherKinds) {
  IDispatch* m = Message(L"F-MAILBOX", L"M-0003");
  IDispatch* atts = Hold(CComDispatch::GetObject(m, L"Attachments", IID_IGWAttachments));
  IDispatch* first = Hold(CComDispatch::GetItem(atts, 1, IID_IGWAttachment));
  EXPECT_EQ(2, Num(first, L"ObjType"));
  // An attached message has no file behind it, so its file name is empty while the display name
  // gives a title.
  EXPECT_EQ(L"", Str(first, L"FileName"));
  EXPECT_EQ(L"Re: Plan?", Str(first, L"DisplayName"));
  IDispatch* inner = Hold(CComDispatch::GetObject(first, L"Message", IID_IGWMessage));
  ASSERT_NE(nullptr, inner);
  // The inner message has an id of its own, made of the outer one and a number.
  EXPECT_EQ(L"M-0003-1", Str(inner, L"MessageID"));
  VARIANT p;
  VariantInit(&p);
  V_VT(&p) = VT_BSTR;
  V_BSTR(&p) = SysAllocString(L"C:\\x.eml");
  EXPECT_TRUE(FAILED(CComDispatch::CallMethod(first, L"Save", nullptr, &p, 1)));  // not for messages
  VariantClear(&p);

  IDispatch* doc = Message(L"F-MAILBOX", L"M-0006");
  EXPECT_NE(nullptr, Hold(CComDispatch::Query(doc, IID_IGWDocumentReference)));
  // A plain mail has to refuse the interface that the document reference offers. Nothing is held
  // because a null pointer is expected.
  EXPECT_EQ(nullptr, CComDispatch::Query(m, IID_IGWDocumentReference));
  IDispatch* document = Hold(CComDispatch::GetObject(doc, L"Document", IID_IGWDocument));
  ASSERT_NE(nullptr, document);
  EXPECT_EQ(1234, Num(document, L"DocumentNumber"));
  // The document gives its extension and saves itself; its versions carry theirs too.
  EXPECT_EQ(L"doc", Str(document, L"Extension"));
  std::wstring saved = TempDir() + L"standin-save.doc";
  VARIANT to;
  VariantInit(&to);
  V_VT(&to) = VT_BSTR;
  V_BSTR(&to) = SysAllocString(saved.c_str());
  EXPECT_EQ(S_OK, CComDispatch::CallMethod(document, L"Save", nullptr, &to, 1));
  VariantClear(&to);
  EXPECT_EQ(ReadUtf8File(SampleStore() + L"\\mailboxes\\jdoe\\root\\Mailbox\\files\\budget.doc"), ReadUtf8File(saved));
  DeleteFileW(saved.c_str());
  IDispatch* versions = Hold(CComDispatch::GetObject(document, L"DocumentVersions", IID_IDispatch));
  EXPECT_EQ(3, Num(versions, L"Count"));
  IDispatch* current = Hold(CComDispatch::GetObject(document, L"CurrentVersion", IID_IDispatch));
  // The current version is an xls file while the version this message refers to is a doc file. A
  // reference therefore stays with its own version and must not be resolved to the current one.
  EXPECT_EQ(L"xls", Str(current, L"OriginalFileType"));
  IDispatch* referenced = Hold(CComDispatch::GetObject(doc, L"DocumentVersion", IID_IDispatch));
  EXPECT_EQ(L"doc", Str(referenced, L"OriginalFileType"));
  EXPECT_EQ(L"Final 2010", Str(referenced, L"Description"));
  std::wstring copy = TempDir() + L"standin-copyout.doc";
  VARIANT target;
  VariantInit(&target);
  V_VT(&target) = VT_BSTR;
  V_BSTR(&target) = SysAllocString(copy.c_str());
  EXPECT_EQ(S_OK, CComDispatch::CallMethod(referenced, L"CopyOut", nullptr, &target, 1));
  VariantClear(&target);
  EXPECT_EQ(ReadUtf8File(SampleStore() + L"\\mailboxes\\jdoe\\root\\Mailbox\\files\\budget.doc"), ReadUtf8File(copy));
  // Two reads that both failed would give two empty strings and compare as equal, so the copy is
  // also checked for content.
  EXPECT_FALSE(ReadUtf8File(copy).empty());
  DeleteFileW(copy.c_str());

  // A class name with a part appended is still the kind it starts with.
  IDispatch* appt = Message(L"F-CAL", L"M-0030");
  EXPECT_EQ(L"GW.MESSAGE.APPOINTMENT.ROOMBOOKER", Str(appt, L"ClassName"));
  EXPECT_EQ(L"Room 4.01 \"Oslo\"", Str(appt, L"Place"));
  DATE start = 0, end = 0;
  EXPECT_TRUE(CComDispatch::GetDate(appt, L"StartDate", start));
  EXPECT_TRUE(CComDispatch::GetDate(appt, L"EndDate", end));
  // A DATE counts in days, so an hour and a half is 1.5 / 24 = 0.0625. The tolerance of 1e-6 days
  // is a little under a tenth of a second.
  EXPECT_NEAR(1.5 / 24, end - start, 1e-6);
  IDispatch* task = Message(L"F-CAL", L"M-0033");
  DATE due = 0;
  EXPECT_TRUE(CComDispatch::GetDate(task, L"DueDate", due));
  EXPECT_FALSE(CComDispatch::GetDate(appt, L"DueDate", due));  // appointments have no due date
  IDispatch* phone = Message(L"F-MAILBOX", L"M-0005");
  EXPECT_EQ(L"GW.MESSAGE.PHONE", Str(phone, L"ClassName"));
  EXPECT_EQ(L"Dana Fischer", Str(phone, L"Caller"));
}

TEST_F(StandInObjects, NonMessageObjectInAFolder) {
  IDispatch* msgs = Hold(CComDispatch::GetObject(Folder(L"F-PROJEKT"), L"Messages", IID_IGWMessages));
  ASSERT_EQ(1, Num(msgs, L"Count"));
  VARIANT item;
  VARIANT index;
  VariantInit(&index);
  V_VT(&index) = VT_I4;
  V_I4(&index) = 1;
  // The item is read as a plain property, so that the object can be fetched first and asked for
  // the message interface in a separate step.
  ASSERT_EQ(S_OK, CComDispatch::GetProperty(msgs, L"Item", &item, &index, 1));
  ASSERT_EQ(VT_DISPATCH, V_VT(&item));
  // A folder's Messages collection can contain objects that are not messages. Code that goes
  // through it has to expect a null pointer from this query.
  EXPECT_EQ(nullptr, CComDispatch::Query(V_DISPATCH(&item), IID_IGWMessage));
  VariantClear(&item);
  V_I4(&index) = 2;
  // The folder has one item, so index 2 is the first one past the end and must give an error
  // rather than an empty result.
  EXPECT_EQ(DISP_E_BADINDEX, CComDispatch::GetProperty(msgs, L"Item", &item, &index, 1));
}

TEST_F(StandInObjects, TrashAndAddressBooks) {
  IDispatch* trash = Hold(CComDispatch::GetObject(m_account, L"Trash", IID_IGWTrash));
  ASSERT_NE(nullptr, trash);
  EXPECT_EQ(L"Trash", Str(trash, L"Name"));
  EXPECT_EQ(S_OK, CComDispatch::CallMethod(trash, L"Refresh", nullptr));
  IDispatch* entries = Hold(CComDispatch::GetObject(trash, L"TrashEntries", IID_IGWTrashEntries));
  ASSERT_EQ(2, Num(entries, L"Count"));
  IDispatch* entry = Hold(CComDispatch::GetItem(entries, 2, IID_IGWTrashEntry));
  IDispatch* msg = Hold(CComDispatch::GetObject(entry, L"Message", IID_IGWMessage));
  EXPECT_EQ(L"M-0051", Str(msg, L"MessageID"));
  IDispatch* from = Hold(CComDispatch::GetObject(entry, L"Folder", IID_IGWFolder));
  // A trash entry leads both to the deleted message and to the folder it is linked with, here the
  // calendar.
  EXPECT_EQ(L"F-CAL", Str(from, L"FolderID"));

  IDispatch* books = Hold(CComDispatch::GetObject(m_account, L"AddressBooks", IID_IGWAddressBooks));
  ASSERT_EQ(4, Num(books, L"Count"));
  std::string names;
  for (long i = 1; i <= 4; ++i) names += Utf8(Str(Hold(CComDispatch::GetItem(books, i, IID_IGWCAddressBook)), L"Name")) + "|";
  // The fourth book has an empty name, which leaves the two separators at the end next to each
  // other.
  EXPECT_EQ("Novell GroupWise Address Book|Frequent Contacts|John's \"Personal\" Book||", names);

  // Books are looked up by name, and quotes and apostrophes are an ordinary part of the key.
  IDispatch* personal = Hold(CComDispatch::GetItemByKey(books, L"John's \"Personal\" Book", IID_IGWCAddressBook));
  IDispatch* pe = Hold(CComDispatch::GetObject(personal, L"AddressBookEntries", IID_IGWAddressBookEntries));
  IDispatch* team = Hold(CComDispatch::GetItem(pe, 4, IID_IGWAddressBookEntry));
  EXPECT_EQ(L"Team", Str(team, L"DisplayName"));
  EXPECT_EQ(4, Num(team, L"ObjType"));
  IDispatch* members = Hold(CComDispatch::GetObject(team, L"GroupMembers", IID_IGWGroup));
  ASSERT_EQ(3, Num(members, L"Count"));
  IDispatch* leads = Hold(CComDispatch::GetItem(members, 3, IID_IGWGroupMember));
  // The third member has the same ObjType 4 as the team itself: groups can be nested, so code that
  // expands members has to be ready for another group.
  EXPECT_EQ(4, Num(leads, L"ObjType"));
  IDispatch* sean = Hold(CComDispatch::GetItem(members, 1, IID_IGWGroupMember));
  IDispatch* fields = Hold(CComDispatch::GetObject(sean, L"Fields", IID_IGWFields));
  ASSERT_EQ(4, Num(fields, L"Count"));
  IDispatch* f = Hold(CComDispatch::GetItem(fields, 1, IID_IGWField));
  EXPECT_EQ(L"First Name", Str(f, L"Name"));
  EXPECT_EQ(L"Se\u00E1n", Str(f, L"Value"));
  EXPECT_EQ(nullptr, CComDispatch::GetObject(team, L"Fields", IID_IGWFields));  // groups have none

  IDispatch* contacts = Hold(CComDispatch::GetObject(m_account, L"ContactsAddressBook", IID_IGWCAddressBook));
  EXPECT_EQ(L"Frequent Contacts", Str(contacts, L"Name"));
  // Documented on the contacts folder itself.
  IDispatch* folderBook = Hold(CComDispatch::GetObject(Folder(L"F-CONTACTS"), L"ContactsAddressBook", IID_IGWCAddressBook));
  EXPECT_EQ(L"Frequent Contacts", Str(folderBook, L"Name"));
  // A field has no type of its own: that is its definition's.
  VARIANT type;
  EXPECT_EQ(DISP_E_UNKNOWNNAME, CComDispatch::GetProperty(f, L"FieldType", &type));
}

TEST_F(StandInObjects, HiddenMembersAnswerAsAClientWithoutThem) {
  // The switch takes object and member pairs separated by semicolons. The second pair is in lower
  // case on purpose of the check below, which asks with the usual spelling and must still find the
  // member hidden.
  SetStandInSwitch(L"GW_STANDIN_HIDE", L"Account.GetArchiveAccount;account.contactsaddressbook");
  VARIANT v;
  EXPECT_EQ(DISP_E_UNKNOWNNAME, CComDispatch::GetProperty(m_account, L"GetArchiveAccount", &v));
  EXPECT_EQ(DISP_E_UNKNOWNNAME, CComDispatch::GetProperty(m_account, L"ContactsAddressBook", &v));
  // Members that are not listed keep working on the same object.
  EXPECT_EQ(L"John Doe", Str(Hold(CComDispatch::GetObject(m_account, L"Owner", IID_IGWAddress)), L"DisplayName"));
  SetStandInSwitch(L"GW_STANDIN_HIDE", nullptr);
  // The account object was created before the switch was first set, and it answers again as soon
  // as the switch is cleared. The setting therefore applies to existing objects and is not fixed
  // at their creation.
  IDispatch* book = Hold(CComDispatch::GetObject(m_account, L"ContactsAddressBook", IID_IGWCAddressBook));
  EXPECT_NE(nullptr, book);
}

TEST_F(StandInObjects, InjectedInterfaceAndItemFailures) {
  // Each entry names an interface and the id of one object, so the same request on any other
  // folder, such as F-MAILBOX below, still succeeds.
  SetStandInSwitch(L"GW_STANDIN_FAIL_QI", L"Folders:F-WORK;Message:M-0004");
  // This form adds an item number: only attachment 2 of M-0002 fails.
  SetStandInSwitch(L"GW_STANDIN_FAIL_ITEM", L"Attachments:M-0002:2");
  EXPECT_EQ(nullptr, CComDispatch::GetObject(Folder(L"F-WORK"), L"Folders", IID_IGWFolders));
  EXPECT_NE(nullptr, Hold(CComDispatch::GetObject(Folder(L"F-MAILBOX"), L"Folders", IID_IGWFolders)));
  EXPECT_EQ(nullptr, Message(L"F-MAILBOX", L"M-0004"));
  IDispatch* atts = Hold(CComDispatch::GetObject(Message(L"F-MAILBOX", L"M-0002"), L"Attachments", IID_IGWAttachments));
  EXPECT_NE(nullptr, Hold(CComDispatch::GetItem(atts, 1, IID_IGWAttachment)));
  EXPECT_EQ(nullptr, CComDispatch::GetItem(atts, 2, IID_IGWAttachment));
  // The item after the failing one is still available, so a loop can skip a broken attachment and
  // go on.
  EXPECT_NE(nullptr, Hold(CComDispatch::GetItem(atts, 3, IID_IGWAttachment)));
}

}  // namespace
