/*
 * Draws skinned control parts from an image strip cut into nine pieces: corners, sides that
 * stretch along one axis, and an interior that stretches both ways. Create loads the strip and
 * completes the piece rectangles in m_Params, which the drawing then reads, so a flip or resize
 * has to change both. Draw fills the interior and lays the frame over it, both taking the state's
 * source area from StateSource. The shadow renderer generates its bitmap instead of loading one,
 * and draws only the edges on which the shadow falls.
 */
#include "officeui/foundation/DARAControlRenderer.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"

IMPLEMENT_DYNCREATE(CDARAControlRenderer, CObject)
IMPLEMENT_DYNCREATE(CDARAShadowRenderer, CDARAControlRenderer)

// ---- parameters ----

CDARAControlRendererParams::CDARAControlRendererParams(LPCTSTR lpszResID, const CRect& rectImage,
                                                       const CRect& rectCorners, const CRect& rectSides,
                                                       const CRect& rectInter)
{
    Reset();
    SetResourceID(lpszResID);
    m_rectImage = rectImage;
    m_rectCorners = rectCorners;
    m_rectSides = rectSides;
    m_rectInter = rectInter;
}

void CDARAControlRendererParams::Reset()
{
    m_uiBmpResID = 0;
    m_strBmpResID.Empty();
    m_rectImage.SetRectEmpty();
    m_rectCorners.SetRectEmpty();
    m_rectSides.SetRectEmpty();
    m_rectInter.SetRectEmpty();
    // 0xFF000000 means that no transparent colour is given, and -1 below that there is no
    // recolouring; Create tests for exactly these values.
    m_clrTransparent = 0xFF000000;
    m_bPreMultiplyCheck = TRUE;
    m_clrBase = (COLORREF)-1;
    m_clrTarget = (COLORREF)-1;
}

// A name takes precedence over a number. Null means that neither is set, which Create treats as
// nothing to load.
LPCTSTR CDARAControlRendererParams::GetResourceID() const
{
    if (!m_strBmpResID.IsEmpty())
        return m_strBmpResID;
    return m_uiBmpResID ? MAKEINTRESOURCE(m_uiBmpResID) : nullptr;
}

void CDARAControlRendererParams::SetResourceID(LPCTSTR lpszID)
{
    // Values up to 0xFFFF are resource numbers carried in the pointer, as MAKEINTRESOURCE makes
    // them, and must not be read as a string. Null lands here as number 0.
    if (reinterpret_cast<UINT_PTR>(lpszID) > 0xFFFF)
        m_strBmpResID = lpszID;
    else
        m_uiBmpResID = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszID));
}

CDARAControlRendererParams& CDARAControlRendererParams::operator=(const CDARAControlRendererParams& rSrc)
{
    m_uiBmpResID = rSrc.m_uiBmpResID;
    m_strBmpResID = rSrc.m_strBmpResID;
    m_rectImage = rSrc.m_rectImage;
    m_rectCorners = rSrc.m_rectCorners;
    m_rectSides = rSrc.m_rectSides;
    m_rectInter = rSrc.m_rectInter;
    m_clrTransparent = rSrc.m_clrTransparent;
    m_bPreMultiplyCheck = rSrc.m_bPreMultiplyCheck;
    m_clrBase = rSrc.m_clrBase;
    m_clrTarget = rSrc.m_clrTarget;
    return *this;
}

// ---- renderer ----

CDARAControlRenderer::~CDARAControlRenderer()
{
    CleanUp();
}

BOOL CDARAControlRenderer::Create(const CDARAControlRendererParams& params, BOOL bFlipvert)
{
    CleanUp();
    // A copy of its own, since the rectangles are completed and flipped below.
    m_Params = params;
    LPCTSTR id = m_Params.GetResourceID();
    // Naming no image is a valid choice: the call succeeds, and the strip stays empty.
    if (!id)
        return TRUE;
    m_Strip.SetImageSize(m_Params.m_rectImage.Size());
    m_Strip.SetPreMultiplyAutoCheck(m_Params.m_bPreMultiplyCheck);
    m_Strip.SetMapTo3DColors(FALSE);
    const BOOL loaded = m_Strip.Load(id, nullptr, FALSE);
    if (bFlipvert)
        m_Strip.FlipVertically();
    // The two derived images depend on the transparent colour, so they are made again, but only
    // when it really differs from the strip's.
    if (m_Params.m_clrTransparent != 0xFF000000 && m_Params.m_clrTransparent != m_Strip.GetTransparentColor()) {
        m_Strip.SetTransparentColor(m_Params.m_clrTransparent);
        m_Strip.CreateDerivedImage(0);
        m_Strip.CreateDerivedImage(1);
    }
    // Recolouring maps one colour to another, so it needs both.
    if (m_Params.m_clrBase != (COLORREF)-1 && m_Params.m_clrTarget != (COLORREF)-1)
        m_Strip.RecolorImages(m_Params.m_clrBase, m_Params.m_clrTarget);
    // For right-to-left layouts only 32-bit images without an explicit transparent colour are
    // mirrored.
    if (CDARAImageStrip::IsRTL() && m_Strip.GetImageWell() && m_Params.m_clrTransparent == 0xFF000000 &&
        m_Strip.GetBitsPerPixel() == 32)
        Mirror();

    CRect& corners = m_Params.m_rectCorners;
    CRect& sides = m_Params.m_rectSides;
    CRect& inter = m_Params.m_rectInter;
    const CSize image = m_Params.m_rectImage.Size();
    // Corners and sides hold four margins, not a rectangle, while the interior is a real rectangle
    // in the image. If missing, the sides take the corner margins and the interior what the
    // corners leave: a 20 x 20 image with margins of 4 gives 4, 4, 16, 16.
    if (sides.IsRectNull())
        sides = corners;
    if (inter.IsRectNull())
        inter.SetRect(corners.left, corners.top, image.cx - corners.right, image.cy - corners.bottom);
    // Done after the defaults are filled in, so that those are turned too. Top and bottom margins
    // change places and the interior is reflected: in an image 20 high, rows 4 to 14 become 6 to
    // 16.
    if (bFlipvert) {
        std::swap(corners.top, corners.bottom);
        std::swap(sides.top, sides.bottom);
        const int top = image.cy - inter.bottom, bottom = image.cy - inter.top;
        inter.top = top;
        inter.bottom = bottom;
    }
    // A named skin that did not load is a failure, not an empty success.
    return loaded;
}

// Finds where a state's picture lies. In a strip with one image the states are stacked downwards,
// so state 2 of a skin 16 high starts 32 lower; otherwise each state is an image of its own and
// the rectangle stays put.
CRect CDARAControlRenderer::StateSource(UINT index, int& image) const
{
    CRect src = m_Params.m_rectImage;
    if (m_Strip.GetCount() == 1) {
        src.OffsetRect(0, static_cast<int>(index) * m_Params.m_rectImage.Height());
        image = 0;
    } else {
        image = static_cast<int>(index);
    }
    return src;
}

void CDARAControlRenderer::DrawPart(CDC* pDC, const CRect& dest, const CRect& src, int image, int horz, int vert,
                                    BYTE alpha)
{
    m_Strip.DrawImageAligned(pDC, dest, image, horz, vert, src, alpha);
}

void CDARAControlRenderer::DrawFrame(CDC* pDC, CRect rect, UINT index, BYTE alphaSrc)
{
    const CRect& c = m_Params.m_rectCorners;
    const CRect& s = m_Params.m_rectSides;
    const int L = rect.left + c.left, T = rect.top + c.top, R = rect.right - c.right, B = rect.bottom - c.bottom;
    // Gives up only when nothing is left between the corners in both directions. A rectangle 10
    // wide and 30 high with margins of 5 has no middle columns, yet its left and right sides and
    // its corners are drawn.
    if (R <= L && B <= T)
        return;
    int image = 0;
    const CRect img = StateSource(index, image);
    const bool m = m_bMirror != FALSE;
    enum { kLeft = 0, kTop = 0, kCentre = 1, kRight = 2, kBottom = 2, kStretch = 3 };

    // In a mirrored strip the left piece lies at the right edge of the image, so only the source
    // changes; the destination and the margin used stay the same. The right side works the other
    // way round.
    if (B > T && s.left > 0)
        DrawPart(pDC, CRect(rect.left, T, rect.left + s.left, B),
                 m ? CRect(img.right - s.left, img.top + c.top, img.right, img.bottom - c.bottom)
                   : CRect(img.left, img.top + c.top, img.left + s.left, img.bottom - c.bottom),
                 image, kLeft, kStretch, alphaSrc);
    if (B > T && s.right > 0)
        DrawPart(pDC, CRect(rect.right - s.right, T, rect.right, B),
                 m ? CRect(img.left, img.top + c.top, img.left + s.right, img.bottom - c.bottom)
                   : CRect(img.right - s.right, img.top + c.top, img.right, img.bottom - c.bottom),
                 image, kRight, kStretch, alphaSrc);
    // The middle columns leave out the corners, whose widths change places when mirrored: in an
    // image 20 wide with margins 4 and 6 they are 4 to 14, or 6 to 16 mirrored.
    const int colL = m ? img.left + c.right : img.left + c.left;
    const int colR = m ? img.right - c.left : img.right - c.right;
    if (R > L && s.top > 0)
        DrawPart(pDC, CRect(L, rect.top, R, rect.top + s.top), CRect(colL, img.top, colR, img.top + s.top), image,
                 kStretch, kTop, alphaSrc);
    if (R > L && s.bottom > 0)
        DrawPart(pDC, CRect(L, rect.bottom - s.bottom, R, rect.bottom),
                 CRect(colL, img.bottom - s.bottom, colR, img.bottom), image, kStretch, kBottom, alphaSrc);
    // Only the left and right values are used; the rows are supplied for each corner below.
    const CRect leftCols = m ? CRect(img.right - c.left, 0, img.right, 0) : CRect(img.left, 0, img.left + c.left, 0);
    const CRect rightCols =
        m ? CRect(img.left, 0, img.left + c.right, 0) : CRect(img.right - c.right, 0, img.right, 0);
    // Corners get the whole rectangle as destination and are put in place by their alignment
    // alone.
    if (c.left > 0 && c.top > 0)
        DrawPart(pDC, rect, CRect(leftCols.left, img.top, leftCols.right, img.top + c.top), image, kLeft, kTop,
                 alphaSrc);
    if (c.right > 0 && c.top > 0)
        DrawPart(pDC, rect, CRect(rightCols.left, img.top, rightCols.right, img.top + c.top), image, kRight, kTop,
                 alphaSrc);
    if (c.left > 0 && c.bottom > 0)
        DrawPart(pDC, rect, CRect(leftCols.left, img.bottom - c.bottom, leftCols.right, img.bottom), image, kLeft,
                 kBottom, alphaSrc);
    if (c.right > 0 && c.bottom > 0)
        DrawPart(pDC, rect, CRect(rightCols.left, img.bottom - c.bottom, rightCols.right, img.bottom), image, kRight,
                 kBottom, alphaSrc);
}

BOOL CDARAControlRenderer::FillInterior(CDC* pDC, CRect rect, int nHorz, int nVert, UINT index, BYTE alphaSrc)
{
    CRect inter = m_Params.m_rectInter;
    // An empty interior is a skin with only a frame, so having nothing to fill counts as success.
    if (inter.IsRectEmpty())
        return TRUE;
    // Reflected within the image before the state's offset is added, since m_rectInter is relative
    // to one picture. With a width of 20, columns 4 to 14 are read from 6 to 16.
    if (m_bMirror) {
        const int width = m_Params.m_rectImage.Width();
        const int left = width - inter.right, right = width - inter.left;
        inter.left = left;
        inter.right = right;
    }
    int image = 0;
    const CRect img = StateSource(index, image);
    inter.OffsetRect(img.left, img.top);
    return m_Strip.DrawImageAligned(pDC, rect, image, nHorz, nVert, inter, alphaSrc);
}

BOOL CDARAControlRenderer::FillInterior(CDC* pDC, CRect rect, UINT index, BYTE alphaSrc)
{
    // 3 stretches in that direction, here in both.
    return FillInterior(pDC, rect, 3, 3, index, alphaSrc);
}

void CDARAControlRenderer::Draw(CDC* pDC, CRect rect, UINT index, BYTE alphaSrc)
{
    // The interior reaches up to the side margins, not the corner margins. Where corners are
    // larger than sides it runs beneath them, so the frame has to be drawn afterwards.
    const CRect& s = m_Params.m_rectSides;
    FillInterior(pDC, CRect(rect.left + s.left, rect.top + s.top, rect.right - s.right, rect.bottom - s.bottom), index,
                 alphaSrc);
    DrawFrame(pDC, rect, index, alphaSrc);
}

// Draws the state's whole picture as one piece, without cutting it up; nHorz and nVert take the
// same alignment values as the frame pieces.
BOOL CDARAControlRenderer::DrawImage(CDC* pDC, CRect rect, UINT index, int nHorz, int nVert, BYTE alphaSrc)
{
    if (!IsValid())
        return FALSE;
    int image = 0;
    const CRect src = StateSource(index, image);
    return m_Strip.DrawImageAligned(pDC, rect, image, nHorz, nVert, src, alphaSrc);
}

BOOL CDARAControlRenderer::ReLoad()
{
    if (!m_Strip.GetImageWell())
        return FALSE;
    m_Strip.ReloadImages();
    return TRUE;
}

// Toggles: a second call turns the strip back. The result is the new mirror state, so turning back
// returns FALSE as well. The margins stay as they are, and the drawing code swaps its source
// columns by m_bMirror.
BOOL CDARAControlRenderer::Mirror()
{
    if (!m_Strip.Mirror())
        return FALSE;
    m_bMirror = !m_bMirror;
    return m_bMirror;
}

void CDARAControlRenderer::CleanUp()
{
    m_Strip.Clear();
    // Takes the strip back to having no transparent colour, so that one set for the previous skin
    // does not carry over to the next.
    if (m_Strip.GetTransparentColor() != (COLORREF)-1) {
        m_Strip.SetTransparentColor((COLORREF)-1);
        m_Strip.CreateDerivedImage(0);
        m_Strip.CreateDerivedImage(1);
    }
    m_Params.Reset();
    m_bMirror = FALSE;
}

BOOL CDARAControlRenderer::CopyTo(CDARAControlRenderer& dest)
{
    // Copying onto itself is refused, because cleaning the destination would empty the source.
    if (&dest == this)
        return FALSE;
    dest.CleanUp();
    // If this fails, the destination stays cleaned out and does not get its old skin back.
    if (!m_Strip.CopyTo(dest.m_Strip))
        return FALSE;
    dest.m_Params = m_Params;
    dest.m_bMirror = m_bMirror;
    return TRUE;
}

// Enlarges the images with their picture and interior rectangles, but leaves the corner and side
// margins alone; ResizeImages scales those as well. A scale of 1.0 or less changes nothing and
// returns FALSE.
BOOL CDARAControlRenderer::SmoothResize(double dblScale)
{
    if (dblScale <= 1.0)
        return FALSE;
    if (!m_Strip.ResizeImages(dblScale))
        return FALSE;
    auto scale = [dblScale](CRect& r) {
        // Width and height are rounded on their own, so a size does not depend on its position: at
        // 1.5, left 3 and right 8 become 5 and 13, where scaling the right edge itself would give
        // 12.
        const int left = static_cast<int>(r.left * dblScale + 0.5), top = static_cast<int>(r.top * dblScale + 0.5);
        const int width = static_cast<int>(r.Width() * dblScale + 0.5);
        const int height = static_cast<int>(r.Height() * dblScale + 0.5);
        r.SetRect(left, top, left + width, top + height);
    };
    scale(m_Params.m_rectImage);
    scale(m_Params.m_rectInter);
    m_bIsScaled = TRUE;
    return TRUE;
}

BOOL CDARAControlRenderer::ResizeImages(double dblScale)
{
    if (!SmoothResize(dblScale))
        return FALSE;
    // These rectangles hold margins, so each of the four numbers is scaled by itself: 5 at 1.5
    // becomes 8. They are reached only after the images were resized, which keeps both in step.
    auto scale = [dblScale](CRect& r) {
        r.SetRect(static_cast<int>(r.left * dblScale + 0.5), static_cast<int>(r.top * dblScale + 0.5),
                  static_cast<int>(r.right * dblScale + 0.5), static_cast<int>(r.bottom * dblScale + 0.5));
    };
    scale(m_Params.m_rectCorners);
    scale(m_Params.m_rectSides);
    return TRUE;
}

// ---- shadow renderer ----

BOOL CDARAShadowRenderer::Create(const CDARAControlRendererParams&, BOOL) { return FALSE; }

BOOL CDARAShadowRenderer::Create(int nDepth, COLORREF clrBase, int iMinBrightness, int iMaxBrightness,
                                 BOOL bCanMirror)
{
    // A shadow already made with the same values is kept, so calling this before each drawing does
    // not build the bitmap again.
    if (m_Strip.GetImageWell() && m_nDepth == nDepth && m_clrBase == clrBase && m_iMinBrightness == iMinBrightness &&
        m_iMaxBrightness == iMaxBrightness)
        return TRUE;
    CleanUp();
    // Without depth or brightness there is no shadow; the old one is already gone, and the
    // renderer stays empty.
    if (nDepth == 0 || iMaxBrightness == 0)
        return FALSE;
    m_nDepth = nDepth;
    m_clrBase = clrBase;
    m_iMinBrightness = iMinBrightness;
    m_iMaxBrightness = iMaxBrightness;
    // -1 asks for the current bar face colour.
    const COLORREF clr = clrBase == (COLORREF)-1 ? DARAGlobals().m_clrBarFace : clrBase;
    HBITMAP bitmap = CDARADCPainter::CreateShadowBitmap(nDepth, clr, iMinBrightness, iMaxBrightness);
    if (!bitmap)
        return FALSE;
    // The picture is two corners and one middle pixel in each direction: depth 5 gives 11 x 11
    // with margins of 5 and the single pixel 5 to 6 as interior. Depths below 3 are cut as 3,
    // giving 7 x 7. These sizes have to agree with the bitmap made above.
    const int depth = std::max(nDepth, 3);
    const int n = 2 * depth + 1;
    m_Params.m_rectImage.SetRect(0, 0, n, n);
    m_Params.m_rectCorners.SetRect(depth, depth, depth, depth);
    m_Params.m_rectSides = m_Params.m_rectCorners;
    m_Params.m_rectInter.SetRect(depth, depth, depth + 1, depth + 1);
    m_Strip.SetImageSize(CSize(n, n));
    m_Strip.SetPreMultiplyAutoCheck(m_Params.m_bPreMultiplyCheck);
    m_Strip.SetMapTo3DColors(FALSE);
    m_Strip.AddImage(bitmap, TRUE);
    ::DeleteObject(bitmap);
    if (bCanMirror && CDARAImageStrip::IsRTL() && m_Strip.GetImageWell())
        Mirror();
    // Success means exactly one image. StateSource then moves down by the index, so a shadow is
    // drawn with index 0.
    return m_Strip.GetCount() == 1;
}

void CDARAShadowRenderer::Draw(CDC* pDC, CRect rect, UINT index, BYTE alphaSrc)
{
    const CRect& s = m_Params.m_rectSides;
    // From half opacity on, one piece just inside the lower corner is filled as well, on the left
    // for right-to-left layouts. With margins of 5 and a right and bottom edge of 100, it covers
    // 90 to 95 both ways. The rest of the interior is left undrawn.
    if (alphaSrc >= 128) {
        CRect corner;
        if (CDARAImageStrip::IsRTL())
            corner.SetRect(rect.left + s.left, rect.bottom - 2 * s.bottom, rect.left + 2 * s.left, rect.bottom - s.bottom);
        else
            corner.SetRect(rect.right - 2 * s.right, rect.bottom - 2 * s.bottom, rect.right - s.right,
                           rect.bottom - s.bottom);
        FillInterior(pDC, corner, index, alphaSrc);
    }
    DrawFrame(pDC, rect, index, alphaSrc);
}

// Draws one vertical side, the bottom and three corners; the top edge and the top corner away from
// the shadow are left out.
void CDARAShadowRenderer::DrawFrame(CDC* pDC, CRect rect, UINT index, BYTE alphaSrc)
{
    const CRect& c = m_Params.m_rectCorners;
    const CRect& s = m_Params.m_rectSides;
    const int L = rect.left + c.left, T = rect.top + c.top, R = rect.right - c.right, B = rect.bottom - c.bottom;
    if (R <= L && B <= T)
        return;
    int image = 0;
    const CRect img = StateSource(index, image);
    // The shadow falls to the right in left-to-right layouts or when the strip is mirrored, and to
    // the left only in a right-to-left layout with an unmirrored strip.
    const bool rightSide = !CDARAImageStrip::IsRTL() || m_bMirror;
    const bool m = m_bMirror != FALSE;
    if (B > T) {
        if (rightSide && s.right > 0)
            DrawPart(pDC, CRect(rect.right - s.right, T, rect.right, B),
                     m ? CRect(img.left, img.top + c.top, img.left + s.right, img.bottom - c.bottom)
                       : CRect(img.right - s.right, img.top + c.top, img.right, img.bottom - c.bottom),
                     image, 2, 3, alphaSrc);
        else if (!rightSide && s.left > 0)
            DrawPart(pDC, CRect(rect.left, T, rect.left + s.left, B),
                     CRect(img.left, img.top + c.top, img.left + s.left, img.bottom - c.bottom), image, 0, 3, alphaSrc);
    }
    // No mirrored case is needed here, as Create gives all margins the same depth.
    if (R > L && s.bottom > 0)
        DrawPart(pDC, CRect(L, rect.bottom - s.bottom, R, rect.bottom),
                 CRect(img.left + c.left, img.bottom - s.bottom, img.right - c.right, img.bottom), image, 3, 2,
                 alphaSrc);
    const CRect leftCols = m ? CRect(img.right - c.left, 0, img.right, 0) : CRect(img.left, 0, img.left + c.left, 0);
    const CRect rightCols =
        m ? CRect(img.left, 0, img.left + c.right, 0) : CRect(img.right - c.right, 0, img.right, 0);
    // The corners follow the chosen side: its top corner and both bottom ones. Mirrored source
    // columns matter only in this branch, because the other one is reached only with an unmirrored
    // strip.
    if (rightSide) {
        if (c.right > 0 && c.top > 0)
            DrawPart(pDC, rect, CRect(rightCols.left, img.top, rightCols.right, img.top + c.top), image, 2, 0, alphaSrc);
        if (c.left > 0 && c.bottom > 0)
            DrawPart(pDC, rect, CRect(leftCols.left, img.bottom - c.bottom, leftCols.right, img.bottom), image, 0, 2,
                     alphaSrc);
        if (c.right > 0 && c.bottom > 0)
            DrawPart(pDC, rect, CRect(rightCols.left, img.bottom - c.bottom, rightCols.right, img.bottom), image, 2, 2,
                     alphaSrc);
    } else {
        if (c.left > 0 && c.top > 0)
            DrawPart(pDC, rect, CRect(img.left, img.top, img.left + c.left, img.top + c.top), image, 0, 0, alphaSrc);
        if (c.left > 0 && c.bottom > 0)
            DrawPart(pDC, rect, CRect(img.left, img.bottom - c.bottom, img.left + c.left, img.bottom), image, 0, 2,
                     alphaSrc);
        if (c.right > 0 && c.bottom > 0)
            DrawPart(pDC, rect, CRect(img.right - c.right, img.bottom - c.bottom, img.right, img.bottom), image, 2, 2,
                     alphaSrc);
    }
}

BOOL CDARAShadowRenderer::CopyTo(CDARAControlRenderer& dest)
{
    // The base class copies the image and parameters first, so a destination that is not a shadow
    // renderer has already received them when FALSE is returned.
    if (!CDARAControlRenderer::CopyTo(dest))
        return FALSE;
    auto* shadow = DYNAMIC_DOWNCAST(CDARAShadowRenderer, &dest);
    if (!shadow)
        return FALSE;
    // With these values copied, the destination's own Create recognises the same shadow and keeps
    // the bitmap.
    shadow->m_nDepth = m_nDepth;
    shadow->m_clrBase = m_clrBase;
    shadow->m_iMinBrightness = m_iMinBrightness;
    shadow->m_iMaxBrightness = m_iMaxBrightness;
    return TRUE;
}
