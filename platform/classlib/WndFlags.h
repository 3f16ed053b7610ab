// Flags of the framework's window state, modal loops and bar layout.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

// CWnd::m_nFlags.
#define WF_TOOLTIPS 0x0001
#define WF_TEMPHIDE 0x0002
#define WF_STAYDISABLED 0x0004
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010
#define WF_OLECTLCONTAINER 0x0100
#define WF_TRACKINGTOOLTIPS 0x0400
#define WF_STAYACTIVE 0x0020
#define WF_NOPOPMSG 0x0040
#define WF_MODALDISABLE 0x0080
#define WF_KEEPMINIACTIVE 0x0200
#define WF_NOWIN32ISDIALOGMSG 0x0800

// CWnd::RunModalLoop.
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// Where WM_SIZEPARENT tells a control bar it may lay itself out: the
// remaining rectangle (the bar takes its part), the size of the bars so far,
// whether bars stretch across, and the deferred positioning to add to.
struct AFX_SIZEPARENTPARAMS {
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

// Moves a window to rect (parent client coordinates) through the layout's
// deferred positioning, or at once without one.
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* layout, HWND hwnd, LPCRECT rect);

// Iteration handles of the framework's lists.
struct __POSITION;
typedef __POSITION* POSITION;

// Lists kept in vectors are walked with POSITIONs that hold index + 1.
namespace gw_position {
inline POSITION FromIndex(size_t index) { return reinterpret_cast<POSITION>(static_cast<UINT_PTR>(index + 1)); }
inline size_t ToIndex(POSITION position) { return static_cast<size_t>(reinterpret_cast<UINT_PTR>(position)) - 1; }
inline POSITION First(size_t count) { return count ? FromIndex(0) : nullptr; }
// The element at position; position moves on (null after the last).
template <class T>
T* Next(const std::vector<T*>& list, POSITION& position)
{
    size_t index = ToIndex(position);
    T* element = index < list.size() ? list[index] : nullptr;
    position = index + 1 < list.size() ? FromIndex(index + 1) : nullptr;
    return element;
}
}  // namespace gw_position
