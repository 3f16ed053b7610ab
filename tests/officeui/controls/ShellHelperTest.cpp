// The folder browser's callback selects the remembered folder when the
// dialog opens, and nothing without one.
#include "officeui/controls/DARAShellHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the browse dialog: records the selection it is sent.
class FakeBrowseDialog : public CWnd {
public:
    // Copies the path into a string during the call, so the record does not depend on the sender's
    // buffer afterwards. Other messages go to the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == BFFM_SETSELECTIONW) {
            byPath = wParam != 0;
            selections.push_back(reinterpret_cast<LPCWSTR>(lParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::wstring> selections;
    bool byPath = false;
};

class TestHelper : public CDARAShellHelper {
public:
    void Remember(LPCWSTR path) { m_strInitialPath = path; }
};

}  // namespace

TEST(ShellHelper, CallbackSelectsTheRememberedFolder)
{
    FakeBrowseDialog dialog;
    ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), L"browse", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    TestHelper helper;
    // Cast to the base class first, so that the number carries a CDARAShellHelper pointer, the
    // type whose callback receives it.
    const LPARAM data = reinterpret_cast<LPARAM>(static_cast<CDARAShellHelper*>(&helper));

    EXPECT_EQ(0, CDARAShellHelper::BrowseCallbackProc(dialog.m_hWnd, BFFM_INITIALIZED, 0, data));
    EXPECT_TRUE(dialog.selections.empty());

    helper.Remember(L"C:\\windows");
    // With a folder remembered, a different notification must still select nothing; only
    // BFFM_INITIALIZED does.
    EXPECT_EQ(0, CDARAShellHelper::BrowseCallbackProc(dialog.m_hWnd, BFFM_SELCHANGED, 0, data));
    EXPECT_TRUE(dialog.selections.empty());
    EXPECT_EQ(0, CDARAShellHelper::BrowseCallbackProc(dialog.m_hWnd, BFFM_INITIALIZED, 0, data));
    ASSERT_EQ(1u, dialog.selections.size());
    EXPECT_EQ(L"C:\\windows", dialog.selections[0]);
    // A nonzero wParam tells the dialog that lParam is a path string and not an item identifier
    // list.
    EXPECT_TRUE(dialog.byPath);
    dialog.DestroyWindow();
}
