// The toolbar button as data: images through the command image map, the
// archive form at each saved-state version (exact bytes, read back as
// written), the clipboard form and the classes it may make, copying,
// customization ranges, default images and the accessibility record.
#include "ToolbarFixtures.h"
#include "toolbar_tests_res.h"

#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAKeyHelper.h"
#include "officeui/toolbars/DARAKeyboardManager.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <memory>
#include <vector>

namespace {

// Calls Serialize directly rather than writing the object through the archive, so the result holds
// the object's own fields with no class record before them. That makes it fit for an exact byte
// comparison.
std::vector<BYTE> Store(CObject& object)
{
    // The file grows its own memory block. The inner scope ends the archive before the length is
    // taken, because bytes still in the archive's buffer are not yet part of the file.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    const UINT size = static_cast<UINT>(file.GetLength());
    // Detach hands over the block and resets the file's length to zero, so the size has to be read
    // first.
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + size);
    // CMemFile allocates its block with the C runtime, so the detached block is released with
    // free, after the vector has copied it.
    free(data);
    return bytes;
}

// Takes the bytes by value because CMemFile attaches to a writable buffer and does not copy it.
// The parameter outlives the file and the archive, and the file does not free an attached buffer.
void Load(CObject& object, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
    ar.Close();
}

// Appends the value with its lowest byte first, as CArchive stores a DWORD: 0x0101 becomes 01 01
// 00 00.
void Append32(std::vector<BYTE>& bytes, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// The command image map is shared by the whole process. Clearing it before and after keeps images
// registered by one test from being found by the next, whatever order they run in.
struct ImageMapReset {
    ImageMapReset() { GetCommandImageMap().RemoveAll(); }
    ~ImageMapReset() { GetCommandImageMap().RemoveAll(); }
};

TEST(ToolbarButton, ImagesComeFromAndGoToTheCommandImageMap)
{
    ImageMapReset reset;
    // A new image is registered for the command...
    CDARAToolbarButton first(ID_TEST_NEW, 3);
    EXPECT_EQ(GetCommandImage(ID_TEST_NEW), 3);
    EXPECT_TRUE(first.HasImage());
    // ...and a later button of the command without one finds it.
    CDARAToolbarButton second(ID_TEST_NEW, -1);
    EXPECT_EQ(second.GetImage(), 3);
    // The image flag is on although the constructor was given -1, since the image found in the map
    // counts as the button's own.
    EXPECT_TRUE(second.m_bImage);
    // A command without any image gives a text button.
    CDARAToolbarButton plain(ID_TEST_OPEN, -1, L"Open");
    EXPECT_EQ(plain.GetImage(), -1);
    EXPECT_FALSE(plain.m_bImage);
    EXPECT_TRUE(plain.m_bText);
    // A locked button keeps its image to itself.
    CDARAToolbarButton locked(ID_TEST_SAVE, 2, nullptr, FALSE, TRUE);
    EXPECT_EQ(GetCommandImage(ID_TEST_SAVE), -1);
    // The first kind of image a command gets wins.
    CDARAToolbarButton user(ID_TEST_NEW, 7, nullptr, TRUE);
    // ID_TEST_NEW already has the plain image 3, so the user image 7 is entered under neither
    // kind: the user lookup finds nothing and the plain lookup still gives 3.
    EXPECT_EQ(GetCommandImage(ID_TEST_NEW, TRUE), -1);
    EXPECT_EQ(GetCommandImage(ID_TEST_NEW, FALSE), 3);
}

TEST(ToolbarButton, SeparatorImageIsItsWidthAndTouchesNoMap)
{
    ImageMapReset reset;
    CDARAToolbarButton separator;
    // The style is set before SetImage so that the call already meets a separator and takes 5 as a
    // width. With an ordinary style the value would be an image index to register for the command.
    separator.m_nStyle = DARA_TBBS_SEPARATOR;
    separator.m_nID = ID_TEST_NEW;
    separator.SetImage(5);
    EXPECT_EQ(separator.m_iImage, 5);
    EXPECT_EQ(GetCommandImage(ID_TEST_NEW), -1);
}

// The archive form of one button at each saved-state version: the visible
// flag is written from 6.41 on, and read back under the same rule.
TEST(ToolbarButton, ArchiveFormFollowsTheSavedStateVersion)
{
    // Constructing a button with image 3 registers it for command 0x0101, so the map needs the
    // reset here as well.
    ImageMapReset reset;
    struct Case {
        int major, minor;
        bool visibleFlag;
    };
    // 6.40 and 6.41 sit on either side of the change. 7.0 has a smaller minor number than 41 but a
    // larger major one, so a check of the minor number alone would fail on it. The pair of -1
    // stands for no registered state.
    const Case cases[] = {{-1, -1, false}, {6, 40, false}, {6, 41, true}, {7, 0, true}};
    for (const Case& c : cases) {
        // Lives until the end of the loop body, so storing, loading and storing again all run
        // under the same version.
        WorkspaceVersion version(c.major, c.minor);
        CDARAToolbarButton button(0x0101, 3, L"Go");
        button.m_nStyle = DARA_TBBS_CHECKED;
        button.m_bText = TRUE;
        // Hidden is the telling choice: a new button is visible, so only a flag that was really
        // written and read can bring the hidden state back.
        button.SetVisible(FALSE);
        std::vector<BYTE> expected;
        Append32(expected, 0x0101);
        Append32(expected, DARA_TBBS_CHECKED);
        Append32(expected, 3);
        // The string as CArchive writes Unicode text: the marker FF FE FF, the length 2 counted in
        // characters, then two bytes for each character, low byte first.
        for (int b : {0xFF, 0xFE, 0xFF, 0x02, int('G'), 0, int('o'), 0})
            expected.push_back(static_cast<BYTE>(b));
        for (DWORD flag : {0u, 0u, 1u, 1u})  // user image, from collection, text, image
            Append32(expected, flag);
        // The form has 36 bytes so far: three values of 4, the text's 8 and four flags of 4. The
        // visible flag makes it 40.
        if (c.visibleFlag)
            Append32(expected, 0);
        const std::vector<BYTE> stored = Store(button);
        EXPECT_EQ(stored, expected) << c.major << "." << c.minor;

        CDARAToolbarButton loaded;
        Load(loaded, stored);
        EXPECT_EQ(loaded.m_nID, 0x0101u);
        EXPECT_EQ(loaded.m_nStyle, DARA_TBBS_CHECKED);
        EXPECT_EQ(loaded.GetImage(), 3);
        EXPECT_EQ(loaded.m_strText, L"Go");
        EXPECT_TRUE(loaded.m_bText);
        // Without the flag the hidden state is lost in storing, and the button comes back visible.
        EXPECT_EQ(loaded.IsVisible(), c.visibleFlag ? FALSE : TRUE);
        EXPECT_EQ(Store(loaded), stored) << "stored again, the same bytes";
    }
}

TEST(ToolbarButton, LoadingAUserImageButtonRegistersItsKind)
{
    ImageMapReset reset;
    CDARAToolbarButton button(ID_TEST_BOLD, 4, L"B", TRUE);
    const std::vector<BYTE> stored = Store(button);
    // The constructor above has already registered image 4. Without emptying the map, the last
    // check would pass even if loading registered nothing.
    GetCommandImageMap().RemoveAll();
    CDARAToolbarButton loaded;
    Load(loaded, stored);
    EXPECT_TRUE(loaded.m_bUserButton);
    // The index comes back in the user image member, and the map holds it under the user kind.
    EXPECT_EQ(loaded.m_iUserImage, 4);
    EXPECT_EQ(GetCommandImage(ID_TEST_BOLD, TRUE), 4);
}

TEST(ToolbarButton, ClipboardFormCarriesTheButtonAndItsClass)
{
    ImageMapReset reset;
    EXPECT_NE(CDARAToolbarButton::GetClipboardFormat(), 0);
    // Asking twice must give the same number, since the exporting and the reading side each ask
    // for the format on their own.
    EXPECT_EQ(CDARAToolbarButton::GetClipboardFormat(), CDARAToolbarButton::GetClipboardFormat());

    // A derived class is exported and then made again through the base class's static function, so
    // its type can only come from the class record in the data.
    CDARAToolbarMenuButton menu;
    menu.m_nID = ID_TEST_OPEN;
    menu.m_strText = L"&Open";
    DataObject data;
    ASSERT_TRUE(menu.ExportToDataSource(*data.source));
    // The caller owns the button that CreateFromOleData makes, hence the unique_ptr.
    std::unique_ptr<CDARAToolbarButton> made(CDARAToolbarButton::CreateFromOleData(&data.object));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CDARAToolbarMenuButton)));
    EXPECT_EQ(made->m_nID, static_cast<UINT>(ID_TEST_OPEN));
    EXPECT_EQ(made->m_strText, L"&Open");

    // The customize button is never saved: nothing is offered, success said.
    CDARACustomizeButton chevron;
    DataObject empty;
    EXPECT_TRUE(chevron.ExportToDataSource(*empty.source));
    // A data object without the button format gives null, so callers have to check the result.
    EXPECT_EQ(CDARAToolbarButton::CreateFromOleData(&empty.object), nullptr);
}

TEST(ToolbarButton, ClipboardDataNamingAnotherClassMakesNothing)
{
    // The button format with the class record of a class that is no button.
    CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
    {
        // The archive has to be closed and gone before the file's memory is detached, or the class
        // record could still be in the archive's buffer.
        CArchive ar(&file, CArchive::store, 4096);
        ar.WriteClass(RUNTIME_CLASS(CDARAToolBar));
        ar.Close();
    }
    DataObject data;
    // Detach gives up the global memory block and the data source takes it over, so the test does
    // not free it.
    data.source->CacheGlobalData(CDARAToolbarButton::GetClipboardFormat(), file.Detach());
    // The class named is a valid CObject class that can be looked up, so the refusal has to come
    // from its not being a toolbar button.
    EXPECT_EQ(CDARAToolbarButton::CreateFromOleData(&data.object), nullptr);
}

TEST(ToolbarButton, CopyFromTakesTheButtonButNotItsPlace)
{
    ImageMapReset reset;
    CDARAToolbarButton source(ID_TEST_SAVE, 2, L"Save");
    source.m_nStyle = DARA_TBBS_DISABLED;
    source.m_bText = TRUE;
    source.m_bWrap = TRUE;
    source.m_dwdItemData = 42;
    // A rectangle that is not empty, so that the empty one in the copy shows that the position was
    // left out.
    source.m_rect = CRect(1, 2, 3, 4);
    CDARAToolbarButton copy;
    // Set beforehand so that the FALSE found afterwards can only be the work of CopyFrom.
    copy.m_bDragFromCollection = TRUE;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_nID, static_cast<UINT>(ID_TEST_SAVE));
    EXPECT_EQ(copy.GetImage(), 2);
    EXPECT_EQ(copy.m_strText, L"Save");
    EXPECT_EQ(copy.m_nStyle, DARA_TBBS_DISABLED);
    EXPECT_TRUE(copy.m_bWrap);
    EXPECT_EQ(copy.m_dwdItemData, 42u);
    EXPECT_FALSE(copy.m_bDragFromCollection);
    EXPECT_TRUE(copy.m_rect.IsRectEmpty());
}

TEST(ToolbarButton, CustomizableOutsideThePlatformsReservedRanges)
{
    struct Case {
        UINT id;
        BOOL customizable;
    };
    // The values lie on both sides of each edge. Refused are 0xE110 to 0xE11F, 0xE210 to 0xE21F
    // and 0xF000 to 0xF1EF, and then 0xFF00 and what is tested above it, up to the largest UINT.
    // The neighbours just outside, such as 0xE10F and 0xE120, stay customizable.
    const Case cases[] = {{0xE10F, TRUE},  {0xE110, FALSE}, {0xE11F, FALSE}, {0xE120, TRUE}, {0xE20F, TRUE},
                          {0xE210, FALSE}, {0xE21F, FALSE}, {0xE220, TRUE},  {0xEFFF, TRUE}, {0xF000, FALSE},
                          {0xF1EF, FALSE}, {0xF1F0, TRUE},  {0xFEFF, TRUE},  {0xFF00, FALSE},
                          {0x10000, FALSE}, {static_cast<UINT>(-1), FALSE}};
    for (const Case& c : cases) {
        CDARAToolbarButton button;
        button.m_nID = c.id;
        EXPECT_EQ(button.IsCustomizable(), c.customizable) << std::hex << c.id;
    }
}

TEST(ToolbarButton, DefaultImageOrTheCommandsTextWhenThereIsNone)
{
    ImageMapReset reset;
    // This table of default images is static and separate from the command image map, so
    // ImageMapReset does not cover it. The test empties it first and takes its own entry out at
    // the end.
    CDARAToolBar::s_commandImages.clear();
    CDARAToolBar::s_commandImages[ID_TEST_NEW] = 6;
    CDARAToolbarButton withDefault(ID_TEST_NEW, 1);
    // The default 6 replaces the image 1 given to the constructor.
    withDefault.RestoreDefaultImage();
    EXPECT_EQ(withDefault.GetImage(), 6);

    CDARAToolbarButton withoutDefault(ID_TEST_SAVE, 1);
    // ID_TEST_SAVE has no entry in the table, so the button gives up its image and turns to text.
    // It was made without a text, so the text has to come from the command's string.
    withoutDefault.RestoreDefaultImage();
    EXPECT_FALSE(withoutDefault.m_bImage);
    EXPECT_TRUE(withoutDefault.m_bText);
    EXPECT_EQ(withoutDefault.m_strText, L"Save") << "the tooltip part of the command's string";

    // The text is everything after the prompt, not only the next part.
    CDARAToolbarButton longTip(ID_TEST_LONGTIP, 1);
    longTip.RestoreDefaultImage();
    EXPECT_EQ(longTip.m_strText, L"Print\nQuick");

    CDARAToolbarButton user(ID_TEST_OPEN, 1, nullptr, TRUE);
    // ID_TEST_OPEN has no default image either. A plain button would turn to text here, as the one
    // for ID_TEST_SAVE did; the user flag keeps image 1.
    user.RestoreDefaultImage();
    EXPECT_EQ(user.GetImage(), 1) << "user images stay";
    CDARAToolBar::s_commandImages.erase(ID_TEST_NEW);
}

TEST(ToolbarButton, MenuItemTextAndAccessibleNameFromTheCommand)
{
    CDARAToolbarButton button;
    // Only the id is set. With no text of its own, the button has to take the menu text and the
    // accessible name from the command's string resource.
    button.m_nID = ID_TEST_OPEN;
    CDARAToolbarMenuButton item;
    EXPECT_TRUE(button.ExportToMenuItem(item));
    EXPECT_EQ(item.m_strText, L"Open");
    // The menu text is everything after the prompt; the accessible name
    // only the part after it.
    CDARAToolbarButton longTip;
    longTip.m_nID = ID_TEST_LONGTIP;
    CDARAToolbarMenuButton longItem;
    EXPECT_TRUE(longTip.ExportToMenuItem(longItem));
    EXPECT_EQ(longItem.m_strText, L"Print\nQuick");
    CDARAAccessibilityData longData;
    longTip.FillAccessibilityData(nullptr, longData);
    EXPECT_EQ(longData.m_strAccName, L"Print");
    // The menu text takes the string whole; the accessible name comes from
    // its first 256 characters (17 of them the prompt and its newline).
    CDARAToolbarButton longName;
    longName.m_nID = ID_TEST_LONGNAME;
    CDARAToolbarMenuButton longNameItem;
    EXPECT_TRUE(longName.ExportToMenuItem(longNameItem));
    EXPECT_EQ(longNameItem.m_strText, CString(L'L', 300));
    longName.FillAccessibilityData(nullptr, longData);
    // The string has 17 + 300 = 317 characters. Cut at 256, it leaves 256 - 17 = 239 letters for
    // the name, while the menu text above has all 300.
    EXPECT_EQ(longData.m_strAccName, CString(L'L', 256 - 17));

    struct Case {
        UINT style;
        int state;
    };
    // Focusable is in each expected state. Checked and disabled add their own bits and leave hot
    // tracking on, whereas pressed brings the focused bit in place of the hot-tracked one.
    const Case cases[] = {
        {0, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_HOTTRACKED},
        {DARA_TBBS_CHECKED | DARA_TBBS_DISABLED,
         STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_HOTTRACKED},
        {DARA_TBBS_PRESSED, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED},
    };
    for (const Case& c : cases) {
        button.m_nStyle = c.style;
        CDARAAccessibilityData data;
        data.m_strAccValue = L"stale";
        ASSERT_TRUE(button.FillAccessibilityData(nullptr, data));
        EXPECT_EQ(data.m_bAccState, static_cast<int>(c.state));
        EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_PUSHBUTTON);
        EXPECT_EQ(data.m_strAccName, L"Open");
        EXPECT_EQ(data.m_strAccDefAction, L"Press");
        EXPECT_TRUE(data.m_strAccValue.IsEmpty()) << "the record is cleared first";
    }
    // A text of the button's own goes before the command's string, and its mnemonic mark is
    // dropped.
    button.m_strText = L"Save &As";
    CDARAAccessibilityData data;
    button.FillAccessibilityData(nullptr, data);
    EXPECT_EQ(data.m_strAccName, L"Save As");
}

TEST(ToolbarButton, AccessibleShortcutFromTheFramesKeyTable)
{
    CTestFrame frame;
    CDARAToolBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'O', ID_TEST_OPEN}};
    // The table is put straight into the frame's member, where MFC frames keep their accelerators,
    // so no resource has to be loaded.
    frame.m_hAccelTable = ::CreateAcceleratorTableW(keys, 1);
    CDARAToolbarButton open(ID_TEST_OPEN, -1, L"Open");
    // Tells the button which bar holds it without inserting it. This link is how the key is still
    // found below, when no bar is passed.
    open.OnChangeParentWnd(&bar);
    CDARAToolbarButton save(ID_TEST_SAVE, -1, L"Save");
    save.OnChangeParentWnd(&bar);

    CDARAAccessibilityData data;
    ASSERT_TRUE(open.FillAccessibilityData(&bar, data));
    CString expected;
    // The expected text is made by the library's own formatter, so the test does not depend on how
    // the key names are spelled.
    CDARAKeyHelper(&keys[0]).Format(expected);
    EXPECT_FALSE(expected.IsEmpty());
    EXPECT_EQ(data.m_strAccKeys, expected);
    EXPECT_EQ(data.m_strDescription, L"Open a document") << "the frame's prompt";
    // The record still holds the key of the other button, so an empty result also shows that it is
    // cleared on each fill.
    ASSERT_TRUE(save.FillAccessibilityData(&bar, data));
    EXPECT_TRUE(data.m_strAccKeys.IsEmpty()) << "a command without a key has none";
    // Asked without its bar: no prompt of the bar's frame and no place on
    // the screen; the key still comes from the frame that holds the button.
    open.m_rect = CRect(2, 2, 25, 24);
    // The button's rectangle was made non-empty just before, so an empty location can only result
    // from the missing bar.
    ASSERT_TRUE(open.FillAccessibilityData(nullptr, data));
    EXPECT_TRUE(data.m_strDescription.IsEmpty());
    EXPECT_TRUE(data.m_rectAccLocation.IsRectEmpty());
    EXPECT_EQ(data.m_strAccKeys, expected);

    bar.DestroyWindow();
    ::DestroyAcceleratorTable(frame.m_hAccelTable);
    frame.m_hAccelTable = nullptr;
    // The table has been destroyed, so caches built from it must not last into later tests.
    CDARAKeyboardManager::FreeAcceleratorCaches();
}

// A library frame that fills the tooltip of every toolbar button itself.
class TipFrame : public CDARAFrameWnd {
public:
    TipFrame() { Create(nullptr, L"tips", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)); }
    // The window is destroyed while the object is still a TipFrame, so the PostNcDestroy override
    // below is the one that runs.
    ~TipFrame() override
    {
        if (GetSafeHwnd())
            DestroyWindow();
    }
    // Keeps the button it was asked about and returns a number that is easy to recognize, so the
    // test can tell that the answer passed through unchanged. The record is optional and is filled
    // only if given.
    INT_PTR OnButtonToolHitTest(CDARAToolbarButton* pButton, TOOLINFOW* pTI) override
    {
        m_asked = pButton;
        if (pTI)
            pTI->uId = pButton->m_nID;
        return 77;
    }
    CDARAToolbarButton* m_asked = nullptr;

protected:
    // A frame window's default version deletes the object, which must not happen to a frame living
    // on the stack.
    void PostNcDestroy() override {}
};

TEST(ToolbarButton, TooltipRecordComesFromTheBarsFrame)
{
    TipFrame frame;
    CDARAToolBar bar;
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    CDARAToolbarButton button(ID_TEST_OPEN, -1, L"Open");
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The button was never inserted into the bar, so the frame can only be reached through the bar
    // passed here.
    EXPECT_EQ(button.OnToolHitTest(&bar, &tool), 77);
    EXPECT_EQ(frame.m_asked, &button);
    EXPECT_EQ(tool.uId, static_cast<UINT_PTR>(ID_TEST_OPEN));
    // A frame that is none of the library's has nothing to say.
    CTestFrame plain;
    CDARAToolBar other;
    ASSERT_TRUE(other.Create(&plain, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    EXPECT_EQ(button.OnToolHitTest(&other, &tool), 0);
    other.DestroyWindow();
    bar.DestroyWindow();
}

TEST(ToolbarButton, DisplayTextDropsMnemonicMarks)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* shown;
    };
    // Marks are read from the left: in A&&&B the first two make one literal ampersand and the
    // third marks the B, which gives A&B.
    const Case cases[] = {{L"&Open", L"Open"}, {L"Fish && Chips", L"Fish & Chips"}, {L"A&&&B", L"A&B"},
                          {L"&&", L"&"},       {L"Plain", L"Plain"},               {L"", L""}};
    for (const Case& c : cases)
        EXPECT_EQ(CDARAToolbarButton::DisplayText(c.text), c.shown) << c.text;
}

}  // namespace
