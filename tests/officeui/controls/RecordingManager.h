// A visual manager for tests that records what the controls hand to its
// drawing hooks, and fills with plain colours so that probes can find them.
#pragma once

#include "officeui/foundation/DARAVisualManager.h"

#include <string>
#include <vector>

// Each hook notes its arguments and then fills its rectangle in a colour of its own: blue for a
// channel, red for a thumb, green for a group box. A probed pixel thus tells which hook painted
// it.
class CRecordingManager : public CDARAVisualManager {
    DECLARE_DYNCREATE(CRecordingManager)
public:
    struct Thumb {
        CRect rect;
        BOOL highlighted, pressed, disabled, vert, leftTop, rightBottom, glass;
    };
    void OnDrawSliderChannel(CDC* pDC, CWnd*, BOOL bVert, CRect rect, BOOL bDrawOnGlass) override
    {
        channels.push_back(rect);
        // The two channel flags keep the last call only, while the rectangles pile up.
        channelVert = bVert;
        channelGlass = bDrawOnGlass;
        pDC->FillSolidRect(&rect, RGB(0, 0, 200));
    }
    void OnDrawSliderThumb(CDC* pDC, CWnd*, CRect rect, BOOL hi, BOOL pressed, BOOL disabled, BOOL vert,
                           BOOL leftTop, BOOL rightBottom, BOOL glass) override
    {
        thumbs.push_back({rect, hi, pressed, disabled, vert, leftTop, rightBottom, glass});
        pDC->FillSolidRect(&rect, RGB(200, 0, 0));
    }
    void OnDrawGroupBox(CDC* pDC, CDARAGroup* pGroup, CRect rect, const CString& strName) override
    {
        groups.push_back(pGroup);
        groupTexts.push_back(std::wstring(strName));
        pDC->FillSolidRect(&rect, RGB(0, 150, 0));
    }

    // The vectors grow in the order of the calls and are not cleared here, so painting twice
    // leaves both records.
    std::vector<CRect> channels;
    BOOL channelVert = FALSE, channelGlass = FALSE;
    std::vector<Thumb> thumbs;
    std::vector<CDARAGroup*> groups;
    std::vector<std::wstring> groupTexts;

    // The cast relies on GetInstance returning the object made from the class just installed. Use
    // the pointer only until Remove.
    static CRecordingManager* Install()
    {
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CRecordingManager));
        return static_cast<CRecordingManager*>(CDARAVisualManager::GetInstance());
    }
    static void Remove() { CDARAVisualManager::ChangeVisualManager(nullptr); }
};
