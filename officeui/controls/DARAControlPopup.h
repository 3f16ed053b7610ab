// A popup menu whose whole content is one bar of its own (a calculator, a
// calendar) instead of the menu's items: the popup sizes itself around that
// bar, keeps it on the work area below (or else above) the place it opened
// at, and leaves the menu bar it would have shown empty and hidden.
#pragma once

#include "officeui/toolbars/DARAPopupMenu.h"

// Popups made while it lives open without animation.
class CDARANoAnimationScope {
public:
    CDARANoAnimationScope() : m_saved(CDARAPopupMenu::s_animationType)
    {
        CDARAPopupMenu::s_animationType = DARA_ANIMATION_NONE;
    }
    ~CDARANoAnimationScope() { CDARAPopupMenu::s_animationType = m_saved; }
    CDARANoAnimationScope(const CDARANoAnimationScope&) = delete;
    CDARANoAnimationScope& operator=(const CDARANoAnimationScope&) = delete;

private:
    const int m_saved;
};

class CDARAControlPopup : public CDARAPopupMenu {
    DECLARE_DYNAMIC(CDARAControlPopup)
public:
    CDARAControlPopup() = default;

    // The style of the popup's own bar: the usual popup bar style, hidden
    // while the popup's animation will show it.
    DWORD GetBarStyle() const;

protected:
    // The empty menu bar of the frame is hidden; the bar comes in WM_CREATE
    // of the derived popup.
    BOOL InitMenuBar() override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    // The popup registers with the frame that owns popups and lays itself
    // out once its bar exists.
    void FinishCreate();
};
