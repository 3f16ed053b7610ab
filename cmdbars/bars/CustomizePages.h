// The pages of the customization sheet (Toolbars, Commands, Keyboard,
// Options), the categories of commands they list, and the small windows
// they use: the owner-drawn command list, the shortcut-key field, the
// group labels and the dialog that names a toolbar.
#pragma once

#include "classlib/Afx.h"
#include "classlib/ControlsBasic.h"
#include "classlib/Dialog.h"
#include "classlib/PropertySheet.h"
#include "cmdbars/common/VisualStyles.h"

#include <vector>

class CTKPCommandBar;
class CTKPCommandBars;
class CTKPControl;
class CTKPControls;
class CTKPCustomizeSheet;
class CTKPCustomizeCommandsPage;

// A named group of commands; holds a reference to its controls.
struct CTKPCustomizeCategory {
    CTKPCustomizeCategory(const CString& name, CTKPCommandBars* commandBars);
    ~CTKPCustomizeCategory();
    CTKPCustomizeCategory(const CTKPCustomizeCategory&) = delete;
    CTKPCustomizeCategory& operator=(const CTKPCustomizeCategory&) = delete;

    CString m_strName;
    CTKPControls* m_pControls;
};

// The categories of a page, in insertion order, built from menus.
class CTKPCustomizeCategories {
public:
    explicit CTKPCustomizeCategories(CTKPCommandBars* commandBars) : m_pCommandBars(commandBars) {}
    ~CTKPCustomizeCategories();

    // One category per top-level item of the menu resource; FALSE when it
    // cannot be loaded.
    BOOL AddCategories(UINT menuId, BOOL listSubItems = FALSE);
    // The menu's items (not separators) under the name, mnemonics removed;
    // with listSubItems a popup's own controls come along, named
    // "popup | item" when m_bJoinNames is set.
    BOOL AddCategory(LPCWSTR name, HMENU menu, BOOL listSubItems = FALSE);
    // Every control of every category, in order, under the name.
    void InsertAllCommandsCategory(UINT nameId, int index = -1);
    // One popup control per top-level item of the menu.
    void InsertBuiltInMenus(UINT menuId, UINT nameId, int index = -1);
    // One empty popup control named as the category.
    void InsertNewMenuCategory(UINT nameId, int index = -1);
    // The category's controls (a new category at the index when none).
    CTKPControls* GetControls(const CString& name, int index = -1);
    CTKPCustomizeCategory* FindCategory(const CString& name) const;
    int GetCount() const { return static_cast<int>(m_arrCategories.size()); }
    CTKPCustomizeCategory* GetAt(int index) const;

    std::vector<CTKPCustomizeCategory*> m_arrCategories;
    CTKPCommandBars* m_pCommandBars;
    // The keyboard page lists a submenu's commands as "popup | item", so
    // that commands of the same name in different submenus can be told
    // apart.
    BOOL m_bJoinNames = FALSE;

private:
    CTKPCustomizeCategory* Insert(const CString& name, int index);
};

// The list of a category's commands, drawn by the paint manager; a press
// on an item drags a copy of its control onto the bars.
class CTKPCustomizeCommandList : public CListBox {
public:
    CTKPCustomizeCommandsPage* m_pPage = nullptr;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The page's WM_DRAWITEM and WM_MEASUREITEM for the list come here.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CTKPCustomizeToolbarsPage : public CPropertyPage {
    DECLARE_DYNCREATE(CTKPCustomizeToolbarsPage)
public:
    explicit CTKPCustomizeToolbarsPage(CTKPCustomizeSheet* sheet = nullptr);

    // Lists the toolbars (and a visible menu bar), keeping the selection.
    void RefreshToolbarsList();
    void UpdateButtons();
    void OnNewToolbar();
    void OnRenameToolbar();
    void OnDeleteToolbar();
    void OnResetToolbar();
    void OnCheckChange(int index);
    CTKPCommandBar* GetSelectedBar() const;

    CTKPCustomizeSheet* m_pSheet;
    CCheckListBox m_checkList;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CTKPCustomizeCommandsPage : public CPropertyPage {
    DECLARE_DYNCREATE(CTKPCustomizeCommandsPage)
public:
    explicit CTKPCustomizeCommandsPage(CTKPCustomizeSheet* sheet = nullptr);
    ~CTKPCustomizeCommandsPage() override;

    void OnCategoryChanged();

    // The page's categories (see CTKPCustomizeCategories).
    BOOL AddCategories(UINT menuId, BOOL listSubItems = FALSE) { return m_categories.AddCategories(menuId, listSubItems); }
    BOOL AddCategory(LPCWSTR name, HMENU menu, BOOL listSubItems = FALSE) { return m_categories.AddCategory(name, menu, listSubItems); }
    void InsertAllCommandsCategory(UINT nameId, int index = -1) { m_categories.InsertAllCommandsCategory(nameId, index); }
    void InsertBuiltInMenus(UINT menuId, UINT nameId, int index = -1) { m_categories.InsertBuiltInMenus(menuId, nameId, index); }
    void InsertNewMenuCategory(UINT nameId, int index = -1) { m_categories.InsertNewMenuCategory(nameId, index); }
    CTKPControls* GetControls(const CString& name, int index = -1) { return m_categories.GetControls(name, index); }
    CTKPCustomizeCategory* FindCategory(const CString& name) const { return m_categories.FindCategory(name); }

    CTKPCustomizeSheet* m_pSheet;
    CTKPCustomizeCommandList m_commandList;
    CListBox m_categoryList;
    CTKPCustomizeCategories m_categories;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Holds the key combination pressed while it has the focus.
class CTKPShortcutKeyEdit : public CEdit {
public:
    // Takes a key press: modifiers follow the keys held, any other key
    // completes the combination. TRUE when a key is now defined.
    BOOL OnKey(UINT key, BOOL shift, BOOL control, BOOL alt);
    void ResetKey();
    BOOL IsKeyDefined() const { return m_bKeyDefined; }
    const ACCEL& GetAccel() const { return m_accel; }

    CTKPCommandBars* m_pCommandBars = nullptr;
    BOOL m_bKeyDefined = FALSE;
    ACCEL m_accel{0, 0, 0};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CTKPCustomizeKeyboardPage : public CPropertyPage {
    DECLARE_DYNAMIC(CTKPCustomizeKeyboardPage)
public:
    explicit CTKPCustomizeKeyboardPage(CTKPCustomizeSheet* sheet = nullptr);

    void OnCategoryChanged();
    void OnCommandChanged();
    // The page's categories; a submenu's commands are named "popup | item".
    BOOL AddCategories(UINT menuId, BOOL listSubItems = FALSE) { return m_categories.AddCategories(menuId, listSubItems); }
    BOOL AddCategory(LPCWSTR name, HMENU menu, BOOL listSubItems = FALSE) { return m_categories.AddCategory(name, menu, listSubItems); }
    CTKPControls* GetControls(const CString& name, int index = -1) { return m_categories.GetControls(name, index); }
    CTKPCustomizeCategory* FindCategory(const CString& name) const { return m_categories.FindCategory(name); }
    void RefreshKeys();
    void UpdateButtons();
    // Gives the shortcut in the field to the selected command; FALSE when
    // nothing changed (no key, no command, or a re-assignment refused).
    BOOL OnAssign();
    BOOL OnRemove();
    BOOL OnResetAll();
    CTKPControl* GetSelectedCommand() const;
    // Asks before taking a key from another command; a seam for tests.
    virtual BOOL ConfirmReassign();
    virtual BOOL ConfirmResetAll();

    CTKPCustomizeSheet* m_pSheet;
    CTKPCustomizeCategories m_categories;
    CComboBox m_categoryCombo;
    CListBox m_commandList;
    CListBox m_keyList;
    CTKPShortcutKeyEdit m_shortcutEdit;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// A group title: its text with an etched line to the far edge, in the colours of the
// button's visual style when one is active.
class CTKPCustomizeGroupLabel : public CStatic {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CTKPVisualStyles m_themeButton;
};
// The batch creator's build knows the group titles by this name.
using CTKPCustomizeGroupStatic = CTKPCustomizeGroupLabel;

class CTKPCustomizeOptionsPage : public CPropertyPage {
    DECLARE_DYNAMIC(CTKPCustomizeOptionsPage)
public:
    explicit CTKPCustomizeOptionsPage(CTKPCustomizeSheet* sheet = nullptr);

    // Writes the page's values to the options and enables the dependent
    // check boxes.
    void ApplyOptions();
    virtual BOOL ConfirmResetUsage();

    CTKPCustomizeSheet* m_pSheet;
    CComboBox m_animationCombo;
    CTKPCustomizeGroupLabel m_groupPersonalized;
    CTKPCustomizeGroupLabel m_groupOther;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// Names a new toolbar, or gives a toolbar a new name.
class CTKPNewToolbarDlg : public CDialog {
public:
    CTKPNewToolbarDlg(CTKPCommandBars* commandBars, CTKPCommandBar* renamed, CWnd* parent = nullptr);

    UINT m_nNewID = 0;
    CString m_strName;
    CTKPCommandBar* m_pRenamed;
    CTKPCommandBars* m_pCommandBars;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Shows the message of a refused name or of the id limit, with the icon
    // (0: none); a seam for tests.
    virtual void ShowError(const CString& text, UINT icon);
};
