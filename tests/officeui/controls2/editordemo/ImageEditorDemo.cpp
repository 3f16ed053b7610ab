// A small program that shows the button image editor with a picture being
// drawn (the rectangle tool and red chosen) beside the button appearance
// dialog of a button with a user image (its image list of four user images
// with the second selected), and under them the customization page's
// command list (a plain command, an edit box's and a combo box's rows, the
// second selected), in a 935 x 420 popup window, for a person to look at and
// for the screenshot test.
#include "officeui/controls/DARAButtonImageEditor.h"
#include "officeui/controls/DARACommandDragList.h"
#include "officeui/controls/DARAToolbarEditBoxButton.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/toolbars/DARAButtonAppearanceDlg.h"
#include "officeui/toolbars/DARAToolbarButton.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"
#include "DemoWindow.h"

#include <memory>
#include <vector>

namespace {

// A dialog template of the library with the style of a child window, so
// that the dialog shows inside the demo window.
std::vector<BYTE> ChildTemplate(UINT id)
{
    CDARAResourceScope scope;
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
    if (!found)
        return {};
    const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
    std::vector<BYTE> copy(data, data + ::SizeofResource(module, found));
    // An extended template: version, signature, help id, extended style, style.
    DWORD style = WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT;
    memcpy(&copy[12], &style, sizeof(style));
    return copy;
}

// A 16 x 16 picture: a red frame around a blue square on white.
void DrawPicture(CBitmap& bitmap)
{
    HDC screen = ::GetDC(nullptr);
    bitmap.Attach(::CreateCompatibleBitmap(screen, 16, 16));
    ::ReleaseDC(nullptr, screen);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    mem.FillSolidRect(2, 2, 12, 12, RGB(220, 30, 30));
    mem.FillSolidRect(5, 5, 6, 6, RGB(30, 60, 200));
    mem.SelectObject(old);
}

// Four 16 x 15 user images: red, green, blue and yellow squares on grey.
void FillStrip(CDARAImageStrip& strip)
{
    strip.SetImageSize(CSize(16, 15));
    HDC screen = ::GetDC(nullptr);
    HBITMAP well = ::CreateCompatibleBitmap(screen, 64, 15);
    ::ReleaseDC(nullptr, screen);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), well);
    const COLORREF colours[] = {RGB(220, 30, 30), RGB(40, 170, 60), RGB(30, 60, 200), RGB(240, 200, 20)};
    mem.FillSolidRect(0, 0, 64, 15, RGB(192, 192, 192));
    for (int i = 0; i < 4; ++i)
        mem.FillSolidRect(i * 16 + 2, 2, 12, 11, colours[i]);
    ::SelectObject(mem.GetSafeHdc(), old);
    strip.AddImage(well, TRUE);
    ::DeleteObject(well);
}

class CDemoWindow : public CWnd {
public:
    BOOL Make();
    void PostNcDestroy() override { ::PostQuitMessage(0); }

private:
    CBitmap m_picture;
    std::unique_ptr<CDARAButtonImageEditor> m_editor;
    CDARAImageStrip m_strip;
    CDARAToolbarButton m_button{0x8001, 1, L"&Archive\tCtrl+R", TRUE};
    std::unique_ptr<CButtonAppearanceDlg> m_appearance;
    CDARACommandDragList m_commands;
    CDARAToolbarButton m_newCommand{0x8002, -1, L"&New Mailbox"};
    CDARAToolbarEditBoxButton m_searchCommand;
    CDARAToolbarComboBoxButton m_folderCommand{0x8004, -1};
};

BOOL CDemoWindow::Make()
{
    if (!CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                  L"image editor", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 30, 935, 420, nullptr, nullptr,
                  nullptr))
        return FALSE;
    DrawPicture(m_picture);
    m_editor = std::make_unique<CDARAButtonImageEditor>(&m_picture, this);
    const std::vector<BYTE> editorTemplate = ChildTemplate(CDARAButtonImageEditor::IDD);
    if (editorTemplate.empty() ||
        !m_editor->CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(editorTemplate.data()), this))
        return FALSE;
    m_editor->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_editor->SetTool(CDARAImageEditArea::ToolRectangle);
    m_editor->OnPickColor(RGB(255, 0, 0));
    m_editor->SetTool(CDARAImageEditArea::ToolRectangle);

    FillStrip(m_strip);
    m_button.m_bText = TRUE;
    m_appearance = std::make_unique<CButtonAppearanceDlg>(&m_button, &m_strip, this, 0, FALSE);
    const std::vector<BYTE> appearanceTemplate = ChildTemplate(CButtonAppearanceDlg::IDD);
    if (appearanceTemplate.empty() ||
        !m_appearance->CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(appearanceTemplate.data()), this))
        return FALSE;
    m_appearance->SetWindowPos(nullptr, 425, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    m_searchCommand.m_nID = 0x8003;
    m_commands.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                          LBS_NOINTEGRALHEIGHT,
                      CRect(10, 310, 400, 410), this, 30);
    m_commands.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)));
    const std::pair<LPCWSTR, CDARAToolbarButton*> rows[] = {
        {L"New Mailbox", &m_newCommand}, {L"Search", &m_searchCommand}, {L"Folder", &m_folderCommand}};
    for (const auto& row : rows)
        m_commands.SetItemDataPtr(m_commands.AddString(row.first), row.second);
    m_commands.SetCurSel(1);
    return TRUE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    auto* window = new CDemoWindow;
    if (!window->Make())
        return 1;
    return uitest::RunDemoLoop();
}
