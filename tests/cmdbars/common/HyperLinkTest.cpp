// The hyperlink: where it reacts by alignment, its colours by state, the
// shell error texts, and what a click does when the shell opens the target
// and when it fails.
#include "cmdbars/common/HyperLink.h"

#include "ControlHost.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Records the errors instead of showing a message box.
class Link : public CTKHyperLink {
public:
    void ReportError(int code) override { m_errors.push_back(code); }
    // Codes in the order they came, so a test sees both how many errors there were and which.
    std::vector<int> m_errors;
};

// ShellExecute reports success by a value above 32, so 42 means opened and 31 means failed.
INT_PTR g_shellAnswer = 42;
CString g_opened;
HINSTANCE WINAPI FakeShell(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR, INT)
{
    // Verb and file are joined by a blank so that one comparison covers both. The string stays
    // until the next call, so a test that expects no call must empty it first.
    g_opened = CString(verb) + L" " + file;
    return reinterpret_cast<HINSTANCE>(g_shellAnswer);
}

// The function pointer is static and shared by all links. Restoring it in the destructor also
// covers a test that an ASSERT leaves early.
struct ShellScope {
    ShellScope() : m_previous(CTKHyperLink::s_pfnShellExecute) { CTKHyperLink::s_pfnShellExecute = &FakeShell; }
    ~ShellScope() { CTKHyperLink::s_pfnShellExecute = m_previous; }
    decltype(CTKHyperLink::s_pfnShellExecute) m_previous;
};

// The control is 300 pixels wide and its text much narrower, so the reacting rectangle has to sit
// at the left, middle or right of the window according to the SS_ style, at the window's full
// height.
TEST(HyperLink, ATextLinkReactsOnlyOverItsTextByAlignment)
{
    ControlHost host(CRect(50, 50, 450, 150));
    struct Case {
        DWORD style;
    } cases[] = {{SS_LEFT}, {SS_CENTER}, {SS_RIGHT}};
    for (const Case& c : cases) {
        Link link;
        ASSERT_TRUE(link.Create(L"www.example.org", WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 310, 30), &host, 5));
        EXPECT_TRUE(link.IsTextControl());
        EXPECT_STREQ(static_cast<LPCWSTR>(link.GetURL()), L"www.example.org");
        // The style passed to Create lacks SS_NOTIFY; the link adds it, since a static without it
        // sends no STN_CLICKED.
        EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
        CRect window;
        link.GetWindowRect(&window);
        const CRect text = link.GetTextRectOnScreen();
        EXPECT_GT(text.Width(), 20);
        // Narrower than the control, which shows that the text was measured and the window's own
        // width not simply returned.
        EXPECT_LT(text.Width(), 300);
        EXPECT_EQ(text.top, window.top);
        EXPECT_EQ(text.bottom, window.bottom);
        if (c.style == SS_LEFT) {
            EXPECT_EQ(text.left, window.left);
        } else if (c.style == SS_RIGHT) {
            EXPECT_EQ(text.right, window.right);
        } else {
            // An odd remainder cannot be halved: 243 spare pixels give 121 on one side and 122 on
            // the other.
            EXPECT_LE(std::abs((text.left - window.left) - (window.right - text.right)), 1);
        }
        // The link font is the control's own font, underlined.
        LOGFONTW font = {};
        link.m_fontLink.GetLogFont(&font);
        EXPECT_TRUE(font.lfUnderline);
        link.SetUnderline(FALSE);
        // Read again because SetUnderline changes the link font itself.
        link.m_fontLink.GetLogFont(&font);
        EXPECT_FALSE(font.lfUnderline);
    }
    // An icon static reacts over its whole window.
    Link icon;
    ASSERT_TRUE(icon.Create(L"", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(10, 40, 42, 72), &host, 6));
    EXPECT_FALSE(icon.IsTextControl());
    CRect window;
    icon.GetWindowRect(&window);
    EXPECT_EQ(icon.GetTextRectOnScreen(), window);
}

TEST(HyperLink, ColoursFollowHoverAndVisitedState)
{
    ControlHost host;
    Link link;
    ASSERT_TRUE(link.Create(L"link", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &host, 5));
    uitest::DibCanvas canvas(4, 4);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    struct Case {
        BYTE hover, visited;
        // Hover wins over visited: both rows with hover set expect red, and visited only decides
        // between blue and purple without it.
        COLORREF color;
    } cases[] = {{0, 0, RGB(0, 0, 255)}, {0, 1, RGB(128, 0, 128)}, {1, 1, RGB(255, 0, 0)}, {1, 0, RGB(255, 0, 0)}};
    for (const Case& c : cases) {
        // The state is set directly, so the result does not depend on where the pointer is.
        link.m_bHover = c.hover;
        link.m_bVisited = c.visited;
        // The parent reflects its colour message to the link.
        const LRESULT brush = host.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc->GetSafeHdc()),
                         reinterpret_cast<LPARAM>(link.GetSafeHwnd()));
        // The null brush paints nothing and the transparent mode fills no text cells, so whatever
        // lies behind the link stays visible.
        EXPECT_EQ(brush, reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)));
        EXPECT_EQ(::GetTextColor(dc->GetSafeHdc()), c.color) << int(c.hover) << int(c.visited);
        EXPECT_EQ(::GetBkMode(dc->GetSafeHdc()), TRANSPARENT);
    }
    // HTTRANSPARENT, the usual answer of a static without SS_NOTIFY, would hand the mouse messages
    // to the parent.
    EXPECT_EQ(link.SendMessage(WM_NCHITTEST), HTCLIENT);
    link.SetBackColor(RGB(1, 2, 3));
    EXPECT_EQ(link.GetBackColor(), RGB(1, 2, 3));
    EXPECT_NE(link.GetLinkCursor(), nullptr);
}

// Code 17 has no text of its own here, so it gets the general one with the number filled in.
TEST(HyperLink, ShellErrorsHaveTheirTexts)
{
    struct Case {
        int code;
        const wchar_t* text;
    } cases[] = {
        {0, L"The operating system is out of memory or resources."},
        {2, L"The specified file was not found."},
        {31, L"There is no application associated with the given file name extension."},
        {32, L"The specified dynamic-link library was not found."},
        {17, L"An unknown error number 17 occured."},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(static_cast<LPCWSTR>(CTKHyperLink::GetErrorText(c.code)), c.text);
}

TEST(HyperLink, AClickOpensTheTargetAndAFailureLeavesTheLinkUnvisited)
{
    ShellScope shell;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // The link's text lies under the cursor.
    ControlHost host(CRect(cursor.x - 5, cursor.y - 5, cursor.x + 300, cursor.y + 40));
    Link link;
    ASSERT_TRUE(link.Create(L"readme.xyz", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 20), &host, 7));
    // A click on a text link is judged by the real pointer position, so the rest of the test means
    // nothing unless this holds.
    ASSERT_TRUE(link.IsCursorInText());

    g_shellAnswer = 31;
    // Sent to the parent as the static control would send it; from there the click gets back to
    // the link.
    host.SendMessage(WM_COMMAND, MAKEWPARAM(7, STN_CLICKED), reinterpret_cast<LPARAM>(link.GetSafeHwnd()));
    EXPECT_STREQ(static_cast<LPCWSTR>(g_opened), L"open readme.xyz");
    ASSERT_EQ(link.m_errors.size(), 1u);
    EXPECT_EQ(link.m_errors[0], 31);
    EXPECT_FALSE(link.GetVisited());
    // A text link's click reaches the parent too.
    ASSERT_FALSE(host.m_commands.empty());

    g_shellAnswer = 42;
    host.SendMessage(WM_COMMAND, MAKEWPARAM(7, STN_CLICKED), reinterpret_cast<LPARAM>(link.GetSafeHwnd()));
    EXPECT_TRUE(link.GetVisited());
    // Still the one error of the first click: success reports nothing.
    EXPECT_EQ(link.m_errors.size(), 1u);

    link.SetVisited(FALSE);
    // With m_bFollow off the click still marks the link as visited but leaves the shell alone.
    link.m_bFollow = 0;
    // Still holds "open readme.xyz" from the click before, which would hide whether the shell was
    // called.
    g_opened.Empty();
    host.SendMessage(WM_COMMAND, MAKEWPARAM(7, STN_CLICKED), reinterpret_cast<LPARAM>(link.GetSafeHwnd()));
    EXPECT_TRUE(link.GetVisited());
    EXPECT_TRUE(g_opened.IsEmpty());
}

// A parent that handles the clicks of its links 9 (icon) and 10 (text).
class ClickParent : public ControlHost {
public:
    using ControlHost::ControlHost;
    int m_iconClicks = 0;
    int m_textClicks = 0;

protected:
    void OnIconClicked() { ++m_iconClicks; }
    void OnTextClicked() { ++m_textClicks; }
    DECLARE_MESSAGE_MAP()
};

// Both ids have a handler, so the two counters show which click got past its link.
BEGIN_MESSAGE_MAP(ClickParent, ControlHost)
    ON_STN_CLICKED(9, OnIconClicked)
    ON_STN_CLICKED(10, OnTextClicked)
END_MESSAGE_MAP()

TEST(HyperLink, AnIconLinkIsALinkAsAWholeWhereverThePointerIs)
{
    ShellScope shell;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // Far from the cursor: a click notification still opens the icon's target.
    ClickParent host(CRect(cursor.x + 200, cursor.y + 200, cursor.x + 500, cursor.y + 260));
    Link icon;
    ASSERT_TRUE(icon.Create(L"", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(0, 0, 32, 32), &host, 9));
    // The icon was created with an empty text, so its target has to be set separately.
    icon.SetURL(L"guide.xyz");
    // TRUE although the pointer is 200 pixels away: for an icon link the position does not count.
    EXPECT_TRUE(icon.IsCursorInText());
    g_shellAnswer = 42;
    g_opened.Empty();
    host.SendMessage(WM_COMMAND, MAKEWPARAM(9, STN_CLICKED), reinterpret_cast<LPARAM>(icon.GetSafeHwnd()));
    EXPECT_STREQ(static_cast<LPCWSTR>(g_opened), L"open guide.xyz");
    EXPECT_TRUE(icon.GetVisited());
    // Only a text link's click goes on to the parent's handler.
    EXPECT_EQ(host.m_iconClicks, 0);
    Link text;
    ASSERT_TRUE(text.Create(L"notes.xyz", WS_CHILD | WS_VISIBLE, CRect(40, 0, 240, 20), &host, 10));
    host.SendMessage(WM_COMMAND, MAKEWPARAM(10, STN_CLICKED), reinterpret_cast<LPARAM>(text.GetSafeHwnd()));
    EXPECT_EQ(host.m_textClicks, 1);
    // The click reached the parent, but the pointer was not over the text, so the link did not
    // follow its target.
    EXPECT_FALSE(text.GetVisited());
}

TEST(HyperLink, TheHoverColourEndsAtTheTickAfterThePointerLeavesTheText)
{
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // Far from the cursor: the pointer is not over the text.
    ControlHost host(CRect(cursor.x + 200, cursor.y + 200, cursor.x + 500, cursor.y + 260));
    Link link;
    ASSERT_TRUE(link.Create(L"away", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &host, 8));
    // If the pointer were over the text, the tick would have no reason to end the hover state.
    ASSERT_FALSE(link.IsCursorInText());
    link.m_bHover = 1;
    // Ten seconds is far longer than the test runs, so the only tick is the one sent by hand
    // below.
    link.SetTimer(CTKHyperLink::TIMER_HOVER, 10000, nullptr);
    link.SendMessage(WM_TIMER, CTKHyperLink::TIMER_HOVER);
    EXPECT_FALSE(link.m_bHover);
    // The timer is gone: killing it again fails.
    EXPECT_FALSE(::KillTimer(link.GetSafeHwnd(), CTKHyperLink::TIMER_HOVER));
}

}  // namespace
