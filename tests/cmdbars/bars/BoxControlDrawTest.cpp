// Edit and combo-box controls drawn by each look: the box, its frame when
// hot or disabled and the combo box's drop button, probed pixel by pixel
// (no text in the fixtures).
#include "BarHost.h"
#include "UiHarness.h"
#include "cmdbars/bars/ControlComboBox.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/bars/ThemeFlat.h"
#include "cmdbars/bars/ThemeGradient.h"
#include "cmdbars/common/ColorTable.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct Look {
    const char* name;
    std::function<CTKPBarPaintManager*()> make;
};

const Look kLooks[] = {
    {"default", [] { return static_cast<CTKPBarPaintManager*>(new CTKPBarThemeDefault); }},
    {"flat", [] { return static_cast<CTKPBarPaintManager*>(new CTKPBarThemeFlat); }},
    {"gradient", [] { return static_cast<CTKPBarPaintManager*>(new CTKPBarThemeGradient); }},
};

// A toolbar in the look with the control on it; the control drawn on a
// canvas the size of the bar, filled with a colour no look uses.
struct Drawn {
    static constexpr COLORREF kUnpainted = RGB(1, 2, 3);
    Drawn(const Look& look, CTKPControl* added)
    {
        CTKPColorTable::Get().Refresh();
        theme = look.make();
        theme->RefreshMetrics();
        host.bar->SetPaintManager(theme);
        control = host.Add(added);
    }
    ~Drawn() { theme->InternalRelease(); }
    // Draws the control afresh and answers the canvas.
    uitest::DibCanvas& Draw()
    {
        CRect rect = control->GetRect();
        canvas = std::make_unique<uitest::DibCanvas>(rect.right + 4, rect.bottom + 4, kUnpainted);
        theme->DrawControl(CDC::FromHandle(canvas->Dc()), control, TRUE);
        return *canvas;
    }
    COLORREF Color(int index) const { return theme->GetColor(index); }

    CBarHost host;
    CTKPBarPaintManager* theme;
    CTKPControl* control;
    std::unique_ptr<uitest::DibCanvas> canvas;
};

}  // namespace

TEST(BoxControlLooks, EveryLookDrawsTheEditBox)
{
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        Drawn d(look, new CTKPControlEdit);
        const CRect rect = d.control->GetRect();
        ASSERT_GT(rect.Width(), 20);
        const CPoint inside(rect.left + 6, rect.CenterPoint().y);
        EXPECT_EQ(d.Draw().Pixel(inside.x, inside.y), d.Color(COLOR_WINDOW));
        // Disabled: no window colour left in the box.
        d.control->m_bEnabled = FALSE;
        EXPECT_NE(d.Draw().Pixel(inside.x, inside.y), d.Color(COLOR_WINDOW));
    }
}

TEST(BoxControlLooks, FlatLooksFrameAHotBoxAndItsDropButton)
{
    // The flat and gradient looks: a hot box is framed in colour 32; its
    // drop button is filled with 31, or 33 while the list is down; a cold
    // one leaves the toolbar's box unframed; a disabled one is filled with
    // 15 inside a frame of 40.
    for (const Look& look : {kLooks[1], kLooks[2]}) {
        SCOPED_TRACE(look.name);
        auto* combo = new CTKPControlComboBox;
        Drawn d(look, combo);
        const CRect rect = d.control->GetRect();
        const int mid = rect.CenterPoint().y;
        const int dropLeft = rect.right - combo->m_nButtonWidth;
        const CPoint box(rect.left + 6, mid), frame(rect.left, mid), dropFill(dropLeft + 2, rect.top + 2),
            dropFrame(dropLeft, rect.top + 2);

        uitest::DibCanvas& cold = d.Draw();
        EXPECT_EQ(cold.Pixel(box.x, box.y), d.Color(COLOR_WINDOW));
        EXPECT_EQ(cold.Pixel(frame.x, frame.y), Drawn::kUnpainted);

        d.control->m_nSelected = 1;
        uitest::DibCanvas& hot = d.Draw();
        EXPECT_EQ(hot.Pixel(frame.x, frame.y), d.Color(32));
        EXPECT_EQ(hot.Pixel(box.x, box.y), d.Color(COLOR_WINDOW));
        EXPECT_EQ(hot.Pixel(dropFrame.x, dropFrame.y), d.Color(32));
        EXPECT_EQ(hot.Pixel(dropFill.x, dropFill.y), d.Color(31));

        combo->m_bPopup = TRUE;
        EXPECT_EQ(d.Draw().Pixel(dropFill.x, dropFill.y), d.Color(33));
        combo->m_bPopup = FALSE;

        d.control->m_nSelected = 0;
        d.control->m_bEnabled = FALSE;
        uitest::DibCanvas& disabled = d.Draw();
        EXPECT_EQ(disabled.Pixel(box.x, box.y), d.Color(15));
        EXPECT_EQ(disabled.Pixel(rect.left + 1, mid), d.Color(40));
    }
}
