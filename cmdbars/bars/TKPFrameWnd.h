// The frame that carries a command-bar collection: it releases the
// collection when it goes and routes its messages through it (key
// translation, system colour and setting changes, closing, print preview).
#pragma once

#include "classlib/Afx.h"
#include "classlib/FrameWnd.h"

class CTKPCommandBars;

class CTKPFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CTKPFrameWnd)
public:
    CTKPFrameWnd() = default;
    ~CTKPFrameWnd() override;

    BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSetPreviewMode(BOOL preview, CPrintPreviewState* state) override;
    // The status bar takes the bottom row first; the dock bars share what
    // is left above it.
    void RecalcLayout(BOOL notify = TRUE) override;

    CTKPCommandBars* GetCommandBars() const { return m_pCommandBars; }

    // Made by the derived frame (through the collection's class), released
    // by this one.
    CTKPCommandBars* m_pCommandBars = nullptr;

protected:
    // The focus window is an edit box on a command bar.
    virtual BOOL IsBarEditFocused() const;
};
