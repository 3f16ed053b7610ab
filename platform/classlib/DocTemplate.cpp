/*
 * Creates, opens, saves and closes documents by kind: a template builds a document and its frame
 * from runtime classes and tracks the open documents, while the manager picks the template for a
 * file. An open request runs from the manager's poll of MatchDocType to the chosen template's
 * OpenDocumentFile, which gets a document and frame, lets the document load or start empty, and
 * then runs the frame's initial update. Template and document point at each other; AddDocument and
 * RemoveDocument keep both sides in step, and the document's destructor calls RemoveDocument.
 * Shared loops walk the documents through GetFirstDocPosition and GetNextDoc, where a null
 * position ends the walk.
 */
#include "classlib/DocTemplate.h"

#include "classlib/CommonDialogs.h"
#include "classlib/Document.h"
#include "classlib/FrameWnd.h"
#include "classlib/LayerResources.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

using gw_position::FromIndex;

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT id, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
    : m_nIDResource(id), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
    // While this constructor runs, the virtual call reaches CDocTemplate's own version and not an
    // override, so just the strings are loaded here.
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    // LoadTemplate runs again when the template is added to a manager; strings that are already
    // there are kept.
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings = AfxLoadFrameworkString(m_nIDResource);
}

// Skips index newlines, then copies up to the next newline or the end. With "Win\nDoc\nNew" and
// index 1 (docName), start moves to 4, end is 7 and the text is "Doc". A field that exists but is
// empty gives TRUE with empty text, so callers check both the result and IsEmpty.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    // Field index of "\n"-separated fields; empty when there are fewer.
    text.Empty();
    int start = 0;
    for (int field = 0; field < index; ++field) {
        int newline = m_strDocStrings.Find(L'\n', start);
        if (newline < 0)
            return FALSE;
        start = newline + 1;
    }
    int end = m_strDocStrings.Find(L'\n', start);
    text = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    // A document that has since been given to another template keeps that link.
    if (doc->m_pDocTemplate == this)
        doc->m_pDocTemplate = nullptr;
}

// Ranks the path for CDocManager::OpenDocumentFile: an open document with the same path comes
// first, then a matching extension. Whatever is left still gets yesAttemptForeign, so this version
// does not return noAttempt. match is non-null just for yesAlreadyOpen.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCWSTR path, CDocument*& match)
{
    match = nullptr;
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* doc = GetNextDoc(pos);
        if (doc->GetPathName().CompareNoCase(path) == 0) {
            match = doc;
            return yesAlreadyOpen;
        }
    }
    // The template's extension(s) ("*.ext;*.other" or ".ext").
    CString filter;
    if (GetDocString(filter, filterExt) && !filter.IsEmpty()) {
        CString name = path;
        int dot = name.ReverseFind(L'.');
        // The extension keeps its dot and starts at the last one: "notes.old.txt" gives ".txt".
        // Without a dot it is empty and matches nothing, because empty filter entries are skipped
        // below.
        CString ext = dot >= 0 ? name.Mid(dot) : CString();
        int start = 0;
        // With ext ".log" and the filter "*.txt; *.log", the first pass cuts "*.txt" to ".txt",
        // finds no match and moves start to 6; the second trims " *.log", cuts it to ".log" and
        // matches. After a trailing semicolon start equals the length, which gives one empty entry
        // and then the break.
        while (start <= filter.GetLength()) {
            int semicolon = filter.Find(L';', start);
            CString one = semicolon < 0 ? filter.Mid(start) : filter.Mid(start, semicolon - start);
            one.Trim();
            if (one.Left(1) == L"*")
                one = one.Mid(1);
            if (!one.IsEmpty() && ext.CompareNoCase(one) == 0)
                return yesAttemptNative;
            if (semicolon < 0)
                break;
            start = semicolon + 1;
        }
    }
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    // A missing class, or an object that is no CDocument, ends up as null here, and nothing is
    // registered.
    auto* doc = m_pDocClass ? dynamic_cast<CDocument*>(m_pDocClass->CreateObject()) : nullptr;
    if (doc)
        AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateDocumentAndFrame(CDocument*& doc)
{
    doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    // The frame must not take the document with it while it is made.
    BOOL autoDelete = doc->m_bAutoDelete;
    // If the frame failed after its view had joined the document, removing that view would make
    // OnChangedViewList close and delete an auto-delete document. The restore and the delete below
    // would then touch freed memory.
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        // The document's destructor takes it out of this template's list, so no RemoveDocument
        // call is needed here.
        delete doc;
        doc = nullptr;
    }
    return frame;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    // Carries the document and the view class through LoadFrame to the code that makes the view.
    // It is a local, so nobody may keep its address after LoadFrame returns.
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    auto* frame = m_pFrameClass ? dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject()) : nullptr;
    if (!frame)
        return nullptr;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;  // the frame deleted itself
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    frame->InitialUpdateFrame(doc, makeVisible);
}

BOOL CDocTemplate::SaveAllModified()
{
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* doc = GetNextDoc(pos);
        // Stops at the first document that refuses, whether by Cancel or by a failed save.
        // Documents saved before it stay saved.
        if (!doc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing removes the document from the list: take the first each time.
    for (POSITION pos; (pos = GetFirstDocPosition()) != nullptr;) {
        CDocument* doc = GetNextDoc(pos);
        doc->OnCloseDocument();
        // OnCloseDocument may have deleted doc, so its address is just compared until it is found
        // still listed. A document with m_bAutoDelete off survives closing and stays listed;
        // without the removal the loop would take it again without end.
        if (GetFirstDocPosition() && GetNextDoc(pos = GetFirstDocPosition()) == doc) {
            RemoveDocument(doc);  // a document that would not go
        }
    }
}

// --- Single document --------------------------------------------------------

CSingleDocTemplate::CSingleDocTemplate(UINT id, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                                       CRuntimeClass* viewClass)
    : CDocTemplate(id, docClass, frameClass, viewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // The document may outlive its template. If the link stayed, the document's destructor would
    // call RemoveDocument on a deleted object.
    if (m_pOnlyDoc)
        m_pOnlyDoc->m_pDocTemplate = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    return m_pOnlyDoc ? FromIndex(0) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& position) const
{
    // There is at most one document, so a single step ends the walk.
    position = nullptr;
    return m_pOnlyDoc;
}

void CSingleDocTemplate::AddDocument(CDocument* doc)
{
    CDocTemplate::AddDocument(doc);
    // Overwrites the pointer without closing an earlier document. OpenDocumentFile creates a
    // document only while m_pOnlyDoc is null.
    m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc)
{
    CDocTemplate::RemoveDocument(doc);
    if (m_pOnlyDoc == doc)
        m_pOnlyDoc = nullptr;
}

// Uses the existing document and its frame, or creates both, and then starts an empty document
// (null path) or loads the file. Returns null when the user cancels the save question or when
// creating, initialising or loading fails.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCWSTR path, BOOL makeVisible)
{
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (doc) {
        // The one document is reused: its changes are asked about first.
        if (!doc->SaveModified())
            return nullptr;
        CView* view = nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        if (pos)
            view = doc->GetNextView(pos);
        frame = view ? view->GetParentFrame() : nullptr;
    } else {
        frame = CreateDocumentAndFrame(doc);
        if (!frame)
            return nullptr;
        // Remembers who owns the frame on failure: one made by this call is destroyed again, a
        // reused one stays open.
        created = true;
    }

    if (!path) {
        // Set before OnNewDocument, so a title chosen by an override of OnNewDocument is not
        // overwritten.
        SetDefaultTitle(doc);
        if (!makeVisible)
            doc->m_bEmbedded = TRUE;
        if (!doc->OnNewDocument()) {
            if (created)
                frame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(path)) {
            if (created)
                frame->DestroyWindow();
            else if (!doc->IsModified()) {
                // The old contents are gone: start over with an empty one.
                SetDefaultTitle(doc);
                doc->OnNewDocument();
            }
            return nullptr;
        }
        // Done after loading has succeeded, so a file that could not be read does not become the
        // document's path.
        doc->SetPathName(path);
    }

    CWinApp* app = AfxGetApp();
    // The first frame becomes the main window before its initial update, so code run by that
    // update already finds one. An existing main window is left alone.
    if (created && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc)
{
    CString title;
    // A missing name field and an empty one both fall back to the general untitled name.
    if (!GetDocString(title, docName) || title.IsEmpty())
        title = AfxLoadFrameworkString(AFX_IDS_UNTITLED);
    doc->SetTitle(title);
}

// --- Multiple documents -----------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT id, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                                     CRuntimeClass* viewClass)
    : CDocTemplate(id, docClass, frameClass, viewClass)
{
    // The strings are there from the base constructor; this call adds the menu and the
    // accelerators.
    CMultiDocTemplate::LoadTemplate();
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    for (CDocument* doc : m_docList)
        doc->m_pDocTemplate = nullptr;
    // A shared menu still on a window goes with that window.
    if (m_hMenuShared && ::IsMenu(m_hMenuShared))
        ::DestroyMenu(m_hMenuShared);
}

void CMultiDocTemplate::LoadTemplate()
{
    CDocTemplate::LoadTemplate();
    // Handles that are already loaded are kept, so a repeated call neither leaks the menu nor
    // swaps one that windows may be using.
    if (!m_hMenuShared) {
        HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(m_nIDResource), MAKEINTRESOURCEW(4));
        m_hMenuShared = ::LoadMenuW(module, MAKEINTRESOURCEW(m_nIDResource));
    }
    // The system frees accelerator tables loaded from resources, which is why the destructor deals
    // with the menu alone.
    if (!m_hAccelTable) {
        HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(m_nIDResource), MAKEINTRESOURCEW(9));
        m_hAccelTable = ::LoadAcceleratorsW(module, MAKEINTRESOURCEW(m_nIDResource));
    }
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return gw_position::First(m_docList.size());
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& position) const
{
    return gw_position::Next(m_docList, position);
}

void CMultiDocTemplate::AddDocument(CDocument* doc)
{
    CDocTemplate::AddDocument(doc);
    m_docList.push_back(doc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* doc)
{
    CDocTemplate::RemoveDocument(doc);
    for (auto it = m_docList.begin(); it != m_docList.end(); ++it)
        if (*it == doc) {
            // Erasing invalidates the iterator, so the loop must be left at once.
            m_docList.erase(it);
            return;
        }
}

// Makes a new document and frame for each call. Nothing is reused, so there is no save question,
// and a failure takes down the frame made here.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCWSTR path, BOOL makeVisible)
{
    CDocument* doc = nullptr;
    CFrameWnd* frame = CreateDocumentAndFrame(doc);
    if (!frame)
        return nullptr;
    if (!path) {
        SetDefaultTitle(doc);
        if (!makeVisible)
            doc->m_bEmbedded = TRUE;
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Counted after OnNewDocument has succeeded, so a refused document uses up no number.
        // SetDefaultTitle has already read the old count: 0 gave "Name1", and the next document
        // gets "Name2".
        m_nUntitledCount++;
    } else {
        if (!doc->OnOpenDocument(path)) {
            frame->DestroyWindow();
            return nullptr;
        }
        doc->SetPathName(path);
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc)
{
    // "Name1", "Name2"... for the untitled documents of this kind.
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty())
        title = AfxLoadFrameworkString(AFX_IDS_UNTITLED);
    // A 32-bit count has at most ten digits, so 16 characters hold it with its terminator.
    wchar_t number[16];
    swprintf(number, 16, L"%u", m_nUntitledCount + 1);
    doc->SetTitle(title + number);
}

// --- The manager ------------------------------------------------------------

CDocManager::~CDocManager()
{
    // The manager owns the templates that have m_bAutoDelete set; the others remain their
    // creator's to delete.
    for (CDocTemplate* t : m_templateList)
        if (t->m_bAutoDelete)
            delete t;
}

// The order of adding matters: OnFileNew takes the first template, and OpenDocumentFile prefers
// the earlier of two equal matches.
void CDocManager::AddDocTemplate(CDocTemplate* docTemplate)
{
    docTemplate->LoadTemplate();
    m_templateList.push_back(docTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const
{
    return gw_position::First(m_templateList.size());
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& position) const
{
    return gw_position::Next(m_templateList, position);
}

CDocument* CDocManager::OpenDocumentFile(LPCWSTR path)
{
    // The template that knows the file best; an open document is just
    // brought forward.
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (CDocTemplate* t : m_templateList) {
        CDocument* match = nullptr;
        CDocTemplate::Confidence c = t->MatchDocType(path, match);
        // Strictly greater, so the first of equal matches wins: answers of yesAttemptForeign,
        // yesAttemptNative, yesAttemptNative select the second template. A template that answers
        // noAttempt is not chosen.
        if (c > bestMatch) {
            bestMatch = c;
            best = t;
            if (c == CDocTemplate::yesAlreadyOpen)
                open = match;
        }
        // No confidence ranks higher, so the remaining templates need not be asked.
        if (c == CDocTemplate::yesAlreadyOpen)
            break;
    }
    if (open) {
        // A document without a view or frame is still returned; there is just nothing to activate.
        POSITION pos = open->GetFirstViewPosition();
        if (pos) {
            CView* view = open->GetNextView(pos);
            if (CFrameWnd* frame = view->GetParentFrame())
                frame->ActivateFrame();
        }
        return open;
    }
    // Happens with no templates at all, or when overrides of MatchDocType leave every answer at
    // noAttempt.
    if (!best) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    wchar_t full[MAX_PATH];
    // Returns 0 on failure and the size needed when the buffer is too small. In both cases full
    // holds no usable path, and the path is passed on as given.
    DWORD length = ::GetFullPathNameW(path, MAX_PATH, full, nullptr);
    return best->OpenDocumentFile(length > 0 && length < MAX_PATH ? full : path);
}

BOOL CDocManager::SaveAllModified()
{
    for (CDocTemplate* t : m_templateList)
        if (!t->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL endSession)
{
    for (CDocTemplate* t : m_templateList)
        t->CloseAllDocuments(endSession);
}

int CDocManager::GetOpenDocumentCount()
{
    int count = 0;
    for (CDocTemplate* t : m_templateList)
        for (POSITION pos = t->GetFirstDocPosition(); pos;) {
            // Called to advance pos; the document itself is not needed.
            t->GetNextDoc(pos);
            ++count;
        }
    return count;
}

// fileName goes in as the suggested name and comes back as the chosen path; it is left unchanged
// on cancel.
BOOL CDocManager::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                   CDocTemplate* docTemplate)
{
    // Filter: the template's (or every template's) types, then all files.
    CString filter;
    // The filter is made of name and pattern pairs, so a template lacking either adds nothing. The
    // name "Text" with the extension ".txt" adds "Text|*.txt|".
    auto addTemplate = [&](CDocTemplate* t) {
        CString name, ext;
        if (t->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() &&
            t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
            if (ext.Left(1) == L".")
                ext = L"*" + ext;
            filter += name + L"|" + ext + L"|";
        }
    };
    if (docTemplate)
        addTemplate(docTemplate);
    else
        for (CDocTemplate* t : m_templateList)
            addTemplate(t);
    filter += AfxLoadFrameworkString(AFX_IDS_ALLFILTER) + L"|*.*||";
    CFileDialog dialog(openFileDialog, nullptr, fileName, flags | OFN_ENABLESIZING, filter, AfxGetMainWnd());
    CString title = AfxLoadFrameworkString(titleId);
    // The structure holds a bare pointer, so title must live until DoModal has returned.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

void CDocManager::OnFileNew()
{
    // Calling front() on an empty list is undefined, so this case has to leave first.
    if (m_templateList.empty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    // With several templates the first one serves (the program may
    // override to ask).
    m_templateList.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    // The name goes to the application object and not straight to this manager, so whatever the
    // application does on opening a file applies here too.
    AfxGetApp()->OpenDocumentFile(name);
}
