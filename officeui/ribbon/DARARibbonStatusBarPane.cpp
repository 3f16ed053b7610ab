/*
 * Shows a ribbon button as a status bar pane, whose width can be fixed by a sample text and whose
 * content can be a timed sequence of images. The timers belong to no window, so a map shared by
 * the panes leads from a timer's id to its pane, with a lock around each access. StartAnimation
 * enters the pane and StopAnimation removes it; the destructor stops too, so the map keeps no
 * deleted pane. The frame number selects what OnDraw shows, and -1 means the plain icon.
 */
#include "officeui/ribbon/DARARibbonStatusBarPane.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonStatusBar.h"

#include <cmath>
#include <map>

IMPLEMENT_DYNCREATE(CDARARibbonStatusBarPane, CDARARibbonButton)

namespace {

// Running animation timers and their panes, shared by all panes.
struct AnimationTimers {
    AnimationTimers() { ::InitializeCriticalSection(&m_lock); }
    ~AnimationTimers() { ::DeleteCriticalSection(&m_lock); }
    CRITICAL_SECTION m_lock;
    std::map<UINT_PTR, CDARARibbonStatusBarPane*> m_panes;
};

// Created on first use, so it is ready whenever a pane first needs it.
AnimationTimers& Timers()
{
    static AnimationTimers timers;
    return timers;
}

// Holds the lock for the length of a scope, so an early return releases it too.
class Locked {
public:
    Locked() { ::EnterCriticalSection(&Timers().m_lock); }
    ~Locked() { ::LeaveCriticalSection(&Timers().m_lock); }
};

// With no window behind the timer, the id is all there is to find the pane by.
void CALLBACK AnimationTimerProc(HWND, UINT, UINT_PTR nID, DWORD)
{
    CDARARibbonStatusBarPane::OnAnimationTimer(nID);
}

}  // namespace

CDARARibbonStatusBarPane::CDARARibbonStatusBarPane() { CommonInit(); }

CDARARibbonStatusBarPane::CDARARibbonStatusBarPane(UINT nCmdID, LPCTSTR lpszText, BOOL bIsStatic, HICON hIcon,
                                                   LPCTSTR lpszAlmostLargeText)
    : CDARARibbonButton(nCmdID, lpszText, hIcon, FALSE, nullptr, FALSE, FALSE)
{
    CommonInit();
    SetAlmostLargeText(lpszAlmostLargeText);
    m_bIsStatic = bIsStatic;
}

// Called from the constructors' bodies, after the button part is built, so these settings have the
// last word.
void CDARARibbonStatusBarPane::CommonInit()
{
    m_szMargin = CSize(9, 0);
    SetTextAlwaysOnRight(TRUE);
}

CDARARibbonStatusBarPane::~CDARARibbonStatusBarPane() { StopAnimation(); }

// The button's own tip comes first. The pane's text stands in when it is cut off, when images take
// its place, or when there is a description to go with it.
CString CDARARibbonStatusBarPane::GetToolTipText() const
{
    CString tip = CDARARibbonButton::GetToolTipText();
    if (tip.IsEmpty() && (m_bTextIsTruncated || m_AnimImages.GetCount() > 0))
        tip = m_strText;
    if (tip.IsEmpty() && !m_strDescription.IsEmpty())
        tip = m_strText;
    return tip;
}

void CDARARibbonStatusBarPane::OnCalcTextSize(CDC* pDC)
{
    CDARARibbonButton::OnCalcTextSize(pDC);
    if (m_strAlmostLargeText.IsEmpty())
        return;
    // The sample sets the width whether the text is longer or shorter, so neighbours stay put when
    // the text changes. With a sample 60 wide, a text of 80 is marked as truncated and a text of
    // 40 is not; both take 60.
    const CSize sample = pDC->GetTextExtent(m_strAlmostLargeText);
    m_bTextIsTruncated = sample.cx < m_sizeTextRight.cx;
    m_sizeTextRight.cx = sample.cx;
}

CSize CDARARibbonStatusBarPane::GetIntermediateSize(CDC* pDC)
{
    if (m_AnimImages.GetCount() == 0) {
        CSize size = CDARARibbonButton::GetIntermediateSize(pDC);
        size.cx -= GetImageToTextGap() + 1;
        return size;
    }
    const CSize image = m_AnimImages.GetImageSize();
    // The text takes no room here: an image of 16 by 16 with the margin of 9 and 0 gives 34 by 16.
    return CSize(image.cx + 2 * m_szMargin.cx, image.cy + 2 * m_szMargin.cy);
}

// The timer and frame number are not copied here, because the map ties a timer to the source pane.
// A source of another type passes on only its button part.
void CDARARibbonStatusBarPane::CopyFrom(const CDARABaseRibbonElement& src)
{
    CDARARibbonButton::CopyFrom(src);
    const auto* pane = dynamic_cast<const CDARARibbonStatusBarPane*>(&src);
    if (!pane)
        return;
    m_bIsStatic = pane->m_bIsStatic;
    m_bIsExtended = pane->m_bIsExtended;
    m_strAlmostLargeText = pane->m_strAlmostLargeText;
    m_nTextAlign = pane->m_nTextAlign;
    m_bTextIsTruncated = pane->m_bTextIsTruncated;
    const_cast<CDARAImageStrip&>(pane->m_AnimImages).CopyTo(m_AnimImages);
}

COLORREF CDARARibbonStatusBarPane::OnFillBackground(CDC* pDC)
{
    // The look reads its state from the pane itself, so the flags are changed for the call and put
    // back afterwards. A static pane is drawn as enabled, and a static or disabled one neither
    // highlighted nor pressed.
    const BOOL highlighted = m_bIsHighlighted, pressed = m_bIsPressed, disabled = m_bIsDisabled;
    if (m_bIsStatic)
        m_bIsDisabled = FALSE;
    if (m_bIsStatic || m_bIsDisabled)
        m_bIsHighlighted = m_bIsPressed = FALSE;
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    COLORREF text = look->OnDrawRibbonStatusBarPane(pDC, dynamic_cast<CDARARibbonStatusBar*>(m_pRibbonBar), this);
    // Asked while the flags are still changed, so the colour fits the background just drawn.
    if (text == (COLORREF)-1)
        text = look->GetRibbonStatusBarPaneTextColor(this);
    m_bIsHighlighted = highlighted;
    m_bIsPressed = pressed;
    m_bIsDisabled = disabled;
    return text;
}

void CDARARibbonStatusBarPane::DrawPaneText(CDC* pDC, const CString& strText, CRect rect)
{
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if (m_nTextAlign == TA_CENTER) {
        format |= DT_CENTER;
    } else if (m_nTextAlign == TA_RIGHT) {
        format |= DT_RIGHT;
        // Keeps right-aligned text off the pane's edge; the rectangle is a copy.
        rect.right -= m_szMargin.cx;
    }
    DrawRibbonText(pDC, strText, rect, format);
}

void CDARARibbonStatusBarPane::OnDraw(CDC* pDC)
{
    if (m_AnimImages.GetCount() == 0) {
        CDARARibbonButton::OnDraw(pDC);
        return;
    }
    if (m_rect.IsRectEmpty())
        return;
    OnFillBackground(pDC);
    if (m_nAnimationIndex < 0) {
        // No frame yet: the icon alone.
        const CString text = m_strText;
        // The button draws m_strText, so it is emptied for this call and then restored.
        m_strText.Empty();
        CDARARibbonButton::OnDraw(pDC);
        m_strText = text;
    } else {
        const CDARAGlobals& g = DARAGlobals();
        if (g.m_bScaleImages && g.m_dblScale != 1.0) {
            const CSize image = m_AnimImages.GetImageSize();
            // An image 16 wide at a scale of 1.5 is drawn 24 wide; in a pane 34 wide it starts 5
            // from the left. An image larger than the pane starts at its left or top edge.
            const int cx = (int)std::lround(image.cx * g.m_dblScale);
            const int cy = (int)std::lround(image.cy * g.m_dblScale);
            const int x = m_rect.left + std::max(0, (m_rect.Width() - cx) / 2);
            const int y = m_rect.top + std::max(0, (m_rect.Height() - cy) / 2);
            CDARAImageDrawInfo info;
            if (m_AnimImages.PrepareDrawing(info, CSize(cx, cy), FALSE)) {
                m_AnimImages.DrawImage(pDC, x, y, m_nAnimationIndex, FALSE, FALSE, FALSE, FALSE, FALSE);
                m_AnimImages.EndDrawing(info);
            }
        } else {
            m_AnimImages.DrawImageAligned(pDC, m_rect, m_nAnimationIndex, 1, 1, CRect(0, 0, 0, 0), 255);
        }
    }
    OnDrawBorder(pDC);
}

void CDARARibbonStatusBarPane::OnRTLChanged(BOOL bIsRTL)
{
    CDARARibbonButton::OnRTLChanged(bIsRTL);
    m_AnimImages.Mirror();
}

BOOL CDARARibbonStatusBarPane::StartAnimation(UINT uiFrameDelay)
{
    // Ensures that a pane has at most one timer. A running animation therefore ends even when this
    // call goes on to return FALSE.
    StopAnimation();
    if (m_AnimImages.GetCount() == 0)
        return FALSE;
    // Without a window the system chooses the id, and ticks arrive through this thread's message
    // loop. None can be handled before the pane is entered in the map below.
    const UINT_PTR id = ::SetTimer(nullptr, 0, uiFrameDelay, AnimationTimerProc);
    if (!id)
        return FALSE;
    {
        Locked lock;
        Timers().m_panes[id] = this;
    }
    m_nAnimTimerID = id;
    m_nAnimationIndex = 0;
    Redraw();
    return TRUE;
}

// Does nothing without a running timer, so the destructor and StartAnimation can call it at any
// time.
void CDARARibbonStatusBarPane::StopAnimation()
{
    if (m_nAnimTimerID == 0)
        return;
    ::KillTimer(nullptr, m_nAnimTimerID);
    {
        Locked lock;
        // A tick that is already queued now finds no pane and is ignored.
        Timers().m_panes.erase(m_nAnimTimerID);
    }
    m_nAnimTimerID = 0;
    m_nAnimationIndex = -1;
    OnAnimationStopped();
    Redraw();
}

void CDARARibbonStatusBarPane::OnAnimationTimer(UINT_PTR nTimerID)
{
    CDARARibbonStatusBarPane* pane = nullptr;
    {
        // The lock covers only the lookup and is released before the pane is redrawn.
        Locked lock;
        auto found = Timers().m_panes.find(nTimerID);
        if (found != Timers().m_panes.end())
            pane = found->second;
    }
    if (!pane || pane->m_AnimImages.GetCount() == 0)
        return;
    // After the last image the sequence starts again: with 4 images, 3 is followed by 0.
    pane->m_nAnimationIndex = (pane->m_nAnimationIndex + 1) % pane->m_AnimImages.GetCount();
    pane->Redraw();
}

int CDARARibbonStatusBarPane::GetAnimationCount()
{
    Locked lock;
    // The size is read before the guard releases the lock.
    return (int)Timers().m_panes.size();
}
