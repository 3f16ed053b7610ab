#include "CustomizeShowcase.h"

#include "officeui/toolbars/DARACustomizePage.h"

#include "classlib/OleInit.h"

namespace customizedemo {

namespace {

const std::vector<COLORREF> kSix = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                    RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)};

std::unique_ptr<CDARAColorBar> MakeBar(CWnd* parent, UINT id, const CRect& rect, COLORREF selected,
                                       LPCTSTR automatic, LPCTSTR docs, const std::vector<COLORREF>& docColors)
{
    auto bar = std::make_unique<CDARAColorBar>(kSix, selected, automatic, L"More Colors...", docs, docColors, 5, 0, 0,
                                               RGB(0, 0, 0), id);
    if (!bar->CreateColorBar(parent, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, id))
        return nullptr;
    const CSize size = bar->CalcSize(TRUE);
    bar->SetWindowPos(nullptr, rect.left, rect.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    bar->AdjustLocations();
    return bar;
}

}  // namespace

void AdoptAsChild(CWnd& wnd, HWND demo, int x, int y)
{
    wnd.ModifyStyle(WS_POPUP, WS_CHILD);
    ::SetParent(wnd.GetSafeHwnd(), demo);
    wnd.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    wnd.SendMessage(WM_NCACTIVATE, TRUE);
}

CustomizeShowcase::~CustomizeShowcase()
{
    // The sheet deletes itself with its window: only one still open is ours.
    if (CDARAToolbarCustomize* open = CDARAToolbarCustomize::GetCurrent())
        open->DestroyWindow();
    if (mailFrameWnd && ::IsWindow(mailFrameWnd))
        ::DestroyWindow(mailFrameWnd);
}

BOOL CustomizeShowcase::Build(HWND demo)
{
    // Commands are dragged out of the sheet with OLE drag and drop, as in
    // any application that customizes its bars.
    if (!AfxOleInit())
        return FALSE;
    CWnd* frame = CWnd::FromHandle(demo);
    if (!control.CreateControl(frame, CRect(10, 10, 150, 130), 100, 5))
        return FALSE;
    control.SetColor(RGB(0, 0, 255));

    bars.push_back(MakeBar(frame, 101, CRect(170, 10, 0, 0), (COLORREF)-1, L"Automatic", nullptr, {}));
    bars.push_back(MakeBar(frame, 102, CRect(300, 10, 0, 0), RGB(128, 64, 0), nullptr, L"Document",
                           {RGB(128, 128, 128), RGB(0, 128, 128)}));
    for (auto& bar : bars) {
        if (!bar)
            return FALSE;
    }

    // The toolbar lives in a frame of the library, as in an application:
    // the frame whose bars the sheet customizes, which also gives the
    // commands their descriptions.
    auto* mailbox = new CDARAFrameWnd;
    if (!mailbox->Create(nullptr, L"Mailbox", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(10, 150, 200, 180), frame))
        return FALSE;
    mailFrame = mailbox;
    mailFrameWnd = mailbox->GetSafeHwnd();

    // A toolbar with a colour menu button: its image with a red strip.
    if (!tools.Create(mailFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kToolbarId))
        return FALSE;
    tools.SetWindowText(L"Mail");
    CBitmap image;
    image.CreateBitmap(16, 16, 1, 32, nullptr);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&image);
        dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
        dc.FillSolidRect(4, 1, 8, 9, RGB(0, 0, 0));
        dc.SelectObject(old);
    }
    CDARAToolBar::s_images.SetImageSize(CSize(16, 16));
    CDARAToolBar::s_images.AddImage(image);
    CDARAColorMenuButton color;
    color.m_nID = 0x8300;
    color.m_iImage = 0;
    color.m_Color = RGB(255, 0, 0);
    color.m_bDrawDownArrow = TRUE;
    tools.InsertButton(color);

    // A drop-down button whose hidden palette holds three commands; it
    // shows the first one's image and the corner marker.
    if (!palette.Create(mailFrame, WS_CHILD | CBRS_TOP, 104))
        return FALSE;
    // The palette draws from images of its own.
    palette.GetLockedImages().SetImageSize(CSize(16, 16));
    for (UINT i = 0; i < 3; ++i) {
        palette.GetLockedImages().AddImage(image);
        palette.InsertButton(CDARAToolbarButton(0x8310 + i, static_cast<int>(i), nullptr));
    }
    shapes = new CDARADropDownToolbarButton(L"Shapes", &palette);
    tools.InsertButton(shapes);
    tools.MoveWindow(CRect(0, 0, 190, 30));
    tools.AdjustLayout();
    tools.MoveWindow(CRect(0, 0, 190, 30));
    tools.AdjustLocations();

    // The customization sheet over the right half, on its commands page.
    sheet = new CDARAToolbarCustomize(mailFrame, FALSE, CDARAToolbarCustomize::kTextLabels);
    const wchar_t* mail[] = {L"New Message", L"Reply", L"Forward", L"Move to Folder", L"Delete"};
    for (UINT i = 0; i < 5; ++i)
        sheet->AddButton(L"Mail", CDARAToolbarButton(kFirstMailCommand + i, -1, mail[i]));
    if (!sheet->Create())
        return FALSE;
    AdoptAsChild(*sheet, demo, 405, 10);
    CDARACustomizePage* page = sheet->GetCommandsPage();
    CListBox& categories = page->GetCategoriesList();
    categories.SetCurSel(categories.FindStringExact(-1, L"Mail"));
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARACustomizePage::kCategories, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(categories.GetSafeHwnd()));
    // "Reply" chosen in the focused commands list, with its description.
    CListBox& commands = page->GetCommandsList();
    commands.SetCurSel(commands.FindStringExact(-1, L"Reply"));
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARACustomizePage::kCommands, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(commands.GetSafeHwnd()));
    commands.SetFocus();
    sheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    // The palette dropped down under its button, as after a long press.
    tools.UpdateWindow();
    shapes->DropDownToolbar(&tools);
    return TRUE;
}

}  // namespace customizedemo
