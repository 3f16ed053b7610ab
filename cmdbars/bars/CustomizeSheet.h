// The customization sheet: while it runs the command bars are in
// customization mode, controls are dragged between bars and from the
// Commands page, a right click on a control opens the control context menu,
// and the pages manage toolbars, keys and options. The frame stays usable
// for the drags; the sheet's hooks keep other clicks and keys away from it.
#pragma once

#include "classlib/PropertySheet.h"
#include "cmdbars/bars/CustomizePages.h"

class CTKPCommandBar;
class CTKPCommandBars;
class CTKPControl;
class CTKPIconHandle;
class CTKPImageManager;
class CTKPPopupBar;

class CTKPCustomizeSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CTKPCustomizeSheet)
public:
    explicit CTKPCustomizeSheet(CTKPCommandBars* commandBars, UINT selectPage = 0);
    ~CTKPCustomizeSheet() override;

    // IDCANCEL at once while another customization sheet runs.
    INT_PTR DoModal() override;
    // The control context menu for the selected control, at the screen point.
    void ShowContextMenu(CPoint point);

    CTKPCommandBars* GetCommandBars() const { return m_pCommandBars; }
    CTKPCustomizeToolbarsPage* GetToolbarsPage() const { return m_pToolbarsPage; }
    CTKPCustomizeCommandsPage* GetCommandsPage() const { return m_pCommandsPage; }
    CTKPImageManager* GetImageManager() const { return m_pImageManager; }
    CTKPPopupBar* GetContextMenu() const { return m_pContextMenu; }
    // The control being customized.
    CTKPControl* GetSelectedControl() const;
    // Runs a command of the context menu on the selected control.
    BOOL OnContextCommand(UINT id);
    // The stock image with the id becomes the selected control's icon.
    BOOL ChangeButtonImage(UINT imageId);
    BOOL CopyButtonImage();
    BOOL PasteButtonImage();
    BOOL EditButtonImage();
    // The editor's result becomes the control's image: its custom icon is
    // replaced, or a new custom icon made; FALSE for an empty result.
    BOOL ApplyEditedImage(CTKPControl* control, const CTKPIconHandle& icon);
    // Fills the "Change Button Image" popup the first time it opens.
    void OnPopupShowing(CTKPCommandBar* popup);
    // A control of the context menu executed (TKPM_EXECUTE): TRUE when the
    // sheet took it.
    BOOL OnControlExecuted(UINT id, CTKPControl* control);
    // Whether a message of the thread reaches its window while the sheet
    // runs (the hooks' filters).
    BOOL IsMouseMessageAllowed(HWND hwnd, UINT message) const;
    BOOL IsKeyMessageAllowed() const;
    static CTKPCustomizeSheet* GetRunning() { return s_pRunning; }
    // The page whose tab caption has the key's letter after its "&", in
    // any installed keyboard layout; -1 when none has.
    int FindPageByMnemonic(UINT key) const;
    // Alt and a tab's letter bring that page forward.
    BOOL PreTranslateMessage(MSG* msg) override;

    CTKPCustomizeToolbarsPage* m_pToolbarsPage;
    CTKPCustomizeCommandsPage* m_pCommandsPage;
    CWnd* m_pFrame;
    CTKPCommandBars* m_pCommandBars;
    CTKPPopupBar* m_pContextMenu = nullptr;
    CTKPImageManager* m_pImageManager = nullptr;
    int m_nStockImages = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The context menu's items are enabled and checked for the selected
    // control.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Takes the sheet's mouse and keyboard hooks off the thread.
    void RemoveHooks();
    void BuildContextBar();

private:
    static LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam);
    static CTKPCustomizeSheet* s_pRunning;
    HHOOK m_hMouseHook = nullptr;
    HHOOK m_hKeyboardHook = nullptr;
};
