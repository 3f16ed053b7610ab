/*
 * Builds an image list of clock faces on first use and draws single images from it. Initialize
 * loads the two strips, checks their sizes and lets Compose paint faces and hands into one wide
 * bitmap, which the image list then cuts into cells. The drawing and size methods run Initialize
 * themselves, so callers need no set-up call. A failed attempt leaves m_bInitialized clear, and
 * the next call tries again.
 */
#include "officeui/planner/DARAPlannerClockIcons.h"

IMPLEMENT_DYNCREATE(CDARAPlannerClockIcons, CObject)

CDARAPlannerClockIcons::~CDARAPlannerClockIcons()
{
    m_ImageList.DeleteImageList();
}

int CDARAPlannerClockIcons::GetImageIndex(int hour, int minute)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return -1;
    // Minutes round down to their five-minute step: 13:47 gives 13 * 12 + 9 = 165, and 23:59 gives
    // 287, the last image.
    return hour * 12 + minute / 5;
}

BOOL CDARAPlannerClockIcons::Compose(CBitmap& faces, CBitmap& hands, int w, int h, CBitmap& composed)
{
    // The faces are copied and the hands laid over them with a raster
    // operation, straight from the strips: the same as drawing them from
    // image lists with ILD_ROP, without depending on that style.
    CDC screen;
    // The screen DC is only borrowed, so it is detached at the end and released, not deleted by
    // the CDC destructor.
    screen.Attach(::GetDC(nullptr));
    CDC target, source;
    BOOL ok = target.CreateCompatibleDC(&screen) && source.CreateCompatibleDC(&screen) &&
              composed.CreateCompatibleBitmap(&screen, kImageCount * w, h);
    if (ok) {
        CBitmap* oldTarget = target.SelectObject(&composed);
        CBitmap* oldSource = source.SelectObject(&faces);
        for (int hour = 0; hour < 24; ++hour)
            for (int step = 0; step < 12; ++step) {
                const int x = (hour * 12 + step) * w;
                // For 13:25, x is 161 * w, the face is number 27 and the hand below is number 17.
                target.BitBlt(x, 0, w, h, &source, GetFaceIndex(hour, step * 5) * w, 0, SRCCOPY);
            }
        source.SelectObject(&hands);
        for (int hour = 0; hour < 24; ++hour)
            for (int step = 0; step < 12; ++step) {
                const int x = (hour * 12 + step) * w;
                target.BitBlt(x, 0, w, h, &source, GetHandIndex(hour, step * 5) * w, 0, hour < 12 ? SRCAND : SRCPAINT);
            }
        // The composed bitmap must leave the DC before Initialize adds it to the image list, as
        // GDI wants it unselected there.
        source.SelectObject(oldSource);
        target.SelectObject(oldTarget);
    }
    ::ReleaseDC(nullptr, screen.Detach());
    return ok;
}

BOOL CDARAPlannerClockIcons::Initialize()
{
    if (m_bInitialized)
        return TRUE;
    CBitmap faces, hands;
    if (!faces.LoadBitmap(IDB_DARA_PLANNER_CLOCK_FACES) || !hands.LoadBitmap(IDB_DARA_PLANNER_CLOCK_HANDS))
        return FALSE;
    BITMAP faceInfo = {}, handInfo = {};
    faces.GetBitmap(&faceInfo);
    hands.GetBitmap(&handInfo);
    // The faces set the cell size: a strip 768 wide gives 16-pixel cells, and the hands strip must
    // then be at least 384 wide.
    const int w = faceInfo.bmWidth / kFaceCount, h = faceInfo.bmHeight;
    // Strips of another layout would compose garbage (or read past a strip).
    if (w <= 0 || h <= 0 || handInfo.bmWidth < kHandCount * w || handInfo.bmHeight < h)
        return FALSE;
    CBitmap composed;
    if (!Compose(faces, hands, w, h, composed))
        return FALSE;
    m_ImageList.DeleteImageList();
    // White pixels become the transparent part of each image through the mask.
    if (!m_ImageList.Create(w, h, ILC_MASK, kImageCount, 0) ||
        m_ImageList.Add(&composed, RGB(255, 255, 255)) < 0) {
        m_ImageList.DeleteImageList();
        return FALSE;
    }
    m_nIconWidth = w;
    m_nIconHeight = h;
    m_bInitialized = TRUE;
    return TRUE;
}

void CDARAPlannerClockIcons::DrawIcon(CDC* pDC, CPoint point, int hour, int minute)
{
    Initialize();
    const int index = GetImageIndex(hour, minute);
    if (!pDC || !pDC->GetSafeHdc() || index < 0 || index >= m_ImageList.GetImageCount())
        return;
    m_ImageList.Draw(pDC, index, point, ILD_NORMAL);
}

void CDARAPlannerClockIcons::DrawTime(CDC* pDC, CPoint point, const COleDateTime& time)
{
    Initialize();
    if (!m_ImageList.GetSafeHandle() || !pDC || !pDC->GetSafeHdc())
        return;
    DrawIcon(pDC, point, time.GetHour(), time.GetMinute());
}

CSize CDARAPlannerClockIcons::GetIconSize()
{
    // Until the strips have loaded successfully the size is 0 by 0.
    Initialize();
    return CSize(m_nIconWidth, m_nIconHeight);
}
