// The tasks pane's navigation toolbar: made with the pane, filled with its
// buttons, sized for the screen's colours, and placed at the top of the
// pane while it is in use.
#include "officeui/frames/DARATasksPane.h"

#include "officeui/controls/DARAEdit.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARATaskPaneMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARATasksPaneToolBar.h"

#include <cmath>

namespace {

// The library's navigation bitmaps: 12 x 12 images, and 16 x 16 ones for
// screens that show 32-bit images.
constexpr UINT kNavImagesLowColour = 17019;
constexpr UINT kNavImagesHighColour = 17052;
constexpr UINT kNavToolBarId = 1;
// The gripper asked for here is taken off again by CreateNavigationBar once the window exists.
constexpr DWORD kNavToolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_HIDE_INPLACE;

// CreateNavigationBar asks this twice, for the default image side and for the default bitmap, so
// both choices must rest on the same test.
BOOL HighColourImages()
{
    return DARAGlobals().m_bUse32BitImages && DARAAllowsHighColorImages();
}

}  // namespace

// Only records the choice; CreateNavigationBar reads it the next time it runs. A zero resource id
// selects the library's bitmaps, and the two sizes are then ignored.
void CDARATasksPane::SetNavigationImages(UINT uiResID, CSize sizeImage, CSize sizeButton)
{
    m_uiNavImagesResID = uiResID;
    m_sizeNavImage = sizeImage;
    m_sizeNavButton = sizeButton;
}

// May be called again on a live bar: the toolbar object and its window are kept, while sizes,
// images and buttons are set anew. If the window can't be made, the object stays in m_pNavToolBar
// and a later call tries again.
BOOL CDARATasksPane::CreateNavigationBar()
{
    if (!GetSafeHwnd())
        return FALSE;
    if (!m_pNavToolBar)
        m_pNavToolBar = new CDARATasksPaneToolBar;
    CDARATasksPaneToolBar& bar = *m_pNavToolBar;
    if (!bar.GetSafeHwnd() && !bar.Create(this, kNavToolBarStyle, kNavToolBarId))
        return FALSE;
    bar.SetBarStyle(bar.GetBarStyle() & ~CBRS_GRIPPER);
    bar.SetOwner(this);
    // Its commands and their updates are the pane's, not the frame's.
    bar.m_bCommandsToFrame = FALSE;

    const int side = HighColourImages() ? 16 : 12;
    CSize image(side, side);
    CSize button(side + 4, side + 4);
    // Custom sizes count only along with a custom bitmap. A custom bitmap without an image size is
    // cut at the default side of 16 or 12.
    if (m_uiNavImagesResID != 0 && (m_sizeNavImage.cx != 0 || m_sizeNavImage.cy != 0)) {
        image = m_sizeNavImage;
        // Without a button size, the button is the image plus 4 each way: a 24 x 24 image gives 28
        // x 28.
        button = m_sizeNavButton.cx != 0 || m_sizeNavButton.cy != 0 ? m_sizeNavButton : image + CSize(4, 4);
    }
    const double scale = DARAGlobals().m_dblScale;
    // Only the button grows with the scale, rounded to the nearest pixel: 20 at 1.5 becomes 30.
    // The image size is passed on unscaled.
    if (scale != 1.0)
        button = CSize(static_cast<int>(std::lround(button.cx * scale)), static_cast<int>(std::lround(button.cy * scale)));
    bar.SetLockedSizes(button, image);
    const UINT images = m_uiNavImagesResID != 0 ? m_uiNavImagesResID
                        : HighColourImages()    ? kNavImagesHighColour
                                                : kNavImagesLowColour;
    // Without the bitmap the buttons still work, as text.
    bar.GetLockedImages().SetTransparentColor(RGB(255, 0, 255));
    bar.LoadLockedImages(images);
    bar.GetLockedImages().SetTransparentColor(RGB(255, 0, 255));

    const CString back = DARALoadTabString(kBackId, L"Back");
    const CString forward = DARALoadTabString(kForwardId, L"Forward");
    const CString home = DARALoadTabString(kHomeId, L"Home");
    const CString close = DARALoadTabString(kCloseId, L"Close");

    bar.RemoveAllButtons();
    // These pointers must not outlive the buttons just removed. They stay null without history
    // buttons, and RefreshHistory skips them then.
    bar.m_pBackButton = bar.m_pForwardButton = nullptr;
    if (m_bHistoryButtons) {
        bar.m_pBackButton = new CDARATasksPaneHistoryButton(kBackId, 0, back);
        bar.m_pForwardButton = new CDARATasksPaneHistoryButton(kForwardId, 1, forward);
        bar.InsertButton(bar.m_pBackButton);
        bar.InsertButton(bar.m_pForwardButton);
    } else {
        bar.InsertButton(new CDARATasksPaneNavigateButton(kBackId, 0, back));
        bar.InsertButton(new CDARATasksPaneNavigateButton(kForwardId, 1, forward));
    }
    bar.InsertButton(new CDARATasksPaneNavigateButton(kHomeId, 2, home));
    bar.InsertSeparator();
    // Needed only while the button is constructed; the drop-down the user sees is built by the
    // button's CreatePopupMenu.
    HMENU pagesMenu = BuildPagesMenu();
    auto* pages = new CDARATasksPaneMenuButton(pagesMenu);
    ::DestroyMenu(pagesMenu);
    pages->SetMessageWnd(this);
    bar.InsertButton(pages);
    // AdjustLocations finds the close button by image index 3, so the two must change together.
    bar.InsertButton(new CDARATasksPaneNavigateButton(kCloseId, 3, close));
    // Comes after the insertions: a history button's Refresh does nothing until it knows its pane,
    // and SetPagesText reaches only buttons already in the bar.
    bar.RefreshHistory();
    bar.SetPagesText(GetPageName(GetActivePage()));
    return TRUE;
}

BOOL CDARATasksPane::IsNavigationBarShown() const
{
    // With fewer than two pages there is nowhere to navigate, whatever the other settings say.
    if (!m_pNavToolBar || !m_pNavToolBar->GetSafeHwnd() || GetPageCount() < 2)
        return FALSE;
    if (m_bNavToolbar || IsTabbed())
        return TRUE;
    // A tasks-pane mini frame navigates in its own caption.
    CDARAMiniFrameWnd* mini = const_cast<CDARATasksPane*>(this)->GetParentMiniFrame(TRUE);
    // Without m_bNavToolbar or tabs, the bar shows only in a mini frame of another kind; with no
    // mini frame the answer is FALSE.
    return mini && !mini->IsKindOf(RUNTIME_CLASS(CDARATaskPaneMiniFrameWnd));
}
