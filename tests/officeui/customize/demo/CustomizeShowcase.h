// The colour demo's main scene, built into a demo window by the demo program
// and by the tests that drive it with the real mouse: colour bars, a toolbar
// with a colour menu button and a drop-down palette button (its palette
// dropped), and the customization sheet on its commands page, open as an
// application opens it, so that commands can be dragged onto the toolbar.
#pragma once

#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAColorMenuButton.h"
#include "officeui/toolbars/DARADropDownToolBar.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

#include <memory>
#include <vector>

namespace customizedemo {

// The mail commands that the sheet catalogues under "Mail".
constexpr UINT kFirstMailCommand = 0x8400;
constexpr UINT kToolbarId = 103;

struct CustomizeShowcase {
    CDARAColorBar control;
    std::vector<std::unique_ptr<CDARAColorBar>> bars;
    CDARAToolBar tools;
    CDARADropDownToolBar palette;
    CDARADropDownToolbarButton* shapes = nullptr;  // owned by the toolbar
    CDARAToolbarCustomize* sheet = nullptr;        // deletes itself with its window
    CFrameWnd* mailFrame = nullptr;  // deletes itself with its window
    HWND mailFrameWnd = nullptr;

    ~CustomizeShowcase();
    // Builds the scene into the demo window; FALSE when a window could not
    // be made.
    BOOL Build(HWND demo);
};

// Makes a top-level window of the library a child of the demo window at
// (x, y), so that Wine draws its caption without a window manager and it
// stays in the screenshot.
void AdoptAsChild(CWnd& wnd, HWND demo, int x, int y);

}  // namespace customizedemo
