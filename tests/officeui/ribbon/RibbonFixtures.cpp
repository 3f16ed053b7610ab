#include "RibbonFixtures.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/foundation/DARAGlobals.h"

namespace ribbontest {

MeasureDC::MeasureDC()
{
    m_dc.CreateCompatibleDC(nullptr);
    m_pOld = m_dc.SelectObject(&DARAGlobals().m_fontRegular);
}

MeasureDC::~MeasureDC() { m_dc.SelectObject(m_pOld); }

void RibbonFrameTest::SetUp()
{
    frame = new RecordingFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"ribbon test", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 640, 400)));
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    bar = new CDARARibbonBar(FALSE);
    ASSERT_TRUE(bar->Create(frame));
}

void RibbonFrameTest::TearDown()
{
    if (frame && frame->GetSafeHwnd())
        frame->DestroyWindow();
    delete bar;
    bar = nullptr;
}

void RibbonFrameTest::SetClientWidth(int width)
{
    CRect client, window;
    frame->GetClientRect(&client);
    frame->GetWindowRect(&window);
    frame->SetWindowPos(nullptr, 0, 0, window.Width() + width - client.Width(), window.Height(),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame->RecalcLayout();
}

}  // namespace ribbontest
