// Other parts of the system call some of the toolkit's operations by other
// names; these calls reach the same behaviour.
#include "cmdbars/common/Button.h"
#include "cmdbars/common/Caption.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/Edit.h"
#include "cmdbars/common/GlobalData.h"
#include "cmdbars/common/ImageBits.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/MouseTracker.h"
#include "cmdbars/common/ToolTipController.h"

#include "ControlHost.h"
#include "UiHarness.h"
#include "tkcommon_tests_res.h"

#include <gtest/gtest.h>

namespace {

// AttachOwner needs an existing window and a real owner. The test calls it before Create, then
// with null, then with the host, and only the last call succeeds.
TEST(OtherNames, BrowseEditSettersAndAttachOwner)
{
    ControlHost host;
    CTKBrowseEdit edit;
    EXPECT_FALSE(edit.AttachOwner(&host));  // no edit window yet
    EXPECT_EQ(edit.m_pParentWnd, nullptr);
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 100, 20), &host, 1));
    EXPECT_FALSE(edit.AttachOwner(nullptr));
    EXPECT_TRUE(edit.AttachOwner(&host));
    EXPECT_EQ(edit.GetDialogOwner(), &host);
    // WM_GETFONT returns the handle the window holds, so equal handles mean the edit uses the
    // shared font itself and not a similar copy.
    EXPECT_EQ(reinterpret_cast<HFONT>(edit.SendMessage(WM_GETFONT)),
              static_cast<HFONT>(CTKGlobalData::Get().font.GetSafeHandle()));
    edit.SetOpenMode(FALSE);
    edit.SetDefaultExtension(L"csv");
    edit.SetInitialFileName(L"batch.csv");
    edit.SetFileFilter(L"Batch files|*.csv||");
    edit.SetFolderPromptTitle(L"Where:");
    EXPECT_FALSE(edit.m_bOpenFileDialog);
    EXPECT_STREQ(static_cast<LPCWSTR>(edit.m_strDefExt), L"csv");
    EXPECT_STREQ(static_cast<LPCWSTR>(edit.m_strFileName), L"batch.csv");
    EXPECT_STREQ(static_cast<LPCWSTR>(edit.m_strFilter), L"Batch files|*.csv||");
    EXPECT_STREQ(static_cast<LPCWSTR>(edit.m_strTitle), L"Where:");
}

TEST(OtherNames, ButtonFontAndFaceAndImageAliases)
{
    ControlHost host;
    CTKButton button;
    ASSERT_TRUE(button.Create(L"x", WS_CHILD, CRect(0, 0, 40, 20), &host, 1));
    CFont* first = &CTKGlobalData::Get().font;
    button.SetFont(first);
    // SetFont returns the font that was set before. Handles are compared, as the returned CFont
    // need not be the same object.
    EXPECT_EQ(button.SetFont(&CTKGlobalData::Get().m_fontBold)->GetSafeHandle(), first->GetSafeHandle());
    button.SetXButtonStyle(TKBS_OFFICEXP, FALSE);  // its own theme, as the program's buttons have
    button.SetColorFace(RGB(193, 210, 238));
    EXPECT_EQ(button.GetFaceColor(), RGB(193, 210, 238));

    CTKPImageManager manager;
    // Ids pair with cells by position: id 1 is cell 0 and id 2 is cell 1.
    const UINT ids[] = {1, 2};
    ASSERT_TRUE(manager.SetIcons(IDB_TK_TEST_ALPHA, ids, 2, CSize(16, 16)));
    CTKPImageManagerIcon* icon = manager.GetImage(2, 16);
    ASSERT_NE(icon, nullptr);
    // Comparing addresses shows that both names return one icon object, not two equal ones.
    EXPECT_EQ(&icon->GetShadowIcon(TRUE), &icon->GetDisabledIcon(TRUE));
    EXPECT_FALSE(icon->GetShadowIcon(TRUE).IsEmpty());
    uitest::DibCanvas canvas(40, 40);
    icon->Draw(CDC::FromHandle(canvas.Dc()), CPoint(0, 0), 32, 32);
    if (manager.IsAlphaIconsSupported()) {
        EXPECT_EQ(canvas.Pixel(31, 31), RGB(20, 235, 100));  // cell 1, drawn at twice its size
    }
}

TEST(OtherNames, SmoothPixelsAveragesLikeAveragePixels)
{
    uitest::DibCanvas canvas(4, 1, RGB(0, 0, 0));
    ::SetPixel(canvas.Dc(), 1, 0, RGB(200, 100, 50));
    // Each entry is two points, x0, y0, x1, y1, and the count is of entries, not of ints. The
    // average goes to the first point: black with (200, 100, 50) gives (100, 50, 25).
    const int entries[] = {0, 0, 1, 0};
    CTKPDrawUtil::SmoothPixels(CDC::FromHandle(canvas.Dc()), entries, 1);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(100, 50, 25));
}

TEST(OtherNames, TheTrackerHookCanBeSetAndRemoved)
{
    CTKPMouseTracker* tracker = CTKPMouseTracker::Get();
    // Each repeated call asks for the state already in force and must do no harm. The tracker is
    // shared through Get, so the test ends with the hook set.
    tracker->SetHook(FALSE);
    tracker->SetHook(FALSE);
    tracker->SetHook(TRUE);
    tracker->SetHook(TRUE);
    CTKPTooltipController* controller = new CTKPToolTipController;
    EXPECT_EQ(controller->GetToolTipKind(), TKPTIP_STANDARD);
    // The controller is reference counted, so the creator drops its reference instead of using
    // delete.
    controller->InternalRelease();
}

}  // namespace
