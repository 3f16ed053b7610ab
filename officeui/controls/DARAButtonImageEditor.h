// The library's modal dialog in which the user draws a small toolbar image
// pixel by pixel: the magnified pixel area, the tool palette, the colour bar
// and the image at its real size. The caller's bitmap changes only on OK.
#pragma once

#include "officeui/controls/DARADialog.h"
#include "officeui/controls/DARAImageEditArea.h"
#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAToolBar.h"

// The editor's tool palette: its rows are as tall as its buttons (with the
// look's extra size), whatever the menu mode or a uniform row height says.
class CDARAImageToolPalette : public CDARAToolBar {
public:
    int GetRowHeight() const override;
    // The tools' states from the dialog's update handlers.
    void UpdateTools(CCmdTarget* pTarget) { UpdateButtonsFrom(pTarget, TRUE); }
};

class CDARAButtonImageEditor : public CDARADialog {
public:
    enum {
        IDD = 16133,
        IDC_COLORS = 16516,  // the colour bar's placeholder and the bar itself
        IDC_TOOLS = 16533,
        IDC_PREVIEW = 16519,
        IDC_AREA = 16513,
        IDC_TOOL_FILL = 16901,  // the six tools' commands (the palette's buttons)
        IDC_TOOL_PEN = 16902,
        IDC_TOOL_PICKER = 16903,
        IDC_TOOL_LINE = 16904,
        IDC_TOOL_RECTANGLE = 16905,
        IDC_TOOL_ELLIPSE = 16906
    };
    enum { kToolPaletteId = 0xE800, kToolImages = 16138, kToolHotImages = 16139 };

    // bitsPerPixel -1 takes the bitmap's own depth.
    CDARAButtonImageEditor(CBitmap* pBitmap, CWnd* pParent, int bitsPerPixel = -1);
    ~CDARAButtonImageEditor() override;

    // Makes a colour the colour bar's selection and the pen's, and returns
    // to the pen (the colour picker hands its colour here).
    BOOL OnPickColor(COLORREF color);
    void SetTool(int tool);

    int GetBitsPerPixel() const { return m_nBitsPerPixel; }
    CSize GetImageSize() const { return CSize(m_nWidth, m_nHeight); }
    // The bitmap being drawn on (a copy of the caller's until OK).
    CBitmap& GetWorkBitmap() { return m_bmpWork; }
    CDARAImageEditArea& GetArea() { return m_wndLargeDrawArea; }
    CDARAColorBar& GetColorBar() { return m_wndColorBar; }
    CDARAImageToolPalette& GetToolPalette() { return m_wndToolPalette; }
    CRect GetPreviewRect() const { return m_rectPreviewImage; }

    BOOL OnInitDialog() override;
    // The commands of the image: copy it to the clipboard, paste the
    // clipboard's picture centred over the button face, clear it.
    enum { ID_COPY_IMAGE = 16907, ID_PASTE_IMAGE = 16908, ID_CLEAR_IMAGE = 16909 };
    enum { IDS_NO_PICTURE = 16004, IDS_EDIT_FAILED = 16008, IDS_COPY_FAILED = 16010 };
    BOOL CopyImage();
    BOOL PasteImage();
    void ClearImage();
    // Light grey stands for the transparent background: it paints in the
    // button face colour.
    static COLORREF PenColorFor(COLORREF color);
    static constexpr COLORREF kTransparentGrey = RGB(192, 192, 192);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnPaint();
    // The dialog printed into a DC shows its preview as painted.
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    void DrawPreview(CDC& dc);
    void OnToolClicked(UINT nID);
    void OnUpdateTool(CCmdUI* pCmdUI);
    // Paste is offered only while the clipboard holds a bitmap.
    void OnUpdatePasteImage(CCmdUI* pCmdUI);
    // Idle: the palette's buttons follow their update handlers.
    LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    // The command of a tool, by the area's drawing mode.
    static UINT ToolCommand(int tool);
    // A colour chosen in the colour bar.
    void OnColor();
    void OnCopyImage() { CopyImage(); }
    void OnPasteImage() { PasteImage(); }
    void OnClearImage() { ClearImage(); }
    // Tells the user what failed (a message box of the string).
    virtual void ReportFailure(UINT uiMessage);
    void RedrawImage();
    DECLARE_MESSAGE_MAP()

private:
    static BOOL CopyPixels(CBitmap& from, CBitmap& to, int width, int height);
    void CreateToolPalette();
    void CreateColorBar();

    CStatic m_wndColorBarHolder;
    CStatic m_wndPaletteHolder;
    CStatic m_wndPreviewHolder;
    CDARAImageEditArea m_wndLargeDrawArea;
    CBitmap* m_pBitmap;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBitsPerPixel = 0;
    CRect m_rectPreviewImage;
    CRect m_rectPreviewFrame;
    CDARAImageToolPalette m_wndToolPalette;
    CDARAColorBar m_wndColorBar;
    CBitmap m_bmpWork;
};
