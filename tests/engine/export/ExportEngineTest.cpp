// Listing, preview and export of items through a real gwengine.exe, driven
// over WM_COPYDATA as the converter drives it, with the GroupWise stand-in and
// its sample mailbox. Every exported item's files are copied while the engine
// waits (as the converter reads them) into test-output/export/capture, where
// check_export.py reads each .eml with Python's email package.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>

#include "../../TestEnvironment.h"
#include "TestConverter.h"

namespace {

std::wstring OutputFolder()
{
    return WinePath(RequiredTestEnv("GW_BUILD_DIR")) + L"\\test-output\\export\\";
}

std::unique_ptr<CEngineLoginRecord> LoginRecord()
{
    auto r = SampleLoginRecord(ENG_LOGIN_ONLINE);
    r->showAllAddressBooks = 1;
    return r;
}

// Logs the engine in as the converter does and waits for the folder tree to end.
::testing::AssertionResult LogIn(TestConverter& engine, const CEngineLoginRecord& login)
{
    if (engine.Send(ENG_REQ_LOGIN_FOLDERS, &login, sizeof login) != 1)
        return ::testing::AssertionFailure() << "the login request was refused";
    if (!engine.WaitForReply({ENG_REP_FOLDERS_DONE}, 60000))
        return ::testing::AssertionFailure() << "no folder tree";
    return ::testing::AssertionSuccess();
}

std::string Json(const std::wstring& text)
{
    std::string out = "\"";
    for (char c : Utf8(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

struct Folder {
    std::wstring key;
    std::wstring path;
    int kind;
    int count;
};

class ExportEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CreateDirectoryW(OutputFolder().c_str(), nullptr);
        s_engine = new TestConverter(OutputFolder() + L"bin\\");
        ASSERT_TRUE(s_engine->Start());
        auto login = LoginRecord();
        ASSERT_EQ(1, s_engine->Send(ENG_REQ_LOGIN_FOLDERS, login.get(), sizeof *login));
        ASSERT_TRUE(s_engine->WaitForReply({ENG_REP_FOLDERS_DONE}, 60000));
        for (const Reply* r : s_engine->Of(ENG_REP_FOLDER)) {
            CFolderRecord f = As<CFolderRecord>(*r);
            s_folders.push_back({Text(f.folderKey), Text(f.path), f.kind, f.itemCount});
        }
    }
    static void TearDownTestSuite()
    {
        if (s_engine) {
            EXPECT_TRUE(s_engine->Close(20000));
        }
        delete s_engine;
        s_engine = nullptr;
    }

    // Runs one request that ends a folder; returns the replies it caused and checks the single 1139.
    std::vector<Reply> RunFolderRequest(UINT code, const void* record, DWORD size)
    {
        size_t from = s_engine->m_replies.size();
        EXPECT_EQ(1, s_engine->Send(code, record, size));
        EXPECT_TRUE(s_engine->WaitForReply({ENG_REP_FOLDER_DONE}, 120000, from));
        s_engine->Drain(150);
        std::vector<Reply> replies(s_engine->m_replies.begin() + from, s_engine->m_replies.end());
        size_t done = 0;
        for (const Reply& r : replies)
            done += r.code == ENG_REP_FOLDER_DONE;
        EXPECT_EQ(1u, done) << "each folder request ends with exactly one 1139";
        if (!replies.empty()) {
            EXPECT_EQ(static_cast<UINT>(ENG_REP_FOLDER_DONE), replies.back().code);
        }
        return replies;
    }

    std::vector<Reply> List(const std::wstring& key)
    {
        CFolderItemsRequest request = {};
        SetText(request.folderKey, key);
        return RunFolderRequest(ENG_REQ_FOLDER_ITEMS, &request, sizeof request);
    }

    std::vector<Reply> Save(const CSaveRequestRecord& record) { return RunFolderRequest(ENG_REQ_SAVE_ITEMS, &record, sizeof record); }

    // Saves a folder and copies each item's files while the engine waits.
    std::vector<Reply> SaveAndCapture(const std::wstring& key, const std::wstring& tag)
    {
        std::wstring capture = OutputFolder() + L"capture\\";
        CreateDirectoryW(capture.c_str(), nullptr);
        int n = 0;
        std::ofstream manifest(Utf8(capture + L"manifest.jsonl").c_str(), std::ios::app | std::ios::binary);
        s_engine->m_onReply = [&](const Reply& r) -> LRESULT {
            if (r.code != ENG_REP_ITEM_SAVED)
                return 1;
            CItemSavedRecord rec = As<CItemSavedRecord>(r);
            std::wstring dir = capture + tag + L"-" + std::to_wstring(++n) + L"\\";
            CopyFolderFiles(s_engine->AttachmentFolder(), dir);
            WriteBytes(dir + L"item.t", ReadBytes(s_engine->TempFolder() + L"11comtextjj.t"));
            std::wstring eml = Text(rec.emlPath), html = Text(rec.htmlPath);
            auto base = [](const std::wstring& p) { return p.substr(p.find_last_of(L'\\') + 1); };
            manifest << "{\"dir\": " << Json(tag + L"-" + std::to_wstring(n)) << ", \"folder\": " << Json(key)
                     << ", \"eml\": " << Json(eml.empty() ? L"" : base(eml))
                     << ", \"html\": " << Json(html.empty() ? L"" : base(html)) << ", \"saved\": " << int(rec.saved)
                     << "}\n";
            return 1;
        };
        auto replies = Save(*SaveEverythingRecord(key));
        s_engine->m_onReply = nullptr;
        return replies;
    }

    static std::vector<Reply> Only(const std::vector<Reply>& replies, UINT code)
    {
        std::vector<Reply> out;
        for (const Reply& r : replies)
            if (r.code == code)
                out.push_back(r);
        return out;
    }

    static TestConverter* s_engine;
    static std::vector<Folder> s_folders;
};

TestConverter* ExportEngineTest::s_engine = nullptr;
std::vector<Folder> ExportEngineTest::s_folders;

TEST_F(ExportEngineTest, ListsEveryFolderWithOneSummaryPerItem)
{
    ASSERT_FALSE(s_folders.empty());
    std::map<std::wstring, size_t> expected = {
        {L"F-MAILBOX", 8},  // nine items, the outgoing copy is not listed in the mailbox
        {L"F-WORK", 1}, {L"F-WORK-2012", 1}, {L"F-PROJEKT", 0}, {L"F-SENT", 2}, {L"F-CAL", 4},
        {L"F-CHECKLIST", 1}, {L"F-CAB-2009", 2}, {L"F-CAB-DELA", 0}, {L"TRASH_FOLDER", 2},
    };
    for (const Folder& f : s_folders) {
        auto replies = List(f.key);
        for (const Reply& r : replies)
            EXPECT_TRUE(r.code == ENG_REP_ITEM_SUMMARY || r.code == ENG_REP_CONTACT_TEXT ||
                        r.code == ENG_REP_FOLDER_DONE)
                << "unexpected reply " << r.code << " for " << Utf8(f.key);
        auto summaries = Only(replies, ENG_REP_ITEM_SUMMARY);
        auto it = expected.find(f.key);
        if (it != expected.end()) {
            EXPECT_EQ(it->second, summaries.size()) << Utf8(f.key);
        }
        for (const Reply& r : summaries) {
            ASSERT_EQ(sizeof(CItemSummaryRecord), r.data.size());
            CItemSummaryRecord s = As<CItemSummaryRecord>(r);
            EXPECT_FALSE(Text(s.itemId).empty());
            EXPECT_EQ(0u, Text(s.className).find(L"GW.MESSAGE."));
            EXPECT_GE(s.percent, 0);
            EXPECT_LT(s.percent, 100);
        }
    }
}

TEST_F(ExportEngineTest, SummaryFieldsOfTheMailbox)
{
    auto summaries = Only(List(L"F-MAILBOX"), ENG_REP_ITEM_SUMMARY);
    ASSERT_EQ(8u, summaries.size());
    std::map<std::wstring, CItemSummaryRecord> byId;
    std::vector<int> percents;
    for (const Reply& r : summaries) {
        CItemSummaryRecord s = As<CItemSummaryRecord>(r);
        byId[Text(s.itemId)] = s;
        percents.push_back(s.percent);
    }
    // Percent counts every message of the folder: 9 messages, the seventh not listed.
    EXPECT_EQ((std::vector<int>{10, 20, 30, 40, 50, 60, 80, 90}), percents);
    const CItemSummaryRecord& mime = byId[L"M-0001"];
    EXPECT_EQ(L"GW.MESSAGE.MAIL", Text(mime.className));
    EXPECT_EQ(L"Quarterly figures", Text(mime.subject));
    EXPECT_EQ(L"Ann Example<ann@example.test>", Text(mime.sender));
    EXPECT_EQ(0, mime.unread);
    EXPECT_EQ(L"figures.csv", Text(mime.attachmentNames));  // HTML body and MIME source are not listed
    EXPECT_EQ(1, byId[L"M-0002"].unread);
    EXPECT_EQ(L"report.pdf;notes.txt;Notes.TXT", Text(byId[L"M-0002"].attachmentNames));
    EXPECT_EQ(L"Budget.DOC", Text(byId[L"M-0006"].attachmentNames));  // a document reference lists its subject
    EXPECT_EQ(L"\u0412\u0441\u0442\u0440\u0435\u0447\u0430 \u0432 \u043f\u044f\u0442\u043d\u0438\u0446\u0443 / "
              L"\u91d1\u66dc\u65e5\u306e\u4f1a\u8b70 / \u03a3\u03c5\u03bd\u03ac\u03bd\u03c4\u03b7\u03c3\u03b7",
              Text(byId[L"M-0009"].subject));
    EXPECT_FALSE(Text(mime.dateText).empty());

    // Listing does not mark anything read.
    auto again = Only(List(L"F-MAILBOX"), ENG_REP_ITEM_SUMMARY);
    for (const Reply& r : again) {
        CItemSummaryRecord s = As<CItemSummaryRecord>(r);
        EXPECT_EQ(byId[Text(s.itemId)].unread, s.unread);
    }
}

TEST_F(ExportEngineTest, TrashListCountsFromZero)
{
    auto summaries = Only(List(L"TRASH_FOLDER"), ENG_REP_ITEM_SUMMARY);
    ASSERT_EQ(2u, summaries.size());
    EXPECT_EQ(0, As<CItemSummaryRecord>(summaries[0]).percent);
    EXPECT_EQ(33, As<CItemSummaryRecord>(summaries[1]).percent);
    EXPECT_EQ(L"M-0050", Text(As<CItemSummaryRecord>(summaries[0]).itemId));
}

TEST_F(ExportEngineTest, AddressBooksListContactsAndGroups)
{
    std::wstring personalKey;
    for (const Folder& f : s_folders)
        if (f.key.find(L"Personal") != std::wstring::npos)
            personalKey = f.key;
    ASSERT_EQ(L"All AddressBook Contacts\\John's \"Personal\" Book\\", personalKey);
    auto texts = Only(List(personalKey), ENG_REP_CONTACT_TEXT);
    std::wstring all;
    for (const Reply& r : texts) {
        ASSERT_EQ(sizeof(CContactTextRecord), r.data.size());
        all += Text(As<CContactTextRecord>(r).text) + L"\n--\n";
    }
    EXPECT_NE(std::wstring::npos, all.find(L"Address Book Name : John's \"Personal\" Book\r\n\r\nFirst Name : Se\u00e1n"));
    EXPECT_NE(std::wstring::npos, all.find(L"Group Name : Team\r\n"));
    EXPECT_NE(std::wstring::npos, all.find(L"Group :Leads\r\n\r\n"));
    // Contacts: three, groups: two; each one record.
    EXPECT_EQ(5u, texts.size());

    // The key alone names no book while every book is shown by its own key.
    EXPECT_TRUE(Only(List(L"All AddressBook Contacts"), ENG_REP_CONTACT_TEXT).empty());
    // A book without a name has the key with one blank.
    auto unnamed = List(L"All AddressBook Contacts\\ \\");
    EXPECT_FALSE(Only(unnamed, ENG_REP_CONTACT_TEXT).empty());
}

TEST_F(ExportEngineTest, PreviewSendsTheItemTextAndNoFolderDone)
{
    struct Case {
        const wchar_t* key;
        const wchar_t* id;
        const wchar_t* textStart;
        const wchar_t* pathEnd;
    } cases[] = {
        {L"F-MAILBOX", L"M-0001", L"ITEM TYPE - EMAIL\r\nCreation Date : ", L".mht"},
        {L"F-MAILBOX", L"M-0004", L"ITEM TYPE - EMAIL\r\n", L".htm"},
        {L"F-CAL", L"M-0033", L"ITEM TYPE - TASK\r\n", L""},
        {L"TRASH_FOLDER", L"M-0050", L"Buy now.", L".mht"},  // the trash shows the plain body alone
        {L"NO-SUCH-FOLDER", L"M-0001", L"", L""},
    };
    for (const Case& c : cases) {
        CItemTextRequest request = {};
        SetText(request.folderKey, c.key);
        SetText(request.itemId, c.id);
        size_t from = s_engine->m_replies.size();
        ASSERT_EQ(1, s_engine->Send(ENG_REQ_ITEM_TEXT, &request, sizeof request));
        ASSERT_TRUE(s_engine->WaitForReply({ENG_REP_ITEM_TEXT}, 30000, from));
        s_engine->Drain(200);
        auto replies = s_engine->Of(ENG_REP_ITEM_TEXT, from);
        ASSERT_EQ(1u, replies.size());
        EXPECT_TRUE(s_engine->Of(ENG_REP_FOLDER_DONE, from).empty()) << "a preview ends no folder: " << Utf8(c.key);
        CItemPreviewRecord p = As<CItemPreviewRecord>(*replies[0]);
        std::wstring text = Text(p.text), path = Text(p.bodyFilePath);
        EXPECT_EQ(0u, text.find(c.textStart)) << Utf8(c.key) << " " << Utf8(text.substr(0, 60));
        if (*c.key == L'N') {
            EXPECT_TRUE(text.empty());
        }
        std::wstring end = c.pathEnd;
        if (end.empty()) {
            EXPECT_TRUE(path.empty()) << Utf8(path);
        } else {
            ASSERT_GE(path.size(), end.size());
            EXPECT_EQ(end, path.substr(path.size() - end.size()));
            EXPECT_FALSE(ReadBytes(path).empty());
        }
    }
}

TEST_F(ExportEngineTest, SavesEveryFolderKindWithOneRecordPerItem)
{
    struct Case {
        const wchar_t* key;
        const wchar_t* tag;
        int items;
    } cases[] = {
        {L"F-MAILBOX", L"mailbox", 8}, {L"F-SENT", L"sent", 2}, {L"F-CAL", L"calendar", 4},
        {L"F-CHECKLIST", L"checklist", 1}, {L"F-CAB-2009", L"cabinet", 2}, {L"TRASH_FOLDER", L"trash", 2},
        {L"F-CONTACTS", L"contacts", -1}, {L"All AddressBook Contacts\\John's \"Personal\" Book\\", L"personal", -1},
        {L"F-PROJEKT", L"projekt", 0},
    };
    for (const Case& c : cases) {
        auto saved = Only(SaveAndCapture(c.key, c.tag), ENG_REP_ITEM_SAVED);
        if (c.items >= 0)
            EXPECT_EQ(static_cast<size_t>(c.items), saved.size()) << Utf8(c.key);
        else
            EXPECT_FALSE(saved.empty()) << Utf8(c.key);
        int last = 0;
        for (const Reply& r : saved) {
            ASSERT_EQ(sizeof(CItemSavedRecord), r.data.size());
            CItemSavedRecord s = As<CItemSavedRecord>(r);
            EXPECT_EQ(1, s.saved) << Utf8(c.key) << " item " << s.itemNumber;
            EXPECT_GE(s.itemNumber, last) << Utf8(c.key);
            last = s.itemNumber;
            EXPECT_GE(s.itemTotal, s.itemNumber);
            bool contact = c.items < 0;
            EXPECT_EQ(contact, Text(s.emlPath).empty()) << Utf8(c.key) << " item " << s.itemNumber;
        }
    }
}

TEST_F(ExportEngineTest, SavedRecordsOfTheMailboxCountOnlyExportedItems)
{
    auto saved = Only(Save(*SaveEverythingRecord(L"F-MAILBOX")), ENG_REP_ITEM_SAVED);
    ASSERT_EQ(8u, saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        CItemSavedRecord s = As<CItemSavedRecord>(saved[i]);
        EXPECT_EQ(static_cast<int>(i + 1), s.itemNumber);
        EXPECT_EQ(9, s.itemTotal);
    }
    EXPECT_EQ(80, As<CItemSavedRecord>(saved[6]).percent);  // the eighth message of nine
}

TEST_F(ExportEngineTest, AnswerZeroStopsTheExport)
{
    for (const wchar_t* key : {L"F-MAILBOX", L"TRASH_FOLDER"}) {
        s_engine->m_onReply = [](const Reply& r) -> LRESULT { return r.code == ENG_REP_ITEM_SAVED ? 0 : 1; };
        auto replies = Save(*SaveEverythingRecord(key));
        s_engine->m_onReply = nullptr;
        EXPECT_EQ(1u, Only(replies, ENG_REP_ITEM_SAVED).size()) << Utf8(key);
    }
    s_engine->m_onReply = [](const Reply& r) -> LRESULT { return r.code == ENG_REP_ITEM_SUMMARY ? 0 : 1; };
    auto listed = List(L"F-MAILBOX");
    s_engine->m_onReply = nullptr;
    EXPECT_EQ(1u, Only(listed, ENG_REP_ITEM_SUMMARY).size());
}

TEST_F(ExportEngineTest, FiltersSelectWhatIsSaved)
{
    struct Case {
        const wchar_t* key;
        uint8_t mail, calendar, tasks, contacts;
        int mode;
        std::vector<const char*> ranges;
        size_t expected;
    } cases[] = {
        {L"F-MAILBOX", 0, 1, 1, 1, 2, {}, 0},
        {L"F-CAL", 1, 0, 1, 1, 2, {}, 2},  // the note counts as mail, the task stays
        {L"F-CAL", 1, 1, 0, 1, 2, {}, 3},
        {L"F-MAILBOX", 1, 1, 1, 1, 1, {"03/01/2012$03/31/2012"}, 2},
        {L"F-MAILBOX", 1, 1, 1, 1, 1, {"3/1/2012$3/31/2012", "02/30/2012$03/31/2012"}, 0},
        {L"F-MAILBOX", 1, 1, 1, 1, 1, {}, 0},
        {L"All AddressBook Contacts\\John's \"Personal\" Book\\", 1, 1, 1, 0, 2, {}, 0},
    };
    for (const Case& c : cases) {
        auto record = SaveEverythingRecord(c.key);
        record->includeMail = c.mail;
        record->includeCalendar = c.calendar;
        record->includeTasks = c.tasks;
        record->includeContacts = c.contacts;
        record->dateFilterMode = c.mode;
        for (size_t i = 0; i < c.ranges.size(); ++i)
            strcpy(record->dateRanges[i], c.ranges[i]);
        record->dateRangeCount = static_cast<int32_t>(c.ranges.size());
        EXPECT_EQ(c.expected, Only(Save(*record), ENG_REP_ITEM_SAVED).size()) << Utf8(c.key);
    }
}

TEST_F(ExportEngineTest, ItemTextFileFailureIsReportedInTheRecord)
{
    // Another program holds the item text file: the engine cannot replace it.
    std::wstring path = s_engine->TempFolder() + L"11comtextjj.t";
    WriteBytes(path, "old");
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    auto saved = Only(Save(*SaveEverythingRecord(L"F-WORK-2012")), ENG_REP_ITEM_SAVED);
    CloseHandle(held);
    ASSERT_EQ(1u, saved.size());
    EXPECT_EQ(0, As<CItemSavedRecord>(saved[0]).saved);
    EXPECT_EQ("old", ReadBytes(path));
}

// Through a folder's walk the engine writes every item over its text file, its report and its
// message without opening them anew: while it waits for the converter they are open for writing
// (shared with readers that allow writing, as the converter opens them) and hold this item's
// content alone; once the folder is done they are let go, for other programs between requests.
TEST_F(ExportEngineTest, ItemFilesStayOpenThroughAFolderWalkOnly)
{
    const std::wstring text = s_engine->TempFolder() + L"11comtextjj.t";
    const std::wstring report = s_engine->TempFolder() + L"ItemExportReport.txt";
    // What a reader that shares reading alone meets: 0 when it could open the file.
    auto openAlone = [](const std::wstring& path) -> DWORD {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return GetLastError();
        CloseHandle(file);
        return 0;
    };
    std::vector<std::wstring> messages;
    int items = 0, held = 0;
    const std::string filler(4096, 'x');
    s_engine->m_onReply = [&](const Reply& r) -> LRESULT {
        if (r.code != ENG_REP_ITEM_SAVED)
            return 1;
        ++items;
        for (const std::wstring& path : {text, report}) {
            held += openAlone(path) == ERROR_SHARING_VIOLATION;
            // Written over a longer file, each holds this item's content alone.
            std::string bytes = ReadBytes(path);
            EXPECT_EQ(std::string::npos, bytes.find("xxxx")) << Utf8(path) << ", item " << items;
            EXPECT_EQ(0u, bytes.size() % 2) << Utf8(path) << ", item " << items;
        }
        std::wstring eml = Text(As<CItemSavedRecord>(r).emlPath);
        if (eml.compare(0, s_engine->AttachmentFolder().size(), s_engine->AttachmentFolder()) == 0)
            messages.push_back(eml);
        return 1;
    };
    ASSERT_TRUE(WriteBytes(text, filler));
    ASSERT_TRUE(WriteBytes(report, filler));
    auto replies = Save(*SaveEverythingRecord(L"F-MAILBOX"));
    s_engine->m_onReply = nullptr;
    ASSERT_GE(items, 2);
    EXPECT_EQ(2 * items, held) << "the item files were opened anew for an item";
    for (const std::wstring& path : {text, report})
        EXPECT_EQ(0u, openAlone(path)) << Utf8(path) << " is still held after the folder";
    for (const std::wstring& path : messages)
        EXPECT_NE(static_cast<DWORD>(ERROR_SHARING_VIOLATION), openAlone(path)) << Utf8(path);
}

// The trash without its object, and a walk that fails inside: each still ends with one 1139.
TEST(ExportEngineFailures, TrashWithoutTrashObjectEndsTheFolder)
{
    TestConverter engine(OutputFolder() + L"bin-notrash\\");
    ASSERT_TRUE(engine.Start({{L"GW_STANDIN_FAIL_QI", L"Trash"}}));
    auto login = LoginRecord();
    ASSERT_TRUE(LogIn(engine, *login));
    for (UINT code : {ENG_REQ_FOLDER_ITEMS, ENG_REQ_SAVE_ITEMS}) {
        size_t from = engine.m_replies.size();
        auto save = SaveEverythingRecord(L"TRASH_FOLDER");
        CFolderItemsRequest list = {};
        SetText(list.folderKey, L"TRASH_FOLDER");
        if (code == ENG_REQ_SAVE_ITEMS)
            ASSERT_EQ(1, engine.Send(code, save.get(), sizeof *save));
        else
            ASSERT_EQ(1, engine.Send(code, &list, sizeof list));
        ASSERT_TRUE(engine.WaitForReply({ENG_REP_FOLDER_DONE}, 30000, from));
        engine.Drain(200);
        EXPECT_EQ(1u, engine.Of(ENG_REP_FOLDER_DONE, from).size());
        EXPECT_TRUE(engine.Of(ENG_REP_ITEM_SUMMARY, from).empty());
    }
    // A folder whose message collection cannot be had.
    size_t from = engine.m_replies.size();
    CFolderItemsRequest list = {};
    SetText(list.folderKey, L"NO-SUCH-FOLDER");
    ASSERT_EQ(1, engine.Send(ENG_REQ_FOLDER_ITEMS, &list, sizeof list));
    ASSERT_TRUE(engine.WaitForReply({ENG_REP_FOLDER_DONE}, 30000, from));
    engine.Drain(100);
    EXPECT_EQ(1u, engine.Of(ENG_REP_FOLDER_DONE, from).size());
    EXPECT_TRUE(engine.Close(20000));
}

// A group's members are read only through the group's and the members' own interfaces: a
// group whose members cannot be had lists by its name alone, a member that cannot be had is
// left out of its group.
TEST(ExportEngineFailures, GroupMembersAreReadThroughTheirInterfaces)
{
    TestConverter engine(OutputFolder() + L"bin-groups\\");
    ASSERT_TRUE(engine.Start({{L"GW_STANDIN_FAIL_QI", L"GroupMembers:Team;AddressBookEntry:Dana Fischer"}}));
    auto login = LoginRecord();
    ASSERT_TRUE(LogIn(engine, *login));
    size_t from = engine.m_replies.size();
    CFolderItemsRequest list = {};
    SetText(list.folderKey, L"All AddressBook Contacts\\John's \"Personal\" Book\\");
    ASSERT_EQ(1, engine.Send(ENG_REQ_FOLDER_ITEMS, &list, sizeof list));
    ASSERT_TRUE(engine.WaitForReply({ENG_REP_FOLDER_DONE}, 30000, from));
    std::vector<std::wstring> texts;
    for (const Reply* r : engine.Of(ENG_REP_CONTACT_TEXT, from))
        texts.push_back(Text(As<CContactTextRecord>(*r).text));
    const std::wstring book = L"Address Book Name : John's \"Personal\" Book\r\n\r\n";
    // Two contacts (Dana cannot be had) and the two groups.
    ASSERT_EQ(4u, texts.size());
    EXPECT_EQ(0u, texts[0].find(book + L"First Name : Se\u00e1n"));
    EXPECT_EQ(book + L"Group Name : Team\r\n", texts[2]);
    EXPECT_EQ(book + L"Group Name : Leads\r\n", texts[3]);
    EXPECT_TRUE(engine.Close(20000));
}

// The UTF-16LE text of a file the engine wrote (the item text, the item report).
std::wstring ReadWideFile(const std::wstring& path)
{
    std::string bytes = ReadBytes(path);
    std::wstring text(bytes.size() / 2, L'\0');
    if (!text.empty())
        std::memcpy(&text[0], bytes.data(), text.size() * 2);
    return text;
}

// Saving a book: every contact is an item; a group's contacts are items again under the
// group's name, and each child group is walked under its own name and then has one item
// naming the group that holds it, with nothing after that line. The book's groups: Team holds
// Seán, Yamada and the group Leads; Leads holds Dana. A child group whose members cannot be
// had still has its item.
TEST(ExportEngineContacts, GroupsSaveTheirContactsThenEachChildGroup)
{
    const std::wstring sean = L"O'Brien, Se\u00e1n \"Shay\"", yamada = L"\u5c71\u7530\u592a\u90ce", dana = L"Dana Fischer";
    auto contact = [](const std::wstring& group, const std::wstring& name) {
        return L"<ITEM>Group Name : " + group + L"</ITEM>\r\n<ITEM>Entry Display Name : " + name + L"</ITEM>\r\n...";
    };
    auto child = [](const std::wstring& group, const std::wstring& name) {
        return L"<ITEM>Group Name : " + group + L"</ITEM>\r\n<ITEM>Child Group Name : " + name + L"</ITEM>\r\n";
    };
    struct Case {
        const wchar_t* tag;
        const wchar_t* failQi;
        std::vector<std::wstring> items;
    } cases[] = {
        {L"groups", L"",
         {contact(L"", sean), contact(L"", yamada), contact(L"", dana), contact(L"Team", sean),
          contact(L"Team", yamada), contact(L"Leads", dana), child(L"Team", L"Leads"), contact(L"Leads", dana)}},
        {L"child-without-members", L"GroupMembers:Leads",
         {contact(L"", sean), contact(L"", yamada), contact(L"", dana), contact(L"Team", sean),
          contact(L"Team", yamada), child(L"Team", L"Leads")}},
    };
    const std::wstring head = L"ITEM TYPE - CONTACT\r\nCreation Date : \r\nRead Status : \r\nFrom : \r\nTo : \r\n"
                              L"CC : \r\nBcc : \r\nSubject : \r\n<ITEM>Address Book Name : John's \"Personal\" Book</ITEM>\r\n";
    for (const Case& c : cases) {
        TestConverter engine(OutputFolder() + L"bin-" + c.tag + L"\\");
        std::vector<std::pair<std::wstring, std::wstring>> env;
        if (*c.failQi)
            env.push_back({L"GW_STANDIN_FAIL_QI", c.failQi});
        ASSERT_TRUE(engine.Start(env));
        auto login = LoginRecord();
        ASSERT_TRUE(LogIn(engine, *login));
        // Each item as the converter reads it: the book line's head, then the group line and the
        // line after it in full, and "..." for whatever follows.
        std::vector<std::wstring> items;
        engine.m_onReply = [&](const Reply& r) -> LRESULT {
            if (r.code != ENG_REP_ITEM_SAVED)
                return 1;
            std::wstring text = ReadWideFile(engine.TempFolder() + L"11comtextjj.t");
            if (text.compare(0, head.size(), head) != 0) {
                items.push_back(L"unexpected head: " + text);
                return 1;
            }
            size_t second = text.find(L"\r\n", head.size());
            size_t rest = second == std::wstring::npos ? second : text.find(L"\r\n", second + 2);
            std::wstring item = text.substr(head.size(), rest == std::wstring::npos ? rest : rest + 2 - head.size());
            if (rest != std::wstring::npos && rest + 2 < text.size())
                item += L"...";
            items.push_back(item);
            return 1;
        };
        size_t from = engine.m_replies.size();
        auto save = SaveEverythingRecord(L"All AddressBook Contacts\\John's \"Personal\" Book\\");
        ASSERT_EQ(1, engine.Send(ENG_REQ_SAVE_ITEMS, save.get(), sizeof *save));
        ASSERT_TRUE(engine.WaitForReply({ENG_REP_FOLDER_DONE}, 60000, from));
        engine.Drain(100);
        engine.m_onReply = nullptr;
        std::wstring got, want;
        for (const std::wstring& item : items)
            got += item + L"\n";
        for (const std::wstring& item : c.items)
            want += item + L"\n";
        EXPECT_EQ(Utf8(want), Utf8(got)) << Utf8(c.tag);
        EXPECT_TRUE(engine.Close(20000));
    }
}

struct SavedItem {
    CItemSavedRecord record;
    std::wstring text;    // the item text file as the converter reads it
    std::wstring report;  // the item report
};

// A folder saved by an engine whose GroupWise client throws where `thrown` says (the stand-in's
// GW_STANDIN_THROW): every item-saved record with the item files it came with.
std::vector<SavedItem> SaveWhileClientThrows(const std::wstring& tag, const std::wstring& store,
                                             const CEngineLoginRecord& login, const std::wstring& folderKey,
                                             const std::wstring& thrown)
{
    std::vector<SavedItem> items;
    TestConverter engine(OutputFolder() + L"bin-" + tag + L"\\");
    EXPECT_TRUE(engine.Start({{L"GW_STANDIN_STORE", store}, {L"GW_STANDIN_THROW", thrown}}));
    EXPECT_EQ(1, engine.Send(ENG_REQ_LOGIN_FOLDERS, &login, sizeof login));
    EXPECT_TRUE(engine.WaitForReply({ENG_REP_FOLDERS_DONE}, 60000));
    engine.m_onReply = [&](const Reply& r) -> LRESULT {
        if (r.code == ENG_REP_ITEM_SAVED)
            items.push_back({As<CItemSavedRecord>(r), ReadWideFile(engine.TempFolder() + L"11comtextjj.t"),
                             ReadWideFile(engine.TempFolder() + L"ItemExportReport.txt")});
        return 1;
    };
    size_t from = engine.m_replies.size();
    auto save = SaveEverythingRecord(folderKey);
    EXPECT_EQ(1, engine.Send(ENG_REQ_SAVE_ITEMS, save.get(), sizeof *save));
    EXPECT_TRUE(engine.WaitForReply({ENG_REP_FOLDER_DONE}, 60000, from));
    engine.Drain(100);
    engine.m_onReply = nullptr;
    EXPECT_EQ(1u, engine.Of(ENG_REP_FOLDER_DONE, from).size()) << Utf8(tag);
    // Listing ends quietly however the client fails: no item is reported saved or failed.
    from = engine.m_replies.size();
    CFolderItemsRequest list = {};
    SetText(list.folderKey, folderKey);
    EXPECT_EQ(1, engine.Send(ENG_REQ_FOLDER_ITEMS, &list, sizeof list));
    EXPECT_TRUE(engine.WaitForReply({ENG_REP_FOLDER_DONE}, 60000, from));
    engine.Drain(100);
    EXPECT_EQ(1u, engine.Of(ENG_REP_FOLDER_DONE, from).size()) << Utf8(tag);
    EXPECT_TRUE(engine.Of(ENG_REP_ITEM_SAVED, from).empty()) << Utf8(tag);
    EXPECT_TRUE(engine.Close(20000));
    return items;
}

// An error the client throws while one item is exported, or while the folder's or the trash's
// collection gives one entry, fails that item alone (no .eml, the reason in its report) and the
// items after it are still exported; an error that ends a walk is one item not saved for the
// rest. Either way the converter hears of it as an item not saved, never as an item the filters
// left out.
TEST(ExportEngineFailures, ErrorsThrownByTheClientAreReportedAsItemsNotSaved)
{
    std::wstring faultStore = WinePath(RequiredTestEnv("GW_SOURCE_DIR")) + L"\\tests\\engine\\export\\faultstore";
    auto fxLogin = LoginRecord();
    SetText(fxLogin->userId, L"fx");
    SetText(fxLogin->password, L"fx");
    SetText(fxLogin->address, L"fx.example.test");
    auto sampleLogin = LoginRecord();
    struct Case {
        const wchar_t* tag;
        bool sample;
        const wchar_t* folder;
        const wchar_t* thrown;
        size_t records;     // item-saved records of the walk
        size_t failed;      // the one record of them that is the failure
        const wchar_t* id;  // its GroupWise id in the report, when known
        const wchar_t* why;
    } cases[] = {
        {L"throw-body", false, L"FX-MAILBOX", L"Message:FX-03:BodyText", 5, 2, L"FX-03",
         L"the item's export ended on an error: GroupWise stand-in: injected error in Message.BodyText"},
        {L"throw-entry", false, L"FX-MAILBOX", L"Messages:FX-MAILBOX:Item#4", 5, 2, L"",
         L"the GroupWise client could not read entry 4 of the folder's 6: "
         L"GroupWise stand-in: injected error in Messages.Item"},
        {L"throw-trash-item", true, L"TRASH_FOLDER", L"Message:M-0050:BodyText", 2, 0, L"M-0050",
         L"the item's export ended on an error: GroupWise stand-in: injected error in Message.BodyText"},
        {L"throw-trash-entry", true, L"TRASH_FOLDER", L"TrashEntries::Item#1", 2, 0, L"",
         L"the GroupWise client could not read entry 1 of the trash's 2: "
         L"GroupWise stand-in: injected error in TrashEntries.Item"},
        // An error that ends a book's walk: the contacts before it are saved, and the rest of
        // the book is one item not saved rather than contacts that silently never came.
        {L"throw-book-contact", true, L"All AddressBook Contacts\\John's \"Personal\" Book\\",
         L"AddressBookEntry:Dana Fischer:Fields", 3, 2, L"",
         L"the folder walk ended early on an error: GroupWise stand-in: injected error in AddressBookEntry.Fields"},
    };
    for (const Case& c : cases) {
        auto items = SaveWhileClientThrows(c.tag, c.sample ? SampleStorePath() : faultStore,
                                           c.sample ? *sampleLogin : *fxLogin, c.folder, c.thrown);
        ASSERT_EQ(c.records, items.size()) << Utf8(c.tag);
        const SavedItem& failed = items[c.failed];
        EXPECT_EQ(0, failed.record.saved) << Utf8(c.tag);
        EXPECT_TRUE(Text(failed.record.emlPath).empty())
            << Utf8(c.tag) << ": a half-exported item's .eml was passed on";
        EXPECT_TRUE(failed.text.empty()) << Utf8(c.tag) << ": " << Utf8(failed.text);
        std::wstring report = std::wstring(L"Id : ") + c.id + L"\r\nMissing : " + c.why + L"\r\n";
        EXPECT_EQ(Utf8(report), Utf8(failed.report)) << Utf8(c.tag);
        for (size_t i = 0; i < items.size(); ++i) {
            if (i == c.failed)
                continue;
            // The others are exported whole, before the failure and after it, and each has its own
            // text (a kept file is never left half written for the next item).
            const bool contact = items[i].text.compare(0, 19, L"ITEM TYPE - CONTACT") == 0;
            EXPECT_EQ(contact, Text(items[i].record.emlPath).empty()) << Utf8(c.tag) << " record " << i;
            EXPECT_NE(std::wstring::npos, items[i].text.find(L"Subject")) << Utf8(c.tag) << " record " << i;
            EXPECT_EQ(std::wstring::npos, items[i].report.find(c.why)) << Utf8(c.tag) << " record " << i;
        }
    }
}

// A store of awkward items (faultstore/): names that cannot be file names, look-alikes of the HTML
// body and the MIME source, tiny binary files, an attached message with a tab in a long subject and
// an HTML body in windows-1251, an attachment missing from the store, and attachment names that
// would be paths outside the engine's folder (files planted there must stay as they are).
TEST(ExportFaultStore, AwkwardItemsAreExportedAndFailuresReported)
{
    std::wstring store = WinePath(RequiredTestEnv("GW_SOURCE_DIR")) + L"\\tests\\engine\\export\\faultstore";
    std::wstring program = OutputFolder() + L"bin-faults\\";
    TestConverter engine(program);
    // Where the hostile names of item FX-04 point, seen from the attachment folder Temp\temp\.
    const std::wstring planted[] = {program + L"planted-up.txt", OutputFolder() + L"planted-up3.txt",
                                    program + L"planted-slash.txt", L"C:\\gw-planted-abs.txt",
                                    program + L"planted-nul.txt"};
    ASSERT_TRUE(engine.Start({{L"GW_STANDIN_STORE", store}}));
    for (const auto& path : planted)
        ASSERT_TRUE(WriteBytes(path, "planted")) << "cannot plant " << Utf8(path);
    auto login = LoginRecord();
    SetText(login->userId, L"fx");
    SetText(login->password, L"fx");
    SetText(login->address, L"fx.example.test");
    ASSERT_TRUE(LogIn(engine, *login));

    std::wstring capture = OutputFolder() + L"capture-faults\\";
    CreateDirectoryW(capture.c_str(), nullptr);
    std::vector<CItemSavedRecord> records;
    engine.m_onReply = [&](const Reply& r) -> LRESULT {
        if (r.code != ENG_REP_ITEM_SAVED)
            return 1;
        CItemSavedRecord rec = As<CItemSavedRecord>(r);
        records.push_back(rec);
        std::wstring dir = capture + std::to_wstring(records.size()) + L"\\";
        CopyFolderFiles(engine.AttachmentFolder(), dir);
        WriteBytes(dir + L"item.t", ReadBytes(engine.TempFolder() + L"11comtextjj.t"));
        WriteBytes(dir + L"report.t", ReadBytes(engine.TempFolder() + L"ItemExportReport.txt"));
        std::wstring eml = Text(rec.emlPath);
        WriteBytes(dir + L"eml-name.txt", Utf8(eml.substr(eml.find_last_of(L'\\') + 1)));
        return 1;
    };
    size_t from = engine.m_replies.size();
    auto save = SaveEverythingRecord(L"FX-MAILBOX");
    ASSERT_EQ(1, engine.Send(ENG_REQ_SAVE_ITEMS, save.get(), sizeof *save));
    ASSERT_TRUE(engine.WaitForReply({ENG_REP_FOLDER_DONE}, 60000, from));
    engine.Drain(100);
    engine.m_onReply = nullptr;
    EXPECT_EQ(1u, engine.Of(ENG_REP_FOLDER_DONE, from).size());
    for (const auto& path : planted) {
        EXPECT_EQ("planted", ReadBytes(path)) << "written outside the attachment folder";
        DeleteFileW(path.c_str());
    }
    // The first entry of the folder is not a message: it is skipped and the loop goes on.
    ASSERT_EQ(5u, records.size());
    EXPECT_EQ(1, records[0].saved);
    EXPECT_EQ(1, records[0].itemNumber);
    EXPECT_EQ(6, records[0].itemTotal);
    EXPECT_TRUE(Text(records[0].htmlPath).empty()) << "TEXTBOOK.PDF is not the HTML body";
    EXPECT_FALSE(Text(records[0].emlPath).empty());
    // The missing file: the item still has its .eml, and the record says it is incomplete.
    EXPECT_EQ(0, records[1].saved);
    EXPECT_FALSE(Text(records[1].emlPath).empty());
    EXPECT_EQ(1, records[2].saved);
    EXPECT_EQ(1, records[3].saved) << "hostile names, an empty attachment and names equal but for case";
    EXPECT_EQ(0, records[4].saved) << "attached messages nested deeper than 40 levels were cut";

    // Listing: every text is cut to its field, ended inside it.
    from = engine.m_replies.size();
    CFolderItemsRequest list = {};
    SetText(list.folderKey, L"FX-MAILBOX");
    ASSERT_EQ(1, engine.Send(ENG_REQ_FOLDER_ITEMS, &list, sizeof list));
    ASSERT_TRUE(engine.WaitForReply({ENG_REP_FOLDER_DONE}, 60000, from));
    auto summaries = engine.Of(ENG_REP_ITEM_SUMMARY, from);
    ASSERT_EQ(5u, summaries.size());
    CItemSummaryRecord longOne = As<CItemSummaryRecord>(*summaries[2]);
    std::wstring subject = Text(longOne.subject);
    EXPECT_EQ(1999u, subject.size());
    EXPECT_EQ(0u, subject.find(L"Long subject0000 subject0001"));
    // Names beginning "MIME" or "TEXT.HTM" are not listed (Mimesis.txt among them).
    std::wstring names = L"TEXTBOOK.PDF;ctrlz.bin;breaks.txt;a<b>.txt;\u043e\u0442\u0447\u0451\u0442?.txt;" +
                         std::wstring(130, L'L') + L".txt;Minutes: ";
    EXPECT_EQ(names, Text(As<CItemSummaryRecord>(*summaries[0]).attachmentNames).substr(0, names.size()));
    EXPECT_TRUE(engine.Close(20000));
}

// Attachments are saved under their own names only while the path stays within 250 characters;
// a longer one is saved under a GUID name, which AttachmentNamesInfo.txt pairs with its own name.
TEST(ExportEngineNames, AttachmentPathsBeyond250CharactersTakeAGuidName)
{
    std::wstring root = OutputFolder() + L"store-long\\";
    RemoveFolderTree(root);
    auto write = [&](const std::wstring& rel, const std::string& text) {
        std::wstring path = root + rel;
        for (size_t p = path.find(L'\\', 3); p != std::wstring::npos; p = path.find(L'\\', p + 1))
            CreateDirectoryW(path.substr(0, p).c_str(), nullptr);
        ASSERT_TRUE(WriteBytes(path, text)) << Utf8(path);
    };
    // The attachment folder is the program folder, "Temp\", the engine's own folder (named after
    // the 38 characters of its GUID) and "temp\": 49 characters more than the program folder.
    std::wstring program = OutputFolder() + L"bin-long";
    program += std::wstring(150 - 1 - program.size(), L'p') + L"\\";
    ASSERT_EQ(150u, program.size());
    const size_t folderChars = program.size() + 49;
    const std::string kept = std::string(250 - folderChars - 4, 'k') + ".txt";
    const std::string renamed = std::string(251 - folderChars - 4, 'r') + ".txt";
    write(L"store.ini", "[postoffice]\ndefault-user=u\naddress=long.example.test\n[user u]\npassword=pw\nmailbox=box\n");
    write(L"box\\mailbox.ini", "owner=U\n");
    write(L"box\\root\\folder.ini", "id=L-ROOT\ntype=2\n");
    write(L"box\\root\\index.txt", "item one.item\nitem two.item\n");
    write(L"box\\root\\one.item", "id=L-1\nclass=GW.MESSAGE.MAIL\nsubject=Long names\nattach=" + kept +
                                      "|a.txt\nattach=" + renamed + "|b.txt\nbody:\nbody\n");
    write(L"box\\root\\two.item", "id=L-2\nclass=GW.MESSAGE.MAIL\nsubject=No names\nbody:\nbody\n");
    write(L"box\\root\\a.txt", "kept\n");
    write(L"box\\root\\b.txt", "renamed\n");

    TestConverter engine(program);
    ASSERT_TRUE(engine.Start({{L"GW_STANDIN_STORE", root}}));
    ASSERT_EQ(folderChars, engine.AttachmentFolder().size());
    auto login = LoginRecord();
    SetText(login->userId, L"u");
    SetText(login->password, L"pw");
    SetText(login->address, L"long.example.test");
    ASSERT_TRUE(LogIn(engine, *login));
    std::string keptFile, guidNames;
    std::vector<std::wstring> datFiles;
    // Every item starts its own names file, empty when it names nothing.
    bool secondHasNamesFile = false;
    std::string secondNames = "not read";
    engine.m_onReply = [&](const Reply& r) -> LRESULT {
        if (r.code != ENG_REP_ITEM_SAVED)
            return 1;
        if (As<CItemSavedRecord>(r).itemNumber == 2) {
            std::wstring names = engine.AttachmentFolder() + L"AttachmentNamesInfo.txt";
            secondHasNamesFile = GetFileAttributesW(names.c_str()) != INVALID_FILE_ATTRIBUTES;
            secondNames = ReadBytes(names);
            return 1;
        }
        keptFile = ReadBytes(engine.AttachmentFolder() + std::wstring(kept.begin(), kept.end()));
        guidNames = ReadBytes(engine.AttachmentFolder() + L"AttachmentNamesInfo.txt");
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((engine.AttachmentFolder() + L"*.dat").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do
                datFiles.push_back(found.cFileName);
            while (FindNextFileW(search, &found));
            FindClose(search);
        }
        return 1;
    };
    size_t from = engine.m_replies.size();
    auto save = SaveEverythingRecord(L"L-ROOT");
    ASSERT_EQ(1, engine.Send(ENG_REQ_SAVE_ITEMS, save.get(), sizeof *save));
    ASSERT_TRUE(engine.WaitForReply({ENG_REP_FOLDER_DONE}, 60000, from));
    engine.m_onReply = nullptr;
    auto saved = engine.Of(ENG_REP_ITEM_SAVED, from);
    ASSERT_EQ(2u, saved.size());
    EXPECT_EQ(1, As<CItemSavedRecord>(*saved[0]).saved);
    EXPECT_TRUE(secondHasNamesFile);
    EXPECT_EQ("", secondNames);
    EXPECT_EQ("kept\n", keptFile);
    ASSERT_EQ(1u, datFiles.size());
    EXPECT_EQ(42u, datFiles[0].size());  // a GUID in braces and ".dat"
    EXPECT_EQ(Utf8(datFiles[0]) + "\r\n" + renamed + "\r\n", guidNames);
    EXPECT_TRUE(engine.Close(20000));
    RemoveFolderTree(root);
}

// An empty MIME source is no message: the item's .eml is assembled from its texts and its
// attachments, an empty attachment among them.
TEST(ExportEngineNames, AnEmptyMimeSourceIsAssembledFromTheItem)
{
    std::wstring root = OutputFolder() + L"store-empty-mime\\";
    RemoveFolderTree(root);
    auto write = [&](const std::wstring& rel, const std::string& text) {
        std::wstring path = root + rel;
        for (size_t p = path.find(L'\\', 3); p != std::wstring::npos; p = path.find(L'\\', p + 1))
            CreateDirectoryW(path.substr(0, p).c_str(), nullptr);
        ASSERT_TRUE(WriteBytes(path, text)) << Utf8(path);
    };
    write(L"store.ini", "[postoffice]\ndefault-user=u\naddress=empty.example.test\n[user u]\npassword=pw\nmailbox=box\n");
    write(L"box\\mailbox.ini", "owner=U\n");
    write(L"box\\root\\folder.ini", "id=E-ROOT\ntype=2\n");
    write(L"box\\root\\index.txt", "item one.item\n");
    write(L"box\\root\\one.item", "id=E-1\nclass=GW.MESSAGE.MAIL\nsubject=Assembled from the texts\n"
                                  "to=ann@example.test\nattach-hidden=Mime.822|empty.eml\n"
                                  "attach=notes.txt|notes.txt\nattach=nothing.txt|nothing.txt\n"
                                  "body:\nOwn body of the item.\n");
    write(L"box\\root\\empty.eml", "");
    write(L"box\\root\\notes.txt", "notes\n");
    write(L"box\\root\\nothing.txt", "");

    TestConverter engine(OutputFolder() + L"bin-empty-mime\\");
    ASSERT_TRUE(engine.Start({{L"GW_STANDIN_STORE", root}}));
    auto login = LoginRecord();
    SetText(login->userId, L"u");
    SetText(login->password, L"pw");
    SetText(login->address, L"empty.example.test");
    ASSERT_TRUE(LogIn(engine, *login));
    std::string eml = "not read";
    engine.m_onReply = [&](const Reply& r) -> LRESULT {
        if (r.code == ENG_REP_ITEM_SAVED)
            eml = ReadBytes(Text(As<CItemSavedRecord>(r).emlPath));
        return 1;
    };
    size_t from = engine.m_replies.size();
    auto save = SaveEverythingRecord(L"E-ROOT");
    ASSERT_EQ(1, engine.Send(ENG_REQ_SAVE_ITEMS, save.get(), sizeof *save));
    ASSERT_TRUE(engine.WaitForReply({ENG_REP_FOLDER_DONE}, 60000, from));
    engine.m_onReply = nullptr;
    auto saved = engine.Of(ENG_REP_ITEM_SAVED, from);
    ASSERT_EQ(1u, saved.size());
    EXPECT_EQ(1, As<CItemSavedRecord>(*saved[0]).saved);
    EXPECT_NE(std::string::npos, eml.find("Subject: Assembled from the texts")) << eml;
    EXPECT_NE(std::string::npos, eml.find("Own body of the item.")) << eml;
    EXPECT_NE(std::string::npos, eml.find("notes.txt")) << eml;
    EXPECT_NE(std::string::npos, eml.find("nothing.txt")) << eml;
    EXPECT_TRUE(engine.Close(20000));
    RemoveFolderTree(root);
}

}  // namespace
