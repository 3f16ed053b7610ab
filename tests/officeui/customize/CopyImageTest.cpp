// Copying a button's image from the customization menu: what lands on the
// clipboard is read back and probed against the image the button shows,
// from the standard strip, the user strip or a user tool's icon.
#include "ClipboardBitmaps.h"
#include "CustomizingBarFixture.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAUserTools.h"

#include <memory>
#include <vector>

namespace colortest {
namespace {

using namespace testbitmaps;

// The plain cases use kCopyCmd plus a small offset, which stays below the tool range. A button is
// therefore taken for a user tool just when it carries kCopyToolFirst.
constexpr UINT kCopyCmd = 0x8800;
constexpr UINT kCopyToolFirst = 0x8900, kCopyToolLast = 0x8910;

const COLORREF kCopyRed = RGB(200, 0, 0);
const COLORREF kCopyBlue = RGB(0, 0, 200);
const COLORREF kYellow = RGB(255, 255, 0);
const COLORREF kGreen = RGB(0, 160, 0);
const COLORREF kOrange = RGB(255, 128, 0);

// A tool whose program icon is a plain orange square.
class OrangeTool : public CDARAUserTool {
    DECLARE_DYNCREATE(OrangeTool)
public:
    HICON LoadToolIcon() override
    {
        HBITMAP color = MakeBitmap(16, 16, kOrange);
        // A bitmap created without bits has undefined contents, so the mask has to be filled
        // before the icon is made from it.
        HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, nullptr);
        SetPixels(mask, RECT{0, 0, 16, 16}, RGB(0, 0, 0));  // opaque everywhere
        ICONINFO info{TRUE, 0, 0, mask, color};
        // CreateIconIndirect copies both bitmaps, which is why they can be deleted here while the
        // icon lives on.
        HICON icon = ::CreateIconIndirect(&info);
        ::DeleteObject(color);
        ::DeleteObject(mask);
        return icon;
    }
};
IMPLEMENT_DYNCREATE(OrangeTool, CDARAUserTool)

// A 16 x 16 image in one colour, with another in its bottom right corner.
int AddImage(CDARAImageStrip& strip, COLORREF body, COLORREF corner)
{
    HBITMAP image = MakeBitmap(16, 16, body);
    // The corner covers pixels 12 to 15 both ways, so a probe at (14, 14) reads the corner colour
    // and one at (2, 2) the body colour.
    SetPixels(image, RECT{12, 12, 16, 16}, corner);
    const int index = strip.AddImage(image);
    ::DeleteObject(image);
    return index;
}

// The clipboard's bitmap: its size and the colours at the points asked for;
// a zero size when it holds none.
struct ClipboardPicture {
    CSize size;
    std::vector<COLORREF> colors;
};

// A clipboard that cannot be opened gives the same zero size as one without a bitmap. The bitmap
// handle belongs to the clipboard, so it is read before CloseClipboard and not deleted.
ClipboardPicture ReadClipboard(const std::vector<CPoint>& points)
{
    ClipboardPicture picture;
    if (!::OpenClipboard(nullptr))
        return picture;
    if (auto* bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP))) {
        BITMAP bm{};
        ::GetObjectW(bitmap, sizeof(bm), &bm);
        picture.size = CSize(bm.bmWidth, bm.bmHeight);
        for (const CPoint& point : points)
            picture.colors.push_back(PixelOf(bitmap, point.x, point.y));
    }
    ::CloseClipboard();
    return picture;
}

class CopyImageTest : public CustomizingBarTest {
protected:
    void SetUp() override
    {
        CustomizingBarTest::SetUp();
        // The class-wide strips are the test's own while it runs.
        CDARAToolBar::s_images.CopyTo(savedImages);
        // Cleared first so that the two images added below get the indexes 0 and 1, which the
        // cases rely on.
        CDARAToolBar::s_images.Clear();
        CDARAToolBar::s_images.SetImageSize(CSize(16, 16));
        ASSERT_EQ(AddImage(CDARAToolBar::s_images, kCopyRed, kCopyRed), 0);
        ASSERT_EQ(AddImage(CDARAToolBar::s_images, kCopyBlue, kYellow), 1);
        userImages.SetImageSize(CSize(16, 16));
        ASSERT_EQ(AddImage(userImages, kGreen, kCopyBlue), 0);
        savedUserImages = CDARAToolBar::s_pUserImages;
        // The class-wide pointer now refers to a member of this fixture, so TearDown has to put
        // the old one back before the fixture goes.
        CDARAToolBar::s_pUserImages = &userImages;

        tools = std::make_unique<CDARAUserToolsManager>(0, kCopyToolFirst, kCopyToolLast, RUNTIME_CLASS(OrangeTool));
        savedTools = DARAGetUserToolsManager();
        DARASetUserToolsManager(tools.get());
        // The first tool gets the first id of the range. The cases put kCopyToolFirst on a button
        // and expect this tool's icon.
        CDARAUserTool* tool = tools->CreateNewTool();
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(tool->m_uiCmdId, kCopyToolFirst);
        tool->SetCommand(L"orange.exe");
    }
    void TearDown() override
    {
        // The global manager pointer is switched back before the manager it points to is
        // destroyed.
        DARASetUserToolsManager(savedTools);
        tools.reset();
        CDARAToolBar::s_pUserImages = savedUserImages;
        CDARAToolBar::s_images.Clear();
        if (savedImages.GetCount() > 0)
            savedImages.CopyTo(CDARAToolBar::s_images);
        // Emptied so that no image recorded for a command id reaches a later test.
        GetCommandImageMap().RemoveAll();
        CustomizingBarTest::TearDown();
    }
    CDARAImageStrip savedImages, userImages;
    CDARAImageStrip* savedUserImages = nullptr;
    std::unique_ptr<CDARAUserToolsManager> tools;
    CDARAUserToolsManager* savedTools = nullptr;
};

TEST_F(CopyImageTest, TheImageTheButtonShowsGoesToTheClipboard)
{
    const uitest::ClipboardTurn turn;
    ASSERT_TRUE(turn.Held());
    // The tool's icon is expected at the small-icon size in use, read here instead of being
    // assumed to be 16 x 16.
    const CSize small = DARAGlobals().m_sizeSmallIcon;
    struct Case {
        const char* what;
        UINT id;
        BOOL userButton;
        int image;
        bool userStrip;
        CSize size;  // zero: nothing copied
        COLORREF inside, corner;  // at (2, 2) and (14, 14)
    };
    // A user tool shows its own icon unless the button is marked as a user button; then image 0 of
    // the user strip wins, green with a blue corner. Index 7 lies past the two standard images, so
    // nothing is copied.
    const Case cases[] = {
        {"standard image", kCopyCmd, FALSE, 1, true, CSize(16, 16), kCopyBlue, kYellow},
        {"user image", kCopyCmd + 1, TRUE, 0, true, CSize(16, 16), kGreen, kCopyBlue},
        {"user tool: its icon", kCopyToolFirst, FALSE, 0, true, small, kOrange, kOrange},
        {"user tool with a drawn image", kCopyToolFirst, TRUE, 0, true, CSize(16, 16), kGreen, kCopyBlue},
        {"no image", kCopyCmd + 2, FALSE, -1, true, CSize(0, 0), 0, 0},
        {"user image but no user strip", kCopyCmd + 3, TRUE, 0, false, CSize(0, 0), 0, 0},
        {"image past the strip", kCopyCmd + 4, FALSE, 7, true, CSize(0, 0), 0, 0},
    };
    for (const Case& c : cases) {
        bar.RemoveAllButtons();
        // Two cases share kCopyToolFirst; what the first records for that id must not decide the
        // second.
        GetCommandImageMap().RemoveAll();
        CDARAToolBar::s_pUserImages = c.userStrip ? &userImages : nullptr;
        Add(kCopyCmd + 9);
        const int at = bar.InsertButton(CDARAToolbarButton(c.id, c.image, L"Label", c.userButton));
        ASSERT_GE(at, 0) << c.what;
        bar.GetButton(at)->m_bImage = TRUE;
        Layout();
        // Starts without a bitmap, so a picture found afterwards was copied in this case and not
        // left by the one before.
        ASSERT_TRUE(PutOnClipboard(nullptr)) << c.what;

        Choose(at, CDARAToolBar::kMenuCopyImage);
        const ClipboardPicture picture = ReadClipboard({CPoint(2, 2), CPoint(14, 14)});
        EXPECT_EQ(picture.size, c.size) << c.what;
        // Cases that copy nothing have no colours to compare, and indexing needs both probes to
        // have been read. A wrong size has already been reported above.
        if (c.size.cx == 0 || picture.colors.size() != 2)
            continue;
        EXPECT_EQ(picture.colors[0], c.inside) << c.what;
        EXPECT_EQ(picture.colors[1], c.corner) << c.what;
    }
}

}  // namespace
}  // namespace colortest
