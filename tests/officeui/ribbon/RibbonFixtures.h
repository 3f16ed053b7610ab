// Elements of fixed sizes per mode, so that layouts can be checked as
// geometry without fonts or images, and a frame holding a ribbon bar.
#pragma once

#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "tests/uisupport/UiHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace ribbontest {

// Large 40x60, intermediate 60x20, compact 20x20 unless told otherwise;
// every mode present.
class FixedElement : public CDARABaseRibbonElement {
public:
    explicit FixedElement(CSize large = CSize(40, 60), CSize intermediate = CSize(60, 20),
                          CSize compact = CSize(20, 20), BOOL alignByColumn = TRUE)
        : m_large(large), m_intermediate(intermediate), m_compact(compact), m_bAlign(alignByColumn)
    {
    }
    CSize GetRegularSize(CDC*) override { return m_large; }
    CSize GetIntermediateSize(CDC*) override { return m_intermediate; }
    CSize GetCompactSize(CDC*) override { return m_compact; }
    BOOL HasLargeMode() const override { return m_large != CSize(0, 0); }
    BOOL HasIntermediateMode() const override { return m_intermediate != CSize(0, 0); }
    BOOL HasCompactMode() const override { return m_compact != CSize(0, 0); }
    BOOL IsAlignByColumn() const override { return m_bAlign; }
    void OnDraw(CDC*) override {}

    CSize m_large, m_intermediate, m_compact;
    BOOL m_bAlign;
};

// A memory DC with the library's regular font.
class MeasureDC {
public:
    MeasureDC();
    ~MeasureDC();
    CDC* operator->() { return &m_dc; }
    CDC* Get() { return &m_dc; }

private:
    CDC m_dc;
    CFont* m_pOld = nullptr;
};

// A frame that records the commands it receives.
class RecordingFrame : public CDARAFrameWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> m_commands;
};

// A frame with a ribbon bar docked at its top.
class RibbonFrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Lays the frame and the bar out again at a new client width.
    void SetClientWidth(int width);
    // Lays the bar out at a width narrower than a frame can be without its
    // ribbon folding away: the frame keeps its size and its bars are laid
    // out in the left part of its client area, the given width wide.
    void SetLayoutWidth(int width);

    RecordingFrame* frame = nullptr;
    CDARARibbonBar* bar = nullptr;
};

// A 40 x 40 application button on the bar, which owns it.
inline CDARARibbonMainButton* AddApplicationButton(CDARARibbonBar& bar)
{
    auto* button = new CDARARibbonMainButton;
    bar.SetApplicationButton(button, CSize(40, 40));
    bar.m_bAutoDestroyMainButton = TRUE;
    return button;
}

// The texts of a list box's entries, in order.
std::vector<CString> ListTexts(const CListBox& list);

// Answers the next message box of this thread (any dialog but
// s_boxExcept) with s_boxAnswer; run from a thread timer while a handler
// shows the box, s_boxes counts the boxes answered.
extern int s_boxAnswer;
extern int s_boxes;
extern HWND s_boxExcept;
void CALLBACK AnswerBoxTimer(HWND hwnd, UINT, UINT_PTR id, DWORD);

// Runs the queue as the application's loop does: each message is offered to
// the windows from its own up to its top-level window first.
inline bool PumpWithPreTranslate(const std::function<bool()>& done, DWORD timeoutMs = 5000)
{
    const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(timeoutMs);
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
            if (root && CWnd::WalkPreTranslateTree(root, &msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (done())
            return true;
        if (::GetTickCount64() >= deadline)
            return done();
        ::MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// A context menu manager that records the menu it is asked to show (its
// items, where, for whom) and answers m_choice instead of showing it.
struct MenuItem {
    int value;
    bool checked;
    bool grayed;
    CString text;
};

class ChoosingManager : public CDARAContextMenuManager {
public:
    UINT TrackContextMenu(HMENU hMenu, int x, int y, CWnd* pWndOwner, BOOL) override
    {
        m_items.clear();
        m_at = CPoint(x, y);
        m_owner = pWndOwner;
        m_keptOpen = m_bDontCloseActiveMenu;
        ++m_calls;
        for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
            const UINT state = ::GetMenuState(hMenu, i, MF_BYPOSITION);
            if (state & MF_SEPARATOR)
                continue;
            wchar_t text[256] = L"";
            ::GetMenuStringW(hMenu, i, text, 256, MF_BYPOSITION);
            m_items.push_back({static_cast<int>(::GetMenuItemID(hMenu, i)), (state & MF_CHECKED) != 0,
                               (state & (MF_GRAYED | MF_DISABLED)) != 0, CString(text)});
        }
        return static_cast<UINT>(m_choice);
    }
    std::vector<int> Values() const
    {
        std::vector<int> values;
        for (const MenuItem& item : m_items)
            values.push_back(item.value);
        return values;
    }
    const MenuItem* Find(int value) const
    {
        for (const MenuItem& item : m_items)
            if (item.value == value)
                return &item;
        return nullptr;
    }
    std::vector<MenuItem> m_items;
    int m_choice = 0;
    int m_calls = 0;
    CPoint m_at;
    CWnd* m_owner = nullptr;
    // Whether the popup the menu came from was to stay open meanwhile.
    BOOL m_keptOpen = FALSE;
};

// Lets posted messages (the commands) arrive: the queue runs until it has
// stood empty for a moment.
inline void Settle()
{
    PumpWithPreTranslate([] { return false; }, 200);
}

}  // namespace ribbontest
