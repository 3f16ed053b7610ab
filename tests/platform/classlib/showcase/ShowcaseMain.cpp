// A small program that shows the class library's drawing in its main states,
// for a person to look at and for the screenshot test: four solid quarters
// (red, green, blue, grey) in a 200 x 120 popup window.
#include "classlib/Gdi.h"
#include "classlib/Wnd.h"
#include "DemoWindow.h"

namespace {

const COLORREF kQuarters[4] = { RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(128, 128, 128) };

LRESULT CALLBACK ShowcaseProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        CWnd* wnd = CWnd::FromHandle(hwnd);
        CPaintDC dc(wnd);
        CRect client;
        ::GetClientRect(hwnd, &client);
        CPoint mid = client.CenterPoint();
        dc.FillSolidRect(CRect(0, 0, mid.x, mid.y), kQuarters[0]);
        dc.FillSolidRect(CRect(mid.x, 0, client.right, mid.y), kQuarters[1]);
        dc.FillSolidRect(CRect(0, mid.y, mid.x, client.bottom), kQuarters[2]);
        dc.FillSolidRect(CRect(mid.x, mid.y, client.right, client.bottom), kQuarters[3]);
        return 0;
    }
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    HWND hwnd = uitest::MakeDemoWindow(instance, ShowcaseProc, L"GwClasslibShowcase", L"classlib showcase", 200, 120);
    if (!hwnd)
        return 1;
    return uitest::RunDemoLoop();
}
