// The application object of the window tests and what the tests share.
#pragma once

#include "classlib/Afx.h"

#include <string>
#include <vector>

class CUiTestApp : public CWinApp {
public:
    CUiTestApp();
    // Names, the instance and the registry key, once per process.
    static void EnsureStarted();
    void OnAppCommand() { m_calls.push_back("app"); }
    void OnUpdateEveryone(CCmdUI* ui) { ui->Enable(TRUE); }
    std::vector<std::string> m_calls;
    DECLARE_MESSAGE_MAP()
};

CUiTestApp& TestApp();

// Records message boxes and answers them.
class RecordingMessageBoxes : public GwMessageBoxSeam {
public:
    explicit RecordingMessageBoxes(int answer = IDOK);
    ~RecordingMessageBoxes() override;
    int Show(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) override;
    std::vector<std::wstring> m_texts;
    std::vector<UINT> m_types;
    int m_answer;

private:
    GwMessageBoxSeam* m_previous;
};

// Ends any modal loop after a while, so that a failing test cannot hang.
class ModalWatchdog {
public:
    explicit ModalWatchdog(CWnd* wnd, UINT ms = 10000, int result = -99);
    ~ModalWatchdog();

private:
    UINT_PTR m_timer;
};
