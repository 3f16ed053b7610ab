// The modal dialog in which the user, while customizing, chooses how one
// toolbar button or menu item looks: image only, text only or both, the
// command's default image or a user image (new ones drawn, existing ones
// edited), and its caption. The button changes only on OK.
#pragma once

#include "officeui/controls/DARAImageButtonList.h"

#include <vector>

class CDARAToolbarButton;
class CDARAImageStrip;
class CDARAUserTool;

class CButtonAppearanceDlg : public CDialog {
public:
    enum {
        IDD = 16132,
        IDC_DEFAULT_IMAGE = 16530,
        IDC_USER_IMAGE = 16529,
        IDC_DEFAULT_IMAGE_AREA = 16531,
        IDC_BUTTON_TEXT = 16500,
        IDC_ADD_IMAGE = 16509,
        IDC_IMAGE_LIST = 16508,
        IDC_EDIT_IMAGE = 16510,
        IDC_IMAGE = 16505,
        IDC_TEXT = 16506,
        IDC_IMAGE_AND_TEXT = 16507,
        IDC_DESCRIPTION = 16603,
        IDS_NO_IMAGE = 16001,
        IDS_NO_TEXT = 16002,
        IDS_CANNOT_ADD_IMAGE = 16003,
        IDS_FAILURE = 16008
    };

    CButtonAppearanceDlg(CDARAToolbarButton* pButton, CDARAImageStrip* pImages, CWnd* pParent, int iStartImage,
                             BOOL bMenuMode);
    ~CButtonAppearanceDlg() override;

    BOOL OnInitDialog() override;

    CString m_strButtonText;
    CString m_strButtonDescr;

    int GetSelectedImage() const { return m_iSelImage; }
    BOOL IsUserImage() const { return m_bUserButton; }
    BOOL ShowsImage() const { return m_bImage; }
    BOOL ShowsText() const { return m_bText; }
    CRect GetPreviewRect() const { return m_rectDefaultImage; }
    CDARAImageButtonList& GetImageList() { return m_wndButtonList; }

    // Edits a bitmap of the user images' size with the library's image
    // editor; TRUE when the user confirmed. While a customization sheet is
    // open, the sheet edits it instead (an application may replace its
    // editor there).
    static BOOL (*s_pfnEditImage)(CWnd* pParent, CBitmap* pBitmap, int bitsPerPixel);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnPaint();
    void OnAddImage();
    void OnEditImage();
    void OnImageListClicked();
    void OnImageOnly();
    void OnTextOnly();
    void OnImageAndText();
    void OnUserImage();
    void OnDefaultImage();
    DECLARE_MESSAGE_MAP()

private:
    void EnableControls();
    void RebuildImageList();
    int DefaultImage() const;
    BOOL TextBelow() const;
    BOOL EditImage(CBitmap& bitmap);
    // A bitmap of the user images' size, compatible with the list's DC and
    // filled with a colour; FALSE when it cannot be made.
    BOOL MakeImageBitmap(CBitmap& bitmap, COLORREF fill);
    void Message(UINT id);

    CButton m_wndDefaultImage;
    CButton m_wndUserImage;
    CStatic m_wndDefaultImageArea;
    CEdit m_wndButtonText;
    CButton m_wndAddImage;
    CDARAImageButtonList m_wndButtonList;
    CButton m_wndEditImage;
    CButton m_wndImage;
    CButton m_wndText;
    CButton m_wndImageAndText;
    CDARAToolbarButton* m_pButton;
    CDARAImageStrip* m_pImages;
    int m_iStartImage;
    std::vector<CDARAToolbarButton*> m_Buttons;
    int m_iSelImage = -1;
    BOOL m_bImage = TRUE;
    BOOL m_bText = FALSE;
    BOOL m_bMenuMode;
    BOOL m_bUserButton = FALSE;
    CRect m_rectDefaultImage;
    CString m_strAccel;
    CDARAUserTool* m_pUserTool = nullptr;
};
