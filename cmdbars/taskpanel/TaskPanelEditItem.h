// The in-place editor over a task panel item's caption: Enter keeps the
// text, Esc drops it, and losing the focus closes the editor, passing a
// kept, non-empty text to the panel's OnEndLabelEdit.
#pragma once

#include "classlib/Afx.h"

class CTKPTaskPanel;
class CTKPTaskPanelItem;

class CTKPTaskPanelEditItem : public CEdit {
public:
    // Creates the editor (it deletes itself when its window goes) holding
    // one reference to the item; null when the window cannot be made.
    static CTKPTaskPanelEditItem* Open(CTKPTaskPanel* panel, CTKPTaskPanelItem* item, const CRect& rect);

    CTKPTaskPanelItem* GetItem() const { return m_pItem; }
    BOOL IsCancelled() const { return m_bCancelled; }

protected:
    CTKPTaskPanelEditItem(CTKPTaskPanel* panel, CTKPTaskPanelItem* item);
    ~CTKPTaskPanelEditItem() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    void End();

    CTKPTaskPanel* m_pPanel;
    CTKPTaskPanelItem* m_pItem;
    CFont m_font;
    BOOL m_bCancelled = FALSE;
    BOOL m_bEnded = FALSE;
};
