/*
 * Edits the look of one button or menu item in member variables and copies them to the button in
 * OnOK after the input checks. The constructor and OnInitDialog read the button's state; the click
 * handlers change m_bImage, m_bText, m_bUserButton and m_iSelImage, and most then call
 * EnableControls to bring the controls and the preview in line. User images come from the strip
 * m_pImages, whose entries appear in the list as preview buttons owned by m_Buttons. Adding or
 * editing an image changes that strip at once, so cancelling the dialog does not undo it.
 */
#include "officeui/toolbars/DARAButtonAppearanceDlg.h"

#include "officeui/controls/DARAButtonImageEditor.h"
#include "officeui/controls/DARAControlMarks.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarButton.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"
#include "officeui/toolbars/DARAUserTools.h"

#include "classlib/DataExchange.h"

#include <algorithm>

namespace {

BOOL RunImageEditor(CWnd* pParent, CBitmap* pBitmap, int bitsPerPixel)
{
    CDARAButtonImageEditor editor(pBitmap, pParent, bitsPerPixel);
    return editor.DoModal() == IDOK;
}

}  // namespace

// A replaceable hook; EditImage treats a null pointer like a cancelled edit.
BOOL (*CButtonAppearanceDlg::s_pfnEditImage)(CWnd*, CBitmap*, int) = RunImageEditor;

BEGIN_MESSAGE_MAP(CButtonAppearanceDlg, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_ADD_IMAGE, OnAddImage)
    ON_BN_CLICKED(IDC_EDIT_IMAGE, OnEditImage)
    ON_BN_CLICKED(IDC_IMAGE_LIST, OnImageListClicked)
    ON_BN_CLICKED(IDC_IMAGE, OnImageOnly)
    ON_BN_CLICKED(IDC_TEXT, OnTextOnly)
    ON_BN_CLICKED(IDC_IMAGE_AND_TEXT, OnImageAndText)
    ON_BN_CLICKED(IDC_USER_IMAGE, OnUserImage)
    ON_BN_CLICKED(IDC_DEFAULT_IMAGE, OnDefaultImage)
END_MESSAGE_MAP()

CButtonAppearanceDlg::CButtonAppearanceDlg(CDARAToolbarButton* pButton, CDARAImageStrip* pImages,
                                                   CWnd* pParent, int iStartImage, BOOL bMenuMode)
    : CDialog(IDD, pParent), m_pButton(pButton), m_pImages(pImages), m_iStartImage(iStartImage),
      m_bMenuMode(bMenuMode)
{
    if (CDARAUserToolsManager* tools = DARAGetUserToolsManager())
        m_pUserTool = tools->FindTool(pButton->m_nID);
    // A command that is no user tool and has no default image can only use a user image, whatever
    // the button says.
    m_bUserButton = pButton->m_bUserButton || (!m_pUserTool && DefaultImage() < 0);
    m_iSelImage = pButton->GetImage();
    m_bImage = pButton->m_bImage;
    if (bMenuMode && GetCommandImageMap().IsMenuTextOnly(pButton->m_nID))
        m_bImage = FALSE;
    // Menu items and buttons with the text below always count as showing text, even when the
    // button's own flag is off.
    m_bText = bMenuMode || TextBelow() ? TRUE : pButton->m_bText;
}

CButtonAppearanceDlg::~CButtonAppearanceDlg()
{
    // The list lets go of the preview buttons before they are deleted.
    m_wndButtonList.RemoveButtons();
    for (CDARAToolbarButton* button : m_Buttons)
        delete button;
}

int CButtonAppearanceDlg::DefaultImage() const
{
    return CDARAToolBar::GetDefaultImage(m_pButton->m_nID);
}

// False also when the button has no parent or its parent is not a CDARAToolBar.
BOOL CButtonAppearanceDlg::TextBelow() const
{
    const auto* bar = DYNAMIC_DOWNCAST(CDARAToolBar, m_pButton->GetParentWnd());
    return bar && bar->m_bTextUnderImages;
}

// The first exchange, from the base OnInitDialog, attaches the controls; no control member may be
// used before it.
void CButtonAppearanceDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DEFAULT_IMAGE, m_wndDefaultImage);
    DDX_Control(pDX, IDC_USER_IMAGE, m_wndUserImage);
    DDX_Control(pDX, IDC_DEFAULT_IMAGE_AREA, m_wndDefaultImageArea);
    DDX_Control(pDX, IDC_BUTTON_TEXT, m_wndButtonText);
    DDX_Control(pDX, IDC_ADD_IMAGE, m_wndAddImage);
    DDX_Control(pDX, IDC_IMAGE_LIST, m_wndButtonList);
    DDX_Control(pDX, IDC_EDIT_IMAGE, m_wndEditImage);
    DDX_Control(pDX, IDC_IMAGE, m_wndImage);
    DDX_Control(pDX, IDC_TEXT, m_wndText);
    DDX_Control(pDX, IDC_IMAGE_AND_TEXT, m_wndImageAndText);
    DDX_Text(pDX, IDC_BUTTON_TEXT, m_strButtonText);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strButtonDescr);
}

BOOL CButtonAppearanceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    DARAFollowMainWindowLayout(this);

    if (m_pImages) {
        m_wndButtonList.SetImages(m_pImages);
        RebuildImageList();
        m_wndButtonList.SelectButtonByImage(m_iSelImage);
    } else {
        m_wndButtonList.EnableWindow(FALSE);
        m_wndUserImage.EnableWindow(FALSE);
        // With neither a strip nor a current image there is nothing to show, so only the text
        // choice stays. EnableControls does not touch these two buttons, so this lasts as long as
        // the dialog.
        if (m_iSelImage < 0) {
            m_wndImage.EnableWindow(FALSE);
            m_wndImageAndText.EnableWindow(FALSE);
        }
    }
    // A locked button shows the default choice even when it carries a user image.
    if (!m_bUserButton || m_pButton->m_bLocked)
        m_wndDefaultImage.SetCheck(BST_CHECKED);
    else
        m_wndUserImage.SetCheck(BST_CHECKED);

    if (m_bImage) {
        (m_bText ? m_wndImageAndText : m_wndImage).SetCheck(BST_CHECKED);
    } else {
        // A button must show something, so without an image the text is forced on.
        m_wndText.SetCheck(BST_CHECKED);
        m_bText = TRUE;
        m_wndButtonList.EnableWindow(FALSE);
    }

    // The caption may hold an accelerator after a tab: "Open\tCtrl+O" gives "Open" to edit and
    // "Ctrl+O" to keep. OnOK joins them again.
    const int tab = m_pButton->m_strText.Find(L'\t');
    m_strButtonText = tab < 0 ? m_pButton->m_strText : m_pButton->m_strText.Left(tab);
    m_strAccel = tab < 0 ? CString() : m_pButton->m_strText.Mid(tab + 1);

    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->GetSafeHwnd())
        frame->GetMessageString(m_pButton->m_nID, m_strButtonDescr);

    // A menu item, and a button under which its bar writes the text, always
    // show their text.
    if (m_bMenuMode || TextBelow())
        m_wndImage.EnableWindow(FALSE);

    // The placeholder control only marks the position; OnPaint draws on the dialog, so the corner
    // is mapped to dialog coordinates. Each side is at most 16: a 24 x 12 image gets a 16 x 12
    // preview.
    CRect area;
    m_wndDefaultImageArea.GetClientRect(&area);
    m_wndDefaultImageArea.MapWindowPoints(this, &area);
    const CSize standard = CDARAToolBar::s_images.GetImageSize();
    m_rectDefaultImage = CRect(area.TopLeft(), CSize(std::min<int>(16, standard.cx), std::min<int>(16, standard.cy)));

    // Comes after the preview rectangle is set, because EnableControls invalidates it. UpdateData
    // then shows the caption and description, which were not yet filled in during the first
    // exchange.
    EnableControls();
    UpdateData(FALSE);
    return TRUE;
}

void CButtonAppearanceDlg::RebuildImageList()
{
    // The list must let go of the buttons before they are deleted.
    m_wndButtonList.RemoveButtons();
    for (CDARAToolbarButton* button : m_Buttons)
        delete button;
    m_Buttons.clear();
    if (!m_pImages)
        return;
    // Images below m_iStartImage are not offered. With a start of 3 and 10 images the list shows 3
    // to 9, so a list position is not an image number and selection goes by image.
    for (int image = std::max(0, m_iStartImage); image < m_pImages->GetCount(); ++image) {
        auto* button = new CDARAToolbarButton(0, image, nullptr, TRUE);
        m_Buttons.push_back(button);
        m_wndButtonList.AddButton(button);
    }
    m_wndButtonList.RedrawWindow();
}

// Derives the state of these controls from the members, so it must run after a change to them.
// Text only, for example, disables the list, adding, editing and the user image; the default
// choice stays enabled only for a user tool.
void CButtonAppearanceDlg::EnableControls()
{
    const BOOL locked = m_pButton->m_bLocked;
    m_wndButtonText.EnableWindow(m_bText && !(m_bMenuMode && m_pUserTool));
    const BOOL list = m_bImage && m_pImages && m_bUserButton && !locked;
    m_wndButtonList.EnableWindow(list);
    // A true list also proves that m_pImages is not null, which the read-only test relies on.
    const BOOL add = list && !m_pImages->IsReadOnly();
    m_wndAddImage.EnableWindow(add);
    m_wndEditImage.EnableWindow(add && m_iSelImage >= 0);
    m_wndUserImage.EnableWindow(m_bImage && m_pImages && !locked);
    m_wndDefaultImage.EnableWindow(m_pUserTool ? TRUE : m_bImage && DefaultImage() >= 0 && !locked);
    InvalidateRect(&m_rectDefaultImage);
}

void CButtonAppearanceDlg::OnImageOnly()
{
    m_bImage = TRUE;
    m_bText = FALSE;
    EnableControls();
}

void CButtonAppearanceDlg::OnImageAndText()
{
    m_bImage = m_bText = TRUE;
    EnableControls();
}

void CButtonAppearanceDlg::OnTextOnly()
{
    m_bImage = FALSE;
    m_bText = TRUE;
    EnableControls();
}

void CButtonAppearanceDlg::OnUserImage()
{
    // The earlier pick is dropped, so OnOK refuses an image until one is chosen from the list.
    m_iSelImage = -1;
    m_bUserButton = TRUE;
    m_wndUserImage.SetCheck(BST_CHECKED);
    m_wndDefaultImage.SetCheck(BST_UNCHECKED);
    m_wndButtonList.SelectButton(nullptr);
    EnableControls();
}

void CButtonAppearanceDlg::OnDefaultImage()
{
    m_iSelImage = m_pButton->GetImage();
    m_bUserButton = FALSE;
    m_wndDefaultImage.SetCheck(BST_CHECKED);
    m_wndUserImage.SetCheck(BST_UNCHECKED);
    EnableControls();
}

void CButtonAppearanceDlg::OnImageListClicked()
{
    CDARAToolbarButton* picked = m_wndButtonList.GetSelected();
    m_iSelImage = picked ? picked->GetImage() : -1;
    // Only the edit button depends on which image is picked, so the full EnableControls is not
    // needed.
    m_wndEditImage.EnableWindow(m_iSelImage >= 0 && m_pImages && !m_pImages->IsReadOnly());
}

void CButtonAppearanceDlg::OnPaint()
{
    // Created before any return: it validates the update region, without which WM_PAINT would keep
    // coming.
    CPaintDC dc(this);
    if (m_pUserTool) {
        m_pUserTool->DrawIcon(&dc, m_rectDefaultImage);
        return;
    }
    if (m_pButton->m_bLocked) {
        // The real button draws itself, so its flags are switched to image only for the call and
        // must be put back afterwards.
        const BOOL text = m_pButton->m_bText, image = m_pButton->m_bImage;
        m_pButton->m_bText = FALSE;
        m_pButton->m_bImage = TRUE;
        CDARAImageDrawInfo info;
        if (CDARAToolBar::s_images.PrepareDrawing(info, CSize(0, 0), FALSE)) {
            m_pButton->OnDraw(&dc, m_rectDefaultImage, &CDARAToolBar::s_images, TRUE, FALSE, FALSE, FALSE, TRUE);
            CDARAToolBar::s_images.EndDrawing(info);
        }
        m_pButton->m_bText = text;
        m_pButton->m_bImage = image;
        return;
    }
    const int image = DefaultImage();
    if (!m_bImage || image < 0)
        return;
    CDARAImageDrawInfo info;
    if (CDARAToolBar::s_images.PrepareDrawing(info, m_rectDefaultImage.Size(), FALSE)) {
        CDARAToolBar::s_images.DrawImage(&dc, m_rectDefaultImage.left, m_rectDefaultImage.top, image, FALSE, FALSE,
                                         FALSE, FALSE, FALSE);
        CDARAToolBar::s_images.EndDrawing(info);
    }
}

void CButtonAppearanceDlg::Message(UINT id)
{
    // The zeroed buffer gives an empty message if the string cannot be loaded. The inner block
    // ends the resource scope before the message box opens.
    wchar_t text[256] = {};
    {
        CDARAResourceScope scope;
        ::LoadStringW(AfxGetResourceHandle(), id, text, 255);
    }
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// All checks come before the first change, so a refused OK leaves the button as it was and the
// focus on the control to correct.
void CButtonAppearanceDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The list pick counts only for a user image. Otherwise a user tool takes image 0 and another
    // command its default image, which is negative if it has none.
    int image = m_iSelImage;
    if (!m_bUserButton)
        image = m_pUserTool ? 0 : DefaultImage();
    if (m_bImage && image < 0) {
        Message(IDS_NO_IMAGE);
        m_wndButtonList.SetFocus();
        return;
    }
    if (m_bText && m_strButtonText.IsEmpty()) {
        Message(IDS_NO_TEXT);
        m_wndButtonText.SetFocus();
        return;
    }
    // With the text below, m_bText was forced on only for this dialog, so the button's own flag is
    // left alone.
    if (!TextBelow())
        m_pButton->m_bText = m_bText;
    // A menu item's image choice is stored per command id, with -1 when no user image is used; the
    // button's own m_bImage stays unchanged.
    if (m_bMenuMode)
        GetCommandImageMap().SetMenuImageMode(m_pButton->m_nID, m_bImage, m_bUserButton ? image : -1);
    else
        m_pButton->m_bImage = m_bImage;
    m_pButton->m_bUserButton = m_bUserButton;
    m_pButton->SetImage(image);
    m_pButton->m_strText = m_strButtonText;
    if (!m_strAccel.IsEmpty())
        m_pButton->m_strText += L'\t' + m_strAccel;
    CDialog::OnOK();
}

BOOL CButtonAppearanceDlg::MakeImageBitmap(CBitmap& bitmap, COLORREF fill)
{
    if (!m_pImages)
        return FALSE;
    const CSize size = m_pImages->GetImageSize();
    if (size.cx <= 0 || size.cy <= 0)
        return FALSE;
    // The bitmap is made from the list's DC because a new memory DC holds a monochrome bitmap, and
    // one made to match it would be monochrome too.
    CClientDC listDC(&m_wndButtonList);
    if (!bitmap.CreateCompatibleBitmap(&listDC, size.cx, size.cy))
        return FALSE;
    CDC mem;
    mem.CreateCompatibleDC(&listDC);
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, size.cx, size.cy, fill);
    // A bitmap can be selected into only one DC at a time, so it is released before the caller
    // uses it.
    mem.SelectObject(old);
    return TRUE;
}

// Callers must have checked m_pImages. An open customization sheet takes precedence over
// s_pfnEditImage.
BOOL CButtonAppearanceDlg::EditImage(CBitmap& bitmap)
{
    if (CDARAToolbarCustomize* sheet = CDARAToolbarCustomize::GetCurrent())
        return sheet->OnEditToolbarMenuImage(this, bitmap, m_pImages->GetBitsPerPixel());
    return s_pfnEditImage && s_pfnEditImage(this, &bitmap, m_pImages->GetBitsPerPixel());
}

void CButtonAppearanceDlg::OnAddImage()
{
    if (!m_pImages)
        return;
    try {
        CBitmap bitmap;
        if (!MakeImageBitmap(bitmap, DARAGlobals().m_clrFace)) {
            Message(IDS_CANNOT_ADD_IMAGE);
            return;
        }
        // A cancelled edit ends quietly, before anything is added to the strip.
        if (!EditImage(bitmap))
            return;
        const int image = m_pImages->AddImage(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
        if (image < 0) {
            Message(IDS_CANNOT_ADD_IMAGE);
            return;
        }
        // The new image needs its own preview button, so the list is rebuilt before the image can
        // be selected.
        RebuildImageList();
        m_wndButtonList.SelectButtonByImage(image);
    } catch (CException* e) {
        e->Delete();
        Message(IDS_FAILURE);
    }
}

void CButtonAppearanceDlg::OnEditImage()
{
    if (!m_pImages || m_iSelImage < 0)
        return;
    const COLORREF grey = RGB(192, 192, 192);
    CBitmap bitmap;
    if (!MakeImageBitmap(bitmap, grey)) {
        Message(IDS_CANNOT_ADD_IMAGE);
        return;
    }
    // The image is drawn on the standard grey, which then stands for its
    // transparent parts.
    const COLORREF transparent = m_pImages->GetTransparentColor();
    // The strip's colour is changed only for this drawing. Both CreateDerivedImage calls follow
    // each change, so the block that restores the colour must mirror this one.
    if (transparent != grey) {
        m_pImages->SetTransparentColor(grey);
        m_pImages->CreateDerivedImage(0);
        m_pImages->CreateDerivedImage(1);
    }
    {
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        CBitmap* old = mem.SelectObject(&bitmap);
        CDARAImageDrawInfo info;
        if (m_pImages->PrepareDrawing(info, CSize(0, 0), FALSE)) {
            m_pImages->DrawImage(&mem, 0, 0, m_iSelImage, FALSE, FALSE, FALSE, FALSE, FALSE);
            m_pImages->EndDrawing(info);
        }
        mem.SelectObject(old);
    }
    // Restored before the editor opens, so cancelling the edit leaves the strip with its own
    // colour.
    if (transparent != grey) {
        m_pImages->SetTransparentColor(transparent);
        m_pImages->CreateDerivedImage(0);
        m_pImages->CreateDerivedImage(1);
    }
    if (!EditImage(bitmap))
        return;
    if (!m_pImages->ReplaceImage(m_iSelImage, static_cast<HBITMAP>(bitmap.GetSafeHandle()))) {
        Message(IDS_CANNOT_ADD_IMAGE);
        return;
    }
    // The image keeps its number, so the preview buttons remain valid and a repaint is enough.
    m_wndButtonList.Invalidate();
}
