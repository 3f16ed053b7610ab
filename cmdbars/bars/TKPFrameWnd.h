// The frame that carries a command-bar collection: it releases the
// collection when it goes and routes its messages through it (key
// translation, system colour and setting changes, closing, print preview).
// The frame lays its bars out in the order they were made: a host that
// wants the status bar as its bottom row makes it before the dock bars.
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

    CTKPCommandBars* GetCommandBars() const { return m_pCommandBars; }

    // Made by the derived frame (through the collection's class), released
    // by this one.
    CTKPCommandBars* m_pCommandBars = nullptr;
};
