// Small clock faces the planner draws instead of time texts: one image for
// every five minutes of the day (288), composed once from a strip of faces
// and a strip of minute hands in the library's resources.
#pragma once

#include "classlib/Afx.h"
#include "classlib/Dc.h"
#include "classlib/ImageList.h"
#include "classlib/OleDateTime.h"

// Resource ids of the strips: 48 faces (two per hour: on the hour and from
// 25 minutes past) and 24 minute hands (12 dark ones combined with AND for
// the morning, 12 light ones combined with OR for the afternoon).
enum { IDB_DARA_PLANNER_CLOCK_FACES = 17060, IDB_DARA_PLANNER_CLOCK_HANDS = 17061 };

class CDARAPlannerClockIcons : public CObject {
    DECLARE_DYNCREATE(CDARAPlannerClockIcons)
public:
    enum { kImageCount = 288, kFaceCount = 48, kHandCount = 24 };

    CDARAPlannerClockIcons() = default;
    ~CDARAPlannerClockIcons() override;
    CDARAPlannerClockIcons(const CDARAPlannerClockIcons&) = delete;
    CDARAPlannerClockIcons& operator=(const CDARAPlannerClockIcons&) = delete;

    virtual void DrawIcon(CDC* pDC, CPoint point, int hour, int minute);
    virtual void DrawTime(CDC* pDC, CPoint point, const COleDateTime& time);
    virtual CSize GetIconSize();
    virtual BOOL Initialize();

    // The image of a time (-1 outside the day), and the face and hand it is
    // composed of.
    static int GetImageIndex(int hour, int minute);
    static int GetFaceIndex(int hour, int minute) { return 2 * hour + (minute / 5 > 4 ? 1 : 0); }
    static int GetHandIndex(int hour, int minute) { return minute / 5 + (hour > 11 ? 12 : 0); }
    const CImageList& GetImageList() const { return m_ImageList; }

protected:
    // The two strips composed into one bitmap of 288 images.
    BOOL Compose(CBitmap& faces, CBitmap& hands, int w, int h, CBitmap& composed);

    CImageList m_ImageList;
    int m_nIconWidth = 0;
    int m_nIconHeight = 0;
    BOOL m_bInitialized = FALSE;
};
