// The engine's hidden window and request server. Requests arrive as
// WM_COPYDATA, are copied and answered at once, and their work runs later
// from messages the dialog posts to itself.
#pragma once

#include "classlib/Dialog.h"
#include "engine/EngineProtocol.h"
#include "engine/EngineReply.h"
#include "engine/resource.h"

class CGroupWiseEngineDlg : public CDialog {
public:
    explicit CGroupWiseEngineDlg(CWnd* parent = nullptr);
    enum { IDD = IDD_GWENGINE_DIALOG };

    static void SendReply(UINT code) { ::SendReply(code); }
    static LRESULT SendReplyData(UINT code, const void* record, DWORD size)
    {
        return ::SendReplyData(code, record, size);
    }

    // One login attempt from m_loginRequest: 1 on success, 0 on failure.
    int Login();

    // Work handlers, one per request kind (wParam of OnListItems: 0 list, 1 save).
    LRESULT OnLoginAndFolders(WPARAM wParam, LPARAM lParam);
    LRESULT OnLoginOnly(WPARAM wParam, LPARAM lParam);
    LRESULT OnListItems(WPARAM wParam, LPARAM lParam);
    LRESULT OnItemText(WPARAM wParam, LPARAM lParam);
    LRESULT OnSaveItems(WPARAM wParam, LPARAM lParam);

    HICON m_hIcon;
    CEngineLoginRecord m_loginRequest;                  // requests 100 and 104
    wchar_t m_currentFolderKey[ENG_FOLDER_KEY_CHARS];   // requests 101 and 103
    wchar_t m_previewFolderKey[ENG_FOLDER_KEY_CHARS];   // request 102
    wchar_t m_previewItemId[ENG_FOLDER_KEY_CHARS];      // request 102

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int OnCreate(LPCREATESTRUCT create);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnWindowPosChanging(WINDOWPOS* pos);
    BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* data);
    void OnClose();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ReleaseEverything();
    static bool IsWorkMessage(UINT message);

    int m_workDepth = 0;          // work handlers running (nested sends let messages in)
    bool m_closePending = false;  // WM_CLOSE came while work was running
    bool m_closing = false;
    bool m_comInitialized = false;
};
