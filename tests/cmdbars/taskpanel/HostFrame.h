// A plain top-level window that the panel tests put their panels in, and a
// panel of one theme with one group and a link in such a window.
#pragma once

#include "cmdbars/taskpanel/TaskPanel.h"

#include "UiHarness.h"

#include <windows.h>

namespace taskpaneltest {

struct Frame {
    Frame()
    {
        hwnd = ::CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    }
    ~Frame() { ::DestroyWindow(hwnd); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    HWND hwnd;
};

struct ThemedPanel {
    explicit ThemedPanel(int theme)
    {
        panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 260), CWnd::FromHandle(frame.hwnd), 1);
        panel.SetAnimation(1);
        panel.SetTheme(theme);
        group = panel.AddGroup(0, -1);
        group->SetCaption(L"Group");
        group->AddLinkItem(0, -1)->SetCaption(L"Link");
        panel.Reposition(FALSE);
    }
    void Draw(uitest::DibCanvas& canvas)
    {
        CDC dc;
        dc.Attach(canvas.Dc());
        panel.OnDraw(&dc);
        dc.Detach();
    }
    Frame frame;
    CTKPTaskPanel panel;
    CTKPTaskPanelGroup* group = nullptr;
};

}  // namespace taskpaneltest
