// A small program that shows the library's toolbar for a person to look at
// and for the screenshot test, in a 480 x 300 popup window: images only
// (one button hot, one checked, one disabled), text only, images with text
// beside them, text labels below the images, a narrow bar whose last
// buttons hide behind the customize button, a vertical bar, and a bar with
// a drop-down list combo and a drop-down combo with its edit field.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"

#include "toolbar_tests_res.h"

#include <memory>
#include <vector>

#include "DemoWindow.h"

namespace {

const wchar_t* const kTexts[] = {L"&New", L"&Open", L"", L"&Save", L"&Bold"};

// A bar loaded from the resource, laid out for the rectangle.
std::unique_ptr<CDARAToolBar> MakeBar(CWnd* parent, UINT id, const CRect& rect, DWORD align, int style)
{
    auto bar = std::make_unique<CDARAToolBar>();
    if (!bar->Create(parent, WS_CHILD | WS_VISIBLE | align, id) || !bar->LoadToolBar(IDR_TEST_TOOLBAR))
        return nullptr;
    for (int i = 0; i < bar->GetCount(); ++i) {
        CDARAToolbarButton* button = bar->GetButton(i);
        if (button->IsSeparator())
            continue;
        button->m_strText = kTexts[i];
        button->m_bText = style != 0;          // 0 images, 1 text, 2 both, 3 text below
        button->m_bImage = style != 1;
    }
    bar->m_bTextUnderImages = style == 3;
    bar->MoveWindow(&rect);
    bar->AdjustLayout();
    bar->MoveWindow(&rect);
    // No frame lays this window out: the host measures the bar (the height of
    // its text-below buttons) as a frame's layout would.
    bar->CalcFixedLayout(FALSE, (align & CBRS_ORIENT_HORZ) != 0);
    bar->AdjustLocations();
    return bar;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    HWND hwnd = uitest::MakeDemoWindow(instance, uitest::QuitOnDestroyProc, L"GwToolbarDemo", L"toolbar demo", 480, 300,
                                       WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (!hwnd)
        return 1;
    CWnd* frame = CWnd::FromHandle(hwnd);
    DARAGlobals();

    std::vector<std::unique_ptr<CDARAToolBar>> bars;
    bars.push_back(MakeBar(frame, 1, CRect(0, 0, 400, 26), CBRS_TOP, 0));
    bars.push_back(MakeBar(frame, 2, CRect(0, 40, 400, 66), CBRS_TOP, 1));
    bars.push_back(MakeBar(frame, 3, CRect(0, 80, 400, 106), CBRS_TOP, 2));
    bars.push_back(MakeBar(frame, 4, CRect(0, 120, 400, 170), CBRS_TOP, 3));
    // Too narrow for its buttons: Save and Bold go behind the chevron.
    bars.push_back(MakeBar(frame, 5, CRect(0, 190, 75, 216), CBRS_TOP, 0));
    bars.push_back(MakeBar(frame, 6, CRect(440, 0, 466, 200), CBRS_LEFT, 0));
    for (auto& bar : bars) {
        if (!bar)
            return 1;
    }
    bars[4]->ShowCustomizeButton(TRUE, 0, nullptr);
    bars[4]->AdjustLocations();

    // Combo boxes: a list of sizes and a field for typing a name.
    auto combos = std::make_unique<CDARAToolBar>();
    if (!combos->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 7))
        return 1;
    auto* sizes = new CDARAToolbarComboBoxButton(ID_TEST_SAVE, -1, CBS_DROPDOWNLIST, 80);
    combos->InsertButton(sizes);
    for (const wchar_t* size : {L"10", L"12", L"14"})
        sizes->AddItem(size);
    sizes->SelectItem(1, FALSE);
    combos->InsertSeparator();
    auto* name = new CDARAToolbarComboBoxButton(ID_TEST_OPEN, -1, CBS_DROPDOWN, 140);
    combos->InsertButton(name);
    name->AddItem(L"Budget.xls");
    combos->InsertButton(CDARAToolbarButton(ID_TEST_BOLD, -1, L"&Go"));
    combos->MoveWindow(CRect(0, 240, 400, 266));
    combos->AdjustLayout();
    combos->MoveWindow(CRect(0, 240, 400, 266));
    combos->AdjustLocations();
    bars.push_back(std::move(combos));

    // States on the first bar: New hot, Open checked, Save disabled.
    CDARAToolBar& first = *bars[0];
    first.SetButtonStyle(1, first.GetButtonStyle(1) | DARA_TBBS_CHECKED);
    first.SetButtonStyle(3, first.GetButtonStyle(3) | DARA_TBBS_DISABLED);
    CRect hot;
    first.GetItemRect(0, &hot);
    first.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(hot.CenterPoint().x, hot.CenterPoint().y));
    for (auto& bar : bars)
        bar->Invalidate();

    return uitest::RunDemoLoop();
}
