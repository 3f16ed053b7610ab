// What the colour tests share: a parent window that records the commands
// it receives, and a colour bar created in it at a known size.
#pragma once

#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAColorMenuButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace colortest {

constexpr UINT kColorCmd = 0x8200;

// A top-level frame that records every WM_COMMAND and message-line prompt
// it is sent.
class CommandSink : public CFrameWnd {
public:
    CommandSink();
    ~CommandSink() override;
    std::vector<UINT> m_commands;
    std::vector<UINT> m_prompts;  // what each WM_SETMESSAGESTRING asked the message line to show

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override {}
};

// The six standard colours the tests use as a palette.
std::vector<COLORREF> SixColors();

class ColorBarTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates the bar in the sink, sized as a frame's layout or its popup
    // sizes it, and laid out.
    void Create(CDARAColorBar& bar);
    static CDARAToolBarColorButton* Button(CDARAColorBar& bar, int index);
    // The first button of the role, or null.
    static CDARAToolBarColorButton* Find(CDARAColorBar& bar, BOOL CDARAToolBarColorButton::*role);
    static CDARAToolBarColorButton* FindBox(CDARAColorBar& bar, COLORREF color, BOOL document = FALSE);
    CommandSink sink;
};

}  // namespace colortest
