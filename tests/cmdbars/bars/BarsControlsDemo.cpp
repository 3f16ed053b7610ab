// Shows a frame whose toolbar carries a combo box, an edit field and a
// hosted progress bar beside its buttons: tkbars_controls_demo. Its bars are
// customizable (the expand button's "Add or Remove Buttons" and a right
// click on a bar offer the customization sheet) and float on a double click.
// With --snap-all it writes, under <build tree>/ui-shots, the frame
// (tkbars-controls.png), the frame with the combo box's list open
// (tkbars-controls-combo-open.png), the frame in the flat and gradient
// looks with the combo box hot (tkbars-controls-look-1.png, -2), the customization sheet on its Commands
// page over the frame in customization mode (tkbars-customize-sheet.png)
// and the button image editor with a drawn picture
// (tkbars-image-editor.png), and ends.
#include "DemoFrame.h"
#include "classlib/WinApp.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/ControlComboBox.h"
#include "cmdbars/bars/ControlCustom.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeSheet.h"
#include "cmdbars/bars/ImageEditorDlg.h"
#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/bars/res/TkBarsRes.h"

#include <commctrl.h>
#include <cstdio>
#include <string>

namespace {

constexpr int kProgressId = 4321;

// A picture that could not be made says why: the run's exit code alone would not.
bool Failed(const char* what)
{
    std::fprintf(stderr, "tkbars_controls_demo --snap-all: %s\n", what);
    return false;
}

class CControlsDemoFrame : public CDemoFrame {
public:
    using CDemoFrame::CDemoFrame;
    void OnNothing() {}
    // The customization sheet on its Commands page: commands are dragged
    // from it onto the toolbar, and off it to remove them.
    void OnCustomize()
    {
        CTKPCustomizeSheet sheet(GetCommandBars(), 1);
        sheet.GetCommandsPage()->m_categories.AddCategories(128);
        sheet.GetCommandsPage()->m_categories.InsertAllCommandsCategory(IDS_TKP_ALL_COMMANDS);
        sheet.DoModal();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CControlsDemoFrame, CDemoFrame)
    ON_COMMAND(TKP_ID_CUSTOMIZE, OnCustomize)
    ON_COMMAND(57600, OnNothing)
    ON_COMMAND(57601, OnNothing)
    ON_COMMAND(57664, OnNothing)
    ON_COMMAND(4100, OnNothing)
    ON_COMMAND(4200, OnNothing)
END_MESSAGE_MAP()

struct DemoControls {
    CTKPControlComboBox* combo = nullptr;
    CTKPControlEdit* edit = nullptr;
    CTKPControlCustom* custom = nullptr;
};

// The toolbar: its two buttons, a drop-down list of folders with a label,
// a search field showing its hint, and a progress bar at 60 %.
DemoControls FillToolBar(CDemoFrame* frame)
{
    DemoControls made;
    if (!frame->toolBar || !frame->toolBar->LoadToolBar(9016))
        return made;
    CTKPControls* controls = frame->toolBar->GetControls();
    made.combo = static_cast<CTKPControlComboBox*>(controls->Add(TKPCONTROL_COMBOBOX, 4100));
    made.combo->SetCaption(L"Folder:");
    made.combo->m_nComboStyle = 1;
    made.combo->BeginGroup = TRUE;
    made.combo->m_nWidth = 150;
    for (LPCWSTR folder : {L"Inbox", L"Sent Items", L"Calendar", L"Contacts"})
        made.combo->AddString(folder);
    made.combo->SetCurSel(0);
    made.edit = static_cast<CTKPControlEdit*>(controls->Add(TKPCONTROL_EDIT, 4200));
    made.edit->ShowLabel(FALSE);
    made.edit->m_nWidth = 110;
    made.edit->SetEditHint(L"Search");
    HWND progress = ::CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_POPUP, 0, 0, 80, 16, frame->GetSafeHwnd(),
                                      nullptr, nullptr, nullptr);
    ::SetWindowLongPtrW(progress, GWLP_ID, kProgressId);
    ::SendMessageW(progress, PBM_SETPOS, 60, 0);
    made.custom = static_cast<CTKPControlCustom*>(controls->Add(TKPCONTROL_CUSTOM, 4300));
    made.custom->SetControl(progress);
    made.custom->SetSize(CSize(80, 16));
    made.custom->SetBorders(3, 3, 3, 3);
    made.custom->BeginGroup = TRUE;
    frame->RecalcLayout();
    frame->toolBar->OnRecalcLayout();
    frame->toolBar->OnUpdateCmdUI(TRUE);
    return made;
}

// Draws the combo box's open list into the picture where it lies, with
// its frame.
void DrawListOver(uitest::DibCanvas& canvas, CWnd* frame, CTKPControlComboBoxList* list)
{
    CRect rect, client;
    list->GetWindowRect(&rect);
    list->GetClientRect(&client);
    list->ClientToScreen(&client);
    frame->ScreenToClient(&rect);
    frame->ScreenToClient(&client);
    HDC dc = canvas.Dc();
    int saved = ::SaveDC(dc);
    ::SetViewportOrgEx(dc, client.left, client.top, nullptr);
    list->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::SetViewportOrgEx(dc, rect.left, rect.top, nullptr);
    list->DrawFrame(CDC::FromHandle(dc), CRect(0, 0, rect.Width(), rect.Height()));
    ::RestoreDC(dc, saved);
}

// A shown top-level window as it is on the screen (Xvfb), frame included.
bool GrabWindow(CWnd* window, const std::wstring& name)
{
    window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    uitest::PumpPending();
    CRect rect;
    window->GetWindowRect(&rect);
    uitest::DibCanvas canvas(rect.Width(), rect.Height());
    HDC dc = ::GetWindowDC(window->GetSafeHwnd());
    ::BitBlt(canvas.Dc(), 0, 0, rect.Width(), rect.Height(), dc, 0, 0, SRCCOPY);
    ::ReleaseDC(window->GetSafeHwnd(), dc);
    return canvas.SavePng(name);
}

bool SnapFrame(bool openCombo, int look = 0)
{
    CTKPBarPaintManager::SetTheme(look);
    CControlsDemoFrame frame(CRect(0, 0, 560, 200));
    DemoControls made = FillToolBar(&frame);
    if (!made.combo)
        return Failed("the toolbar has no combo box");
    if (look != 0)
        made.combo->m_nSelected = 1;  // hot: framed with its drop button lit
    frame.ShowWindow(SW_SHOWNA);
    CRect client;
    frame.GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    if (openCombo) {
        made.combo->OnSetPopup(TRUE);
        made.combo->SetCurSel(2);
    }
    RenderWindowTree(frame.GetSafeHwnd(), canvas);
    if (openCombo)
        DrawListOver(canvas, &frame, made.combo->GetList());
    // The edit box and the combo box are white inside.
    CRect box = made.edit->GetRect();
    frame.toolBar->MapWindowPoints(&frame, &box);
    bool ok = canvas.Pixel(box.right - 6, box.CenterPoint().y) == RGB(255, 255, 255) ||
              Failed("the edit box is not white inside");
    std::wstring name = openCombo ? L"tkbars-controls-combo-open" : L"tkbars-controls";
    if (look != 0)
        name = L"tkbars-controls-look-" + std::to_wstring(look);
    ok = (canvas.SavePng(name) || Failed("a picture of the frame could not be written")) && ok;
    if (openCombo)
        made.combo->OnSetPopup(FALSE);
    made.combo->m_nSelected = 0;
    CTKPBarPaintManager::SetTheme(0);
    return ok;
}

bool SnapSheet()
{
    CControlsDemoFrame frame(CRect(0, 0, 560, 420));
    DemoControls made = FillToolBar(&frame);
    frame.ShowWindow(SW_SHOWNA);
    CTKPCommandBars* bars = frame.GetCommandBars();
    bars->SetCustomizeMode(TRUE);
    bars->SetDragControl(made.edit);
    CTKPCustomizeSheet sheet(bars);
    CTKPCustomizeKeyboardPage keyboard(&sheet);
    keyboard.m_categories.AddCategories(128);
    CTKPCustomizeOptionsPage options(&sheet);
    sheet.AddPage(&keyboard);
    sheet.AddPage(&options);
    sheet.GetCommandsPage()->m_categories.AddCategories(128);
    sheet.GetCommandsPage()->m_categories.InsertAllCommandsCategory(IDS_TKP_ALL_COMMANDS);
    if (!sheet.Create(&frame, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE))
        return Failed("the customization sheet could not be made");
    sheet.SetActivePage(sheet.GetCommandsPage());
    sheet.GetCommandsPage()->m_commandList.SetCurSel(1);
    bool ok = GrabWindow(&sheet, L"tkbars-customize-sheet") || Failed("the sheet's picture could not be written");
    sheet.DestroyWindow();
    bars->SetCustomizeMode(FALSE);
    return ok;
}

bool SnapEditor()
{
    CTKPImageEditorDlg editor;
    editor.SetPictureSize(CSize(16, 16));
    if (!editor.CreateModeless(nullptr))
        return Failed("the image editor could not be made");
    editor.ShowWindow(SW_SHOWNA);
    auto click = [&](int x, int y) {
        CSize cell = editor.m_picture.m_szCell;
        LPARAM at = MAKELPARAM(x * cell.cx + cell.cx / 2, y * cell.cy + cell.cy / 2);
        editor.m_picture.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        editor.m_picture.SendMessage(WM_LBUTTONUP, 0, at);
    };
    // A red frame, a blue disc inside it, its middle transparent.
    ::SendMessageW(editor.GetDlgItem(9466)->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    editor.SendMessage(WM_COMMAND, ID_TKP_EDITOR_RECTANGLE, 0);
    {
        CSize cell = editor.m_picture.m_szCell;
        editor.m_picture.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.cx / 2, cell.cy / 2));
        editor.m_picture.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(15 * cell.cx + 1, 15 * cell.cy + 1));
        editor.m_picture.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(15 * cell.cx + 1, 15 * cell.cy + 1));
    }
    ::SendMessageW(editor.GetDlgItem(9463)->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    editor.SendMessage(WM_COMMAND, ID_TKP_EDITOR_ELLIPSE, 0);
    {
        CSize cell = editor.m_picture.m_szCell;
        editor.m_picture.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3 * cell.cx + 1, 3 * cell.cy + 1));
        editor.m_picture.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(12 * cell.cx + 1, 12 * cell.cy + 1));
        editor.m_picture.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(12 * cell.cx + 1, 12 * cell.cy + 1));
    }
    editor.SendMessage(WM_COMMAND, ID_TKP_EDITOR_PENCIL, 0);
    click(7, 7);
    click(8, 8);
    bool ok = GrabWindow(&editor, L"tkbars-image-editor") || Failed("the editor's picture could not be written");
    editor.DestroyWindow();
    return ok;
}

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp(L"GwBarsControlsDemo") {}

    BOOL InitInstance() override
    {
        INITCOMMONCONTROLSEX common{sizeof(common), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&common);
        std::wstring arguments = m_lpCmdLine ? m_lpCmdLine : L"";
        CTKPBarPaintManager::SetTheme(0);
        if (arguments.find(L"--snap-all") != std::wstring::npos) {
            bool ok = SnapFrame(false);
            ok = SnapFrame(true) && ok;
            ok = SnapFrame(false, 1) && ok;
            ok = SnapFrame(false, 2) && ok;
            ok = SnapSheet() && ok;
            ok = SnapEditor() && ok;
            m_exitCode = ok ? 0 : 1;
            return FALSE;
        }
        auto* frame = new CControlsDemoFrame(CRect(40, 40, 680, 340), true);
        // Customizable: the expand menu and the toolbars menu offer the
        // sheet, and a double click floats a docked toolbar.
        frame->GetCommandBars()->customizable = TRUE;
        frame->GetCommandBars()->GetCommandBarsOptions()->dblClickFloat = TRUE;
        FillToolBar(frame);
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        return TRUE;
    }

    int ExitInstance() override
    {
        CWinApp::ExitInstance();
        return m_exitCode;
    }

private:
    int m_exitCode = 0;
};

CDemoApp theApp;

}  // namespace
