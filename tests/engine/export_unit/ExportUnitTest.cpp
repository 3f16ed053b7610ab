// The export's own helpers, in-process: file names, line-safe item texts, HTML
// read back, saved-file test and the item text file.
#include <gtest/gtest.h>

#include <string>

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/EmlAssembly.h"
#include "engine/EngineState.h"
#include "engine/FolderDriver.h"
#include "engine/ItemLoop.h"
#include "engine/ItemExport.h"
#include "engine/ItemTextFile.h"
#include "TestFiles.h"

namespace {

// The caller's name goes last, so its extension stays the extension of the whole path.
std::wstring TempPath(const wchar_t* name)
{
    return TempFilePath(L"export-unit") + L"-" + name;
}

TEST(ItemTextLines, LineBreaksInValuesCannotShiftTheLines)
{
    TaskItemInfo info;
    // Both characters of the line break turn into a space, so the expected line has two spaces
    // between Ann and Bcc, and the forged Bcc stays inside the From line.
    info.from = L"Ann\r\nBcc : evil@example.test";
    info.to = L"a@example.test;\nb@example.test;";
    info.subject = L"Two\rlines";
    CString header = BuildTaskHeader(info);
    int lines = 0;
    // Each search resumes two characters on, past the pair just found. A break leaking out of a
    // value would raise the count above nine.
    for (int at = header.Find(L"\r\n"); at >= 0; at = header.Find(L"\r\n", at + 2))
        ++lines;
    EXPECT_EQ(9, lines);  // seven common lines, start and due date
    // The first line feed must belong to the first CR LF pair; a bare one ahead of it would be
    // found earlier and break the equality.
    EXPECT_EQ(header.Find(L'\n'), header.Find(L"\r\n") + 1);
    EXPECT_GE(header.Find(L"From : Ann  Bcc : evil@example.test\r\n"), 0);
    EXPECT_GE(header.Find(L"Subject : Two lines\r\n"), 0);
    EXPECT_GE(header.Find(L"Read Status :  UNREAD\r\n"), 0);

    AppointmentItemInfo appointment;
    appointment.place = L"Room\r\n1";
    EXPECT_GE(BuildAppointmentHeader(appointment).Find(L"Location : Room  1\r\n"), 0);
}

TEST(FileNames, SafeNamesAndUsableNames)
{
    // Characters are replaced one for one: a colon becomes a semicolon, the other forbidden ones
    // and control characters become a space, and a trailing space stays. Device names get an
    // underscore in front even with an extension, since Windows reserves nul.txt as well as nul.
    // An empty name stays empty.
    struct { const wchar_t* in; const wchar_t* out; } safe[] = {
        {L"Re: Plan?", L"Re; Plan "},
        {L"a/b\\c*d\"e<f>g|h", L"a b c#d e f g h"},
        {L"tab\there\r\nnext", L"tab here  next"},
        {L"CON", L"_CON"},
        {L"nul.txt", L"_nul.txt"},
        {L"", L""},
    };
    for (const auto& c : safe)
        EXPECT_EQ(CString(c.out), MakeFileNameSafe(c.in)) << c.in;
    EXPECT_EQ(EXPORT_NAME_LIMIT, MakeFileNameSafe(CString(L'x', 300)).GetLength());

    // Here a name is judged as it stands and not repaired. Letters outside ASCII are accepted. A
    // trailing dot is refused; Windows drops it, so the file would end up under another name.
    struct { const wchar_t* name; bool usable; } names[] = {
        {L"report.pdf", true}, {L"Notes.TXT", true}, {L"\u043e\u0442\u0447\u0451\u0442.txt", true},
        {L"Q&A: plan?.txt", false}, {L"a<b>.txt", false}, {L"", false}, {L"..", false}, {L"trailing.", false},
        {L"tab\tname.txt", false}, {L"AUX", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(n.usable, IsUsableFileName(n.name)) << n.name;
    EXPECT_FALSE(IsUsableFileName(CString(L'n', 200) + L".txt"));

    EXPECT_TRUE(IsHtmlBodyName(L"TEXT.htm"));
    EXPECT_TRUE(IsHtmlBodyName(L"text.HTM"));
    // TEXTBOOK.PDF begins with TEXT, and Mimesis.txt below begins with Mime, so matching the first
    // letters alone would take a user's attachment for a body part.
    EXPECT_FALSE(IsHtmlBodyName(L"TEXTBOOK.PDF"));
    EXPECT_TRUE(IsHtmlBodyName(L"TEXT.html"));
    EXPECT_TRUE(IsMimeSourceName(L"Mime.822"));
    EXPECT_FALSE(IsMimeSourceName(L"Mimesis.txt"));
}

TEST(FileNames, SiblingPathKeepsItsExtension)
{
    // The folder has 3 + 100 + 1 = 104 characters. With a stem of 400 and the extension the path
    // would have 508, but it may have 259, which leaves room for the terminating null. The stem is
    // therefore cut to 259 - 104 - 4 = 151 characters, while folder and extension stay whole.
    CString folder = L"C:\\" + CString(L'f', 100) + L"\\";
    CString path = BuildSiblingPath(folder + L"inner.eml", CString(L's', 400), L".eml");
    EXPECT_EQ(MAX_PATH - 1, path.GetLength());
    EXPECT_EQ(CString(L".eml"), path.Right(4));
    EXPECT_EQ(0, path.Find(folder));
    EXPECT_EQ(CString(L"C:\\x\\Re; Plan .eml"), BuildSiblingPath(L"C:\\x\\a.eml", L"Re; Plan ", L".eml"));
}

TEST(HtmlReadBack, KeepsLineBreaksAndCharset)
{
    std::wstring path = TempPath(L"page.htm");
    // windows-1251 bytes of "Привет" and "мир", declared in the page.
    WriteBytes(path, "<html><head><meta charset=\"windows-1251\"></head>\r\n<body>\xcf\xf0\xe8\xe2\xe5\xf2\r\n"
                "\xec\xe8\xf0</body></html>\r\n");
    // The bytes are decoded by the charset the page declares, and the declaration in the returned
    // text is changed to utf-8. Line breaks must come back as they were.
    CString text = ReadTextFileJoined(path.c_str());
    EXPECT_EQ(CString(L"<html><head><meta charset=\"utf-8\"></head>\r\n<body>\u041f\u0440\u0438\u0432\u0435\u0442\r\n"
                      L"\u043c\u0438\u0440</body></html>\r\n"),
              text);

    // A byte order mark selects UTF-8 and is not part of the result. The lone line feed is not
    // widened to CR LF.
    WriteBytes(path, "\xEF\xBB\xBF<p>caf\xC3\xA9</p>\n<p>2</p>");
    EXPECT_EQ(CString(L"<p>caf\u00e9</p>\n<p>2</p>"), ReadTextFileJoined(path.c_str()));
    // With neither a mark nor a declared charset, the two bytes C3 A9 must still be read as one
    // UTF-8 letter.
    WriteBytes(path, "<p>plain UTF-8 caf\xC3\xA9</p>");
    EXPECT_EQ(CString(L"<p>plain UTF-8 caf\u00e9</p>"), ReadTextFileJoined(path.c_str()));
    DeleteFileW(path.c_str());
    // A missing file gives an empty text, not an exception.
    EXPECT_TRUE(ReadTextFileJoined(path.c_str()).IsEmpty());
}

TEST(SavedFiles, AFileIsSavedWhenItExistsAndIsNotEmpty)
{
    // The byte 1A is Ctrl-Z, which the C runtime takes as end of file in text mode, so a check
    // reading that way would see an empty file. Line breaks alone also count as content.
    struct { const wchar_t* name; std::string content; bool saved; } files[] = {
        {L"ctrlz.bin", std::string("\x1a", 1), true},
        {L"breaks.txt", "\r\n\r\n", true},
        {L"text.txt", "text", true},
        {L"empty.txt", "", false},
    };
    for (const auto& f : files) {
        std::wstring path = TempPath(f.name);
        WriteBytes(path, f.content);
        EXPECT_EQ(f.saved, FileHasText(path.c_str())) << f.name;
        DeleteFileW(path.c_str());
    }
    EXPECT_FALSE(FileHasText(TempPath(L"missing").c_str()));
}

TEST(ItemTextFileWriting, WritesUtf16AndReportsFailure)
{
    CString text = L"ITEM TYPE - EMAIL\r\nBody : \u00e9";
    ASSERT_TRUE(WriteItemTextFile(text));
    std::string bytes = ReadBytes(ItemTextFilePath().GetString());
    // Two bytes per character and nothing more: the file has neither a byte order mark nor a
    // terminating null.
    ASSERT_EQ(static_cast<size_t>(text.GetLength() * 2), bytes.size());
    EXPECT_EQ(0, memcmp(bytes.data(), text.GetString(), bytes.size()));

    // Share mode 0 refuses any other open while the handle is held, so the write has to fail and
    // say so. The write after CloseHandle shows that one failure does not spoil the next item.
    HANDLE held = CreateFileW(ItemTextFilePath(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(WriteItemTextFile(L"next item"));
    CloseHandle(held);
    EXPECT_TRUE(WriteItemTextFile(L"next item"));
}

// A client object (an account, a message) whose every member call throws, as a
// failing client library might.
class ThrowingObject : public IDispatch {
public:
    // Any interface asked for is answered with the object itself, so callers get as far as the
    // member calls that throw.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = this;
        return S_OK;
    }
    // The counts are constants and nothing is deleted on Release, because the object lives on the
    // test's stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Late-bound calls look up the name first, so this is where they normally fail; Invoke throws
    // too, for callers that already have an id.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        throw std::runtime_error("client failure");
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        throw std::runtime_error("client failure");
    }
};

// An attached message whose client throws ends its own export, and only its
// own: later attached messages are not counted as nested inside it.
TEST(EmbeddedMessages, AThrowingMessageDoesNotCountAgainstLaterNesting)
{
    ThrowingObject message;
    // Every round must reach the client and throw. If a throw left the nesting count raised, it
    // would grow with each round, and an export refused for depth would end without the expected
    // exception.
    for (int i = 0; i < 12; ++i) {
        CString path;
        EXPECT_THROW(ExportMessageToEml(&message, path), std::runtime_error) << "export " << i;
    }
}

// A client object that counts its references: its members named in
// m_children return those objects, every other member throws.
class CountedObject : public IDispatch {
public:
    // Starts at 1 for the test's own reference, so balanced use brings it back to 1. Release does
    // not delete at 0, as these objects live on the stack.
    LONG m_refs = 1;
    // The pointers are borrowed: storing a child here does not raise its count.
    std::vector<std::pair<std::wstring, IDispatch*>> m_children;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override
    {
        // The id is the index plus one, so the first child gets 1 and stays clear of 0, the id COM
        // reserves for the default member.
        for (size_t i = 0; i < m_children.size(); ++i)
            if (m_children[i].first == names[0]) {
                *ids = static_cast<DISPID>(i + 1);
                return S_OK;
            }
        throw std::runtime_error("client failure");
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override
    {
        IDispatch* child = m_children.at(static_cast<size_t>(id - 1)).second;
        // A returned interface carries a reference that the caller must release. Without this
        // AddRef, a correct caller would bring the child's count too low.
        child->AddRef();
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) = child;
        return S_OK;
    }
};

// The folder of a preview is let go also when the client throws while its item is read.
TEST(ItemPreview, TheFolderIsReleasedWhenTheClientThrows)
{
    CountedObject folder;                            // every member throws
    CountedObject folders;
    folders.m_children = {{L"Item", &folder}};      // any key finds the folder
    CountedObject account;
    account.m_children = {{L"AllFolders", &folders}};
    CEngineState& state = EngineState();
    state.m_account = &account;
    CString path, text;
    // The way leads from the account through AllFolders and Item to the folder, whose first member
    // call throws. By then references are held along the way, and unwinding has to give them back.
    EXPECT_THROW(PreparePreview(L"F-ANY", L"ITEM-1", path, text), std::runtime_error);
    state.m_account = nullptr;
    // A count of 2 would mean a leaked reference, 0 one release too many.
    EXPECT_EQ(1, folder.m_refs);
    EXPECT_EQ(1, folders.m_refs);
    EXPECT_EQ(1, account.m_refs);
}

std::vector<UINT> g_replyCodes;

LRESULT CALLBACK RecordReplies(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        // The COPYDATASTRUCT is valid just while the message is handled, so the code is copied out
        // at once.
        g_replyCodes.push_back(static_cast<UINT>(reinterpret_cast<COPYDATASTRUCT*>(lParam)->dwData));
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Every list or save of a folder ends with exactly one 1139, whatever happens in its walk; a save
// whose walk throws first reports what it could not save as one failed item (1141), so that the
// items lost are never taken for items the filters left out.
TEST(FolderDriver, EndsEveryFolderWithOneFolderDone)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RecordReplies;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ExportUnitReplies";
    RegisterClassW(&wc);
    // A message-only window is never shown, yet it can receive sent messages. Being on the test's
    // thread, it needs no message loop here.
    HWND window = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, window);
    CEngineState& state = EngineState();
    state.m_replyWindow = window;
    ThrowingObject account;

    // The cases hold references to these vectors, which therefore have to outlive the table.
    const std::vector<UINT> none;
    const std::vector<UINT> done{ENG_REP_FOLDER_DONE};
    const std::vector<UINT> failedThenDone{ENG_REP_ITEM_SAVED, ENG_REP_FOLDER_DONE};
    struct Case {
        const wchar_t* key;
        const wchar_t* itemId;
        IDispatch* account;
        int mode;
        const std::vector<UINT>& replies;
    } cases[] = {
        {L"TRASH_FOLDER", L"", nullptr, LOOP_MODE_LIST, done},  // no trash object
        {L"TRASH_FOLDER", L"", nullptr, LOOP_MODE_SAVE, done},
        {L"TRASH_FOLDER", L"ITEM-1", nullptr, LOOP_MODE_LIST, none},  // a preview: its 1138 follows alone
        {L"", L"", nullptr, LOOP_MODE_LIST, done},
        {L"F-ANY", L"", &account, LOOP_MODE_LIST, done},  // the walk throws
        {L"F-ANY", L"", &account, LOOP_MODE_SAVE, failedThenDone},
        {L"All AddressBook Contacts", L"", &account, LOOP_MODE_SAVE, failedThenDone},
    };
    for (const Case& c : cases) {
        g_replyCodes.clear();
        state.m_account = c.account;
        state.m_trash = nullptr;
        CString path, text;
        // No exception is expected here, unlike with PreparePreview: one that escaped the walk
        // would fail the test.
        ProcessFolderRequest(c.key, path, text, c.itemId, c.mode);
        EXPECT_EQ(c.replies, g_replyCodes) << c.key << (c.mode == LOOP_MODE_SAVE ? " save" : " list");
        EXPECT_TRUE(path.IsEmpty() && text.IsEmpty()) << c.key;
    }
    // The shared state must not keep the address of the local account or the handle of a destroyed
    // window for later tests.
    state.m_account = nullptr;
    state.m_replyWindow = nullptr;
    DestroyWindow(window);
}

}  // namespace
