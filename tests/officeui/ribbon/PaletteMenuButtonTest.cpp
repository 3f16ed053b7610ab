// A toolbar button whose drop-down is a gallery, worked by real clicks: the
// button opens the icons under itself, a pick runs the gallery's command
// and is remembered for the next opening; each look paints the icons and
// marks the chosen one.
#include "RibbonFixtures.h"
#include "RibbonImages.h"

#include "UiHarness.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/ribbon/DARARibbonPaletteMenuButton.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include <string>
#include <vector>

using ribbontest::PumpWithPreTranslate;
using ribbontest::Settle;
using ribbontest::RecordingFrame;

namespace {

constexpr UINT kShapesId = 3200;
constexpr UINT kPickedId = 3201;
constexpr int kSide = 32;
const COLORREF kColours[] = {RGB(200, 0, 0),   RGB(0, 150, 0),   RGB(0, 0, 210),
                             RGB(190, 190, 0), RGB(0, 170, 170), RGB(160, 0, 160)};

// The frame has the gallery's commands: its toolbar button stays enabled.
class GalleryFrame : public RecordingFrame {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && (nID == kShapesId || nID == kPickedId) && pExtra) {
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        return RecordingFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

class PaletteMenuButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!uitest::RealInputAvailable())
            GTEST_SKIP() << "no display: real input needs Xvfb";
        savedAnimation = CDARAPopupMenu::GetAnimationType();
        CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
        frame = new GalleryFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"palette menu button", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  CRect(20, 20, 660, 460)));
        frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        ribbon = new CDARARibbonBar(FALSE);
        ASSERT_TRUE(ribbon->Create(frame));
        ribbon->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(new CDARARibbonButton(3300, L"Paste"));
        toolbar = new CDARAToolBar;
        ASSERT_TRUE(toolbar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9100));
        // Made before any frame is known: the button finds the ribbon when
        // it opens. The toolbar holds a copy, gallery and all.
        CDARARibbonPaletteMenuButton prototype;
        prototype.m_nID = kShapesId;
        prototype.m_strText = L"Shapes";
        prototype.m_bText = TRUE;
        prototype.m_bImage = FALSE;
        CDARARibbonPaletteButton& gallery = prototype.GetPalette();
        ribbontest::FillStrip(gallery.m_imagesPalette, kSide,
                              {kColours[0], kColours[1], kColours[2], kColours[3], kColours[4], kColours[5]});
        gallery.m_nIcons = gallery.m_imagesPalette.GetCount();
        // Nothing chosen before this test (the choice outlives galleries).
        gallery.SetID(kShapesId);
        gallery.SelectItem(-1);
        toolbar->InsertButton(prototype);
        button = DYNAMIC_DOWNCAST(CDARARibbonPaletteMenuButton, toolbar->GetButton(0));
        ASSERT_TRUE(button);
        frame->ShowWindow(SW_SHOW);
        frame->SetForegroundWindow();
        frame->RecalcLayout();
        toolbar->MoveWindow(10, 220, 300, 40);
        toolbar->AdjustLayout();
        toolbar->RedrawWindow();
        ASSERT_TRUE(PumpWithPreTranslate([&] { return ::GetForegroundWindow() == frame->GetSafeHwnd(); }));
    }
    void TearDown() override
    {
        if (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
            open->CloseMenu();
        if (toolbar && toolbar->GetSafeHwnd())
            toolbar->DestroyWindow();
        delete toolbar;
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        delete ribbon;
        Settle();
        CDARAPopupMenu::SetAnimationType(savedAnimation);
    }
    // Clicks the toolbar button and waits for its gallery to show.
    CDARARibbonPanelMenu* ClickOpen()
    {
        CPoint at = button->m_rect.CenterPoint();
        toolbar->ClientToScreen(&at);
        uitest::SendMouseClick(at);
        if (!PumpWithPreTranslate([&] {
                auto* popup = DYNAMIC_DOWNCAST(CDARARibbonPanelMenu, button->GetPopupMenu());
                return popup && popup->GetSafeHwnd() && popup->IsWindowVisible();
            }))
            return nullptr;
        Settle();
        return DYNAMIC_DOWNCAST(CDARARibbonPanelMenu, button->GetPopupMenu());
    }
    // The copy of icon `index` in the open popup.
    static CDARARibbonPaletteIcon* IconIn(CDARARibbonPanelMenu* popup, int index)
    {
        CDARARibbonPanel* panel = popup->GetRibbonMenuBar()->GetPanel();
        for (int i = 0; panel && i < panel->GetCount(); ++i)
            if (auto* icon = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, panel->GetElement(i)))
                if (icon->m_nIndex == index)
                    return icon;
        return nullptr;
    }
    static CPoint ScreenCentre(CDARARibbonPanelMenu* popup, CDARARibbonPaletteIcon* icon)
    {
        CPoint at = icon->m_rect.CenterPoint();
        popup->GetRibbonMenuBar()->ClientToScreen(&at);
        return at;
    }
    // Picks icon `index` by a real click and waits for the popup to go.
    void Pick(int index)
    {
        CDARARibbonPanelMenu* popup = ClickOpen();
        ASSERT_TRUE(popup);
        CDARARibbonPaletteIcon* icon = IconIn(popup, index);
        ASSERT_TRUE(icon);
        const HWND popupWnd = popup->GetSafeHwnd();
        uitest::SendMouseClick(ScreenCentre(popup, icon));
        ASSERT_TRUE(PumpWithPreTranslate([&] { return !::IsWindow(popupWnd); }));
        ASSERT_TRUE(PumpWithPreTranslate([&] { return !frame->m_commands.empty(); }));
        Settle();
    }

    RecordingFrame* frame = nullptr;
    CDARARibbonBar* ribbon = nullptr;
    CDARAToolBar* toolbar = nullptr;
    CDARARibbonPaletteMenuButton* button = nullptr;
    int savedAnimation = 0;
};

}  // namespace

TEST_F(PaletteMenuButtonTest, AClickOpensTheIconsUnderTheButtonAndAPickRunsTheCommand)
{
    CDARARibbonPanelMenu* popup = ClickOpen();
    ASSERT_TRUE(popup);
    EXPECT_EQ(ribbon, button->GetPalette().GetTopLevelRibbonBar());
    // Under the button, as wide as four cells of 32 + 8 at least, every
    // icon there and none chosen yet.
    CRect buttonRect = button->m_rect, popupRect;
    toolbar->ClientToScreen(&buttonRect);
    popup->GetWindowRect(&popupRect);
    EXPECT_GE(popupRect.top, buttonRect.bottom - 2);
    EXPECT_NEAR(popupRect.left, buttonRect.left, 2);
    CRect client;
    popup->GetRibbonMenuBar()->GetClientRect(&client);
    EXPECT_GE(client.Width(), 4 * (kSide + 8));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        CDARARibbonPaletteIcon* icon = IconIn(popup, i);
        ASSERT_TRUE(icon);
        EXPECT_FALSE(icon->m_rect.IsRectEmpty());
        EXPECT_FALSE(icon->m_bIsChecked);
    }
    EXPECT_EQ(-1, CDARARibbonPaletteButton::GetSelectedItem(kShapesId));
    // Escape closes it without a command.
    uitest::SendKeyPress(VK_ESCAPE);
    ASSERT_TRUE(PumpWithPreTranslate([&] { return button->GetPopupMenu() == nullptr; }));
    Settle();
    EXPECT_TRUE(frame->m_commands.empty());

    // A pick: one command of the gallery, the popup gone, the pick kept.
    Pick(2);
    EXPECT_EQ(std::vector<UINT>{kShapesId}, frame->m_commands);
    EXPECT_EQ(nullptr, button->GetPopupMenu());
    EXPECT_EQ(2, CDARARibbonPaletteButton::GetSelectedItem(kShapesId));
    // The next opening shows it chosen.
    popup = ClickOpen();
    ASSERT_TRUE(popup);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(i == 2, IconIn(popup, i)->m_bIsChecked != FALSE) << i;
    popup->CloseMenu();
    Settle();
}

TEST_F(PaletteMenuButtonTest, AGalleryWithItsOwnPaletteIdSendsThatIdOnce)
{
    button->GetPalette().SetPaletteID(kPickedId);
    Pick(4);
    EXPECT_EQ(std::vector<UINT>{kPickedId}, frame->m_commands);
    EXPECT_EQ(4, CDARARibbonPaletteButton::GetSelectedItem(kPickedId));
    // Asked again, the gallery answers its own command.
    EXPECT_EQ(kShapesId, button->GetPalette().GetID());
}

// The toolbar's tip for the button says nothing while the button's gallery
// is open: shown after its delay it would lie over the gallery's icons.
TEST_F(PaletteMenuButtonTest, TheButtonsTipStaysAwayWhileItsGalleryIsOpen)
{
    CToolTipCtrl* tip = toolbar->GetToolTip();
    ASSERT_TRUE(tip && tip->GetSafeHwnd());
    auto askTip = [&] {
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = tip->GetSafeHwnd();
        info.hdr.idFrom = 1;  // the first button
        info.hdr.code = TTN_NEEDTEXTW;
        toolbar->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        return CString(info.lpszText ? info.lpszText : L"");
    };
    EXPECT_EQ(CString(L"Shapes"), askTip()) << "closed, the button has its tip";
    CDARARibbonPanelMenu* popup = ClickOpen();
    ASSERT_TRUE(popup);
    EXPECT_EQ(CString(), askTip()) << "open, no tip";
    const HWND popupWnd = popup->GetSafeHwnd();
    popup->CloseMenu();
    ASSERT_TRUE(PumpWithPreTranslate([&] { return !::IsWindow(popupWnd); }));
    EXPECT_EQ(CString(L"Shapes"), askTip()) << "closed again";
}

TEST_F(PaletteMenuButtonTest, EachLookPaintsTheIconsAndFramesTheChosenOne)
{
    CRuntimeClass* const looks[] = {RUNTIME_CLASS(CDARAVisualManager), RUNTIME_CLASS(CDARAVisualManagerXP),
                                    RUNTIME_CLASS(CDARAVisualManager2003), RUNTIME_CLASS(CDARAVisualManager2007)};
    CRuntimeClass* const before = CDARAVisualManager::GetInstance()->GetRuntimeClass();
    Pick(1);
    frame->m_commands.clear();
    for (CRuntimeClass* look : looks) {
        SCOPED_TRACE(look->m_lpszClassName);
        CDARAVisualManager::ChangeVisualManager(look);
        CDARARibbonPanelMenu* popup = ClickOpen();
        ASSERT_TRUE(popup);
        CDARARibbonPanelMenuBar* bar = popup->GetRibbonMenuBar();
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CRect client;
        bar->GetClientRect(&client);
        uitest::DibCanvas canvas(client.Width(), client.Height());
        ASSERT_TRUE(uitest::CaptureWindow(bar->GetSafeHwnd(), canvas, true));
        const std::string name = look->m_lpszClassName;
        canvas.SavePng(L"palette_menu_button_" + std::wstring(name.begin(), name.end()));
        // Each icon shows its own colour in the middle of its cell.
        for (int i = 0; i < 6; ++i) {
            const CPoint mid = IconIn(popup, i)->m_rect.CenterPoint();
            const COLORREF seen = canvas.Pixel(mid.x, mid.y);
            EXPECT_TRUE(uitest::ColorNear(seen, kColours[i], 8))
                << i << ": " << uitest::DescribeColor(seen);
        }
        // The chosen icon's face (the margin round its image) differs from
        // the face of an icon not chosen, which shows the popup's ground.
        const CRect chosen = IconIn(popup, 1)->m_rect, plain = IconIn(popup, 3)->m_rect;
        const COLORREF chosenFace = canvas.Pixel(chosen.left + 2, chosen.top + chosen.Height() / 2);
        const COLORREF plainFace = canvas.Pixel(plain.left + 2, plain.top + plain.Height() / 2);
        EXPECT_FALSE(uitest::ColorNear(chosenFace, plainFace, 4))
            << uitest::DescribeColor(chosenFace) << " vs " << uitest::DescribeColor(plainFace);
        popup->CloseMenu();
        Settle();
    }
    CDARAVisualManager::ChangeVisualManager(before);
    EXPECT_TRUE(frame->m_commands.empty());
}
