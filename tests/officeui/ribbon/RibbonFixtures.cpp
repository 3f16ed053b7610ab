/*
 * Builds and tears down the frame and bar that ribbon tests run on, sets their layout width in two
 * ways, and answers message boxes from a timer. The timer callback and its window enumeration
 * share the s_box variables, so s_boxes has to be 0 again before another box can be answered.
 */
#include "RibbonFixtures.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/foundation/DARAGlobals.h"

#include <string>

namespace ribbontest {

std::vector<CString> ListTexts(const CListBox& list)
{
    std::vector<CString> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        texts.push_back(text);
    }
    return texts;
}

int s_boxAnswer = IDOK;
int s_boxes = 0;
HWND s_boxExcept = nullptr;

static BOOL CALLBACK AnswerBox(HWND hwnd, LPARAM)
{
    wchar_t cls[16] = {};
    ::GetClassNameW(hwnd, cls, 16);
    // #32770 is the class of standard dialogs. The click is posted, not sent, so the enumeration
    // ends before the box handles it.
    if (hwnd != s_boxExcept && std::wstring(cls) == L"#32770" && ::IsWindowVisible(hwnd)) {
        ++s_boxes;
        ::PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(s_boxAnswer, BN_CLICKED),
                       (LPARAM)::GetDlgItem(hwnd, s_boxAnswer));
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerBoxTimer(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    // Without a box the timer keeps firing; a count above 0 stops it, even one left from an
    // earlier box.
    if (s_boxes == 0)
        ::EnumThreadWindows(::GetCurrentThreadId(), AnswerBox, 0);
    if (s_boxes > 0)
        ::KillTimer(hwnd, id);
}

MeasureDC::MeasureDC()
{
    m_dc.CreateCompatibleDC(nullptr);
    m_pOld = m_dc.SelectObject(&DARAGlobals().m_fontRegular);
}

MeasureDC::~MeasureDC() { m_dc.SelectObject(m_pOld); }

void RibbonFrameTest::SetUp()
{
    frame = new RecordingFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"ribbon test", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 640, 400)));
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    bar = new CDARARibbonBar(FALSE);
    ASSERT_TRUE(bar->Create(frame));
}

void RibbonFrameTest::TearDown()
{
    if (frame && frame->GetSafeHwnd())
        frame->DestroyWindow();
    delete bar;
    bar = nullptr;
}

void RibbonFrameTest::SetClientWidth(int width)
{
    frame->GetDockManager()->SetClientRectOverride(CRect());
    CRect client, window;
    frame->GetClientRect(&client);
    frame->GetWindowRect(&window);
    // Borders are kept: with a window 640 wide and a client area of 624, asking for 500 gives 640
    // + 500 - 624 = 516.
    frame->SetWindowPos(nullptr, 0, 0, window.Width() + width - client.Width(), window.Height(),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame->RecalcLayout();
}

void RibbonFrameTest::SetLayoutWidth(int width)
{
    CRect window, client;
    frame->GetWindowRect(&window);
    ASSERT_GE(window.Width(), 300);
    ASSERT_GE(window.Height(), 250);
    frame->GetClientRect(&client);
    ASSERT_LT(width, client.Width());
    client.right = client.left + width;
    frame->GetDockManager()->SetClientRectOverride(client);
    frame->RecalcLayout();
}

}  // namespace ribbontest
