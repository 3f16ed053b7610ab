// A frame of fixed client size with a dock manager, for docking tests, and a
// cursor the tests move themselves.
#pragma once

#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/frames/DARAFrameWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <ostream>

// Rectangles and sizes read in failure messages.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const CSize& s, std::ostream* os)
{
    *os << s.cx << "x" << s.cy;
}

namespace docktest {

// The cursor every docking class reads while a fixture is alive.
extern POINT g_cursor;
void SetCursor(int x, int y);

// A bar of a fixed size, as toolbars are.
class SizedBar : public CDARAControlBar {
public:
    explicit SizedBar(CSize size) : m_size(size) {}
    CSize CalcFixedLayout(BOOL, BOOL) override { return m_size; }
    CSize m_size;
};

// The dock manager's saved layout under a registry key of the current user:
// its bytes (empty where there is none), and writing bytes in its place.
std::vector<BYTE> ReadSavedLayout(const wchar_t* key);
bool WriteSavedLayout(const wchar_t* key, const std::vector<BYTE>& data);
// Copies a key of the current user with everything under it.
bool CopyKey(const std::wstring& from, const std::wstring& to);

// Moves the cursor to the middle of a mini frame's caption and presses the
// mouse there: the frame starts moving.
void GrabCaption(CDARAMiniFrameWnd* mini);
// Makes a pane float with others, as the multi-bar floating style given at
// creation does: the style bit and the group frame class it floats in.
void FloatWithOthers(CDARADockingControlBar* pane);

class DockingFrameTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    void SetUp() override;
    void TearDown() override;

    // A client point in screen coordinates.
    CPoint Screen(int x, int y) const;
    // A window's rectangle in the frame's client coordinates.
    CRect InFrame(CWnd* wnd) const;
    CDARADockManager* Manager() { return frame->GetDockManager(); }
    // A docking pane, created hidden, child of the frame.
    CDARADockingControlBar* MakePane(UINT id, const CSize& size, DWORD controlBarStyle = DARA_CBRS_FULL,
                                     LPCWSTR title = L"pane");
    // A pane with the multi-bar floating style, floating alone in a group
    // frame whose client is the pane's size, at a client point of the frame.
    CDARADockingControlBar* FloatingGroupPane(UINT id, CSize size, CPoint at, LPCWSTR title = L"pane");
    // Two such panes, "first" (601, 300 x 200) and "second" (602, 100 x 120)
    // dropped at the first's right edge: their group frame, or null.
    CDARAMultiMiniFrameWnd* FloatingGroupPair(CDARADockingControlBar*& first, CDARADockingControlBar*& second);
    static void GrabCaption(CDARAMiniFrameWnd* mini) { docktest::GrabCaption(mini); }
    // The frame the set-up makes (a test may give one of its own class).
    virtual CDARAFrameWnd* NewFrame() { return new CDARAFrameWnd; }

    CDARAFrameWnd* frame = nullptr;
    // Bars the test made; deleted after the frame's windows are gone.
    std::vector<std::unique_ptr<CWnd>> bars;
};

// A docking test that starts with "first" (300 x 200) and "second"
// (100 x 120) floating side by side in one group frame.
template <class Base>
class WithFloatingGroup : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        group = this->FloatingGroupPair(first, second);
        ASSERT_NE(nullptr, group);
    }
    CDARADockingControlBar* first = nullptr;
    CDARADockingControlBar* second = nullptr;
    CDARAMultiMiniFrameWnd* group = nullptr;
};

}  // namespace docktest
