/*
 * Holds the edited picture with its undo and redo history, and turns mouse, clipboard and file
 * input into edits. An edit parks the old image in m_pPrevious, puts the new one in m_pCurrent and
 * calls Commit, which files the old one for undo. Pencil and shape strokes last over many mouse
 * messages but are committed once, when tracking ends, so each is one undo step. A null image
 * means an empty picture, in the history too. Images are kept at actual size; only DrawPicture
 * enlarges them, and PointToPixel converts mouse points back.
 */
#include "cmdbars/bars/ImageEditorPicture.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/ResourceLoader.h"
#include "cmdbars/bars/res/TkBarsRes.h"
#include "classlib/CommonDialogs.h"

#include <algorithm>
#include <olectl.h>
#include <vector>
#include "classlib/MouseParams.h"

namespace {

// Cursors of the tools.
constexpr UINT kCursorShape = 9375, kCursorPicker = 9376, kCursorFill = 9377, kCursorPencil = 9378;

}  // namespace

// Draws into an off-screen bitmap and copies it to the window in one go, which avoids flicker. The
// bitmap is not cleared first, so the callback must paint the whole client rectangle.
void TKPPaintBuffered(HWND hwnd, const std::function<void(CDC*, const CRect&)>& draw)
{
    PAINTSTRUCT paint;
    // BeginPaint also marks the window as painted; without it WM_PAINT would keep coming.
    HDC dc = ::BeginPaint(hwnd, &paint);
    CRect client;
    ::GetClientRect(hwnd, &client);
    HDC memory = ::CreateCompatibleDC(dc);
    // Never asks for less than 1 x 1, even when the client area is empty.
    HBITMAP buffer = ::CreateCompatibleBitmap(dc, std::max<int>(1, client.Width()), std::max<int>(1, client.Height()));
    HGDIOBJ old = ::SelectObject(memory, buffer);
    draw(CDC::FromHandle(memory), client);
    ::BitBlt(dc, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(buffer);
    ::DeleteDC(memory);
    ::EndPaint(hwnd, &paint);
}

CTKPImageEditorPicture::~CTKPImageEditorPicture() = default;

BOOL CTKPImageEditorPicture::Attach(CTKPImageEditorHost* host, UINT id, CWnd* parent)
{
    if (!SubclassDlgItem(id, parent))
        return FALSE;
    // Follows the subclassing because SetHost measures and resizes the window.
    SetHost(host);
    return TRUE;
}

// The host must not be null, and its picture size must already be final: it is read here and kept.
void CTKPImageEditorPicture::SetHost(CTKPImageEditorHost* host)
{
    m_pHost = host;
    m_szPicture = host->GetPictureSize();
    CRect client;
    GetClientRect(&client);
    // Whole window pixels per picture pixel: a client area 200 wide and 16 columns give cells of
    // 12. At least 1, because PointToPixel divides by it.
    m_szCell = CSize(std::max<int>(1, client.Width() / std::max<int>(1, m_szPicture.cx)),
                     std::max<int>(1, client.Height() / std::max<int>(1, m_szPicture.cy)));
    // Gives up the rest that does not fill a cell: 16 cells of 12 make 192, plus one pixel for the
    // border line, so 193.
    SetWindowPos(nullptr, 0, 0, m_szPicture.cx * m_szCell.cx + 1, m_szPicture.cy * m_szCell.cy + 1,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sets the image without recording an undo step; null makes the picture empty.
void CTKPImageEditorPicture::SetImage(std::unique_ptr<CTKPEditorBitmap> image)
{
    m_pCurrent = std::move(image);
    Changed();
}

CPoint CTKPImageEditorPicture::PointToPixel(CPoint point) const
{
    // With cells of 12, x = 25 is column 2. The result is not limited to the picture, since a
    // captured mouse can be outside it.
    return CPoint(point.x / m_szCell.cx, point.y / m_szCell.cy);
}

COLORREF CTKPImageEditorPicture::GetPixelColor(CPoint pixel) const
{
    return m_pCurrent ? m_pCurrent->GetPixel(pixel.x, pixel.y) : TKP_EDITOR_KEY_COLOR;
}

// A null source gives a canvas of the key colour, so drawing can start on an empty picture. Null
// comes back only when the copy fails.
std::unique_ptr<CTKPEditorBitmap> CTKPImageEditorPicture::CopyOf(const CTKPEditorBitmap* source) const
{
    auto copy = std::make_unique<CTKPEditorBitmap>();
    if (!copy->CopyFrom(source, m_szPicture.cx, m_szPicture.cy))
        return nullptr;
    return copy;
}

void CTKPImageEditorPicture::Changed()
{
    if (m_hWnd)
        Invalidate(FALSE);
    if (m_pHost)
        m_pHost->OnPictureChanged();
}

// Keeps the untouched image in m_pPrevious and leaves a copy in m_pCurrent to draw on. Commit must
// follow to put the old image into the history.
void CTKPImageEditorPicture::BeginOperation()
{
    m_pPrevious = std::move(m_pCurrent);
    m_pCurrent = CopyOf(m_pPrevious.get());
}

void CTKPImageEditorPicture::Commit()
{
    // The history keeps its length: the oldest step goes first.
    while (m_undo.size() >= MAX_UNDO)
        m_undo.pop_front();
    // This may be null when the picture was empty before; undoing then makes it empty again.
    m_undo.push_back(std::move(m_pPrevious));
    // A new edit starts a new line of history, so the undone steps no longer fit.
    m_redo.clear();
    Changed();
}

// Shows an intermediate state of a stroke without touching the history. A null image keeps the
// current one.
void CTKPImageEditorPicture::ReplaceCurrent(std::unique_ptr<CTKPEditorBitmap> image)
{
    if (image)
        m_pCurrent = std::move(image);
    Changed();
}

void CTKPImageEditorPicture::Undo()
{
    if (m_undo.empty())
        return;
    // Images only change owner here, no pixels are copied. The redo list needs no limit of its
    // own: it grows only by steps from the limited undo list, and Commit empties it.
    m_redo.push_back(std::move(m_pCurrent));
    m_pCurrent = std::move(m_undo.back());
    m_undo.pop_back();
    Changed();
}

void CTKPImageEditorPicture::Redo()
{
    if (m_redo.empty())
        return;
    // Commit cannot be used here, since it would clear the steps still to be redone, so the undo
    // limit is applied again.
    while (m_undo.size() >= MAX_UNDO)
        m_undo.pop_front();
    m_undo.push_back(std::move(m_pCurrent));
    m_pCurrent = std::move(m_redo.back());
    m_redo.pop_back();
    Changed();
}

void CTKPImageEditorPicture::Clear()
{
    // Moving the image out leaves null, the empty picture. The next drawing starts from a canvas
    // of the key colour.
    m_pPrevious = std::move(m_pCurrent);
    Commit();
}

void CTKPImageEditorPicture::Move(int dx, int dy)
{
    m_pPrevious = std::move(m_pCurrent);
    // The old image is drawn shifted on a canvas of the key colour. With dx = 1 the first column
    // becomes transparent and the last one is lost; moving back does not restore it, only undo
    // does.
    auto moved = std::make_unique<CTKPEditorBitmap>();
    if (moved->CopyFrom(m_pPrevious.get(), m_szPicture.cx, m_szPicture.cy, dx, dy))
        m_pCurrent = std::move(moved);
    Commit();
}

BOOL CTKPImageEditorPicture::Copy()
{
    if (!::OpenClipboard(m_hWnd))
        return FALSE;
    // Emptying also makes this window the clipboard's owner, as placing data requires. Every way
    // out from here on must close the clipboard.
    if (!::EmptyClipboard()) {
        ::CloseClipboard();
        return FALSE;
    }
    // An empty picture goes as a picture of the button face; an alpha image
    // keeps its pixels, its clear ones being clear whatever their colour.
    CTKPEditorBitmap copy;
    const COLORREF face = CTKPColorTable::Get().GetColor(COLOR_BTNFACE);
    // Other programs do not know the key colour, so transparent pixels are sent as button face;
    // Paste turns them back.
    if (copy.CopyFrom(m_pCurrent.get(), m_szPicture.cx, m_szPicture.cy, 0, 0, TKP_EDITOR_KEY_COLOR, face)) {
        // Read before Detach gives the bitmap away. The clipboard owns it afterwards, so the local
        // copy must not delete it.
        const BOOL alpha = copy.IsAlpha();
        ::SetClipboardData(CF_BITMAP, copy.Detach());
        // The content of this one byte does not matter: Paste only checks whether the format is
        // present.
        if (alpha)
            if (HGLOBAL marker = ::GlobalAlloc(GMEM_MOVEABLE, 1))
                ::SetClipboardData(CTKPImageManager::GetAlphaClipboardFormat(), marker);
    }
    ::CloseClipboard();
    return TRUE;
}

BOOL CTKPImageEditorPicture::Paste()
{
    // The format is tested first, so the clipboard is not opened for nothing.
    if (!::IsClipboardFormatAvailable(CF_BITMAP) || !::OpenClipboard(m_hWnd))
        return FALSE;
    BOOL alpha = FALSE;
    for (UINT format = ::EnumClipboardFormats(0); format; format = ::EnumClipboardFormats(format)) {
        wchar_t name[255] = {};
        // Ids from 0xC000 up are registered formats, which have names. The search starts at the
        // second character, so a name beginning with DIB32 does not match by that alone.
        if (format >= 0xC000 && ::GetClipboardFormatNameW(format, name, 254) > 1 && wcsstr(name + 1, L"DIB32"))
            alpha = TRUE;
    }
    if (!alpha)
        alpha = ::IsClipboardFormatAvailable(CTKPImageManager::GetAlphaClipboardFormat());
    // The bitmap still belongs to the clipboard: it is copied before the clipboard is closed and
    // is not deleted here.
    HBITMAP bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    BITMAP info{};
    BOOL usable = bitmap && ::GetObjectW(bitmap, sizeof(info), &info) && info.bmWidth > 0 && info.bmHeight > 0;
    // An "alpha" bitmap that has no 32-bit pixels is taken as an ordinary one.
    if (usable && info.bmBitsPixel != 32)
        alpha = FALSE;
    auto pasted = std::make_unique<CTKPEditorBitmap>();
    const COLORREF face = CTKPColorTable::Get().GetColor(COLOR_BTNFACE);
    // Reverses the replacement made by Copy. In an ordinary bitmap every pixel of exactly the
    // button face colour becomes transparent, whatever program it came from.
    if (usable)
        usable = pasted->CopyFromBitmap(bitmap, alpha, m_szPicture.cx, m_szPicture.cy, 0, 0, face,
                                        TKP_EDITOR_KEY_COLOR);
    ::CloseClipboard();
    if (!usable)
        return FALSE;
    // The picture and its history change only from here on, so a paste that fails leaves both as
    // they were.
    m_pPrevious = std::move(m_pCurrent);
    m_pCurrent = std::move(pasted);
    Commit();
    return TRUE;
}

void CTKPImageEditorPicture::OnButtonDown(CPoint point)
{
    if (!m_pHost)
        return;
    const CPoint pixel = PointToPixel(point);
    const COLORREF color = m_pHost->GetDrawColor();
    switch (m_pHost->GetTool()) {
    case TKPTOOL_FILL: {
        // A fill is complete with the click, so it commits at once and never starts tracking.
        BeginOperation();
        if (!m_pCurrent)
            return;
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ oldBitmap = ::SelectObject(memory, m_pCurrent->GetHandle());
        HBRUSH brush = ::CreateSolidBrush(color);
        // The brush replaces the connected area that has the clicked pixel's colour and stops at
        // any other colour. An empty area is plain key colour and fills in the same way.
        HGDIOBJ oldBrush = ::SelectObject(memory, brush);
        ::ExtFloodFill(memory, pixel.x, pixel.y, ::GetPixel(memory, pixel.x, pixel.y), FLOODFILLSURFACE);
        ::SelectObject(memory, oldBrush);
        ::DeleteObject(brush);
        ::SelectObject(memory, oldBitmap);
        ::DeleteDC(memory);
        // GDI clears the alpha of the pixels it fills; comparing with the image before the fill
        // finds them and makes them opaque.
        if (m_pCurrent->IsAlpha() && m_pPrevious)
            m_pCurrent->MergeAlpha(*m_pPrevious);
        Commit();
        return;
    }
    case TKPTOOL_PICKER:
        // Picking changes no pixels, so it records no undo step.
        m_pHost->OnColorPicked(GetPixelColor(pixel));
        return;
    default:
        break;
    }
    BeginOperation();
    // A stroke that starts on its own colour erases.
    m_clrStroke = GetPixelColor(pixel) == color ? TKP_EDITOR_KEY_COLOR : color;
    // Kept as a window point and converted on each move, like the moving end of the shape.
    m_ptAnchor = point;
    // Must be set before OnTrackMove is called below, which does nothing while no stroke is
    // running.
    m_bTracking = TRUE;
    if (m_hWnd)
        SetCapture();
    // A click without any movement already draws at the starting pixel.
    OnTrackMove(point);
}

void CTKPImageEditorPicture::OnTrackMove(CPoint point)
{
    if (!m_bTracking || !m_pHost)
        return;
    const int tool = m_pHost->GetTool();
    const CPoint to = PointToPixel(point), from = PointToPixel(m_ptAnchor);
    // The pencil adds to what the stroke has drawn so far. A shape starts again from the image
    // before the stroke, so the shape of the last mouse position disappears.
    const CTKPEditorBitmap* base = tool == TKPTOOL_PENCIL ? m_pCurrent.get() : m_pPrevious.get();
    std::unique_ptr<CTKPEditorBitmap> image = CopyOf(base);
    if (!image)
        return;
    if (tool == TKPTOOL_PENCIL) {
        image->SetPixel(to.x, to.y, m_clrStroke);
    } else {
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ oldBitmap = ::SelectObject(memory, image->GetHandle());
        // Shapes are drawn in the drawing colour; only the pencil erases.
        const COLORREF color = m_pHost->GetDrawColor();
        HPEN pen = ::CreatePen(PS_SOLID, 1, color);
        HGDIOBJ oldPen = ::SelectObject(memory, pen);
        // GDI leaves out the right and bottom edges, hence the added 1. Dragging from (5, 2) to
        // (3, 7) gives left 3, top 2, right 6 and bottom 8.
        CRect shape(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                    std::max(from.y, to.y) + 1);
        if (tool == TKPTOOL_LINE) {
            ::MoveToEx(memory, from.x, from.y, nullptr);
            ::LineTo(memory, to.x, to.y);
        } else if (tool == TKPTOOL_RECTANGLE) {
            // FrameRect draws its one-pixel outline with a brush; the pen selected above serves
            // the line and the ellipse.
            HBRUSH frame = ::CreateSolidBrush(color);
            ::FrameRect(memory, &shape, frame);
            ::DeleteObject(frame);
        } else if (tool == TKPTOOL_ELLIPSE) {
            // The inside becomes transparent.
            HBRUSH inside = ::CreateSolidBrush(TKP_EDITOR_KEY_COLOR);
            HGDIOBJ oldBrush = ::SelectObject(memory, inside);
            ::Ellipse(memory, shape.left, shape.top, shape.right, shape.bottom);
            ::SelectObject(memory, oldBrush);
            ::DeleteObject(inside);
        }
        ::SelectObject(memory, oldPen);
        ::DeleteObject(pen);
        ::SelectObject(memory, oldBitmap);
        ::DeleteDC(memory);
    }
    // The reference is the image this step started from, so only what was drawn just now becomes
    // opaque.
    if (image->IsAlpha() && base)
        image->MergeAlpha(*base);
    // Not a commit: the history gets its one step when the stroke ends.
    ReplaceCurrent(std::move(image));
}

void CTKPImageEditorPicture::EndTracking(BOOL commit)
{
    if (!m_bTracking)
        return;
    // Cleared before the commit. Releasing the capture leads here through WM_CAPTURECHANGED and
    // the button release calls again, but the second call finds no stroke and the history gets one
    // step.
    m_bTracking = FALSE;
    if (commit)
        Commit();
}

void CTKPImageEditorPicture::DrawPicture(CDC* dc, const CRect& client)
{
    // All that an empty picture shows, apart from the border; the chequer appears only when there
    // is an image.
    dc->FillSolidRect(client, RGB(255, 255, 255));
    if (m_pCurrent && client.Width() > 0 && client.Height() > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = client.Width();
        // A negative height means rows from the top down, so row j of the buffer is row j of the
        // window.
        info.bmiHeader.biHeight = -client.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        std::vector<DWORD> pixels(static_cast<size_t>(client.Width()) * client.Height());
        const BOOL alpha = m_pCurrent->IsAlpha();
        for (int j = 0; j < client.Height(); ++j) {
            for (int i = 0; i < client.Width(); ++i) {
                // Takes the picture pixel under each window pixel. With a width of 193 and 16
                // columns, i = 12 gives 0, i = 13 gives 1 and the last, 192, gives 15, so the
                // result stays inside the picture.
                const int x = i * m_szPicture.cx / client.Width(), y = j * m_szPicture.cy / client.Height();
                // Squares of four pixels, shifted by one to begin inside the border: i from 1 to 4
                // is one square, 5 to 8 the next. At (1, 1) the sum is 2, white; at (5, 1) it is
                // 3, grey.
                const int grey = (((i + 3) / 4 + (j + 3) / 4) & 1) ? 235 : 255;
                COLORREF color = m_pCurrent->GetPixel(x, y);
                int r, g, b;
                if (alpha) {
                    const int a = m_pCurrent->GetAlpha(x, y);
                    // Mixes the colour over the chequer: on 255, a red of 55 with alpha 128 gives
                    // 255 - 100 = 155. Alpha 0 leaves the chequer and 255 the pure colour.
                    r = grey - a * (grey - GetRValue(color)) / 255;
                    g = grey - a * (grey - GetGValue(color)) / 255;
                    b = grey - a * (grey - GetBValue(color)) / 255;
                } else if (color == TKP_EDITOR_KEY_COLOR) {
                    r = g = b = grey;
                } else {
                    r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
                }
                // The bitmap wants blue in the low byte, the reverse of a COLORREF.
                pixels[static_cast<size_t>(j) * client.Width() + i] =
                    (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) | static_cast<DWORD>(b);
            }
        }
        ::SetDIBitsToDevice(dc->GetSafeHdc(), client.left, client.top, client.Width(), client.Height(), 0, 0, 0,
                            client.Height(), pixels.data(), &info, DIB_RGB_COLORS);
    }
    // Drawn last, so the enlarged pixels do not cover the border.
    dc->Draw3dRect(client, RGB(0, 0, 0), RGB(0, 0, 0));
}

LRESULT CTKPImageEditorPicture::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        OnButtonDown(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        OnTrackMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONUP:
        if (m_bTracking && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();  // WM_CAPTURECHANGED commits
        // Ends the stroke when this window no longer had the capture; otherwise it has already
        // ended and nothing happens.
        EndTracking(TRUE);
        return 0;
    case WM_CAPTURECHANGED:
        // A capture lost to another window also keeps what has been drawn, as one undo step.
        EndTracking(TRUE);
        return 0;
    case WM_SETCURSOR: {
        const int tool = m_pHost ? m_pHost->GetTool() : TKPTOOL_PENCIL;
        UINT id = tool == TKPTOOL_PENCIL ? kCursorPencil
                  : tool == TKPTOOL_FILL ? kCursorFill
                  : tool == TKPTOOL_PICKER ? kCursorPicker
                                           : kCursorShape;
        ::SetCursor(CTKPResourceLoader::Get()->LoadCursor(id));
        // Stops the default handling, which would set the cursor back.
        return TRUE;
    }
    case WM_PAINT:
        TKPPaintBuffered(m_hWnd, [this](CDC* dc, const CRect& client) { DrawPicture(dc, client); });
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

BOOL CTKPImageEditorPicture::ImportFile(const CString& path)
{
    const int width = m_szPicture.cx, height = m_szPicture.cy;
    // The extension alone chooses the loader. A path without a dot gives -1 + 1 = 0, so the whole
    // path is compared and the last branch tries it.
    CString extension = path.Mid(path.ReverseFind(L'.') + 1);
    extension.MakeLower();
    auto loaded = std::make_unique<CTKPEditorBitmap>();
    BOOL ok = FALSE;
    if (extension == L"ico") {
        // An icon with alpha is preferred; otherwise Windows loads an ordinary one at the
        // picture's size.
        if (HBITMAP alpha = CTKPImageManager::LoadAlphaIcon(path, width)) {
            ok = loaded->CopyFromBitmap(alpha, TRUE, width, height);
            ::DeleteObject(alpha);
        } else if (HICON icon = static_cast<HICON>(
                       ::LoadImageW(nullptr, path, IMAGE_ICON, width, height, LR_LOADFROMFILE | LR_CREATEDIBSECTION))) {
            // A canvas of the key colour again, so the icon's transparent parts stay transparent.
            if ((ok = loaded->CopyFromBitmap(nullptr, FALSE, width, height)) != FALSE) {
                HDC memory = ::CreateCompatibleDC(nullptr);
                HGDIOBJ old = ::SelectObject(memory, loaded->GetHandle());
                ::DrawStateW(memory, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 0, 0, 0, 0,
                             DST_ICON | DSS_NORMAL);
                ::SelectObject(memory, old);
                ::DeleteDC(memory);
            }
            ::DestroyIcon(icon);
        }
    } else if (extension == L"bmp") {
        if (HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(
                nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE))) {
            ok = loaded->CopyFromBitmap(bitmap, CTKPImageManager::IsAlphaBitmapFile(path), width, height);
            ::DeleteObject(bitmap);
        }
    } else {
        // All other types go to OLE, which reads formats such as JPEG and GIF.
        IPicture* picture = nullptr;
        if (SUCCEEDED(::OleLoadPicturePath(const_cast<LPOLESTR>(static_cast<LPCWSTR>(path)), nullptr, 0, 0,
                                           IID_IPicture, reinterpret_cast<void**>(&picture))) &&
            picture) {
            if ((ok = loaded->CopyFromBitmap(nullptr, FALSE, width, height)) != FALSE) {
                OLE_XSIZE_HIMETRIC extentX = 0;
                OLE_YSIZE_HIMETRIC extentY = 0;
                picture->get_Width(&extentX);
                picture->get_Height(&extentY);
                HDC memory = ::CreateCompatibleDC(nullptr);
                HGDIOBJ old = ::SelectObject(memory, loaded->GetHandle());
                // The source rectangle is measured from the bottom upwards, so it starts at the
                // far end with a negative height; otherwise the image would be upside down. It is
                // scaled to fill the whole picture.
                ok = SUCCEEDED(picture->Render(memory, 0, 0, width, height, 0, extentY - 1, extentX, -extentY,
                                               nullptr));
                ::SelectObject(memory, old);
                ::DeleteDC(memory);
            }
            picture->Release();
        }
    }
    if (!ok)
        return FALSE;
    // Only a file that was loaded completely replaces the image, so a failed import costs neither
    // the picture nor an undo step.
    m_pPrevious = std::move(m_pCurrent);
    m_pCurrent = std::move(loaded);
    Commit();
    return TRUE;
}

void CTKPImageEditorPicture::Import()
{
    CString filter;
    CTKPResourceLoader::Get()->LoadString(filter, IDS_TKP_IMPORT_FILTER);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, filter, this);
    // Cancel changes nothing.
    if (dialog.DoModal() == IDOK)
        ImportFile(dialog.GetPathName());
}
