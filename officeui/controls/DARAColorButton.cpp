// The colour picker push button.
#include "officeui/controls/DARAColorButton.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonColorButton.h"

#include <vector>

IMPLEMENT_DYNCREATE(CDARAColorButton, CDARAButton)

BEGIN_MESSAGE_MAP(CDARAColorButton, CDARAButton)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CDARAColorButton::~CDARAColorButton()
{
    // The gallery's link is cleared only if it still points here, since another button may have
    // taken the gallery over.
    if (m_pGallery && m_pGallery->m_pParentControl == this)
        m_pGallery->m_pParentControl = nullptr;
    delete m_pPalette;
}

void CDARAColorButton::SetColor(COLORREF color)
{
    m_Color = color;
    if (GetSafeHwnd()) {
        Invalidate();
        UpdateWindow();
    }
}

void CDARAColorButton::SetColorGallery(CDARARibbonColorButton* pGallery)
{
    // The old gallery is released before the new one is linked, so passing null simply detaches
    // it.
    if (m_pGallery && m_pGallery->m_pParentControl == this)
        m_pGallery->m_pParentControl = nullptr;
    m_pGallery = pGallery;
    if (m_pGallery)
        m_pGallery->m_pParentControl = this;
}

// Builds a separate palette, so the caller keeps its own. The old palette is deleted before
// pPalette is read, so pPalette must not be the one GetPalette returns.
void CDARAColorButton::RebuildPalette(CPalette* pPalette)
{
    delete m_pPalette;
    m_pPalette = nullptr;
    std::vector<PALETTEENTRY> entries;
    if (pPalette && pPalette->GetSafeHandle()) {
        entries.resize(pPalette->GetEntryCount());
        if (!entries.empty())
            pPalette->GetPaletteEntries(0, (UINT)entries.size(), entries.data());
    } else {
        entries.resize(256);
        HDC dc = ::GetDC(GetSafeHwnd());
        // A display without a palette answers none: the entries stay black.
        ::GetSystemPaletteEntries(dc, 0, (UINT)entries.size(), entries.data());
        ::ReleaseDC(GetSafeHwnd(), dc);
    }
    // LOGPALETTE already contains one entry, so there is always one to spare: 256 entries take 8 +
    // 1024 bytes.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(buffer.data());
    log->palVersion = 0x300;
    log->palNumEntries = (WORD)entries.size();
    if (!entries.empty())
        memcpy(log->palPalEntry, entries.data(), entries.size() * sizeof(PALETTEENTRY));
    m_pPalette = new CPalette;
    m_pPalette->CreatePalette(log);
}

void CDARAColorButton::OnDraw(CDC* pDC, const CRect& rect, UINT uiState)
{
    CDARAButton::OnDraw(pDC, rect, uiState);
    CRect box = rect;
    box.DeflateRect(4, 4);
    // A button 8 pixels or less in width or height has no room for the box.
    if (box.IsRectEmpty())
        return;
    const CDARAGlobals& g = DARAGlobals();
    const COLORREF color = m_Color == (COLORREF)-1 ? m_ColorAutomatic : m_Color;
    pDC->FillSolidRect(&box, color);
    pDC->Draw3dRect(&box, g.m_clrBarShadow, g.m_clrBarShadow);
}

void CDARAColorButton::OnShowColorPopup()
{
    if (m_pGallery)
        m_pGallery->OnShowPopupMenu();
}

void CDARAColorButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Both keys stop here, so the base button does not also treat Space as a press.
    if (nChar == VK_SPACE || nChar == VK_DOWN) {
        OnShowColorPopup();
        return;
    }
    CDARAButton::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDARAColorButton::OnLButtonDown(UINT, CPoint)
{
    // The base handler is not called: the popup opens on the press itself, not on the release.
    SetFocus();
    OnShowColorPopup();
}

void CDARAColorButton::OnSysColorChange()
{
    CDARAButton::OnSysColorChange();
    // Null selects the system palette, which also replaces a palette built earlier from a caller's
    // entries.
    RebuildPalette(nullptr);
    Invalidate();
    UpdateWindow();
}
