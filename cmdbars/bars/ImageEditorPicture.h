// The magnified picture of the button image editor: pencil, fill, colour
// picker, line, rectangle and ellipse with a history of undo and redo,
// moving by a pixel, clearing, the clipboard and importing picture files.
#pragma once

#include "classlib/ControlsBasic.h"
#include "cmdbars/bars/EditorBitmap.h"

#include <deque>
#include <functional>
#include <memory>

// Paints the window through a memory DC of its client rectangle.
void TKPPaintBuffered(HWND hwnd, const std::function<void(CDC*, const CRect&)>& draw);

// The editor's tools.
enum TKPEditorTool : int {
    TKPTOOL_PENCIL = 0,
    TKPTOOL_FILL = 1,
    TKPTOOL_PICKER = 2,
    TKPTOOL_LINE = 3,
    TKPTOOL_RECTANGLE = 4,
    TKPTOOL_ELLIPSE = 5,
};

// What the picture asks of the editor around it.
class CTKPImageEditorHost {
public:
    virtual ~CTKPImageEditorHost() = default;
    virtual int GetTool() const = 0;
    virtual COLORREF GetDrawColor() const = 0;
    virtual CSize GetPictureSize() const = 0;
    // The colour picker took a colour: the custom colour becomes it, and
    // the tool used before the picker comes back.
    virtual void OnColorPicked(COLORREF color) = 0;
    // The picture changed (the preview repaints).
    virtual void OnPictureChanged() {}
};

class CTKPImageEditorPicture : public CStatic {
public:
    static constexpr size_t MAX_UNDO = 16;

    CTKPImageEditorPicture() = default;
    ~CTKPImageEditorPicture() override;

    // Subclasses the control and sizes it to whole cells of the picture.
    BOOL Attach(CTKPImageEditorHost* host, UINT id, CWnd* parent);
    // Works on a window already made (tests, other hosts).
    void SetHost(CTKPImageEditorHost* host);

    // The image being edited (null: empty); the picture takes ownership.
    void SetImage(std::unique_ptr<CTKPEditorBitmap> image);
    CTKPEditorBitmap* GetImage() const { return m_pCurrent.get(); }
    CPoint PointToPixel(CPoint point) const;
    COLORREF GetPixelColor(CPoint pixel) const;

    BOOL CanUndo() const { return !m_undo.empty(); }
    BOOL CanRedo() const { return !m_redo.empty(); }
    size_t GetUndoCount() const { return m_undo.size(); }
    void Undo();
    void Redo();
    void Clear();
    void Move(int dx, int dy);
    BOOL Copy();
    BOOL Paste();
    // Loads the file as the kind its extension names; FALSE (nothing
    // changed) when it cannot.
    BOOL ImportFile(const CString& path);
    void Import();

    // Draws the magnified picture into the rectangle.
    void DrawPicture(CDC* dc, const CRect& client);

    CSize m_szPicture{16, 16};
    CSize m_szCell{1, 1};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnButtonDown(CPoint point);
    void OnTrackMove(CPoint point);
    void EndTracking(BOOL commit);
    // previous = current, current = a copy of it.
    void BeginOperation();
    // The prior image becomes undoable.
    void Commit();
    // A new current image, the old one deleted (while tracking).
    void ReplaceCurrent(std::unique_ptr<CTKPEditorBitmap> image);
    std::unique_ptr<CTKPEditorBitmap> CopyOf(const CTKPEditorBitmap* source) const;
    void Changed();

    CTKPImageEditorHost* m_pHost = nullptr;
    std::unique_ptr<CTKPEditorBitmap> m_pPrevious;
    std::unique_ptr<CTKPEditorBitmap> m_pCurrent;
    std::deque<std::unique_ptr<CTKPEditorBitmap>> m_undo;
    std::deque<std::unique_ptr<CTKPEditorBitmap>> m_redo;
    BOOL m_bTracking = FALSE;
    CPoint m_ptAnchor{0, 0};
    COLORREF m_clrStroke = 0;
};
