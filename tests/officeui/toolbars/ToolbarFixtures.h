// What the toolbar tests share: a saved-state version in force for one
// test, a frame that handles and updates the test commands, and a strip of
// solid-coloured images.
#pragma once

#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <vector>

// Registers a workspace state of the version (major, minor) for its
// lifetime; (-1, -1) registers none.
class WorkspaceVersion {
public:
    WorkspaceVersion(int major, int minor);
    ~WorkspaceVersion();
};

// A frame window that records the commands it receives and answers the
// command updates of ID_TEST_SAVE (enabled as m_bSaveEnabled) and
// ID_TEST_BOLD (checked as m_nBoldCheck); ID_TEST_NEW and ID_TEST_OPEN are
// handled, ID_TEST_NOTEXT is not.
class CTestFrame : public CFrameWnd {
public:
    CTestFrame();
    ~CTestFrame() override;
    std::vector<UINT> m_commands;
    BOOL m_bSaveEnabled = TRUE;
    int m_nBoldCheck = 0;

protected:
    // The frame lives in the test, not on the heap.
    void PostNcDestroy() override {}
    void OnTestCommand(UINT id);
    void OnUpdateSave(CCmdUI* pCmdUI);
    void OnUpdateBold(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

// A data source (reference counted, released at the end) and the data
// object that reads it.
struct DataObject {
    DataObject();
    ~DataObject();
    COleDataSource* source;
    COleDataObject object;
};

// Stores the object with a marker after it, reads it into the other and
// returns the marker as read: 0xC0FFEE when the two forms agree in length.
DWORD RoundTripWithMarker(CObject& stored, CObject& loaded);

// The bar's command ids in order, 0 for separators.
std::vector<UINT> ButtonIds(const CDARAToolBar& bar);

// Four 16 x 15 images: red, green, blue, yellow.
void FillTestStrip(CDARAImageStrip& strip);

// The rectangle of the bar's item, in the bar's client coordinates.
inline CRect ItemRect(const CDARAToolBar& bar, int index)
{
    CRect rect;
    bar.GetItemRect(index, &rect);
    return rect;
}
