/*
 * Supplies the parent frame and set-up that colour bar tests run on. The sink's window procedure
 * intercepts commands and prompts and stores their ids in vectors, which a test reads afterwards.
 * Static colour bar state is reset around each test, and the lookup helpers search a bar by index,
 * role or colour.
 */
#include "ColorFixture.h"

namespace colortest {

CommandSink::CommandSink()
{
    Create(nullptr, L"sink", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300));
}

CommandSink::~CommandSink()
{
    // The sink lives as a plain member and PostNcDestroy does nothing, so destroying the window
    // here does not also delete the object.
    if (GetSafeHwnd())
        DestroyWindow();
}

LRESULT CommandSink::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Control notifications carry a window handle in lParam and go on to the base class. LOWORD
    // drops the notification code: 0x00018200 is stored as 0x8200.
    if (message == WM_COMMAND && lParam == 0) {
        m_commands.push_back(LOWORD(wParam));
        return 0;
    }
    if (message == WM_SETMESSAGESTRING) {
        m_prompts.push_back(static_cast<UINT>(wParam));
        return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

std::vector<COLORREF> SixColors()
{
    return {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)};
}

void ColorBarTest::SetUp()
{
    CDARAColorBar::LastColors().clear();
    CDARAColorBar::ClearColorNames();
    CDARAColorBar::s_pfnColorDialog = nullptr;
    CDARAToolBar::s_bShowTooltips = TRUE;
}

void ColorBarTest::TearDown()
{
    CDARAColorBar::s_pfnColorDialog = nullptr;
    CDARAColorBar::ClearColorNames();
    CDARAColorBar::LastColors().clear();
}

void ColorBarTest::Create(CDARAColorBar& bar)
{
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(bar.CreateColorBar(&sink, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kColorCmd));
    bar.SetOwner(&sink);
    // A bar of its own as a frame's layout sizes it: the boxes' size plus
    // the toolbar's border, which leaves the boxes exactly the client area.
    // A popup's bar has no border and the popup gives it the boxes' size.
    const CSize window = bar.CalcSize(TRUE) + (bar.m_bTearOff ? bar.BorderSize(TRUE) : CSize(0, 0));
    bar.SetWindowPos(nullptr, 0, 0, window.cx, window.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    bar.GetClientRect(&client);
    ASSERT_EQ(client.Size(), bar.CalcSize(TRUE)) << "the border takes only what the layout added for it";
    bar.AdjustLocations();
}

CDARAToolBarColorButton* ColorBarTest::Button(CDARAColorBar& bar, int index)
{
    return DYNAMIC_DOWNCAST(CDARAToolBarColorButton, bar.GetButton(index));
}

CDARAToolBarColorButton* ColorBarTest::Find(CDARAColorBar& bar, BOOL CDARAToolBarColorButton::*role)
{
    for (int i = 0; i < bar.GetCount(); ++i) {
        CDARAToolBarColorButton* button = Button(bar, i);
        if (button && button->*role)
            return button;
    }
    return nullptr;
}

// Colour alone may match several boxes, so last-colour boxes are skipped and the document flag
// must match: the default FALSE never yields a document box.
CDARAToolBarColorButton* ColorBarTest::FindBox(CDARAColorBar& bar, COLORREF color, BOOL document)
{
    for (int i = 0; i < bar.GetCount(); ++i) {
        CDARAToolBarColorButton* button = Button(bar, i);
        if (button && button->IsColorBox() && !button->m_bIsLastColor && button->m_bIsDocument == document &&
            button->m_Color == color)
            return button;
    }
    return nullptr;
}

}  // namespace colortest
