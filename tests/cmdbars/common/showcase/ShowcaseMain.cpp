// A small program that shows the toolkit's simple controls in their main
// states, for a person to look at and for the screenshot test: caption bars
// (framed text, close button), themed buttons (flat idle and hot, Office XP
// hot and idle, classic pushed, visual style), hyperlinks (new and visited)
// and browse edits (folder and drop-down kinds), on a 440 x 300 window.
#include "cmdbars/common/Caption.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/Edit.h"
#include "cmdbars/common/GlobalData.h"
#include "cmdbars/common/HyperLink.h"
#include "cmdbars/common/ResourceLoader.h"
#include "cmdbars/common/res/TkCommonRes.h"

#include <memory>
#include <vector>

#include "DemoWindow.h"

namespace {

// Colours the screenshot test looks for.
constexpr COLORREF kCaptionBack = RGB(40, 80, 160);
// Given below to any button whose theme is the Office XP one, hot or idle.
constexpr COLORREF kOfficeHot = RGB(255, 200, 120);
// Shared by the window's erase and the hyperlinks' backgrounds, so the links show no box of
// another colour around their text.
constexpr COLORREF kWindowBack = RGB(236, 236, 236);

// Create must succeed before Populate runs, because the controls are made as children of this
// window's handle.
class ShowcaseWnd : public CWnd {
public:
    BOOL Create()
    {
        // A popup without caption or border has a client area equal to its rectangle: 460 - 20 =
        // 440 wide and 320 - 20 = 300 high. The class gets no background brush, so WindowProc
        // paints the background, and WS_CLIPCHILDREN keeps that fill off the controls.
        return CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"toolkit showcase",
                        WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(20, 20, 460, 320), nullptr, 0);
    }

    void Populate()
    {
        m_caption.Create(this, L"Record details", TKCS_ETCHED, WS_CHILD | WS_VISIBLE, CRect(10, 10, 430, 32), 1);
        m_caption.SetCaptionColors(kCaptionBack, kCaptionBack, RGB(255, 255, 255));
        m_caption.m_nBorder = 1;
        m_closeCaption.Create(this, L"Closable pane", TKCS_RAISED | TKCS_CLOSE_BUTTON, WS_CHILD | WS_VISIBLE,
                              CRect(10, 40, 430, 62), 2);

        // One row per button. The first row must stay the plain flat one, since the pin icon is
        // put on m_buttons[0] further down.
        struct ButtonSpec {
            const wchar_t* text;
            DWORD style;
            BOOL hot;
            BOOL pushed;
            CRect rect;
        } buttons[] = {
            {L"Flat", TKBS_FLAT, FALSE, FALSE, CRect(10, 80, 100, 108)},
            {L"Flat hot", TKBS_FLAT, TRUE, FALSE, CRect(110, 80, 200, 108)},
            {L"Office XP", TKBS_OFFICEXP, TRUE, FALSE, CRect(210, 80, 320, 108)},
            {L"Office idle", TKBS_OFFICEXP, FALSE, FALSE, CRect(330, 80, 430, 108)},
            {L"&Classic", 0, FALSE, TRUE, CRect(10, 118, 100, 146)},
            {L"Themed", TKBS_VISUAL_STYLE | TKBS_SHOW_FOCUS, FALSE, FALSE, CRect(110, 118, 200, 146)},
        };
        // The buttons take 10 to 15, clear of the links from 20 and the edits from 30.
        UINT id = 10;
        for (const ButtonSpec& spec : buttons) {
            auto button = std::make_unique<CTKButton>();
            button->Create(spec.text, WS_CHILD | WS_VISIBLE | BS_CENTER | BS_VCENTER, spec.rect, this, id++);
            button->SetXButtonStyle(spec.style, FALSE);
            button->SetButtonFont(&CTKGlobalData::Get().font);
            // Set directly, so the hot look appears without a pointer over the button.
            button->m_bHot = spec.hot;
            if (spec.pushed)
                button->SetState(TRUE);
            // The cast gives null for a button with another theme or none, and that button keeps
            // its colours.
            if (auto* office = dynamic_cast<CTKButtonThemeOfficeXP*>(button->GetButtonTheme()))
                office->SetHotBackColor(kOfficeHot);
            m_buttons.push_back(std::move(button));
        }
        // The flat button shows the upright pin of the toolkit's pin strip.
        CImageList pins;
        CBitmap strip;
        // Add cuts the strip into 16-pixel-wide images and makes the magenta pixels transparent.
        // It returns -1 on failure and the first new index, here 0, on success. If a step fails,
        // the button simply stays without an icon.
        if (CTKPResourceLoader::Get()->LoadBitmap(strip, IDB_TK_PINS) &&
            pins.Create(16, 15, ILC_COLOR24 | ILC_MASK, 0, 1) && pins.Add(&strip, RGB(255, 0, 255)) >= 0) {
            // Index 1 is the second image of the strip. The extracted icon belongs to the caller,
            // hence the DestroyIcon after it is handed over.
            if (HICON pin = pins.ExtractIcon(1)) {
                m_buttons[0]->SetIcon(CSize(16, 15), pin, static_cast<HICON>(nullptr), FALSE);
                ::DestroyIcon(pin);
            }
        }

        m_link.Create(L"www.example.org", WS_CHILD | WS_VISIBLE, CRect(220, 124, 330, 142), this, 20);
        m_visited.Create(L"Visited link", WS_CHILD | WS_VISIBLE, CRect(340, 124, 430, 142), this, 21);
        // Marked by hand, so the visited state shows without a click.
        m_visited.SetVisited(TRUE);
        m_link.SetBackColor(kWindowBack);
        m_visited.SetBackColor(kWindowBack);

        m_folder.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 170, 430, 192), this, 30);
        m_folder.SetWindowText(L"C:\\Migration\\Output");
        m_folder.Initialize(this, TKBES_FOLDER);
        m_menuEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 204, 430, 226), this, 31);
        m_menuEdit.SetWindowText(L"Drop-down kind");
        m_menuEdit.Initialize(this, TKBES_MENU, 9014, 1);
        m_disabled.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 238, 430, 260), this, 32);
        m_disabled.SetWindowText(L"Disabled");
        m_disabled.Initialize(this, TKBES_FILE);
        m_disabled.EnableWindow(FALSE);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        // wParam carries the device context to fill. Returning TRUE reports the background as
        // erased and skips the base class.
        case WM_ERASEBKGND: {
            CRect client;
            GetClientRect(&client);
            CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(client, kWindowBack);
            return TRUE;
        }
        // Ends the message loop; the message still goes on to the base class for its own handling.
        case WM_DESTROY:
            ::PostQuitMessage(0);
            break;
        default:
            break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CTKCaption m_caption;
    CTKCaption m_closeCaption;
    // Held by pointer because a window object must keep its address while its handle is attached,
    // and a growing vector moves its elements.
    std::vector<std::unique_ptr<CTKButton>> m_buttons;
    CTKHyperLink m_link;
    CTKHyperLink m_visited;
    CTKBrowseEdit m_folder;
    CTKBrowseEdit m_menuEdit;
    CTKBrowseEdit m_disabled;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    // Lives on the stack past the loop, so the controls it owns outlast message handling.
    ShowcaseWnd window;
    if (!window.Create())
        return 1;
    window.Populate();
    return uitest::RunDemoLoop();
}
