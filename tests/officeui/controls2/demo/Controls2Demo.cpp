// A small program that shows the controls of the library's second share in
// their main states, for a person to look at and for the screenshot test:
// a browse edit, a masked telephone edit, a spin on its buddy, a themed list
// box with a selected row, look-drawn scroll bars, the colour and grey
// honeycombs, the image editor's pixel area, a split menu button, a
// percent item's text and an editable list, in a 480 x 300 popup window.
#include "officeui/controls/DARAColorPickerPad.h"
#include "officeui/controls/DARAEdit.h"
#include "officeui/controls/DARAGridPercentItem.h"
#include "officeui/controls/DARAImageEditArea.h"
#include "officeui/controls/DARAItemListView.h"
#include "officeui/controls/DARAListBox.h"
#include "officeui/controls/DARAMaskEdit.h"
#include "officeui/controls/DARAMenuButton.h"
#include "officeui/controls/DARAScrollBar.h"
#include "officeui/controls/DARASpinButtonCtrl.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "DemoWindow.h"

namespace {

// The base look, drawing the library's scroll bars itself.
class CDemoLook : public CDARAVisualManager {
    // The look is handed over as a runtime class, so it must be creatable by name of class at run
    // time; this pairs with the IMPLEMENT_DYNCREATE below.
    DECLARE_DYNCREATE(CDemoLook)
public:
    BOOL DrawsScrollBars() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CDemoLook, CDARAVisualManager)

class CDemoWindow : public CWnd {
public:
    // The result tells whether the popup itself was created; the children do not affect it.
    BOOL Make();
    // Runs after the window is gone; the quit message is what lets a message loop end.
    void PostNcDestroy() override { ::PostQuitMessage(0); }

private:
    CDARAEdit m_browse;
    CDARAMaskEdit m_phone;
    CEdit m_spinBuddy;
    CDARASpinButtonCtrl m_spin;
    CDARAListBox m_list;
    CDARAScrollBar m_horz, m_vert;
    CDARAColorPickerPad m_colours, m_greys;
    CDARAImageEditArea m_area{nullptr};
    CBitmap m_picture;
    CDARAMenuButton m_menuButton;
    HMENU m_menu = nullptr;
    CStatic m_percent;
    CDARAItemListView m_tools;
    // Has no window or grid here: it only formats the value whose text the static control shows.
    CDARAGridPercentItem m_percentItem;
};

// Paints nested squares: white at the edge, red over pixels 1..6 and blue over pixels 3..4. The
// bitmap passed in must not own a handle yet, because Attach gives it one.
void DrawPicture(CBitmap& bitmap)
{
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    HDC screen = ::GetDC(nullptr);
    // Made compatible with the screen, not with the memory DC: a new memory DC holds a monochrome
    // bitmap, and one compatible with it would lose the red and blue.
    bitmap.Attach(::CreateCompatibleBitmap(screen, 8, 8));
    ::ReleaseDC(nullptr, screen);
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, 8, 8, RGB(255, 255, 255));
    mem.FillSolidRect(1, 1, 6, 6, RGB(220, 30, 30));
    mem.FillSolidRect(3, 3, 2, 2, RGB(30, 60, 200));
    // A bitmap can be selected into only one DC at a time, so it is released here before others
    // use it.
    mem.SelectObject(old);
}

BOOL CDemoWindow::Make()
{
    // The class background is a system colour index plus one, cast to a brush. A popup without
    // border or caption makes the whole 480 x 300 client area.
    if (!CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                  L"office ui controls", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 30, 480, 300, nullptr, nullptr,
                  nullptr))
        return FALSE;
    // A stock font belongs to the system, so the controls can share it and nobody deletes it.
    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));

    m_browse.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 32), this, 1);
    m_browse.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
    m_browse.SetWindowText(L"C:\\Mail\\archive");
    m_browse.ShowBrowseButton(TRUE, L"...");

    // Mask and template match position by position, 14 characters each: every D stands over an
    // underscore, and every blank over a fixed bracket, space or hyphen. The text set below has
    // the same shape.
    m_phone.EnableMask(L" DDD  DDD DDDD", L"(___) ___-____", L' ');
    m_phone.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(210, 10, 350, 32), this, 2);
    m_phone.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
    m_phone.SetWindowText(L"(555) 123-4567");

    m_spinBuddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(360, 10, 430, 32), this, 3);
    m_spinBuddy.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
    // Only a provisional rectangle: SetBuddy moves the spin to the right edge of its edit.
    m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, CRect(0, 0, 18, 22), this,
                  4);
    m_spin.SetBuddy(&m_spinBuddy);
    m_spin.SetRange32(0, 100);
    // Comes after SetBuddy, since UDS_SETBUDDYINT writes the position into the buddy and 42 should
    // show there.
    m_spin.SetPos(42);

    // LBS_HASSTRINGS makes the owner-drawn list store the text, where AddString would otherwise
    // keep just a pointer value. LBS_NOINTEGRALHEIGHT keeps the height from shrinking to whole
    // rows.
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                  CRect(10, 40, 190, 140), this, 5);
    m_list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
    for (LPCWSTR s : {L"Inbox", L"Sent Items", L"Calendar", L"Contacts"})
        m_list.AddString(s);
    // Indexes start at 0 and the list is unsorted, so this selects "Sent Items".
    m_list.SetCurSel(1);

    m_horz.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 150, 190, 167), this, 6);
    m_vert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(198, 40, 215, 167), this, 7);
    for (CDARAScrollBar* bar : {&m_horz, &m_vert}) {
        // Range 0..99, page 20, position 30: the thumb covers a fifth of the range, and the
        // furthest position is 99 - 20 + 1 = 80.
        SCROLLINFO si{sizeof(si), SIF_ALL, 0, 99, 20, 30, 0};
        bar->SetScrollInfo(&si, TRUE);
    }

    m_colours.SetType(CDARAColorPickerPad::TypeHoneycomb);
    m_colours.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(225, 40, 365, 180), this, 8);
    m_colours.SetColor(RGB(255, 255, 255));
    m_greys.SetType(CDARAColorPickerPad::TypeGreyHoneycomb);
    m_greys.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(225, 190, 470, 230), this, 9);

    DrawPicture(m_picture);
    m_area.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(375, 40, 465, 130), this, 10);
    // The area gets the bitmap's address, so the picture is a member that lives on after this
    // method.
    m_area.SetBitmap(&m_picture);

    m_menu = ::CreatePopupMenu();
    ::AppendMenuW(m_menu, MF_STRING, 100, L"Add folder");
    m_menuButton.Create(L"Folders", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 180, 130, 206), this, 11);
    m_menuButton.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
    m_menuButton.m_hDropMenu = m_menu;
    m_menuButton.m_bSplit = TRUE;

    m_percentItem.SetValue(COleVariant(0.25));
    m_percent.Create(L"Done: " + m_percentItem.GetDisplayText(), WS_CHILD | WS_VISIBLE, CRect(10, 220, 190, 240),
                     this, 12);
    m_percent.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));

    m_tools.Create(L"Tools", WS_CHILD | WS_VISIBLE, CRect(225, 240, 470, 295), this, 13);
    m_tools.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
    m_tools.AddStandardButtons();
    m_tools.InsertEntry(L"Notepad");
    m_tools.InsertEntry(L"Calculator");
    return TRUE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    // Installed before the window exists, so that the very first paint already uses this look.
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDemoLook));
    auto* window = new CDemoWindow;
    if (!window->Make())
        return 1;
    return uitest::RunDemoLoop();
}
