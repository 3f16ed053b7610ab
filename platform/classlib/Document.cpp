/*
 * Holds what documents have in common: title and path, the list of views, loading and saving, and
 * the question asked before changes are lost. The save commands run through DoSave to
 * OnSaveDocument; it and OnOpenDocument pass an archive to Serialize, which derived classes
 * override to move their data. With m_bAutoDelete set, removing the last view leads through
 * OnChangedViewList to OnCloseDocument, which deletes the object. Callers must therefore treat the
 * document as possibly gone after RemoveView or OnCloseDocument.
 */
#include "classlib/Document.h"

#include "classlib/DocTemplate.h"
#include "classlib/File.h"
#include "classlib/FrameWnd.h"
#include "classlib/LayerResources.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

#if __has_include("classlib/Archive.h")
#include "classlib/Archive.h"
// Without the archive header the base OnOpenDocument and OnSaveDocument report failure and return
// FALSE, so documents must override them.
#define GW_DOCUMENT_ARCHIVES 1
#endif

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views outliving their document forget it.
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    // Keeps the template from listing a deleted document. The link is null when the template went
    // first.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCWSTR title)
{
    m_strTitle = title;
    // Frames show the title, so they are refreshed along with the window numbers.
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCWSTR path, BOOL addToMRU)
{
    wchar_t full[MAX_PATH];
    LPWSTR filePart = nullptr;
    DWORD length = ::GetFullPathNameW(path, MAX_PATH, full, &filePart);
    m_strPathName = length > 0 && length < MAX_PATH ? full : path;
    wchar_t title[MAX_PATH];
    // Zero means success here. Otherwise the title falls back to the last part of the full path,
    // or to the path as given.
    if (::GetFileTitleW(m_strPathName, title, MAX_PATH) == 0)
        SetTitle(title);
    else
        SetTitle(filePart ? filePart : path);
    if (addToMRU)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

POSITION CDocument::GetFirstViewPosition() const
{
    return gw_position::First(m_viewList.size());
}

CView* CDocument::GetNextView(POSITION& position) const
{
    return gw_position::Next(m_viewList, position);
}

void CDocument::AddView(CView* view)
{
    m_viewList.push_back(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

// Does nothing for a view that is not in the list. OnChangedViewList may delete this document, so
// no member may be touched after it, and the loop returns at once.
void CDocument::RemoveView(CView* view)
{
    for (auto it = m_viewList.begin(); it != m_viewList.end(); ++it)
        if (*it == view) {
            m_viewList.erase(it);
            view->m_pDocument = nullptr;
            OnChangedViewList();
            return;
        }
}

void CDocument::OnChangedViewList()
{
    // The last view gone takes an auto-delete document with it.
    if (m_viewList.empty() && m_bAutoDelete) {
        // This may delete the object, so the function must return without reaching
        // UpdateFrameCounts.
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // Iterates over a copy, so an OnUpdate that adds or removes views does not invalidate the
    // loop. A null sender means that all views are told.
    std::vector<CView*> views = m_viewList;
    for (CView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

void CDocument::UpdateFrameCounts()
{
    // Number the frames that show this document (":1", ":2") when there
    // are several; one frame gets no number.
    std::vector<CFrameWnd*> frames;
    // Collects each frame once, in view order, and skips views that are hidden or have no window.
    // Two views in frame A and one in frame B give the list A, B, numbered 1 and 2; with A alone,
    // m_nWindow is 0.
    for (CView* view : m_viewList) {
        if (!view->m_hWnd || !view->IsWindowVisible())
            continue;
        CFrameWnd* frame = view->GetParentFrame();
        if (!frame)
            continue;
        bool known = false;
        for (CFrameWnd* f : frames)
            known |= f == frame;
        if (!known)
            frames.push_back(frame);
    }
    int number = 1;
    for (CFrameWnd* frame : frames) {
        frame->m_nWindow = frames.size() > 1 ? number++ : 0;
        frame->OnUpdateFrameTitle(TRUE);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    // Cleared last, so changes flagged by an override of DeleteContents do not count as the
    // user's.
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The caller owns the returned file and gives it back through ReleaseFile. On null, error holds
// the reason.
CFile* CDocument::GetFile(LPCWSTR path, UINT flags, CFileException* error)
{
    auto* file = new CFile;
    if (!file->Open(path, flags, error)) {
        delete file;
        return nullptr;
    }
    return file;
}

// If Close throws, the delete below is not reached; the callers' catch blocks then call this again
// with abort set, which deletes the file once.
void CDocument::ReleaseFile(CFile* file, BOOL abort)
{
    if (!file)
        return;
    if (abort)
        file->Abort();
    else
        file->Close();
    delete file;
}

BOOL CDocument::OnOpenDocument(LPCWSTR path)
{
    CFileException error;
    CFile* file = GetFile(path, CFile::modeRead | CFile::shareDenyWrite, &error);
    if (!file) {
        ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // Comes after the file has been opened, so a file that cannot be opened leaves the old
    // contents untouched.
    DeleteContents();
    SetModifiedFlag();  // dirty while loading
#ifdef GW_DOCUMENT_ARCHIVES
    try {
        // Declared inside the try block, so it is destroyed before the catch block deletes the
        // file it uses. bNoFlushOnDelete keeps its destructor from flushing while an exception
        // unwinds.
        CArchive archive(file, CArchive::load | CArchive::bNoFlushOnDelete);
        archive.m_pDocument = this;
        archive.m_bForceFlat = FALSE;
        Serialize(archive);
        // Must come before ReleaseFile, which deletes the file while the archive object is still
        // in scope.
        archive.Close();
        ReleaseFile(file, FALSE);
    } catch (CException* e) {
        ReleaseFile(file, TRUE);
        DeleteContents();
        ReportSaveLoadException(path, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
#else
    // No archives in this build: documents read their files themselves.
    ReleaseFile(file, TRUE);
    ReportSaveLoadException(path, nullptr, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
#endif
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCWSTR path)
{
    CFileException error;
    CFile* file = GetFile(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error);
    if (!file) {
        ReportSaveLoadException(path, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
#ifdef GW_DOCUMENT_ARCHIVES
    try {
        CArchive archive(file, CArchive::store | CArchive::bNoFlushOnDelete);
        archive.m_pDocument = this;
        archive.m_bForceFlat = FALSE;
        Serialize(archive);
        archive.Close();
        ReleaseFile(file, FALSE);
    } catch (CException* e) {
        // The file is open for exclusive use, so it has to be released before it can be deleted.
        ReleaseFile(file, TRUE);
        // A half-written file is no document: remove it.
        ::DeleteFileW(path);
        ReportSaveLoadException(path, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
#else
    ReleaseFile(file, TRUE);
    ::DeleteFileW(path);
    ReportSaveLoadException(path, nullptr, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
#endif
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::Serialize(CArchive&) {}

void CDocument::ReportSaveLoadException(LPCWSTR, CException* e, BOOL, UINT defaultPrompt)
{
    // Prefers the exception's own message; without an exception or a message the default prompt is
    // shown.
    wchar_t text[512] = {};
    if (e && e->GetErrorMessage(text, 512))
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    else
        AfxMessageBox(defaultPrompt, MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument()
{
    // Frames first (they destroy the views), then the contents.
    BOOL autoDelete = m_bAutoDelete;
    // Otherwise removing the last view would enter this function again through OnChangedViewList
    // and delete the document in the middle of the loop.
    m_bAutoDelete = FALSE;  // not while the views go
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        } else {
            view->DestroyWindow();
        }
        // A view that did not go is dropped from the list all the same.
        if (!m_viewList.empty() && m_viewList.front() == view)
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    // Waits until the views are gone, as they may still use the contents while they close.
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame)
{
    // Another frame still shows the document: no question.
    for (CView* view : m_viewList) {
        CFrameWnd* other = view->GetParentFrame();
        if (other && other != frame)
            return TRUE;
    }
    // This is the last frame showing the document, so the user is asked about unsaved changes.
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

// TRUE means the caller may go on and close or replace the document. FALSE covers Cancel as well
// as a save that failed or whose file dialog was cancelled, so unsaved work is not dropped.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    if (name.IsEmpty())
        name = AfxLoadFrameworkString(AFX_IDS_UNTITLED);
    CString prompt = AfxLoadFrameworkString(AFX_IDP_ASK_TO_SAVE);
    prompt.Replace(L"%1", name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;  // No: the changes are dropped
    }
}

BOOL CDocument::DoFileSave()
{
    // A missing file gives INVALID_FILE_ATTRIBUTES, which has all bits set and would look
    // read-only; hence the separate test below. Such a file is simply written again under its old
    // path.
    DWORD attributes = ::GetFileAttributesW(m_strPathName);
    // Read-only or never saved: ask for a name.
    if (m_strPathName.IsEmpty() || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)))
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

// Saves to path, or asks for a name when it is null or empty. With replace FALSE the document
// keeps its own path and title after the file is written.
BOOL CDocument::DoSave(LPCWSTR path, BOOL replace)
{
    CString name = path ? path : L"";
    if (name.IsEmpty()) {
        name = m_strPathName;
        if (replace && name.IsEmpty()) {
            // Suggests a name from the title, cut at the first unsuitable character, plus the
            // template's first extension: "Report #2" with ".txt;.log" becomes "Report.txt".
            name = m_strTitle;
            // A title is no file name: drop characters a path cannot hold.
            int bad = name.FindOneOf(L" #%;/\\");
            if (bad >= 0)
                name = name.Left(bad);
            CString ext;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
                int semicolon = ext.Find(L';');
                name += semicolon < 0 ? ext : ext.Left(semicolon);
            }
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(name, replace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(name))
        return FALSE;
    // Follows a successful save, so a failed one leaves the document under its old name.
    if (replace)
        SetPathName(name);
    return TRUE;
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    // May delete this document, so it has to stay the last statement.
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The document, then its template.
    if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    // Not reached when a handler above took the command. That matters for closing, where the
    // handler may have deleted this object and m_pDocTemplate can no longer be read.
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(id, code, extra, handlerInfo);
}
