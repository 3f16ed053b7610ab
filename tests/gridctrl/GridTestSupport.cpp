/*
 * Gives the grid tests a real top-level parent window and drives the grid with synthetic input.
 * GridHost::Proc stores the grid's messages in the host's public members, and the answers a test
 * sets there become the message results. CreateGrid has to run before the other helpers, which
 * work on the grid's window and cells. Clicks and keys take the focus first and then use
 * SendMessage, so the grid has handled the input when the helper returns.
 */
#include "GridTestSupport.h"

#include "UiHarness.h"

namespace gridtest {

namespace {
const wchar_t kHostClass[] = L"GridTestHost";
}  // namespace

GridHost::GridHost(int width, int height)
{
    // Registering the class again for a later host fails harmlessly: the first registration stays
    // in force and has the same window procedure, so the result is not checked.
    WNDCLASSW wc{};
    wc.lpfnWndProc = &GridHost::Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kHostClass;
    ::RegisterClassW(&wc);
    // The object pointer travels as the creation parameter, because Proc already runs while this
    // call is in progress and m_hwnd is still null.
    m_hwnd = ::CreateWindowExW(0, kHostClass, L"grid host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10, width,
                               height, nullptr, nullptr, wc.hInstance, this);
    ::ShowWindow(m_hwnd, SW_SHOW);
    ::SetForegroundWindow(m_hwnd);
    ::SetFocus(m_hwnd);
}

GridHost::~GridHost()
{
    if (::IsWindow(m_hwnd))
        ::DestroyWindow(m_hwnd);
}

LRESULT CALLBACK GridHost::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive before WM_NCCREATE find no stored pointer, so self is null and they
    // fall through to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<GridHost*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        const int code = static_cast<int>(header->code);
        if (code == static_cast<int>(CGN_QUERYDISPINFO)) {
            self->dispRequests++;
            if (self->dispInfo)
                self->dispInfo(reinterpret_cast<CG_DISPINFO*>(header));
            return 0;
        }
        // Handled before the general case below, since this code comes with a CG_RANGEHINT rather
        // than a CG_NOTIFYINFO.
        if (code == static_cast<int>(CGN_RANGEHINT)) {
            self->rangeHints.push_back(reinterpret_cast<CG_RANGEHINT*>(header)->range);
            return 0;
        }
        if (code == static_cast<int>(CGN_EDITDONE) && header->idFrom == IDC_GRID_INPLACE)
            return 0;  // the editor's own report, on its way to the grid
        auto* info = reinterpret_cast<CG_NOTIFYINFO*>(header);
        // Recorded before the answer is chosen, so an edit the host refuses still shows up in
        // notices.
        self->notices.push_back({code, info->iRow, info->iColumn});
        if (code == static_cast<int>(CGN_EDITSTARTING))
            return self->editStartingAnswer;
        if (code == static_cast<int>(CGN_EDITDONE))
            return self->editDoneAnswer;
        return 0;
    }
    if (self && message == WM_COMMAND) {
        self->commands.push_back(wParam);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

int GridHost::Count(int code) const
{
    int n = 0;
    for (const Notice& notice : notices)
        n += notice.code == code;
    return n;
}

// Searches from the newest notice back. The pointer refers into the notices vector, so the next
// recorded notice or Clear() can invalidate it.
const Notice* GridHost::Last(int code) const
{
    for (auto it = notices.rbegin(); it != notices.rend(); ++it)
        if (it->code == code)
            return &*it;
    return nullptr;
}

void CreateGrid(CCellGridCtrl& grid, GridHost& host, int width, int height, int gridWidth, int gridHeight)
{
    grid.Create(CRect(0, 0, gridWidth, gridHeight), host.Wnd(), 100, WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    // One layout for all the sizes: a large grid sized with redraw on lays its
    // scroll bars out once per row, which under a loaded Wine takes long.
    grid.SetRedraw(FALSE);
    for (int row = 0; row < grid.GetRowCount(); row++)
        grid.SetRowHeight(row, height);
    for (int col = 0; col < grid.GetColumnCount(); col++)
        grid.SetColumnWidth(col, width);
    grid.SetRedraw(TRUE);
    grid.ResetScrollBars();
    grid.EnableTitleTips(FALSE);
}

void FillTexts(CCellGridCtrl& grid)
{
    for (int row = 0; row < grid.GetRowCount(); row++) {
        for (int col = 0; col < grid.GetColumnCount(); col++) {
            CString text;
            text.Format(L"r%dc%d", row, col);
            grid.SetItemText(row, col, text);
        }
    }
}

// Saves the whole key table and puts it back on destruction, so nested objects must end in reverse
// order. Only the thread's own key state changes; GetAsyncKeyState does not see it.
HeldKeys::HeldKeys(std::initializer_list<int> keys)
{
    ::GetKeyboardState(m_saved);
    BYTE state[256];
    memcpy(state, m_saved, sizeof(state));
    // The high bit means down; the low toggle bit keeps its value. Keys index the table directly
    // and must lie in 0 to 255.
    for (int key : keys)
        state[key] |= 0x80;
    ::SetKeyboardState(state);
}

HeldKeys::~HeldKeys()
{
    ::SetKeyboardState(m_saved);
}

CPoint CellCentre(CCellGridCtrl& grid, int row, int col)
{
    CRect rect;
    grid.GetCellRect(row, col, rect);
    return rect.CenterPoint();
}

void TakeFocus(CCellGridCtrl& grid)
{
    // Programs of other tests may have taken the foreground meanwhile, and
    // with it the focus that an open editor needs.
    HWND top = ::GetAncestor(grid.GetSafeHwnd(), GA_ROOT);
    if (top && ::GetForegroundWindow() != top)
        ::SetForegroundWindow(top);
    HWND focus = ::GetFocus();
    // An editor inside the grid is left focused, because moving the focus to the grid would send
    // it WM_KILLFOCUS.
    if (focus != grid.GetSafeHwnd() && !::IsChild(grid.GetSafeHwnd(), focus))
        ::SetFocus(grid.GetSafeHwnd());
}

// The flags travel only in the messages, so code that asks for the key state needs HeldKeys as
// well. MK_LBUTTON is added for the press alone, as the button is already up at the release.
void Click(CCellGridCtrl& grid, CPoint point, UINT flags)
{
    TakeFocus(grid);
    ::SendMessageW(grid.GetSafeHwnd(), WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
    ::SendMessageW(grid.GetSafeHwnd(), WM_LBUTTONDOWN, flags | MK_LBUTTON, MAKELPARAM(point.x, point.y));
    ::SendMessageW(grid.GetSafeHwnd(), WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
}

void ClickCell(CCellGridCtrl& grid, int row, int col, UINT flags)
{
    Click(grid, CellCentre(grid, row, col), flags);
}

// Sent messages bypass TranslateMessage, so no WM_CHAR follows; Char supplies that separately. In
// the release, 0xC0000001 is a repeat count of 1 plus bits 30 and 31: previously down, now going
// up.
void Key(CCellGridCtrl& grid, UINT vk)
{
    TakeFocus(grid);
    ::SendMessageW(grid.GetSafeHwnd(), WM_KEYDOWN, vk, 1);
    ::SendMessageW(grid.GetSafeHwnd(), WM_KEYUP, vk, 0xC0000001);
}

void Char(CCellGridCtrl& grid, wchar_t ch)
{
    TakeFocus(grid);
    ::SendMessageW(grid.GetSafeHwnd(), WM_CHAR, ch, 1);
}

}  // namespace gridtest
