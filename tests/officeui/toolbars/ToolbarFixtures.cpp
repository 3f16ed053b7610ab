/*
 * Sets up and takes down the state that the toolbar tests share, and turns buttons and objects
 * into values that are easy to compare. The version, frame and data object helpers work by scope:
 * the constructor puts something in place and the destructor removes it. The saved-state version
 * is global, so it affects all storing and loading done while the helper lives.
 */
#include "ToolbarFixtures.h"

#include "toolbar_tests_res.h"

// A negative major registers no state, whatever the minor is.
WorkspaceVersion::WorkspaceVersion(int major, int minor)
{
    if (major < 0) {
        DARASetWorkspaceState(nullptr, FALSE);
        return;
    }
    auto* state = new CDARAWorkspaceState;
    state->m_nVerMajor = major;
    state->m_nVerMinor = minor;
    DARASetWorkspaceState(state, TRUE);
}

WorkspaceVersion::~WorkspaceVersion()
{
    // Goes back to no state rather than to the previous one, so two of these must not be nested.
    DARASetWorkspaceState(nullptr, FALSE);
}

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND_RANGE(ID_TEST_NEW, ID_TEST_BOLD, OnTestCommand)
    ON_UPDATE_COMMAND_UI(ID_TEST_SAVE, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(ID_TEST_BOLD, OnUpdateBold)
END_MESSAGE_MAP()

CTestFrame::CTestFrame()
{
    Create(nullptr, L"toolbar test", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 240));
}

CTestFrame::~CTestFrame()
{
    // Must happen here, while the PostNcDestroy override still applies; the default one would
    // delete the frame.
    if (GetSafeHwnd())
        DestroyWindow();
}

void CTestFrame::OnTestCommand(UINT id)
{
    m_commands.push_back(id);
}

void CTestFrame::OnUpdateSave(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bSaveEnabled);
}

void CTestFrame::OnUpdateBold(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nBoldCheck);
}

void FillTestStrip(CDARAImageStrip& strip)
{
    strip.SetImageSize(CSize(16, 15));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 64;
    // A negative height puts the top row first in memory.
    info.bmiHeader.biHeight = -15;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const BYTE colours[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {0, 255, 255}};  // BGR
    // Rows are padded to 4 bytes: 64 * 3 = 192 already fits, so the stride is 192.
    const int stride = (64 * 3 + 3) & ~3;
    for (int y = 0; y < 15; ++y) {
        BYTE* row = static_cast<BYTE*>(bits) + y * stride;
        for (int x = 0; x < 64; ++x)
            memcpy(row + x * 3, colours[x / 16], 3);
    }
    strip.AddImage(bitmap, TRUE);
    ::DeleteObject(bitmap);
}

DataObject::DataObject() : source(new COleDataSource)
{
    // The interface pointer is not counted, and FALSE keeps the data object from releasing it.
    object.Attach(static_cast<LPDATAOBJECT>(source->GetInterface(&IID_IDataObject)), FALSE);
}

DataObject::~DataObject()
{
    // The reader lets go before the source's only reference is dropped.
    object.Release();
    source->InternalRelease();
}

DWORD RoundTripWithMarker(CObject& stored, CObject& loaded)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
        ar << static_cast<DWORD>(0xC0FFEE);
        ar.Close();
    }
    file.SeekToBegin();
    DWORD after = 0;
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
    // If loading read too few or too many bytes, this value would not be the marker, or the
    // archive would throw at its end.
    ar >> after;
    ar.Close();
    return after;
}

std::vector<UINT> ButtonIds(const CDARAToolBar& bar)
{
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetButton(i)->IsSeparator() ? 0 : bar.GetButton(i)->m_nID);
    return ids;
}
