// What the looks read of a popup (alert) window and of the buttons on its
// caption while they paint them. A window that shows such a popup answers
// these for itself and its buttons.
#pragma once

#include "classlib/Afx.h"

class CDARAPopupWindowInfo {
public:
    virtual ~CDARAPopupWindowInfo() = default;
    // The caption carries a gripper: the window is dragged by it.
    virtual BOOL HasCaptionGripper() const = 0;
};

class CDARAPopupWindowButtonInfo {
public:
    virtual ~CDARAPopupWindowButtonInfo() = default;
    virtual BOOL IsHighlighted() const = 0;
    virtual BOOL IsPushed() const = 0;
    virtual BOOL IsChecked() const = 0;
    // The popup window's client area in the button's coordinates: a button
    // in no state shows the slice of the window's background behind it.
    virtual CRect GetWindowAreaInButton() const = 0;
};
