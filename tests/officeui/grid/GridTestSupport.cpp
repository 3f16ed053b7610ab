/*
 * Builds a real host window with a grid in it and turns what the grid does into values a test can
 * compare. The host's window procedure logs notifications and registered messages, copying the
 * records they point at, and tests filter that log by message or code. The fixture creates the
 * grid in the host, sets the font and adds the columns; rows are then added as lists of variants
 * and read back as texts in shown order. Rows added without layout need a RecalcLayout before they
 * are read.
 */
#include "GridTestSupport.h"

namespace grid_test {

GridHost::GridHost()
{
    // The size wanted for the client area. AdjustWindowRectEx moves left and top below zero for
    // the border, so the window's size is taken as differences.
    RECT r{0, 0, 400, 300};
    ::AdjustWindowRectEx(&r, WS_POPUP | WS_BORDER, FALSE, 0);
    CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
             L"grid host", WS_POPUP | WS_BORDER | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, r.right - r.left,
             r.bottom - r.top, nullptr, nullptr, nullptr);
}

// Destroys the window while m_log and m_handler still exist, since messages sent during
// destruction still pass through WindowProc.
GridHost::~GridHost()
{
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

std::vector<HostMessage> GridHost::Of(UINT message) const
{
    std::vector<HostMessage> out;
    for (const HostMessage& m : m_log)
        if (m.message == message)
            out.push_back(m);
    return out;
}

std::vector<HostMessage> GridHost::Notifications(int code) const
{
    std::vector<HostMessage> out;
    for (const HostMessage& m : m_log)
        if (m.message == WM_NOTIFY && static_cast<int>(m.sel.hdr.code) == code)
            out.push_back(m);
    return out;
}

LRESULT GridHost::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    // Messages from 0xC000 up are the range RegisterWindowMessage hands out.
    if (msg == WM_NOTIFY || msg >= 0xC000) {
        HostMessage m{msg, wp, lp};
        if (msg == DARAGridItemChangedMessage() && lp)
            m.changed = *reinterpret_cast<DARAGRID_ITEM_CHANGED*>(lp);
        if (msg == WM_NOTIFY && lp) {
            const NMHDR* hdr = reinterpret_cast<NMHDR*>(lp);
            // Only these two codes are read as the longer record. For others just the NMHDR is
            // copied, as reading more could run past the sender's record.
            if (static_cast<int>(hdr->code) == DARAGRID_SELCHANGING || static_cast<int>(hdr->code) == DARAGRID_SELCHANGED)
                m.sel = *reinterpret_cast<DARAGRID_SELNOTIFY*>(lp);
            else
                m.sel.hdr = *hdr;
        }
        m_log.push_back(m);
    }
    LRESULT result = 0;
    // The message is already logged here, so a handler that answers it cannot hide it from the
    // log.
    if (m_handler && m_handler(msg, wp, lp, &result))
        return result;
    return CWnd::WindowProc(msg, wp, lp);
}

void HeldLeftButton::Set(bool down)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    // The high bit marks a key as down. The other 255 entries go back as they were read.
    keys[VK_LBUTTON] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

void SendDrag(CWnd& wnd, CPoint from, CPoint to)
{
    {
        // The inner block ends before the release is sent, so the key state already reads up when
        // WM_LBUTTONUP is handled.
        HeldLeftButton held;
        wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    }
    wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

GridFixture::GridFixture(int nColumns, int nWidth) : GridFixture(new CDARAGridCtrl, nColumns, nWidth) {}

GridFixture::GridFixture(CDARAGridCtrl* pGrid, int nColumns, int nWidth) : m_grid(pGrid)
{
    m_font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    m_grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &m_host, 7);
    m_grid->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), 0);
    for (int i = 0; i < nColumns; ++i) {
        CString caption;
        caption.Format(L"C%d", i);
        m_grid->InsertColumn(i, caption, nWidth);
    }
    m_grid->RecalcLayout();
}

// This body runs before the members are destroyed, so the grid goes while its parent window and
// its font still exist.
GridFixture::~GridFixture()
{
    if (m_grid->GetSafeHwnd())
        m_grid->DestroyWindow();
    delete m_grid;
}

CDARAGridRow* GridFixture::AddRow(const std::vector<COleVariant>& values, BOOL bLayout)
{
    CDARAGridRow* row = m_grid->CreateRow(0);
    for (const COleVariant& value : values)
        row->AddItem(new CDARAGridItem(value));
    m_grid->AddRow(row, bLayout);
    return row;
}

std::vector<CString> GridFixture::ColumnTexts(int nColumn)
{
    std::vector<CString> texts;
    for (CDARAGridRow* row : m_grid->ShownList()) {
        // Group rows made by grouping give their bracketed name whichever column is asked for.
        if (row->IsAutoGroup()) {
            texts.push_back(L"[" + row->GetName() + L"]");
            continue;
        }
        CDARAGridItem* item = row->GetItem(nColumn);
        texts.push_back(item ? item->GetFormattedText() : CString());
    }
    return texts;
}

COleVariant Str(LPCWSTR text) { return COleVariant(text); }
COleVariant I4(long value) { return COleVariant(value, VT_I4); }
// Sets the type and the field directly, so 3000000000 is stored as unsigned.
COleVariant UI4(ULONG value)
{
    COleVariant v;
    v.vt = VT_UI4;
    v.ulVal = value;
    return v;
}

COleVariant Date(DATE value)
{
    COleVariant v;
    v.vt = VT_DATE;
    v.date = value;
    return v;
}

void FillPastBothScrollEdges(GridFixture& f)
{
    for (int i = 0; i < 40; ++i)
        f.AddRow({I4(i), I4(i), I4(i), I4(i), I4(i), I4(i)}, FALSE);
    f.Grid().RecalcLayout();
}

}  // namespace grid_test
