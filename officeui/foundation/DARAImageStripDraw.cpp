// Image strip drawing: the bracket around drawing with the shared DCs, one
// image in its states, aligned drawing, transparent copies, and the derived
// faded, shadow and greyed images.
#include "officeui/foundation/DARAImageStrip.h"

#include "officeui/foundation/DARABlendLibrary.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

namespace {

// In both raster operations the source is a black and white mask. This one paints the selected
// brush where the mask is black and keeps the destination where it is white; the next one does the
// reverse.
const DWORD kRopBrushWhereBlack = 0x00B8074A;
const DWORD kRopBrushWhereWhite = 0x00E20746;

bool IsNT()
{
    return !DARAGlobals().m_bIsWin9x;
}

// A 32-bit copy of the whole bitmap, or null.
HBITMAP CopyTo32(HBITMAP source, DWORD** bits)
{
    BITMAP bmp = {};
    if (!source || !::GetObjectW(source, sizeof(bmp), &bmp))
        return nullptr;
    LPVOID pv = nullptr;
    HBITMAP copy = CDARADCPainter::Create32BitDib(CSize(bmp.bmWidth, bmp.bmHeight), &pv);
    if (!copy)
        return nullptr;
    HDC src = ::CreateCompatibleDC(nullptr), dst = ::CreateCompatibleDC(nullptr);
    // A bitmap can be selected into only one DC at a time. If the source is still selected
    // elsewhere, this returns null and the copy fails, so callers must make their copies before
    // selecting the strip's bitmap into the shared DC.
    HGDIOBJ oldSrc = ::SelectObject(src, source);
    HGDIOBJ oldDst = ::SelectObject(dst, copy);
    // GDI may batch the blit. The flush that follows makes sure the pixels have arrived before a
    // caller reads or writes them through the bits pointer.
    const BOOL ok = oldSrc && oldDst && ::BitBlt(dst, 0, 0, bmp.bmWidth, bmp.bmHeight, src, 0, 0, SRCCOPY);
    ::GdiFlush();
    if (oldSrc)
        ::SelectObject(src, oldSrc);
    if (oldDst)
        ::SelectObject(dst, oldDst);
    ::DeleteDC(src);
    ::DeleteDC(dst);
    if (!ok) {
        ::DeleteObject(copy);
        return nullptr;
    }
    // The pointer leads into the bitmap's own memory, so it is valid only until the caller, who
    // now owns the copy, deletes it.
    if (bits)
        *bits = static_cast<DWORD*>(pv);
    return copy;
}

}  // namespace

void CDARAImageStrip::FillDitheredRect(CDC* pDC, const CRect& rect)
{
    CDARAGlobals& globals = DARAGlobals();
    // GDI's FillRect does not write a usable alpha value, which matters on glass. There the brush
    // is reduced to its plain colour and painted through the painter class instead.
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        LOGBRUSH lb = {};
        globals.m_brLight.GetLogBrush(&lb);
        CDARADCPainter(*pDC).DrawPixelRect(rect, lb.lbColor, (COLORREF)-1);
    } else {
        pDC->FillRect(&rect, &globals.m_brLight);
    }
}

// Opens the drawing bracket: selects the bitmap into the shared source DC and sets up the mask and
// memory bitmaps that DrawImage uses. After TRUE the caller must call EndDrawing with the same
// info, because the lock may still be held. After FALSE the lock has been given back and
// EndDrawing must not be called.
BOOL CDARAImageStrip::PrepareDrawing(CDARAImageDrawInfo& info, CSize sizeDest, BOOL bFadeInactive)
{
    if (!m_hbmImageWell)
        return FALSE;
    // The lock guards the DCs shared by the strips and stays held until EndDrawing.
    // s_bMultiThreaded must therefore not change inside a bracket, or enter and leave would no
    // longer match.
    if (s_bMultiThreaded)
        ::EnterCriticalSection(&s_lock);
    auto fail = [&]() {
        if (s_bMultiThreaded)
            ::LeaveCriticalSection(&s_lock);
        return FALSE;
    };
    // The derived copies are made before the well is selected into the source DC below, since
    // copying needs to select the well into a DC of its own.
    if (bFadeInactive && m_nBitsPerPixel < 32 && !m_hbmImageLight)
        CreateDerivedImage(0);
    // The shadow copy is made on first need, and only if the look shadows hot images and no high
    // contrast scheme is on. Without it DrawImage builds shadows from the mask.
    if (m_nBitsPerPixel < 32 && !m_hbmImageShadow) {
        CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
        if (vm && vm->m_bShadowHotImages && !DARAGlobals().m_bIsWhiteHighContrast &&
            !DARAGlobals().m_bIsBlackHighContrast)
            CreateDerivedImage(1);
    }
    m_bStretch = FALSE;
    // Fading needs an existing faded copy and a shallow image, unless deep images are allowed too.
    // A 4-bit strip passes, while an 8-bit strip passes only with m_bFadeDeepImages set.
    m_bFadeInactive = bFadeInactive && m_hbmImageLight && m_nBitsPerPixel > 0 &&
                      (m_nBitsPerPixel <= 4 || m_bFadeDeepImages);

    HBITMAP source = (m_bFadeInactive && m_nBitsPerPixel < 32) ? m_hbmImageLight : m_hbmImageWell;
    info.hbmSourceOld = static_cast<HBITMAP>(::SelectObject(SourceDC(), source));
    if (!info.hbmSourceOld)
        return fail();

    if (m_bCreateMonoDC) {
        // The mask is two pixels larger than the image each way, 18 x 17 for a 16 x 15 image,
        // which leaves room for the copy that CreateMask shifts by one pixel.
        info.hbmMask = ::CreateBitmap(m_sizeImage.cx + 2, m_sizeImage.cy + 2, 1, 1, nullptr);
        info.hbmMaskOld = info.hbmMask ? static_cast<HBITMAP>(::SelectObject(MaskDC(), info.hbmMask)) : nullptr;
        // The half-made bracket is undone here: the mask is freed and the old bitmap goes back
        // into the source DC before the lock is released.
        if (!info.hbmMaskOld) {
            if (info.hbmMask)
                ::DeleteObject(info.hbmMask);
            info.hbmMask = nullptr;
            ::SelectObject(SourceDC(), info.hbmSourceOld);
            return fail();
        }
    }

    // A destination size with a zero or negative side means drawing at the image's own size.
    m_sizeImageDest = (sizeDest.cx > 0 && sizeDest.cy > 0) ? sizeDest : m_sizeImage;
    // With neither scaling nor a transparent colour DrawImage can paint straight onto the caller's
    // DC, so no memory DC is made. DrawImage detects this by the missing handle.
    if (m_sizeImageDest == m_sizeImage && EffectiveTransparent() == (COLORREF)-1)
        return TRUE;

    m_bStretch = m_sizeImageDest != m_sizeImage;
    HDC screen = ::GetDC(nullptr);
    m_dcMem.Attach(::CreateCompatibleDC(screen));
    m_bmpMem.Attach(::CreateCompatibleBitmap(screen, m_sizeImage.cx + 2, m_sizeImage.cy + 2));
    ::ReleaseDC(nullptr, screen);
    // The DC's first bitmap is remembered because EndDrawing must select it back before m_bmpMem
    // can be deleted.
    m_pBmpOriginal = m_dcMem.SelectObject(&m_bmpMem);
    return TRUE;
}

// Closes the bracket opened by a successful PrepareDrawing, undoing its steps and leaving the lock
// last, once the shared DCs have their old bitmaps back.
void CDARAImageStrip::EndDrawing(CDARAImageDrawInfo& info)
{
    // The mask has to leave its DC before it is deleted, as GDI does not delete a bitmap that is
    // still selected. m_bCreateMonoDC must keep its value through the bracket for this to run.
    if (m_bCreateMonoDC && info.hbmMask) {
        ::SelectObject(MaskDC(), info.hbmMaskOld);
        ::DeleteObject(info.hbmMask);
        info.hbmMask = nullptr;
    }
    if (info.hbmSourceOld)
        ::SelectObject(SourceDC(), info.hbmSourceOld);
    // GetLastDrawnRect therefore gives a result only between a DrawImage call and the end of its
    // bracket.
    m_rectLastDraw.SetRectEmpty();
    const bool hadMem = m_dcMem.GetSafeHdc() != nullptr;
    m_sizeImageDest = CSize(0, 0);
    if (hadMem) {
        if (m_pBmpOriginal)
            m_dcMem.SelectObject(m_pBmpOriginal);
        m_pBmpOriginal = nullptr;
        m_bmpMem.DeleteObject();
        ::DeleteDC(m_dcMem.Detach());
    }
    m_bFadeInactive = FALSE;
    if (s_bMultiThreaded)
        ::LeaveCriticalSection(&s_lock);
}

// Builds a mask in which the image is black and its background white. It relies on PrepareDrawing
// having put a mask bitmap into the mask DC and the strip into the source DC.
void CDARAImageStrip::CreateMask(int iImage, BOOL bHilight, BOOL bHilightShadow)
{
    CDC& mask = MaskDC();
    CDC& source = SourceDC();
    mask.PatBlt(0, 0, m_sizeImage.cx + 2, m_sizeImage.cy + 2, WHITENESS);
    const COLORREF key = EffectiveTransparent() == (COLORREF)-1 ? DARAGlobals().m_clrFace : m_clrTransparent;
    // When a colour bitmap is copied to a monochrome one, GDI turns pixels equal to the source
    // DC's background colour white and all others black. Setting the key as background colour thus
    // separates the image from its surroundings.
    source.SetBkColor(key);
    mask.BitBlt(0, 0, m_sizeImage.cx, m_sizeImage.cy, &source, iImage * m_sizeImage.cx, 0, SRCCOPY);
    // A second pass ORs in the pixels of the highlight colour, so that they count as background as
    // well.
    if (bHilight) {
        source.SetBkColor(DARAGlobals().m_clrHighlight);
        mask.BitBlt(0, 0, m_sizeImage.cx, m_sizeImage.cy, &source, iImage * m_sizeImage.cx, 0, SRCPAINT);
    }
    // ANDing the mask with itself moved by one pixel extends the black part down and to the right:
    // a black pixel at (3, 3) also blackens (4, 4). This keeps the highlight fill off the embossed
    // edge.
    if (bHilightShadow)
        mask.BitBlt(1, 1, m_sizeImage.cx + 1, m_sizeImage.cy + 1, &mask, 0, 0, SRCAND);
}

// Draws one image in the requested state, either directly onto pDC or first into m_dcMem at the
// origin and from there to x, y. It works only inside a PrepareDrawing bracket and may run several
// times in one, so what it changes in the source DC and m_bStretch is put back on each way out.
BOOL CDARAImageStrip::DrawImage(CDC* pDC, int x, int y, int iImage, BOOL bHilite, BOOL bDisabled,
                                BOOL bIndeterminate, BOOL bShadow, BOOL bInactive, BYTE alphaSrc)
{
    if (iImage < 0 || iImage >= m_iCount)
        return FALSE;
    CDARAGlobals& globals = DARAGlobals();
    // Screens with 8 bits per pixel or fewer show no shadow; skipping it counts as success.
    if (bShadow && globals.m_nBitsPerPixel <= 8)
        return TRUE;
    const bool canBlend = CDARABlendLibrary::s_pfnAlphaBlend != nullptr;

    m_rectLastDraw.SetRect(x, y, x + m_sizeImageDest.cx, y + m_sizeImageDest.cy);
    // The mask exists only at the image's own size, so scaled drawing drops these two states. The
    // test must come before m_bStretch is cleared for blending below.
    if (m_bStretch)
        bHilite = bIndeterminate = FALSE;

    bool switchedSource = false;
    // PrepareDrawing left the faded copy in the source DC. Only an inactive image that is not
    // disabled uses it; in other cases the normal bitmap is swapped in and must be swapped out
    // again before returning.
    if (m_bFadeInactive && m_nBitsPerPixel < 32 && !(bInactive && !bDisabled)) {
        ::SelectObject(SourceDC(), m_hbmImageWell);
        switchedSource = true;
    }
    const BOOL savedStretch = m_bStretch;
    bool blendStretch = false;
    // AlphaBlend scales by itself, so the detour through the memory DC is turned off for this call
    // and the target size is passed to the blend instead.
    if (m_nBitsPerPixel == 32 && canBlend && m_bStretch) {
        m_bStretch = FALSE;
        blendStretch = true;
    }
    // With blending, transparency comes from the alpha channel and no key colour is needed. For
    // shallow images on glass the alpha is made from the key further down.
    const COLORREF transparent =
        ((m_nBitsPerPixel == 32 || CDARADCPainter::m_bIsDrawOnGlass) && canBlend) ? (COLORREF)-1 : m_clrTransparent;

    const bool toMemory = m_bStretch || transparent != (COLORREF)-1;
    CDC* target = toMemory && m_dcMem.GetSafeHdc() ? &m_dcMem : pDC;
    const int tx = target == pDC ? x : 0, ty = target == pDC ? y : 0;
    // Images lie side by side, so the index selects a column: with 16-pixel images, number 3
    // starts at 48, and a part starting at 2 inside it is read from 50.
    const int sx = iImage * m_sizeImage.cx + m_rectSubImage.left, sy = m_rectSubImage.top;
    const CSize src = m_rectSubImage.IsRectEmpty() ? m_sizeImage : m_rectSubImage.Size();

    COLORREF skip = transparent;
    if (target == &m_dcMem) {
        CRect cell(0, 0, m_sizeImage.cx, m_sizeImage.cy);
        // The memory cell is first filled with the colour that the final DrawTransparent leaves
        // out, so pixels that nothing paints stay see-through. If no key is set, that colour is
        // the face colour in both places.
        if (transparent != (COLORREF)-1 && transparent != globals.m_clrFace) {
            CBrush brush(transparent);
            target->FillRect(&cell, &brush);
        } else {
            target->FillRect(&cell, &globals.m_brFace);
        }
        if (bDisabled && globals.m_nBitsPerPixel == 16)
            skip = target->GetPixel(0, 0);
    }

    bool disabledByBlend = false;
    // On screens of 24 bits and more the disabled look comes from a weaker blend or from greying
    // the drawn pixels, not from the mask, so the flag moves to disabledByBlend.
    if (bDisabled && globals.m_nBitsPerPixel >= 24) {
        bDisabled = FALSE;
        disabledByBlend = true;
    }
    if (bShadow && m_nBitsPerPixel == 32 && canBlend)
        bShadow = FALSE;

    BOOL result = TRUE;
    if (bHilite || bDisabled || bShadow) {
        CDC& source = SourceDC();
        // The ready-made shadow copy has the same layout as the strip, so the same source position
        // applies.
        if (bShadow && m_hbmImageShadow) {
            HGDIOBJ old = ::SelectObject(source, m_hbmImageShadow);
            target->BitBlt(tx, ty, src.cx, src.cy, &source, sx, sy, SRCCOPY);
            ::SelectObject(source, old);
        } else {
            if (bDisabled || bIndeterminate || bShadow) {
                CreateMask(iImage, TRUE, FALSE);
                CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
                // A look may give image shadows a colour of its own.
                COLORREF shadow = vm ? vm->GetImageShadowColor() : (COLORREF)-1;
                if (shadow == (COLORREF)-1)
                    shadow = m_clrImageShadow;
                // A monochrome source takes the target's text colour for its black pixels and the
                // background colour for its white ones. Both are set for the raster operation and
                // restored afterwards.
                const COLORREF oldText = target->SetTextColor(bShadow ? shadow : RGB(0, 0, 0));
                const COLORREF oldBk = target->SetBkColor(RGB(255, 255, 255));
                // The embossed look is a highlight copy one pixel down and to the right. It must
                // be painted first, so that the shadow copy below covers it and only the edge
                // remains visible.
                if (bDisabled && vm && vm->m_bEmbossDisabled && globals.m_hbrSysHighlight) {
                    HGDIOBJ oldBrush = ::SelectObject(*target, globals.m_hbrSysHighlight);
                    target->BitBlt(tx + 1, ty + 1, src.cx + 2, src.cy + 2, &MaskDC(), 0, 0, kRopBrushWhereBlack);
                    ::SelectObject(*target, oldBrush);
                }
                HGDIOBJ oldBrush = ::SelectObject(*target, globals.m_hbrSysShadow);
                target->BitBlt(tx, ty, src.cx + 2, src.cy + 2, &MaskDC(), 0, 0, kRopBrushWhereBlack);
                ::SelectObject(*target, oldBrush);
                target->SetTextColor(oldText);
                target->SetBkColor(oldBk);
            }
            if (bHilite || bIndeterminate) {
                CBrush* oldBrush = target->SelectObject(&globals.m_brLight);
                // This pass fills the white part of the mask, the area around the image. For an
                // indeterminate image, pixels in the highlight colour are not counted as
                // background and stay unfilled.
                CreateMask(iImage, !bIndeterminate, bDisabled);
                const COLORREF oldText = target->SetTextColor(RGB(0, 0, 0));
                const COLORREF oldBk = target->SetBkColor(RGB(255, 255, 255));
                target->BitBlt(tx, ty, src.cx, src.cy, &MaskDC(), 0, 0, kRopBrushWhereWhite);
                target->SetTextColor(oldText);
                target->SetBkColor(oldBk);
                target->SelectObject(oldBrush);
            }
        }
    } else {
        bool drawn = false;
        if (canBlend && (m_nBitsPerPixel == 32 || CDARADCPainter::m_bIsDrawOnGlass)) {
            BYTE alpha = alphaSrc;
            if (disabledByBlend)
                alpha = s_nDisabledImageAlpha;
            // The fade value is set last and so wins: an image that is both disabled and faded is
            // blended at 150, not 127. Either one replaces the caller's alpha.
            if (bInactive && m_bFadeInactive)
                alpha = s_nFadedImageAlpha;
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
            const CSize dest = blendStretch ? m_sizeImageDest : src;
            // AlphaBlend with per-pixel alpha needs a 32-bit source, so a shallower strip goes
            // through a temporary 32-bit copy that gets its alpha below.
            if (globals.m_bIsWin9x || m_nBitsPerPixel != 32) {
                LPVOID bits = nullptr;
                HBITMAP temp = CDARADCPainter::Create32BitDib(src, &bits);
                if (!temp)
                    result = FALSE;
                else {
                    CDC tempDc;
                    tempDc.CreateCompatibleDC(nullptr);
                    HGDIOBJ old = ::SelectObject(tempDc, temp);
                    if (globals.m_bIsWin9x)
                        tempDc.FillRect(CRect(0, 0, src.cx, src.cy), &globals.m_brFace);
                    tempDc.BitBlt(0, 0, src.cx, src.cy, &SourceDC(), sx, sy, SRCCOPY);
                    ::GdiFlush();
                    if (!globals.m_bIsWin9x) {
                        DWORD* px = static_cast<DWORD*>(bits);
                        // DIB pixels hold red in the higher byte and blue in the lowest, the
                        // reverse of COLORREF, so RGB(192, 0, 128) becomes 0xC00080. Without a key
                        // colour the value is 0xFFFFFFFF, which a pixel cut to 24 bits cannot
                        // equal, so the whole image turns opaque.
                        const DWORD key = m_clrTransparent == (COLORREF)-1
                                              ? 0xFFFFFFFF
                                              : ((GetRValue(m_clrTransparent) << 16) |
                                                 (GetGValue(m_clrTransparent) << 8) | GetBValue(m_clrTransparent));
                        // Key pixels become fully transparent with zero colour, and the others get
                        // alpha 255. Both forms are valid premultiplied pixels.
                        for (size_t i = 0, n = static_cast<size_t>(src.cx) * src.cy; i < n; ++i)
                            px[i] = (px[i] & 0xFFFFFF) == key ? 0 : (px[i] | 0xFF000000);
                    }
                    drawn = CDARABlendLibrary::s_pfnAlphaBlend(*target, tx, ty, src.cx, src.cy, tempDc, 0, 0, src.cx,
                                                               src.cy, blend) != FALSE;
                    ::SelectObject(tempDc, old);
                    ::DeleteObject(temp);
                }
                if (!result) {
                    // This early return skips the restoring code at the end of the method, so it
                    // has to do the same work itself.
                    if (switchedSource)
                        ::SelectObject(SourceDC(), m_hbmImageLight);
                    m_bStretch = savedStretch;
                    return FALSE;
                }
            } else {
                drawn = CDARABlendLibrary::s_pfnAlphaBlend(*target, tx, ty, dest.cx, dest.cy, SourceDC(), sx, sy,
                                                           src.cx, src.cy, blend) != FALSE;
            }
        }
        // A plain copy serves when blending is unavailable or has failed. The disabled look is
        // then made by greying the copied pixels on the target.
        if (!drawn) {
            target->BitBlt(tx, ty, src.cx, src.cy, &SourceDC(), sx, sy, SRCCOPY);
            if (disabledByBlend) {
                CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
                const COLORREF key = skip == (COLORREF)-1 ? globals.m_clrFace : skip;
                CDARADCPainter(*target).GrayRect(CRect(tx, ty, tx + src.cx + 2, ty + src.cy + 2), -1, key,
                                                 vm ? vm->GetToolbarDisabledColor() : (COLORREF)-1);
            }
        }
    }

    // The finished cell now goes from memory to the caller's DC, and scaling takes place only in
    // this last step. If the image was drawn directly onto pDC, nothing is left to do here.
    if (m_bStretch) {
        DrawTransparent(*pDC, x, y, src.cx, src.cy, &m_dcMem, 0, 0,
                        transparent == (COLORREF)-1 ? globals.m_clrFace : transparent, m_sizeImageDest.cx,
                        m_sizeImageDest.cy);
    } else if (transparent != (COLORREF)-1 && target == &m_dcMem) {
        DrawTransparent(*pDC, x, y, src.cx, src.cy, &m_dcMem, 0, 0, transparent);
    }

    if (switchedSource)
        ::SelectObject(SourceDC(), m_hbmImageLight);
    m_bStretch = savedStretch;
    return result;
}

// Places an image or a part of one in a rectangle. Alignment 0, 1 and 2 mean left, centre and
// right, or top, centre and bottom; another value stretches the image along that axis. It opens
// its own bracket when needed, so it must not be called inside another one of the same strip.
BOOL CDARAImageStrip::DrawImageAligned(CDC* pDC, const CRect& rectDest, int iImage, int nHorzAlign,
                                       int nVertAlign, CRect rectSrc, BYTE alphaSrc)
{
    // A strip without bitmap draws nothing.
    if (!m_hbmImageWell)
        return FALSE;
    // An empty source rectangle stands for the whole image. It can still be empty afterwards if
    // the strip has no image size.
    if (rectSrc.IsRectEmpty())
        rectSrc.SetRect(0, 0, m_sizeImage.cx, m_sizeImage.cy);
    if (rectSrc.IsRectEmpty())
        return FALSE;
    CRect placed = rectDest;
    const int sw = rectSrc.Width(), sh = rectSrc.Height();
    if (nHorzAlign == 0 || nHorzAlign == 1 || nHorzAlign == 2) {
        if (nHorzAlign == 0)
            placed.right = placed.left + sw;
        else if (nHorzAlign == 1) {
            placed.left = rectDest.left + (rectDest.Width() - sw) / 2;
            placed.right = placed.left + sw;
        } else {
            placed.left = rectDest.right - sw;
            placed.right = rectDest.right;
        }
        CRect clipped;
        clipped.IntersectRect(&placed, &rectDest);
        // An image wider than its place is cropped, not shrunk. Centring 16 columns in 10 puts the
        // left edge at -3; the visible part is 10 wide, so source columns 3 up to 13 are drawn at
        // their own size.
        if (clipped.Width() > 0 && clipped.Width() != sw) {
            rectSrc.left += clipped.left - placed.left;
            rectSrc.right = rectSrc.left + clipped.Width();
        }
        placed.left = clipped.left;
        placed.right = clipped.right;
    }
    if (nVertAlign == 0 || nVertAlign == 1 || nVertAlign == 2) {
        if (nVertAlign == 0)
            placed.bottom = placed.top + sh;
        else if (nVertAlign == 1) {
            placed.top = rectDest.top + (rectDest.Height() - sh) / 2;
            placed.bottom = placed.top + sh;
        } else {
            placed.top = rectDest.bottom - sh;
            placed.bottom = rectDest.bottom;
        }
        CRect clipped;
        clipped.IntersectRect(&placed, &rectDest);
        if (clipped.Height() > 0 && clipped.Height() != sh) {
            rectSrc.top += clipped.top - placed.top;
            rectSrc.bottom = rectSrc.top + clipped.Height();
        }
        placed.top = clipped.top;
        placed.bottom = clipped.bottom;
    }
    // An image that lies wholly outside the rectangle leaves an empty intersection and ends here.
    if (rectSrc.IsRectEmpty() || placed.IsRectEmpty())
        return FALSE;

    if (!DARAGlobals().m_bIsWin9x) {
        CDC& source = SourceDC();
        HGDIOBJ old = ::SelectObject(source, m_hbmImageWell);
        if (!old)
            return FALSE;
        BOOL ok = FALSE;
        const int cellX = iImage * m_sizeImage.cx;
        // Two cases can be drawn in one call without a bracket: 32-bit images by blending, and
        // images without a transparent colour by a plain stretch. An image with a key colour
        // leaves ok FALSE and takes the route below.
        if (m_nBitsPerPixel == 32 && CDARABlendLibrary::s_pfnAlphaBlend) {
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, alphaSrc, AC_SRC_ALPHA};
            ok = CDARABlendLibrary::s_pfnAlphaBlend(*pDC, placed.left, placed.top, placed.Width(), placed.Height(),
                                                    source, cellX + rectSrc.left, rectSrc.top, rectSrc.Width(),
                                                    rectSrc.Height(), blend);
        } else if (m_clrTransparent == (COLORREF)-1) {
            ok = pDC->StretchBlt(placed.left, placed.top, placed.Width(), placed.Height(), &source,
                                 cellX + rectSrc.left, rectSrc.top, rectSrc.Width(), rectSrc.Height(), SRCCOPY);
        }
        ::SelectObject(source, old);
        // A direct copy that did not happen goes the bracketed way below.
        if (ok)
            return TRUE;
    }

    // No image state is requested below, so no mask is needed. Switching it off spares
    // PrepareDrawing the extra bitmap, and the strip's setting is restored on both ways out.
    const BOOL savedMask = m_bCreateMonoDC;
    m_bCreateMonoDC = FALSE;
    CDARAImageDrawInfo info;
    if (!PrepareDrawing(info, placed.Size(), FALSE)) {
        m_bCreateMonoDC = savedMask;
        return FALSE;
    }
    // DrawImage takes the part to draw from this member. It must be emptied afterwards, or later
    // calls would draw only that part of their images.
    m_rectSubImage = rectSrc;
    const BOOL result = DrawImage(pDC, placed.left, placed.top, iImage, FALSE, FALSE, FALSE, FALSE, FALSE, alphaSrc);
    m_rectSubImage.SetRectEmpty();
    EndDrawing(info);
    m_bCreateMonoDC = savedMask;
    return result;
}

// Copies a rectangle while leaving out one colour, through TransparentBlt if that is available and
// succeeds, otherwise with a mask. A destination size of -1 means the same as the source.
void CDARAImageStrip::DrawTransparent(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, CDC* pDcImage,
                                      int nXSrc, int nYSrc, COLORREF colorTransparent, int nWidthDest,
                                      int nHeightDest)
{
    const int cx = nWidthDest == -1 ? nWidth : nWidthDest;
    const int cy = nHeightDest == -1 ? nHeight : nHeightDest;
    if (CDARABlendLibrary::s_pfnTransparentBlt && !s_bIsRTL &&
        CDARABlendLibrary::s_pfnTransparentBlt(hdcDest, nXDest, nYDest, cx, cy, *pDcImage, nXSrc, nYSrc, nWidth,
                                               nHeight, colorTransparent))
        return;

    // The fallback scales first and builds the mask from the scaled pixels, so mask and image
    // match exactly.
    HDC image = ::CreateCompatibleDC(hdcDest);
    HBITMAP imageBmp = ::CreateCompatibleBitmap(hdcDest, cx, cy);
    HGDIOBJ oldImage = ::SelectObject(image, imageBmp);
    if (cx == nWidth && cy == nHeight)
        ::BitBlt(image, 0, 0, cx, cy, *pDcImage, nXSrc, nYSrc, SRCCOPY);
    else
        ::StretchBlt(image, 0, 0, cx, cy, *pDcImage, nXSrc, nYSrc, nWidth, nHeight, SRCCOPY);

    // The mask is white where the image has the key colour. ANDing it onto the image blackens
    // those pixels, ANDing it onto the destination blackens the places the image will cover, and
    // the final OR joins the two: a key pixel leaves D as D | 0, an image pixel gives 0 | P.
    HDC mask = ::CreateCompatibleDC(hdcDest);
    HBITMAP maskBmp = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    HGDIOBJ oldMask = ::SelectObject(mask, maskBmp);
    ::SetBkColor(image, colorTransparent);
    ::BitBlt(mask, 0, 0, cx, cy, image, 0, 0, SRCCOPY);

    ::SetBkColor(image, RGB(0, 0, 0));
    ::SetTextColor(image, RGB(255, 255, 255));
    ::BitBlt(image, 0, 0, cx, cy, mask, 0, 0, SRCAND);

    ::SetBkColor(hdcDest, RGB(255, 255, 255));
    ::SetTextColor(hdcDest, RGB(0, 0, 0));
    ::BitBlt(hdcDest, nXDest, nYDest, cx, cy, mask, 0, 0, SRCAND);
    ::BitBlt(hdcDest, nXDest, nYDest, cx, cy, image, 0, 0, SRCPAINT);

    ::SelectObject(mask, oldMask);
    ::DeleteObject(maskBmp);
    ::DeleteDC(mask);
    ::SelectObject(image, oldImage);
    ::DeleteObject(imageBmp);
    ::DeleteDC(image);
}

// Remakes only the copies that already exist; missing ones are left to PrepareDrawing. Call it
// outside a drawing bracket, since the well must be free to be selected for copying.
void CDARAImageStrip::RefreshDerivedImages()
{
    if (m_nDerivedColorsVersion == g_nBarColorsVersion)
        return;
    if (m_hbmImageLight)
        CreateDerivedImage(0);
    if (m_hbmImageShadow)
        CreateDerivedImage(1);
    // CreateDerivedImage records the version as well, but it does not run when the strip holds no
    // copies.
    m_nDerivedColorsVersion = g_nBarColorsVersion;
}

// Makes the faded copy for kind 0 and the shadow copy for other values, replacing the previous
// one. TRUE does not promise a copy: on a low-colour screen the slot stays null, so users must
// test the handle.
BOOL CDARAImageStrip::CreateDerivedImage(int nKind)
{
    if (nKind == 0) {
        // The same depth limit as in PrepareDrawing applies. It returns before the slot is
        // touched, so an existing faded copy survives the refusal.
        if (m_nBitsPerPixel == 0 || (m_nBitsPerPixel > 4 && !m_bFadeDeepImages))
            return FALSE;
    }
    HBITMAP& slot = nKind == 0 ? m_hbmImageLight : m_hbmImageShadow;
    if (slot)
        ::DeleteObject(slot);
    slot = nullptr;
    m_nDerivedColorsVersion = g_nBarColorsVersion;
    CDARAGlobals& globals = DARAGlobals();
    if (!m_hbmImageWell || globals.m_nBitsPerPixel <= 8 || !IsNT())
        return TRUE;
    const COLORREF key = EffectiveTransparent() == (COLORREF)-1 ? globals.m_clrFace : m_clrTransparent;
    if (nKind == 0) {
        slot = CreateFadedCopy(m_hbmImageWell, key, m_nFadePercentage);
        return slot != nullptr;
    }
    DWORD* bits = nullptr;
    HBITMAP copy = CopyTo32(m_hbmImageWell, &bits);
    if (!copy)
        return FALSE;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    // A look may give image shadows a colour of its own.
    COLORREF shadow = vm ? vm->GetImageShadowColor() : (COLORREF)-1;
    if (shadow == (COLORREF)-1)
        shadow = globals.m_nBitsPerPixel <= 8
                     ? globals.m_clrShadow
                     : CDARADCPainter::ScaleColor(vm ? vm->GetToolbarFadeColor() : globals.m_clrBarFace, 67);
    BITMAP bmp = {};
    ::GetObjectW(copy, sizeof(bmp), &bmp);
    const DWORD keyPx = (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
    const DWORD shadowPx =
        0xFF000000 | (GetRValue(shadow) << 16) | (GetGValue(shadow) << 8) | GetBValue(shadow);
    // The shape is kept and its colours are dropped: pixels that differ from the key become one
    // opaque shadow colour. The top byte is masked out because the copy's alpha has no part in the
    // comparison. Rows of 32-bit pixels have no padding, so one index runs through the whole
    // bitmap.
    for (size_t i = 0, n = static_cast<size_t>(bmp.bmWidth) * bmp.bmHeight; i < n; ++i)
        if ((bits[i] & 0xFFFFFF) != keyPx)
            bits[i] = shadowPx;
    slot = copy;
    return TRUE;
}

HBITMAP CDARAImageStrip::CreateFadedCopy(HBITMAP hbmSource, COLORREF clrTransparent, int nPercentage)
{
    HBITMAP copy = CopyTo32(hbmSource, nullptr);
    if (!copy)
        return nullptr;
    const COLORREF key = clrTransparent == (COLORREF)-1 ? DARAGlobals().m_clrFace : clrTransparent;
    BITMAP bmp = {};
    ::GetObjectW(copy, sizeof(bmp), &bmp);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, copy);
    // The copy is selected only for this step and released before it is returned, so the caller
    // can select it into another DC at once.
    CDARADCPainter(dc).HighlightArea(CRect(0, 0, bmp.bmWidth, bmp.bmHeight), nPercentage, key, 0, (COLORREF)-1);
    ::SelectObject(dc, old);
    return copy;
}

BOOL CDARAImageStrip::GrayImages(int nGrayPercentage)
{
    // A shared view's bitmap belongs to its source.
    if (m_bShared)
        return FALSE;
    // The request is recorded even when the strip has no bitmap or the screen is too shallow, in
    // which cases TRUE is returned without any greying.
    m_bIsGray = TRUE;
    m_nGrayPercentage = nGrayPercentage;
    CDARAGlobals& globals = DARAGlobals();
    if (!m_hbmImageWell || globals.m_nBitsPerPixel <= 8 || !IsNT())
        return TRUE;
    DWORD* bits = nullptr;
    HBITMAP copy = CopyTo32(m_hbmImageWell, &bits);
    if (!copy)
        return FALSE;
    // Zero or a negative value selects 130 percent, while m_nGrayPercentage keeps the number as it
    // was given.
    const int percentage = nGrayPercentage > 0 ? nGrayPercentage : 130;
    BITMAP bmp = {};
    ::GetObjectW(copy, sizeof(bmp), &bmp);
    if (m_nBitsPerPixel == 32 && CDARABlendLibrary::s_pfnAlphaBlend) {
        const double f = percentage / 100.0;
        for (size_t i = 0, n = static_cast<size_t>(bmp.bmWidth) * bmp.bmHeight; i < n; ++i) {
            const DWORD px = bits[i];
            const int a = static_cast<int>(px >> 24);
            // A fully transparent pixel has no colour to recover, and going on would divide by
            // zero.
            if (a == 0) {
                bits[i] = 0;
                continue;
            }
            // The pixels are premultiplied: grey the real colour, then
            // premultiply once again.
            auto un = [a](int c) { return std::min(255, c * 255 / a); };
            // Dividing by alpha gives back the real colour: at alpha 128 a stored 64 becomes 64 *
            // 255 / 128 = 127. The limit of 255 catches channels larger than their alpha.
            const COLORREF clr = RGB(un((px >> 16) & 0xFF), un((px >> 8) & 0xFF), un(px & 0xFF));
            double H, S, L;
            CDARADCPainter::RgbToHls(clr, &H, &S, &L);
            // Zero saturation leaves only the lightness, which is then scaled by the percentage,
            // with 130 giving the factor 1.3.
            const COLORREF grey = CDARADCPainter::ScaleColorChannels(CDARADCPainter::HlsToRgb(H, L, 0), f, f, f);
            auto pre = [a](int c) { return static_cast<DWORD>(c * a / 255); };
            // Multiplying by alpha again keeps each channel at or below the alpha, as AlphaBlend
            // requires. A channel of 127 at alpha 128 is stored as 63.
            bits[i] = (static_cast<DWORD>(a) << 24) | (pre(GetRValue(grey)) << 16) | (pre(GetGValue(grey)) << 8) |
                      pre(GetBValue(grey));
        }
    } else {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, copy);
        CDARADCPainter(dc).GrayRect(CRect(0, 0, bmp.bmWidth, bmp.bmHeight), percentage,
                                    EffectiveTransparent() == (COLORREF)-1 ? globals.m_clrFace : m_clrTransparent,
                                    (COLORREF)-1);
        ::SelectObject(dc, old);
    }
    // The grey copy is handed over as the strip's new bitmap, so it is not deleted here.
    SetWell(copy);
    return TRUE;
}
