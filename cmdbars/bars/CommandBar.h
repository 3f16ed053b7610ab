// The window under every command bar: toolbars, the menu bar, popup bars.
// This holds what the collection, the dock bars, the saved layout and the
// paint manager rely on: identity, position, flags, visibility, the owning
// collection and the bar's paint manager. Controls, tracking and popups
// build on it.
#pragma once

#include "classlib/Afx.h"
#include "cmdbars/bars/PaintManager.h"

class CTKPCommandBars;
class CTKPControls;

// Bar flags (`Flags`).
enum TKPBarFlags : DWORD {
    TKPBARFLAG_ALIGN_TOP = 0x1,
    TKPBARFLAG_ALIGN_BOTTOM = 0x2,
    TKPBARFLAG_ALIGN_LEFT = 0x4,
    TKPBARFLAG_ALIGN_RIGHT = 0x8,
    TKPBARFLAG_FLOATING = 0x10,
    TKPBARFLAG_HIDEWRAP = 0x20,
    TKPBARFLAG_STRETCHED = 0x40,
    TKPBARFLAG_STRETCHED_SHARED = 0x100000,
};

// Bar style bit: draw a gripper.
constexpr DWORD TKPBARSTYLE_GRIPPER = 0x400000;

class CTKPCommandBar : public CWnd {
    DECLARE_DYNCREATE(CTKPCommandBar)
public:
    CTKPCommandBar();
    ~CTKPCommandBar() override;

    // Look-ups that walk up the bar tree.
    CTKPCommandBars* GetCommandBars() const;
    CTKPCommandBar* GetTopLevelBar() const;
    CWnd* GetSite() const;
    CWnd* GetOwnerSite() const;
    CTKPBarPaintManager* GetPaintManager() const;
    BOOL IsCustomizeMode() const;

    int GetPosition() const { return Position; }
    int GetType() const { return Type; }
    DWORD GetFlags() const { return Flags; }
    CSize GetIconSize() const;
    CSize GetButtonSize() const;
    CTKPControls* GetControls() const { return Controls; }
    // Captions below the icons: the bar's own setting, or the collection's
    // option while the setting is 2.
    int GetShowTextBelowIcons() const;
    // Paint manager of the bar's own (reference taken; null: the collection's).
    void SetPaintManager(CTKPBarPaintManager* manager);

    virtual void DelayRedraw() { m_dwUpdateFlags |= 2; }
    virtual void SetVisible(BOOL) {}
    virtual BOOL IsVisible() const { return FALSE; }
    virtual BOOL SetPosition(int) { return FALSE; }
    virtual BOOL IsCustomizable() const { return Customizable; }
    virtual void OnRecalcLayout() {}
    virtual CTKPCommandBar* GetParentCommandBar() const { return nullptr; }
    virtual BOOL IsDialogBar() const { return FALSE; }
    virtual BOOL IsKeyboardCuesVisible() const;
    virtual CSize CalcDynamicLayout(int, DWORD) { return CSize(0, 0); }
    virtual void DrawCommandBar(CDC* dc);
    virtual int IsPointInBar(POINT screen) const;
    virtual void OnUpdateCmdUI(BOOL) {}
    virtual void SetTrackingMode(int mode, BOOL selectFirst = TRUE, BOOL fromKeyboard = FALSE);
    // Makes the control at index the selected (hot) one (-1: none); FALSE
    // when it already is.
    virtual BOOL SetSelected(int index, BOOL keyboard = FALSE);
    // Runs after the controls were added, removed or renumbered.
    virtual void OnControlsChanged() { m_dwUpdateFlags |= 1; }
    // Takes the source's identity, settings and a copy of its controls
    // (with recursive, copies of their popup bars too).
    virtual void Copy(CTKPCommandBar* source, BOOL recursive = FALSE);
    // Makes controls of the menu's items (separators start groups, checked
    // and grayed states come along); FALSE when it is not a menu.
    virtual BOOL LoadMenu(HMENU menu, BOOL clearFirst = TRUE);
    // A new bar of the same class with this one's settings and controls;
    // the caller owns the reference.
    virtual CTKPCommandBar* Clone(BOOL recursive = FALSE);

    // A bar is released (InternalRelease), never deleted directly; the last
    // release destroys its window and then the object.
    void OnFinalRelease() override;

    int MRUWidth = 0x7FFF;
    int m_nSelected = -1;
    int m_nPopuped = -1;
    int BarID = 0;
    BOOL m_bVisible = TRUE;
    int m_nTrackingMode = 0;
    CWnd* m_pSite = nullptr;
    DWORD m_dwUpdateFlags = 0;
    DWORD Flags = 0;
    DWORD Style = 0;
    CString Title;
    int Type = TKPBARTYPE_NORMAL;
    CTKPControls* Controls;
    int Position = TKPBAR_NONE;
    CTKPCommandBars* m_pCommandBars = nullptr;
    CWnd* m_pOwner = nullptr;
    CSize IconSize{0, 0};
    CSize m_szButton{0, 0};
    int m_nShowTextBelowIcons = 2;
    BOOL Closeable = FALSE;
    BOOL Customizable = TRUE;
    BOOL ContextMenuPresent = TRUE;
    int m_nLockRedraw = 0;
    CTKPBarPaintManager* m_pPaintManager = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnPaint();
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};
