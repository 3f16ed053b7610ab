/*
 * Holds a command's pictures, derives its state variants from them and draws the result. An image
 * keeps the pictures it was given apart from those it computes: the getters fill an empty computed
 * slot on demand through MakeVariant, and the setters empty those slots so that they are made
 * again. Drawing branches on the kind of picture, with icons going to DrawIconEx and alpha bitmaps
 * through a cached premultiplied copy. A new normal picture is also reported to the owning icon
 * set, which then drops its scaled copies.
 */
#include "cmdbars/common/ImageIcon.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/ImageBits.h"
#include "cmdbars/common/ImageManager.h"

#include <cmath>
#include <functional>

namespace {

using PixelFn = std::function<DWORD(DWORD)>;  // 0x00RRGGBB in, 0x00RRGGBB out

DWORD Rgb(DWORD pixel) { return pixel & 0x00FFFFFF; }

// A new alpha bitmap with every pixel's colour changed and its alpha kept.
HBITMAP TransformAlpha(HBITMAP source, const PixelFn& fn)
{
    CTKPPixels32 pixels;
    if (!TKPReadPixels32(source, pixels))
        return nullptr;
    for (DWORD& pixel : pixels.bits)
        pixel = (pixel & 0xFF000000) | Rgb(fn(Rgb(pixel)));
    return TKPCreateDib32(pixels);
}

// A new icon whose pixels inside the mask are changed.
HICON TransformIcon(HICON source, const PixelFn& fn)
{
    // GetIconInfo hands out new bitmaps that the caller must delete, which is why each path runs
    // down to the two deletions at the end.
    ICONINFO info = {};
    if (!source || !::GetIconInfo(source, &info))
        return nullptr;
    HICON made = nullptr;
    CTKPPixels32 color, mask;
    // The mask must be as wide as the colour bitmap and at least as high, because At does no range
    // check of its own.
    if (info.hbmColor && TKPReadPixels32(info.hbmColor, color) && TKPReadPixels32(info.hbmMask, mask) &&
        mask.cx == color.cx && mask.cy >= color.cy) {
        for (int y = 0; y < color.cy; ++y)
            for (int x = 0; x < color.cx; ++x)
                if (Rgb(mask.At(x, y)) == 0)
                    color.At(x, y) = (color.At(x, y) & 0xFF000000) | Rgb(fn(Rgb(color.At(x, y))));
        if (HBITMAP bitmap = TKPCreateDib32(color)) {
            // TRUE asks for an icon rather than a cursor. CreateIconIndirect copies both bitmaps,
            // so they can be deleted afterwards.
            ICONINFO rebuilt = {TRUE, 0, 0, info.hbmMask, bitmap};
            made = ::CreateIconIndirect(&rebuilt);
            ::DeleteObject(bitmap);
        }
    } else if (!info.hbmColor) {
        made = ::CopyIcon(source);  // a monochrome icon has no colours to change
    }
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    return made;
}

// Fills target from source in the same form, alpha bitmap or icon. When the source is empty or the
// transform fails, target is left as it was, so an empty slot stays empty and is tried again at
// the next request.
void MakeVariant(CTKPIconHandle& target, CTKPIconHandle& source, const PixelFn& fn)
{
    if (source.IsAlpha()) {
        if (HBITMAP made = TransformAlpha(source.GetBitmap(), fn))
            target.AttachBitmap(made);
    } else if (source.GetIcon()) {
        if (HICON made = TransformIcon(source.GetIcon(), fn))
            target.AttachIcon(made);
    }
}

// Each channel must already lie in 0 to 255, since nothing is clamped and a larger value would
// spill into the next channel.
DWORD Channels(int r, int g, int b)
{
    return (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) | static_cast<DWORD>(b);
}

int Red(DWORD p) { return static_cast<int>((p >> 16) & 0xFF); }
int Green(DWORD p) { return static_cast<int>((p >> 8) & 0xFF); }
int Blue(DWORD p) { return static_cast<int>(p & 0xFF); }

}  // namespace

// ---------------------------------------------------------------- handle

CTKPIconHandle::CTKPIconHandle(const CTKPIconHandle& other)
    : m_hIcon(other.m_hIcon), m_hBitmap(other.m_hBitmap), m_bOwner(FALSE)
{
}

// Takes ownership of the icon. It must not be the one this handle already owns, because Clear
// destroys that one first.
void CTKPIconHandle::AttachIcon(HICON icon)
{
    Clear();
    m_hIcon = icon;
    m_bOwner = TRUE;
}

void CTKPIconHandle::AttachBitmap(HBITMAP bitmap)
{
    Clear();
    m_hBitmap = bitmap;
    m_bOwner = TRUE;
}

void CTKPIconHandle::Copy(const CTKPIconHandle& other)
{
    if (&other == this)
        return;
    // The copies are made before Clear because other may be a non-owning handle to the very
    // pictures held here, which Clear would destroy.
    HICON icon = other.m_hIcon ? ::CopyIcon(other.m_hIcon) : nullptr;
    HBITMAP bitmap = other.m_hBitmap ? CTKPImageManager::CopyAlphaBitmap(other.m_hBitmap) : nullptr;
    Clear();
    m_hIcon = icon;
    m_hBitmap = bitmap;
    m_bOwner = TRUE;
}

void CTKPIconHandle::CopyBitmap(HBITMAP bitmap)
{
    // Copied before Clear for the same reason as in Copy: the bitmap may be the one held here.
    HBITMAP copy = CTKPImageManager::CopyAlphaBitmap(bitmap);
    Clear();
    m_hBitmap = copy;
    m_bOwner = TRUE;
}

void CTKPIconHandle::Clear()
{
    // Borrowed pictures are only forgotten. The premultiplied bitmap is deleted in either case,
    // since this object made it itself and never shares it with a copy.
    if (m_bOwner) {
        if (m_hIcon)
            ::DestroyIcon(m_hIcon);
        if (m_hBitmap)
            ::DeleteObject(m_hBitmap);
    }
    if (m_hPremultiplied)
        ::DeleteObject(m_hPremultiplied);
    m_hIcon = nullptr;
    m_hBitmap = nullptr;
    m_hPremultiplied = nullptr;
}

CSize CTKPIconHandle::GetExtent() const
{
    if (m_hIcon)
        return GetIconExtent(m_hIcon);
    BITMAP info = {};
    if (m_hBitmap && ::GetObjectW(m_hBitmap, sizeof(info), &info))
        return CSize(info.bmWidth, info.bmHeight);
    return CSize(0, 0);
}

CSize CTKPIconHandle::GetIconExtent(HICON icon)
{
    ICONINFO info = {};
    if (!icon || !::GetIconInfo(icon, &info))
        return CSize(0, 0);
    CSize size(0, 0);
    BITMAP mask = {};
    // A monochrome icon stacks its two masks in one bitmap of double height, so a 16 by 32 mask
    // without a colour bitmap means a 16 by 16 icon.
    if (info.hbmMask && ::GetObjectW(info.hbmMask, sizeof(mask), &mask))
        size = CSize(mask.bmWidth, info.hbmColor ? mask.bmHeight : mask.bmHeight / 2);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    return size;
}

// Makes the form that AlphaBlend needs and keeps it until Clear, so repeated drawing does not
// convert again. Returns FALSE for an empty handle and for a monochrome icon, which has no colour
// bitmap to convert.
BOOL CTKPIconHandle::PreparePremultiplied()
{
    if (m_hPremultiplied)
        return TRUE;
    if (m_hIcon) {
        ICONINFO info = {};
        if (::GetIconInfo(m_hIcon, &info)) {
            if (info.hbmColor)
                m_hPremultiplied = CTKPImageManager::PreMultiplyAlphaBitmap(info.hbmColor);
            if (info.hbmColor)
                ::DeleteObject(info.hbmColor);
            if (info.hbmMask)
                ::DeleteObject(info.hbmMask);
        }
    } else if (m_hBitmap) {
        m_hPremultiplied = CTKPImageManager::PreMultiplyAlphaBitmap(m_hBitmap);
    }
    return m_hPremultiplied != nullptr;
}

// ---------------------------------------------------------------- image icon

CTKPImageIcon::CTKPImageIcon(UINT id, int width, int height, CTKPImageIconSet* iconSet)
    : m_nID(id), m_nWidth(width), m_nHeight(height), m_pIconSet(iconSet)
{
}

CTKPImageIcon::~CTKPImageIcon() = default;

CTKPIconHandle& CTKPImageIcon::GetFadedIcon()
{
    if (m_hFaded.IsEmpty()) {
        // At low colour depth an icon is copied unchanged instead of being faded.
        if (!m_hIcon.IsAlpha() && m_hIcon.GetIcon() && CTKPDrawUtil::IsLowColorDepth(nullptr)) {
            if (HICON copy = ::CopyIcon(m_hIcon.GetIcon()))
                m_hFaded.AttachIcon(copy);
        } else {
            MakeVariant(m_hFaded, m_hIcon, [](DWORD p) {
                // Lifts each channel towards white: 0 becomes 76, 100 becomes 146, and 255 stays
                // 255.
                auto fade = [](int c) { return static_cast<int>(c * 0.7 + 76.5); };
                return Channels(fade(Red(p)), fade(Green(p)), fade(Blue(p)));
            });
        }
    }
    return m_hFaded;
}

// A silhouette in one colour, three quarters of the highlight colour, so a channel of 200 becomes
// 150. An alpha picture keeps its alpha and with it its soft edges. The colour is fixed when the
// variant is made, and a later change of the highlight colour shows only after ClearMadeVariants.
CTKPIconHandle& CTKPImageIcon::GetShadowIcon()
{
    if (m_hShadow.IsEmpty()) {
        const COLORREF hot = CTKPColorTable::Get().GetColor(TKPCOLOR_HIGHLIGHT);
        const DWORD shadow = Channels(static_cast<int>(GetRValue(hot) * 0.75), static_cast<int>(GetGValue(hot) * 0.75),
                                      static_cast<int>(GetBValue(hot) * 0.75));
        // The hot picture is preferred, so the shadow has the outline of the picture GetHotIcon
        // returns.
        CTKPIconHandle& source = m_hHot.IsEmpty() ? m_hIcon : m_hHot;
        MakeVariant(m_hShadow, source, [shadow](DWORD) { return shadow; });
    }
    return m_hShadow;
}

CTKPIconHandle& CTKPImageIcon::GetHotIcon()
{
    return m_hHot.IsEmpty() ? m_hIcon : m_hHot;
}

// Falls back from checked to hot to normal, so the result is empty only when the image has no
// picture in these three slots.
CTKPIconHandle& CTKPImageIcon::GetCheckedIcon()
{
    return m_hChecked.IsEmpty() ? GetHotIcon() : m_hChecked;
}

BOOL CTKPImageIcon::HasDisabledIcon() const
{
    return !m_hDisabled.IsEmpty() || !m_hDisabledMade.IsEmpty();
}

// A disabled picture that was set wins over a computed one. With create FALSE the returned handle
// may be empty, so callers must be ready for that.
CTKPIconHandle& CTKPImageIcon::GetDisabledIcon(BOOL create)
{
    if (!m_hDisabled.IsEmpty())
        return m_hDisabled;
    if (m_hDisabledMade.IsEmpty() && create)
        CreateDisabledIcon(static_cast<COLORREF>(-1), static_cast<COLORREF>(-1));
    return m_hDisabledMade;
}

void CTKPImageIcon::CreateDisabledIcon(COLORREF light, COLORREF dark)
{
    // The first colours win: a later call with other colours changes nothing until
    // ClearMadeVariants has emptied the slot.
    if (!m_hDisabledMade.IsEmpty())
        return;
    const bool grey = light == static_cast<COLORREF>(-1) || dark == static_cast<COLORREF>(-1);
    MakeVariant(m_hDisabledMade, m_hIcon, [grey, light, dark](DWORD p) {
        // Weighted brightness from 0 for black to 1 for white.
        const double y = (0.299 * Red(p) + 0.587 * Green(p) + 0.114 * Blue(p)) * (1.0 / 255.0);
        if (grey) {
            // The square root lightens the middle tones while black and white stay put. Pure red
            // has a brightness of 0.299 and gives grey 139, where a linear scale would give 76.
            const int g = static_cast<int>(std::sqrt(y) * 255);
            return Channels(g, g, g);
        }
        // Blends by brightness: black pixels take the dark colour, white ones the light colour,
        // and the rest fall in between.
        auto mix = [y](int d, int l) { return static_cast<int>((1 - y) * d + y * l); };
        return Channels(mix(GetRValue(dark), GetRValue(light)), mix(GetGValue(dark), GetGValue(light)),
                        mix(GetBValue(dark), GetBValue(light)));
    });
}

// Empties only the computed variants; pictures that were set explicitly stay. It has to run
// whenever a picture they derive from changes.
void CTKPImageIcon::ClearMadeVariants()
{
    m_hFaded.Clear();
    m_hShadow.Clear();
    m_hDisabledMade.Clear();
}

// Replaces the whole image: hot, checked and disabled pictures are dropped too, so they must be
// set after this call. The argument must not be one of this image's own handles, because those are
// cleared before the copy is taken.
void CTKPImageIcon::SetIcon(const CTKPIconHandle& icon)
{
    for (CTKPIconHandle* handle : {&m_hIcon, &m_hFaded, &m_hShadow, &m_hHot, &m_hChecked, &m_hDisabled,
                                   &m_hDisabledMade})
        handle->Clear();
    m_hIcon.Copy(icon);
    const CSize extent = m_hIcon.GetExtent();
    m_nWidth = extent.cx;
    m_nHeight = extent.cy;
    // Reset before the set is told, because its refresh releases images marked as scaled and would
    // otherwise drop this one.
    m_bScaled = FALSE;
    if (m_pIconSet)
        m_pIconSet->OnPictureChanged(this);
}

void CTKPImageIcon::SetHotIcon(const CTKPIconHandle& icon)
{
    // The shadow may derive from the hot picture, so the computed variants must go.
    ClearMadeVariants();
    m_hHot.Copy(icon);
}

void CTKPImageIcon::SetCheckedIcon(const CTKPIconHandle& icon)
{
    ClearMadeVariants();
    m_hChecked.Copy(icon);
}

void CTKPImageIcon::SetDisabledIcon(const CTKPIconHandle& icon)
{
    ClearMadeVariants();
    m_hDisabled.Copy(icon);
}

BOOL CTKPImageIcon::IsDrawReverted() const
{
    CTKPImageManager* manager = m_pIconSet ? m_pIconSet->GetManager() : CTKPImageManager::Get();
    return manager && manager->IsDrawReverted();
}

void CTKPImageIcon::Draw(CDC* dc, CPoint point, CTKPIconHandle& handle, int width, int height)
{
    if (!dc || handle.IsEmpty())
        return;
    if (width == 0)
        width = m_nWidth;
    // Keeps the proportions, rounding down: a 16 by 15 image drawn at width 32 becomes 30 high. A
    // zero stored width gives height 0 instead of a division by zero.
    if (height == 0)
        height = m_nWidth ? static_cast<int>(static_cast<UINT>(width) * static_cast<UINT>(m_nHeight) /
                                             static_cast<UINT>(m_nWidth))
                          : 0;
    if (!handle.IsAlpha()) {
        // Mirrored drawing starts at the right edge with a negative width, so the picture covers
        // the same rectangle as the normal form.
        if (IsDrawReverted())
            ::DrawIconEx(dc->GetSafeHdc(), point.x + width, point.y, handle.GetIcon(), -width, height, 0, nullptr,
                         DI_NORMAL);
        else
            ::DrawIconEx(dc->GetSafeHdc(), point.x, point.y, handle.GetIcon(), width, height, 0, nullptr, DI_NORMAL);
        return;
    }
    CTKPImageManager* manager = CTKPImageManager::Get();
    // An alpha picture is not drawn at all when blending is unsupported or the premultiplied copy
    // cannot be made.
    if (!manager->IsAlphaIconsSupported() || !handle.PreparePremultiplied())
        return;
    // The whole picture: never read outside the bitmap.
    const CSize extent = handle.GetExtent();
    manager->AlphaBlendBitmap(dc->GetSafeHdc(), handle.GetPremultiplied(), CRect(0, 0, extent.cx, extent.cy),
                              CRect(point.x, point.y, point.x + width, point.y + height));
}

void CTKPImageIcon::DrawDisabledEmbossed(CDC* dc, CPoint point, CTKPIconHandle& handle, COLORREF color)
{
    if (!dc || handle.IsAlpha() || !handle.GetIcon())
        return;
    HBRUSH brush = ::CreateSolidBrush(color);
    HDC hdc = dc->GetSafeHdc();
    if (!IsDrawReverted()) {
        ::DrawStateW(hdc, brush, nullptr, reinterpret_cast<LPARAM>(handle.GetIcon()), 0, point.x, point.y, 0, 0,
                     DST_ICON | DSS_MONO);
    } else {
        HDC memory = ::CreateCompatibleDC(hdc);
        HBITMAP bitmap = ::CreateCompatibleBitmap(hdc, m_nWidth, m_nHeight);
        if (memory && bitmap) {
            // The old bitmap is selected back before DrawStateW receives this one, since a bitmap
            // can be selected into only one DC at a time.
            HGDIOBJ old = ::SelectObject(memory, bitmap);
            RECT all = {0, 0, m_nWidth, m_nHeight};
            ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            ::DrawIconEx(memory, 0, 0, handle.GetIcon(), m_nWidth, m_nHeight, 0, nullptr, DI_NORMAL);
            ::SelectObject(memory, old);
            ::DrawStateW(hdc, brush, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, point.x, point.y, m_nWidth,
                         m_nHeight, DST_BITMAP | DSS_MONO);
        }
        if (bitmap)
            ::DeleteObject(bitmap);
        if (memory)
            ::DeleteDC(memory);
    }
    ::DeleteObject(brush);
}

// Returns a new icon that the caller must destroy, even when the width is unchanged and it is a
// plain copy.
HICON TKPScaleIcon(HICON icon, int fromWidth, int fromHeight, int toWidth)
{
    if (!icon || toWidth == 0 || (fromWidth == 0 && fromHeight == 0))
        return nullptr;
    if (fromWidth == toWidth)
        return ::CopyIcon(icon);
    if (fromWidth == 0)
        return nullptr;
    // MulDiv rounds to nearest: 16 by 15 scaled to width 24 gives 22.5, so 23 high.
    const int toHeight = ::MulDiv(fromHeight, toWidth, fromWidth);
    HIMAGELIST list = ImageList_Create(toWidth, toHeight, ILC_COLOR32 | ILC_MASK, 1, 1);
    if (!list)
        return nullptr;
    HICON scaled = nullptr;
    // Index -1 appends the icon, and the list stores it at its own image size, which does the
    // scaling.
    if (ImageList_ReplaceIcon(list, -1, icon) >= 0)
        scaled = ImageList_GetIcon(list, 0, ILD_NORMAL);
    ImageList_Destroy(list);
    return scaled;
}

// Returns a new image whose first reference belongs to the caller, and null for an alpha or empty
// image. Its SetIcon call makes the owning set release its scaled copies, so a caller working on
// one of those must hold a reference to it for the whole call.
CTKPImageIcon* CTKPImageIcon::CreateScaledCopy(int width)
{
    if (!m_hIcon.GetIcon() || m_nWidth == 0)
        return nullptr;
    HICON normal = TKPScaleIcon(m_hIcon.GetIcon(), m_nWidth, m_nHeight, width);
    if (!normal)
        return nullptr;
    auto* copy = new CTKPImageIcon(m_nID, width, ::MulDiv(m_nHeight, width, m_nWidth), m_pIconSet);
    // Must precede the loop below, as SetIcon clears every slot. It copies the borrowed icon,
    // which is why the original is destroyed right after.
    copy->SetIcon(CTKPIconHandle(normal));
    ::DestroyIcon(normal);
    const struct {
        CTKPIconHandle& from;
        CTKPIconHandle& to;
    } slots[] = {{m_hDisabled, copy->m_hDisabled}, {m_hHot, copy->m_hHot}, {m_hChecked, copy->m_hChecked}};
    for (const auto& slot : slots) {
        if (!slot.from.GetIcon())
            continue;
        // A variant that cannot be scaled is left empty, and the copy then uses the usual
        // fallbacks.
        if (HICON scaled = TKPScaleIcon(slot.from.GetIcon(), m_nWidth, m_nHeight, width))
            slot.to.AttachIcon(scaled);
    }
    return copy;
}
