// A drop shadow in a window of its own: a layered, per-pixel-alpha window
// that follows the popup it shadows (ribbon popups, or popups that ask for
// it instead of drawing the shadow inside their own window).
#pragma once

#include "classlib/Afx.h"
#include "officeui/foundation/DARAControlRenderer.h"

class CDARAShadowWnd : public CMiniFrameWnd {
public:
    CDARAShadowWnd(CWnd* pOwner, int nDepth);
    ~CDARAShadowWnd() override = default;

    // Only where layered windows work and the display has more than 256 colours.
    BOOL Create();
    // Draws the shadow into a 32-bit image and puts it on the screen.
    void Repaint();
    // Follows the owner: (depth, depth) below right of it, below left mirrored.
    void Reposition();
    void SetTransparency(BYTE bAlpha);
    BYTE GetTransparency() const { return m_bAlpha; }
    int GetDepth() const { return m_nDepth; }

protected:
    void PostNcDestroy() override {}
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CWnd* m_pOwner;
    int m_nDepth;
    CDARAShadowRenderer m_Shadow;
    BOOL m_bIsRTL = FALSE;
    BYTE m_bAlpha = 255;
};
