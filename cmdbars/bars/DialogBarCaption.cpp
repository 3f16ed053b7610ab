// The caption strip of a dialog bar: its close button and the caption that
// opens the bar's popup of commands.
#include "cmdbars/bars/DialogBar.h"

#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawScopes.h"

namespace {

// LayoutCaption finds the caption control by this id, so later layouts reuse it instead of adding
// another.
constexpr int kCaptionPopupId = 9399;

// The close glyph of Marlett, at 8 points on a 96 dots-per-inch display.
void DrawCloseGlyph(CDC* dc, const CRect& rect)
{
    // The point size shrinks as the resolution grows: 80 tenths at 96 dots per inch, 40 at 192.
    // The glyph thus keeps its pixel size, matching the button's fixed 16 pixels.
    CFont marlett;
    marlett.CreatePointFont(::MulDiv(80, 96, dc->GetDeviceCaps(LOGPIXELSY)), L"Marlett");
    CTKPFontSelector font(dc, &marlett);
    int mode = dc->SetBkMode(TRANSPARENT);
    CRect r = rect;
    dc->DrawText(L"r", 1, r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    dc->SetBkMode(mode);
}

class CTKPDialogBarCloseButton : public CTKPBarCloseButton {
public:
    CSize GetSize(CDC*) override { return CSize(16, 16); }
    void Draw(CDC* dc) override
    {
        GetPaintManager()->DrawControlState(dc, this);
        DrawCloseGlyph(dc, m_rcControl);
    }
};

class CTKPDialogBarCaptionPopup : public CTKPControlPopup {
public:
    CTKPDialogBarCaptionPopup() { Flags = 0x1E; }
    // Decides both look and behaviour: without a dialog bar as parent, with captionPopup off or
    // with an empty popup, the control is a plain text label.
    BOOL HasPopup() const
    {
        auto* bar = DYNAMIC_DOWNCAST(CTKPDialogBar, m_pParent);
        return bar && bar->captionPopup && m_pCommandBar && m_pCommandBar->GetControls()->GetCount() > 0;
    }
    void OnClick(BOOL keyboard, CPoint point) override
    {
        if (HasPopup())
            CTKPControlPopup::OnClick(keyboard, point);
    }
    // Refuses opening by any route that does not pass through OnClick; closing still goes to the
    // base class.
    BOOL OnSetPopup(BOOL open) override
    {
        if (open && !HasPopup())
            return FALSE;
        return CTKPControlPopup::OnSetPopup(open);
    }
    void Draw(CDC* dc) override
    {
        CTKPBarPaintManager* manager = GetPaintManager();
        CRect text = m_rcControl;
        const BOOL popup = HasPopup();
        COLORREF color = dc->GetTextColor();
        if (popup) {
            manager->DrawControlState(dc, this);
            // Read again after the state is drawn, so that text and triangle use the colour the DC
            // holds by then.
            color = dc->GetTextColor();
            const int middle = m_rcControl.CenterPoint().y;
            // Points down: with the right edge at 200 and the middle at 13 the corners are (187,
            // 11), (195, 11) and (191, 15). The text stops at 185, two pixels before it.
            manager->DrawTriangle(dc, CPoint(m_rcControl.right - 13, middle - 2),
                                  CPoint(m_rcControl.right - 5, middle - 2), CPoint(m_rcControl.right - 9, middle + 2),
                                  color);
        } else {
            color = CTKPColorTable::Get().GetColor(18);
        }
        text.DeflateRect(2, 0, popup ? 15 : 2, 0);
        CTKPFontSelector font(dc, manager->GetRegularFont()->GetSafeHandle() ? manager->GetRegularFont() : nullptr);
        COLORREF old = dc->SetTextColor(color);
        int mode = dc->SetBkMode(TRANSPARENT);
        dc->DrawText(GetCaption(), text, DT_SINGLELINE | DT_VCENTER);
        dc->SetBkMode(mode);
        dc->SetTextColor(old);
    }
};

}  // namespace

// Centres controls 16 high in the strip: a top margin of 3 and a caption of 20 give a top of 5, so
// they span 5 to 21 within 3 to 23. With a width of 206 and a right margin of 3 the close button
// takes 187 to 203, and the caption ends at 187.
void CTKPDialogBar::LayoutCaption(int width, int gripperWidth, int captionHeight)
{
    const int top = margins.top + captionHeight / 2 - 8;
    int right = width - margins.right;
    // The button is created the first time the bar is closeable. Later it is only shown or hidden
    // through its TKPHIDE_GENERIC bit, which leaves other reasons for hiding untouched.
    CTKPControl* close = Controls->FindControl(TKP_ID_CLOSE_TOOLBAR);
    if (!close && Closeable)
        close = Controls->AddControl(new CTKPDialogBarCloseButton, TKP_ID_CLOSE_TOOLBAR, L"", -1, TRUE);
    if (close) {
        if (Closeable) {
            close->HideFlags &= ~static_cast<DWORD>(TKPHIDE_GENERIC);
            close->SetRect(CRect(right - 16, top, right, top + 16));
            right -= 16;
        } else {
            close->HideFlags |= TKPHIDE_GENERIC;
        }
    }
    CTKPControl* captionControl = Controls->FindControl(kCaptionPopupId);
    if (!captionControl) {
        auto* popup = new CTKPDialogBarCaptionPopup;
        popup->SetCommandBar(captionPopupBar);
        captionControl = Controls->AddControl(popup, kCaptionPopupId, L"", -1, TRUE);
    }
    // A copied caption still opens this bar's own popup.
    if (auto* popup = DYNAMIC_DOWNCAST(CTKPControlPopup, captionControl); popup && popup->GetCommandBar() != captionPopupBar)
        popup->SetCommandBar(captionPopupBar);
    // The bar's own caption text goes first; its Title stands in when that is empty.
    captionControl->SetCaption(caption.IsEmpty() ? Title.GetString() : caption.GetString());
    captionControl->SetRect(CRect(margins.left + gripperWidth, top, right, top + 16));
}

// The conversion to the base class pointer needs the full popup bar type, which this file
// includes.
CTKPCommandBar* CTKPDialogBar::GetCaptionPopupBar() const
{
    return captionPopupBar;
}
