#include "officeui/grid/DARAGridInplaceEdit.h"

#include "officeui/grid/DARAGridCtrl.h"

BEGIN_MESSAGE_MAP(CDARAGridInplaceEdit, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CDARAGridInplaceEdit::OnLButtonUp(UINT nFlags, CPoint point)
{
    CEdit::OnLButtonUp(nFlags, point);
    // The release ends this editor's own hold on the mouse: the grid holds it
    // again for as long as the edit lasts.
    if (auto* grid = dynamic_cast<CDARAGridCtrl*>(GetParent()))
        grid->KeepEditorMouse();
}

void CDARAGridInplaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN || nChar == VK_ESCAPE) {
        // Ending the edit destroys this editor: the grid does it once this
        // message is done.
        if (CWnd* grid = GetParent()) {
            grid->PostMessage(DARAGRID_WM_ENDEDIT, nChar == VK_RETURN);
            return;
        }
    }
    // Ctrl+A takes the whole text, as in any edit box of the system.
    if (nChar == 'A' && (::GetKeyState(VK_CONTROL) & 0x8000) && !(::GetKeyState(VK_MENU) & 0x8000)) {
        SetSel(0, -1);
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}
