#include "officeui/frames/DARAFrameImpl.h"

CFrameWnd* CDARAFrameImpl::s_pMainFrame = nullptr;

CList<CFrameWnd*, CFrameWnd*>& CDARAFrameImpl::GetFrameList()
{
    static CList<CFrameWnd*, CFrameWnd*> frames;
    return frames;
}

void CDARAFrameImpl::AddFrame(CFrameWnd* pFrame)
{
    if (pFrame && !GetFrameList().Find(pFrame))
        GetFrameList().AddTail(pFrame);
}

void CDARAFrameImpl::RemoveFrame(CFrameWnd* pFrame)
{
    if (POSITION pos = GetFrameList().Find(pFrame))
        GetFrameList().RemoveAt(pos);
    if (s_pMainFrame == pFrame)
        s_pMainFrame = nullptr;
}
