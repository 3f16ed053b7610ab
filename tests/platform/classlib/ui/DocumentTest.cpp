// Documents asked before they close, message boxes through their seam, MDI
// children per document, and windows reached from worker threads.
#include "UiTestApp.h"
#include "UiHarness.h"
#include "classlib/HandleMap.h"
#include "UiTestIds.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class CSheetDoc : public CDocument {
    DECLARE_DYNCREATE(CSheetDoc)
public:
    BOOL OnSaveDocument(LPCWSTR path) override
    {
        // Nothing is written to disk. The path is kept for the test, and clearing the flag with a
        // TRUE result reports a successful save to the caller.
        m_saved = path;
        SetModifiedFlag(FALSE);
        return TRUE;
    }
    CString m_saved;
};
IMPLEMENT_DYNCREATE(CSheetDoc, CDocument)

class CSheetView : public CView {
    DECLARE_DYNCREATE(CSheetView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CSheetView, CView)

class CSheetChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CSheetChild)
};
IMPLEMENT_DYNCREATE(CSheetChild, CMDIChildWnd)

// Answers file dialogs with a fixed name.
class FixedFileAnswer : public GwCommonDialogSeam {
public:
    // The constructor installs this object and keeps the one it replaces; the destructor puts that
    // back. Nested instances must therefore end in reverse order, as locals do.
    explicit FixedFileAnswer(LPCWSTR name) : m_name(name) { m_previous = GwSetCommonDialogSeam(this); }
    ~FixedFileAnswer() override { GwSetCommonDialogSeam(m_previous); }
    INT_PTR Run(CCommonDialog* dialog) override
    {
        auto* file = dynamic_cast<CFileDialog*>(dialog);
        // Any other common dialog is cancelled and does not count as a request for a file name.
        if (!file)
            return IDCANCEL;
        // lstrcpynW writes at most nMaxFile characters including the terminator, so a longer name
        // is cut to fit the dialog's buffer.
        lstrcpynW(file->m_ofn.lpstrFile, m_name, static_cast<int>(file->m_ofn.nMaxFile));
        m_asked++;
        return IDOK;
    }
    // Only the pointer is kept, so the string must outlive this object; the test passes a literal.
    LPCWSTR m_name;
    int m_asked = 0;

private:
    GwCommonDialogSeam* m_previous;
};

}  // namespace

TEST(Document, ClosingAModifiedDocumentAsksAndDoesWhatTheAnswerSays)
{
    CUiTestApp::EnsureStarted();
    // canClose is the result expected from SaveModified, and saved tells whether OnSaveDocument
    // should have run. Answering No allows closing although nothing was saved.
    struct Case {
        int answer;
        BOOL canClose;
        bool saved;
    } cases[] = { { IDCANCEL, FALSE, false }, { IDNO, TRUE, false }, { IDYES, TRUE, true } };
    for (const Case& c : cases) {
        CSheetDoc doc;
        // The document lives on the stack, so the framework must not delete it.
        doc.m_bAutoDelete = FALSE;
        doc.SetTitle(L"Budget");
        doc.SetModifiedFlag();
        RecordingMessageBoxes boxes(c.answer);
        FixedFileAnswer fileName(L"C:\\budget.sht");
        EXPECT_EQ(c.canClose, doc.SaveModified());
        ASSERT_EQ(1u, boxes.m_texts.size());
        EXPECT_EQ(std::wstring(L"Save changes to Budget?"), boxes.m_texts[0]);
        // The mask removes the icon bits, so only the set of buttons is compared.
        EXPECT_EQ(static_cast<UINT>(MB_YESNOCANCEL), boxes.m_types[0] & MB_TYPEMASK);
        EXPECT_EQ(c.saved, doc.m_saved == L"C:\\budget.sht");
        EXPECT_EQ(c.saved ? 1 : 0, fileName.m_asked) << "never saved: a name is asked for";
    }
    // An unmodified document closes without a question.
    CSheetDoc clean;
    clean.m_bAutoDelete = FALSE;
    // Had the question been asked, this Cancel would make SaveModified return FALSE, so the result
    // and the empty list both show that it was not.
    RecordingMessageBoxes boxes(IDCANCEL);
    EXPECT_TRUE(clean.SaveModified());
    EXPECT_TRUE(boxes.m_texts.empty());
}

TEST(Document, MessageBoxesCarryTheApplicationsNameAndAnIcon)
{
    CUiTestApp::EnsureStarted();
    RecordingMessageBoxes boxes(IDYES);
    // No icon is passed in either call. The checks below expect a question mark for the Yes/No box
    // and an exclamation mark for the one given by string id.
    EXPECT_EQ(IDYES, AfxMessageBox(L"Go on?", MB_YESNO));
    EXPECT_EQ(IDYES, AfxMessageBox(AFX_IDP_INVALID_FILENAME));
    ASSERT_EQ(2u, boxes.m_texts.size());
    EXPECT_EQ(static_cast<UINT>(MB_ICONQUESTION), boxes.m_types[0] & MB_ICONMASK);
    EXPECT_EQ(std::wstring(L"Invalid filename."), boxes.m_texts[1]) << "the framework's own string";
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), boxes.m_types[1] & MB_ICONMASK);
}

TEST(MultipleDocuments, EachDocumentGetsAChildFrameWithTheTemplatesMenu)
{
    CUiTestApp::EnsureStarted();
    // The frame is made on the heap because it deletes itself when its window is destroyed.
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(IDR_TESTFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    ASSERT_NE(nullptr, frame->m_hWndMDIClient);
    CWinApp& app = TestApp();
    CWnd* oldMain = app.m_pMainWnd;
    // The frame stands in as the application's main window. The old pointer is put back before the
    // frame is destroyed, so the application is not left pointing at a deleted object.
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWNORMAL);

    CMultiDocTemplate sheets(IDR_TESTDOC, RUNTIME_CLASS(CSheetDoc), RUNTIME_CLASS(CSheetChild),
                             RUNTIME_CLASS(CSheetView));
    // The template is a local object too, so it must not be deleted by the framework.
    sheets.m_bAutoDelete = FALSE;
    ASSERT_NE(nullptr, sheets.m_hMenuShared);
    CDocument* first = sheets.OpenDocumentFile(nullptr);
    CDocument* second = sheets.OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(CString(L"Sheet1"), first->GetTitle());
    EXPECT_EQ(CString(L"Sheet2"), second->GetTitle());

    CMDIChildWnd* active = frame->MDIGetActive();
    ASSERT_NE(nullptr, active);
    EXPECT_EQ(second, active->GetActiveDocument());
    EXPECT_EQ(sheets.m_hMenuShared, ::GetMenu(frame->m_hWnd)) << "the active child's menu";
    EXPECT_EQ(static_cast<CFrameWnd*>(active), frame->GetActiveFrame());
    // A command goes to the active child's document first (File Close).
    frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    int open = 0;
    // Each document still open must be the first one, and the count afterwards rules out an empty
    // list, for which the loop would pass without checking anything.
    for (POSITION pos = sheets.GetFirstDocPosition(); pos;) {
        EXPECT_EQ(first, sheets.GetNextDoc(pos));
        ++open;
    }
    EXPECT_EQ(1, open) << "the second document closed with its frame";
    EXPECT_EQ(first, frame->MDIGetActive()->GetActiveDocument());

    sheets.CloseAllDocuments(FALSE);
    EXPECT_EQ(nullptr, frame->MDIGetActive());
    EXPECT_EQ(frame->m_hMenuDefault, ::GetMenu(frame->m_hWnd)) << "the frame's own menu once no child is left";
    app.m_pMainWnd = oldMain;
    frame->DestroyWindow();
    MSG msg;
    // Any quit message left by closing the frame is removed, or it would end the message loop of a
    // later test.
    while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
}

TEST(Threads, WorkersFindTheUiThreadsWindowObjects)
{
    CUiTestApp::EnsureStarted();
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"shared", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CWnd* seen = nullptr;
    CWnd* foreign = nullptr;
    HWND desktop = ::GetDesktopWindow();
    std::thread worker([&] {
        seen = CWnd::FromHandle(wnd.m_hWnd);
        foreign = CWnd::FromHandle(desktop);
        // The worker changes the window through its object: the message
        // goes to the UI thread, which this test pumps below.
        seen->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"from the worker"));
        // Temporary wrappers belong to the thread that made them, so the worker frees its own
        // before it ends. After this, foreign is only compared and no longer dereferenced.
        GwDeleteTempMaps();
    });
    // The worker's SendMessage blocks until this thread handles messages, so pumping must come
    // before the join; joining first would leave both threads waiting.
    ASSERT_TRUE(uitest::PumpUntil([&] { return wnd.GetWindowText() == L"from the worker"; }, 5000));
    worker.join();
    EXPECT_EQ(&wnd, seen) << "the permanent object, not a copy";
    EXPECT_NE(nullptr, foreign);
    // The desktop window got only a temporary wrapper, so the permanent map does not know it.
    EXPECT_NE(foreign, CWnd::FromHandlePermanent(desktop));
    wnd.DestroyWindow();

    // AfxBeginThread runs the function on its own thread and cleans up.
    struct Work {
        static UINT __cdecl Run(LPVOID param)
        {
            *static_cast<DWORD*>(param) = ::GetCurrentThreadId();
            return 7;
        }
    };
    DWORD ran = 0;
    // The thread starts suspended so that m_bAutoDelete can be cleared before it runs. Otherwise
    // it could finish and delete its object while the test still needs the handle.
    CWinThread* thread = AfxBeginThread(&Work::Run, &ran, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    // Both ran and the exit code are read only after the thread has ended; the function's return
    // value 7 becomes that exit code.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread->m_hThread, uitest::ScaledWait(5000)));
    DWORD code = 0;
    ::GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(7u, code);
    EXPECT_EQ(thread->m_nThreadID, ran);
    EXPECT_NE(::GetCurrentThreadId(), ran);
    // With automatic deletion turned off, the object is the test's to delete.
    delete thread;
}
