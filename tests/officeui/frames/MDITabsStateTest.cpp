// The saved MDI tab layout: its bytes, a round trip through the registry
// into another frame, and damaged values that must keep the open windows.
#include "MDIFixture.h"
#include "UiHarness.h"

#include "officeui/controls/DARATabWnd.h"

#include <cstdint>
#include <string>
#include <vector>

using mditest::DocChild;
using mditest::DocFrame;
using mditest::MDIFrameFixture;

namespace {

// A key of this process's own: copies of the program running at the same time
// share HKEY_CURRENT_USER.
const std::wstring g_mdiTabsRoot = uitest::ProcessKey(L"Software\\GwTests\\MDITabsState");

// The profile passed to SaveMDIState and LoadMDIState ends in a backslash, while kKey names the
// subkey below it that WriteValue fills. Both must lead to the same place, or a damaged value
// written by a test would not be the one the load reads. The strings come before the pointers into
// them, and being constants they keep those pointers valid.
const std::wstring kMdiTabsProfileKey = g_mdiTabsRoot + L"\\";
const wchar_t* const kMdiTabsProfile = kMdiTabsProfileKey.c_str();
const std::wstring kKeyKey = g_mdiTabsRoot + L"\\MDIClientArea-0";
const wchar_t* const kKey = kKeyKey.c_str();

using Bytes = std::vector<uint8_t>;

// Appends the value low byte first, as the archive stores an int on Windows. The shift works on
// the unsigned form, so negative values keep their bit pattern: 1 becomes 01 00 00 00 and -1
// becomes FF FF FF FF.
void Int(Bytes& out, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

// The archive's form of a short Unicode string.
void Str(Bytes& out, const std::wstring& text)
{
    // Three marker bytes are followed by a one-byte length that counts characters, not bytes. This
    // form holds for fewer than 255 characters. "a.txt" takes 4 + 2 * 5 = 14 bytes, a size the
    // offsets in DamagedValuesKeepTheOpenWindows count on.
    out.insert(out.end(), {0xFF, 0xFE, 0xFF, static_cast<uint8_t>(text.size())});
    for (wchar_t ch : text) {
        out.push_back(static_cast<uint8_t>(ch & 0xFF));
        out.push_back(static_cast<uint8_t>(ch >> 8));
    }
}

// One tab: document, no object, label, splitter side, colour, bar id.
void Tab(Bytes& out, const std::wstring& document, bool barId = true)
{
    // The document name is written twice because the tab's label equals it in these tests. Without
    // the bar id a tab ends after the colour, which is the form older data has.
    Str(out, document);
    Int(out, 0);
    Str(out, document);
    Int(out, 0);
    Int(out, -1);
    if (barId)
        Int(out, -1);
}

// MDI tabs with "a.txt" and "b.txt", the second active, the strip at
// (left, top, right, bottom) on the screen.
Bytes TwoTabs(const RECT& strip, bool barIds = true, int32_t tabCount = 2)
{
    // The order of the ints is a contract with the damage tests, which address them by index:
    // settings at 0 to 7, modes at 8 to 13, the counts and active indexes at 14 to 16, and the
    // first tab from 17 on. A field added in front moves every later one.
    Bytes out;
    // The border is the look's MDI tab border size: -1 in the base look.
    for (int32_t v : {1, 3, 1, 0, 0, 0, 1, -1})  // location, style, close, icons, auto colour, menu, swap, border
        Int(out, v);
    for (int32_t v : {1, 0, 1, 0, 40, 40})  // tabs, groups, shown, split, min extent, new-group zone
        Int(out, v);
    // The count is written as given, yet two tabs follow whatever it says. That lets a caller
    // produce a count that disagrees with the data.
    Int(out, tabCount);
    Int(out, 1);  // active tab
    Int(out, 0);  // active group
    Tab(out, L"a.txt", barIds);
    Tab(out, L"b.txt", barIds);
    // The tab window's colours as it has them: the library's palette.
    CDARATabWnd palette;
    // The colours are read from a tab window object instead of being listed here, so the expected
    // bytes follow the library when its palette changes. The object needs no window for this.
    palette.EnableAutoColor(FALSE);
    Int(out, 0);  // auto colour off
    Int(out, static_cast<int32_t>(palette.GetAutoColors().GetSize()));
    for (INT_PTR i = 0; i < palette.GetAutoColors().GetSize(); ++i)
        Int(out, static_cast<int32_t>(palette.GetAutoColors()[i]));
    for (int32_t v : {0, 1, -1})  // menu, swap, border
        Int(out, v);
    // The strip's rectangle comes last, so dropping the final byte of the result cuts into its
    // bottom coordinate and leaves everything before it whole.
    for (LONG v : {strip.left, strip.top, strip.right, strip.bottom})
        Int(out, static_cast<int32_t>(v));
    return out;
}

// Serializes the client area into memory, without the registry, so a test can compare the raw
// bytes.
Bytes Save(CDARAMainClientAreaWnd& client)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    client.Serialize(ar);
    // Closing flushes the archive's buffer into the file. Taking the length before that could miss
    // the last bytes.
    ar.Close();
    const auto length = static_cast<size_t>(file.GetLength());
    // Detach hands the memory over to the caller. CMemFile allocates it with the C runtime, hence
    // free and not delete.
    BYTE* data = file.Detach();
    Bytes bytes(data, data + length);
    free(data);
    return bytes;
}

// Parses bytes under a chosen version with no frame or window involved. The file works directly on
// the caller's buffer, so the bytes must outlive the call. The const_cast serves the constructor's
// signature, as the archive is opened for loading.
BOOL Read(const Bytes& bytes, int version, CDARAMDISavedLayout& layout)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return CDARAMainClientAreaWnd::ReadLayout(ar, version, layout);
}

// Puts raw bytes where LoadMDIState will look for them, creating the key if it is not there yet.
// The function returns void because ASSERT_EQ needs that. A failure here is recorded but does not
// by itself end the calling test.
void WriteValue(const Bytes& bytes)
{
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"MDITabsState", REG_BINARY, bytes.data(),
                                               static_cast<DWORD>(bytes.size())));
}

class MDITabsState : public MDIFrameFixture {
protected:
    void TearDown() override
    {
        // The second frame is destroyed before the fixture takes down its own. Since the object
        // goes with its window, nothing deletes it here.
        if (other && other->GetSafeHwnd())
            other->DestroyWindow();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, g_mdiTabsRoot.c_str());
        MDIFrameFixture::TearDown();
    }
    // Two tabs, "b.txt" active.
    // Tabs a.txt, b.txt: each child gets its tab at the end as it opens.
    void MakeTwoTabs()
    {
        // The tabs are turned on before the children exist. Turned on afterwards, they would be
        // built in z-order with the top child first, and "b.txt" would come before "a.txt".
        frame->EnableMDITabs(TRUE);
        MakeChild(L"a.txt");
        MakeChild(L"b.txt");
    }
    CRect StripOnScreen()
    {
        CRect rect;
        Client().GetTabStrip()->GetWindowRect(&rect);
        return rect;
    }
    DocFrame* MakeOther()
    {
        // Stands for a later session: a second frame with no children that loads what the first
        // one saved. WS_POPUP gives it no border, so its client area is kWidth by kHeight. The
        // creation is checked with EXPECT_TRUE because ASSERT_TRUE cannot be used in a function
        // that returns a value.
        other = new DocFrame;  // deletes itself with its window
        EXPECT_TRUE(other->Create(nullptr, L"other", WS_POPUP | WS_CLIPCHILDREN, CRect(40, 40, 40 + kWidth, 40 + kHeight)));
        other->ShowWindow(SW_SHOWNOACTIVATE);
        return other;
    }
    static std::vector<std::wstring> Labels(CDARAMDITabStrip* strip)
    {
        // A null strip yields an empty list, so a frame that failed to get tabs shows up as a
        // failed comparison and not as a crash.
        std::vector<std::wstring> labels;
        for (int i = 0; strip && i < strip->GetTabsNum(); ++i)
            labels.emplace_back(static_cast<LPCWSTR>(strip->GetTabLabel(i)));
        return labels;
    }
    DocFrame* other = nullptr;
};

// A child whose user keeps it open (unsaved work) while it refuses.
class StubbornChild : public DocChild {
public:
    using DocChild::DocChild;
    // Not owned. While it is null, m_bAskedDuringLoad stays FALSE whatever the cause of the close.
    CDARAMainClientAreaWnd* m_pClient = nullptr;
    BOOL m_bRefuse = TRUE;
    int m_nCloseRequests = 0;
    BOOL m_bAskedDuringLoad = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE) {
            ++m_nCloseRequests;
            // The flag has to be sampled while WM_CLOSE is being handled, because the client area
            // has left the loading state by the time LoadMDIState returns. A later request
            // overwrites the answer of an earlier one.
            m_bAskedDuringLoad = m_pClient && m_pClient->IsLoadingLayout();
            if (m_bRefuse)
                return 0;
        }
        return DocChild::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

TEST_F(MDITabsState, TabsAreSavedInTheirByteLayout)
{
    MakeTwoTabs();
    // The strip's rectangle is taken from the live window, since it depends on where the fixture's
    // frame stands. The other bytes are fixed by TwoTabs.
    EXPECT_EQ(TwoTabs(StripOnScreen()), Save(Client()));
}

TEST_F(MDITabsState, RoundTripReopensTheDocumentsOnTheirTabs)
{
    MakeTwoTabs();
    ASSERT_TRUE(frame->SaveMDIState(kMdiTabsProfile));
    DocFrame* restored = MakeOther();
    ASSERT_TRUE(restored->LoadMDIState(kMdiTabsProfile));
    EXPECT_TRUE(restored->AreMDITabs());
    // m_hooked lists the documents the frame was asked to reopen through its hook, in the order of
    // the saved tabs. "b.txt" was active when saved, so index 1 must be active again.
    EXPECT_EQ(std::vector<CString>({L"a.txt", L"b.txt"}), restored->m_hooked);
    CDARAMDITabStrip* strip = restored->GetClientArea().GetTabStrip();
    EXPECT_EQ(std::vector<std::wstring>({L"a.txt", L"b.txt"}), Labels(strip));
    EXPECT_EQ(1, strip->GetActiveTab());
}

TEST_F(MDITabsState, WithoutAnApplicationHookTheDocumentsAreStillOpened)
{
    WriteValue(TwoTabs(CRect(40, 40, 640, 440)));
    DocFrame* restored = MakeOther();
    // With the hook making no windows, the load has to fall back on the frame's ordinary way of
    // creating a document, which m_created records.
    restored->m_bHookMakesWindows = FALSE;
    ASSERT_TRUE(restored->LoadMDIState(kMdiTabsProfile));
    EXPECT_EQ(std::vector<CString>({L"a.txt", L"b.txt"}), restored->m_created);
    EXPECT_EQ(std::vector<std::wstring>({L"a.txt", L"b.txt"}), Labels(restored->GetClientArea().GetTabStrip()));
}

TEST_F(MDITabsState, AChildThatStaysOpenStopsTheLoadAndKeepsTheWindows)
{
    WriteValue(TwoTabs(CRect(40, 40, 640, 440)));
    DocChild* plain = MakeChild(L"plain.txt");
    auto* stubborn = new StubbornChild(L"kept.txt");  // deletes itself with its window
    // Created last, so it lies above plain.txt and is the first child the load asks to close. The
    // order matters: if plain.txt were asked first, it would already be gone when the refusal
    // came.
    ASSERT_TRUE(stubborn->Create(nullptr, L"kept.txt", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                 CRect(10, 10, 210, 160), frame));
    stubborn->m_pClient = &Client();
    frame->EnableMDITabs(TRUE);
    ASSERT_EQ(stubborn->GetSafeHwnd(), Active()) << "asked first, as the top child";
    const HWND plainHwnd = plain->GetSafeHwnd();

    EXPECT_FALSE(frame->LoadMDIState(kMdiTabsProfile));
    // One request means the refusal ended the attempt. The load did not ask again.
    EXPECT_EQ(1, stubborn->m_nCloseRequests);
    EXPECT_TRUE(stubborn->m_bAskedDuringLoad) << "a child can tell a layout load from a user's close";
    EXPECT_FALSE(Client().IsLoadingLayout());
    EXPECT_TRUE(frame->m_hooked.empty()) << "no saved document opened beside the kept one";
    EXPECT_TRUE(frame->m_created.empty());
    EXPECT_TRUE(::IsWindow(plainHwnd)) << "the load stopped at the first refusal";
    // Tabs in z-order: the top child first.
    EXPECT_EQ(std::vector<std::wstring>({L"kept.txt", L"plain.txt"}), Labels(Client().GetTabStrip()));

    // Once it lets go, the layout takes the place of both windows.
    stubborn->m_bRefuse = FALSE;
    // The value is still in the registry, so the same load can be repeated. This time both
    // children accept the close, and the two saved documents replace them.
    EXPECT_TRUE(frame->LoadMDIState(kMdiTabsProfile));
    EXPECT_FALSE(::IsWindow(plainHwnd));
    EXPECT_EQ(std::vector<std::wstring>({L"a.txt", L"b.txt"}), Labels(Client().GetTabStrip()));
}

TEST_F(MDITabsState, DamagedValuesKeepTheOpenWindows)
{
    MakeTwoTabs();
    const CRect strip = StripOnScreen();
    Bytes truncated = TwoTabs(strip);
    truncated.pop_back();
    Bytes bothModes = TwoTabs(strip);
    // Eight settings of four bytes put the modes at byte 32. Byte 36 is the low byte of the second
    // mode, so the int becomes 1. Byte 44, used for the split below, is the low byte of the
    // fourth.
    bothModes[8 * 4 + 4] = 1;  // groups on as well as tabs
    Bytes badSplit = TwoTabs(strip);
    badSplit[8 * 4 + 12] = 7;
    // One int of the settings or the modes replaced by another value.
    auto with = [&](size_t index, int32_t value) {
        // The index counts ints from the start of the data, so with(8 + 5, ...) replaces bytes 52
        // to 55. It suits the leading block of plain ints, before the strings begin.
        Bytes bytes = TwoTabs(strip);
        for (int i = 0; i < 4; ++i)
            bytes[index * 4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        return bytes;
    };
    // The first tab's splitter side, after the counts and its two strings.
    const size_t firstSide = 8 + 6 + 3 + (4 + 2 * 5 + 4 + 4 + 2 * 5) / 4;
    Bytes badSide = TwoTabs(strip);
    // firstSide is 17 ints plus (14 + 4 + 14) / 4 = 8 more, so int 25 at byte 100. The check that
    // a 0 stands there guards the arithmetic. Names of another length would move the field and the
    // test would damage something else.
    ASSERT_EQ(0, badSide[firstSide * 4]);
    badSide[firstSide * 4] = 3;
    const struct {
        // Each name is printed when its case fails. The count of 3 is the subtle one: a reader
        // that believes it runs past the two tabs into the colour data.
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"truncated", truncated},
        {"tab count beyond the bound", TwoTabs(strip, true, 0x7FFFFFFF)},
        {"negative tab count", TwoTabs(strip, true, -1)},
        {"tab count larger than the tabs written", TwoTabs(strip, true, 3)},
        {"both tab modes", bothModes},
        {"unknown split", badSplit},
        {"unknown tab location", with(0, 2)},
        {"unknown tab style", with(1, 8)},
        {"negative least group extent", with(8 + 4, -1)},
        {"new-group zone beyond any screen", with(8 + 5, 0x40000000)},
        {"unknown splitter side", badSide},
        {"empty", Bytes()},
    };
    // The same frame serves all the cases, so its two documents must survive one bad value after
    // another. m_hooked is not cleared in between, and a document opened by an earlier case would
    // still show.
    for (const auto& c : cases) {
        WriteValue(c.bytes);
        EXPECT_FALSE(frame->LoadMDIState(kMdiTabsProfile)) << c.name;
        EXPECT_TRUE(frame->m_hooked.empty()) << c.name;
        EXPECT_EQ(std::vector<std::wstring>({L"a.txt", L"b.txt"}), Labels(Client().GetTabStrip())) << c.name;
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, g_mdiTabsRoot.c_str());
    EXPECT_FALSE(frame->LoadMDIState(kMdiTabsProfile)) << "no value";
}

TEST(MDITabsStateVersions, OlderDataCarriesNoBarIds)
{
    const CRect strip(0, 0, 100, 100);
    const Bytes old = TwoTabs(strip, false);
    const struct {
        const char* name;
        const Bytes& bytes;
        int version;
        // kBarIdVersion is the last version whose tabs lack the id. Read one version higher, the
        // reader expects four more bytes after the first tab's colour and finds the start of the
        // second tab's string there.
        BOOL read;
    } cases[] = {
        {"old data read as old", old, CDARAMainClientAreaWnd::kBarIdVersion, TRUE},
        {"old data read as new is short", old, CDARAMainClientAreaWnd::kBarIdVersion + 1, FALSE},
    };
    for (const auto& c : cases) {
        CDARAMDISavedLayout layout;
        EXPECT_EQ(c.read, Read(c.bytes, c.version, layout)) << c.name;
        if (c.read) {
            ASSERT_EQ(1u, layout.m_strips.size());
            ASSERT_EQ(2u, layout.m_strips[0].m_tabs.size());
            // An id that the data does not carry must come out as -1, the same value that newer
            // data stores for these tabs.
            EXPECT_EQ(-1, layout.m_strips[0].m_tabs[1].m_nBarID);
            EXPECT_EQ(CString(L"b.txt"), layout.m_strips[0].m_tabs[1].m_strDocument);
            EXPECT_EQ(strip, layout.m_strips[0].m_rect);
        }
    }
}

TEST_F(MDITabsState, ClassicChildrenKeepTheirPlacesAndTheActiveOne)
{
    DocChild* first = MakeChild(L"a.txt");
    first->SetWindowPos(nullptr, 10, 20, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    DocChild* second = MakeChild(L"b.txt");
    second->SetWindowPos(nullptr, 60, 70, 220, 160, SWP_NOZORDER | SWP_NOACTIVATE);
    // Making the older child active separates the saved active child from the one opened last. A
    // restore that merely left the last window active would fail here.
    Client().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first->GetSafeHwnd()), 0);
    ASSERT_TRUE(frame->SaveMDIState(kMdiTabsProfile));

    DocFrame* restored = MakeOther();
    ASSERT_TRUE(restored->LoadMDIState(kMdiTabsProfile));
    EXPECT_FALSE(restored->AreMDITabs());
    // Classic windows open as documents; the tab hook is for tabs.
    EXPECT_TRUE(restored->m_hooked.empty());
    ASSERT_EQ(2u, restored->m_created.size());
    CMDIChildWnd* active = restored->MDIGetActive();
    ASSERT_NE(nullptr, active);
    EXPECT_EQ(CString(L"a.txt"), static_cast<DocChild*>(active)->m_strDocument);
    // Position (10, 20) with size 200 by 150 gives right 210 and bottom 170, measured within the
    // MDI client.
    EXPECT_EQ(CRect(10, 20, 210, 170), WindowIn(active->GetSafeHwnd(), restored->m_hWndMDIClient));
}

TEST_F(MDITabsState, TwoGroupsComeBackAsTwoTabWindows)
{
    MakeChild(L"a.txt");
    MakeChild(L"b.txt");
    DocChild* third = MakeChild(L"c.txt");
    frame->EnableMDITabbedGroups(TRUE);
    CDARAMainClientAreaWnd& client = Client();
    CRect right;
    // The rectangle is in screen coordinates. Moving its left edge 200 to the right describes the
    // part that the new group takes over from the first.
    client.GetGroup(0)->GetWindowRect(&right);
    right.left += 200;
    CDARAMDITabStrip* made = client.AddGroupAfter(client.GetGroup(0), right, TRUE);
    ASSERT_NE(nullptr, made);
    // The tab that moves is that of "c.txt", the child opened last and still active. The load must
    // later find it alone in the second group.
    ASSERT_TRUE(client.MoveTabBetweenGroups(client.GetGroup(0), made, -1));
    ASSERT_EQ(third->GetSafeHwnd(), Active());
    // The second group has colours of the application's own.
    CArray<COLORREF, COLORREF> colours;
    // Two colours that differ from the library's palette prove that a group's own colours are
    // stored, and that they are not handed to the other group.
    colours.Add(RGB(200, 10, 10));
    colours.Add(RGB(10, 200, 10));
    made->GetTabWindow().SetAutoColors(colours);
    ASSERT_TRUE(frame->SaveMDIState(kMdiTabsProfile));

    DocFrame* restored = MakeOther();
    ASSERT_TRUE(restored->LoadMDIState(kMdiTabsProfile));
    CDARAMainClientAreaWnd& back = restored->GetClientArea();
    EXPECT_TRUE(back.IsGroupMode());
    ASSERT_EQ(2, back.GetGroupCount());
    EXPECT_EQ(std::vector<std::wstring>({L"a.txt", L"b.txt"}), Labels(back.GetGroup(0)));
    EXPECT_EQ(std::vector<std::wstring>({L"c.txt"}), Labels(back.GetGroup(1)));
    EXPECT_EQ(std::vector<CString>({L"a.txt", L"b.txt", L"c.txt"}), restored->m_hooked);
    EXPECT_EQ(1, back.GetSplitOrientation());
    for (int i = 0; i < 2; ++i) {
        CDARAMDITabStrip* group = back.GetGroup(i);
        EXPECT_EQ(group->GetTabsNum(), group->GetTabWindow().GetTabCount()) << "tabs on the tab window, group " << i;
        EXPECT_TRUE(group->IsGroup()) << i;
        // The frames stand at different places on the screen, so the groups are compared relative
        // to their own MDI clients. Equal frame sizes make the numbers comparable.
        EXPECT_EQ(WindowIn(client.GetGroup(i)->GetSafeHwnd(), frame->m_hWndMDIClient),
                  WindowIn(group->GetSafeHwnd(), restored->m_hWndMDIClient))
            << "the same place as saved, group " << i;
        // Each saved tab's child sits in its group's content area.
        CRect content = group->GetContentRect();
        group->ClientToScreen(&content);
        for (int t = 0; t < group->GetTabsNum(); ++t) {
            // The permanent map returns a real child object or null, not a temporary wrapper. The
            // downcast also turns a child of another class into null, which the next check
            // catches.
            auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(group->GetTabWnd(t)));
            ASSERT_NE(nullptr, child);
            EXPECT_EQ(group, child->m_pRelatedTabGroup);
            EXPECT_EQ(content, ClientOnScreen(child->GetSafeHwnd())) << "group " << i << " tab " << t;
        }
    }
    // The splitter between the groups belongs to the tab window on its left. The last group has
    // nothing after it to resize against.
    EXPECT_EQ(CDARATabWnd::RESIZE_VERT, back.GetGroup(0)->GetTabWindow().m_nResizeMode);
    EXPECT_EQ(CDARATabWnd::RESIZE_NO, back.GetGroup(1)->GetTabWindow().m_nResizeMode);
    EXPECT_FALSE(back.GetGroup(0)->m_bActiveGroup);
    EXPECT_TRUE(back.GetGroup(1)->m_bActiveGroup) << "the group that was active";
    const CDARATabWnd& second = back.GetGroup(1)->GetTabWindow();
    ASSERT_FALSE(second.HasDefaultAutoColors());
    ASSERT_EQ(2, second.GetAutoColors().GetSize());
    EXPECT_EQ(RGB(200, 10, 10), second.GetAutoColors()[0]);
    EXPECT_EQ(RGB(10, 200, 10), second.GetAutoColors()[1]);
    // The first group's colours come back as they were saved: the library's.
    CDARATabWnd library;
    library.EnableAutoColor(FALSE);
    const CArray<COLORREF, COLORREF>& first = back.GetGroup(0)->GetTabWindow().GetAutoColors();
    ASSERT_EQ(library.GetAutoColors().GetSize(), first.GetSize());
    for (INT_PTR i = 0; i < first.GetSize(); ++i)
        EXPECT_EQ(library.GetAutoColors()[i], first[i]) << i;
}
