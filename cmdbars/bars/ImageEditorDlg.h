// The "Button Editor" dialog: the picture magnified for editing, a preview
// at actual size, tools and move arrows, a palette of sixteen colours, a
// transparent colour and a custom colour.
#pragma once

#include "classlib/Dialog.h"
#include "classlib/ToolBar.h"
#include "cmdbars/bars/ImageEditorPicture.h"
#include "cmdbars/common/VisualStyles.h"

#include <vector>

class CTKPIconHandle;
class CTKPImageEditorDlg;
class CTKPImageIcon;

// One colour cell; a click tells the dialog (WM_NOTIFY, NM_CLICK).
class CTKPImageEditorPicker : public CStatic {
    DECLARE_DYNAMIC(CTKPImageEditorPicker)
public:
    void SetColor(COLORREF color);
    void SetSelected(BOOL selected);
    // Draws the cell into the rectangle.
    void DrawPicker(CDC* dc, const CRect& rect) const;

    COLORREF m_clr = 0;
    BOOL m_bSelected = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The picture at actual size.
class CTKPImageEditorPreview : public CStatic {
public:
    void DrawPreview(CDC* dc, const CRect& client) const;
    CTKPImageEditorDlg* m_pEditor = nullptr;
    CSize m_szPicture{16, 16};  // taken from the editor when attached

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A toolbar of the editor: its buttons take their enabled and checked
// states from the editor's update handlers when the editor is idle.
class CTKPImageEditorToolBar : public CToolBar {
public:
    // Asks the target for the state of every button.
    void UpdateButtons(CCmdTarget* target, BOOL disableIfNoHandler);

    CCmdTarget* m_pTarget = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CTKPImageEditorDlg : public CDialog, public CTKPImageEditorHost {
public:
    // The palette: colour, name (string id), column and row.
    struct PaletteEntry {
        COLORREF color;
        UINT id;
        int column, row;
    };
    static const PaletteEntry s_palette[16];

    explicit CTKPImageEditorDlg(CWnd* parent = nullptr);

    // The image to start from (its size becomes the picture's); null or an
    // empty image keeps an empty picture.
    void SetPicture(CTKPImageIcon* image);
    void SetPictureSize(CSize size) { m_szPicture = size; }
    // The edited image as an icon; FALSE when the picture is empty.
    BOOL GetIcon(CTKPIconHandle& icon) const;
    // Modeless, for hosts that drive it themselves.
    BOOL CreateModeless(CWnd* parent);

    // CTKPImageEditorHost
    int GetTool() const override { return m_nTool; }
    COLORREF GetDrawColor() const override;
    CSize GetPictureSize() const override { return m_szPicture; }
    void OnColorPicked(COLORREF color) override;
    void OnPictureChanged() override;

    void SelectPicker(CTKPImageEditorPicker* picker);
    void OnToolCommand(UINT id);
    // The tool buttons checked for the tool, undo and redo enabled for the
    // history (the answers to the toolbars' update requests).
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    CTKPImageEditorPicture m_picture;
    CTKPImageEditorPreview m_preview;
    CTKPImageEditorPicker m_palette[17];  // the sixteen colours, then the custom one
    CTKPImageEditorPicker m_transparent;
    CTKPImageEditorPicker* m_pSelected = nullptr;
    CTKPImageEditorToolBar m_wndTools;
    CTKPImageEditorToolBar m_wndMove;
    HIMAGELIST m_hToolImages = nullptr;
    HIMAGELIST m_hMoveImages = nullptr;
    int m_nTool = TKPTOOL_PENCIL;
    int m_nPreviousTool = TKPTOOL_PENCIL;
    CSize m_szPicture{16, 16};
    // The tool images with alpha (version 6 common controls) or masked.
    BOOL m_bAlphaToolImages = CTKPVisualStyles::GetComCtlVersion() >= 0x60000;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL CreateToolBar(CTKPImageEditorToolBar& bar, UINT placeholder, const UINT* ids, int count);
    std::unique_ptr<CTKPEditorBitmap> m_pStart;
};
