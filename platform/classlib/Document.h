// Documents: the data a program edits, shown by one or more views, read and
// written through Serialize, and asked before it is closed with changes.
#pragma once

#include "classlib/CmdTarget.h"
#include "classlib/MessageMap.h"
#include "classlib/String.h"
#include "classlib/WndFlags.h"

#include <vector>

class CArchive;
class CDocTemplate;
class CFile;
class CFrameWnd;
class CView;
class CException;
class CFileException;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCWSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    // Also sets the title (the file name) and, when asked, adds the file to
    // the recent-file list.
    virtual void SetPathName(LPCWSTR path, BOOL addToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // Views.
    virtual POSITION GetFirstViewPosition() const;
    virtual CView* GetNextView(POSITION& position) const;
    void AddView(CView* view);
    void RemoveView(CView* view);
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    virtual void OnChangedViewList();
    void UpdateFrameCounts();
    int GetViewCount() const { return static_cast<int>(m_viewList.size()); }

    // Life.
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCWSTR path);
    virtual BOOL OnSaveDocument(LPCWSTR path);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& archive);
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    virtual void PreCloseFrame(CFrameWnd* frame);
    // Asks to save a modified document: Yes saves, No drops the changes,
    // Cancel keeps it open (FALSE).
    virtual BOOL SaveModified();
    virtual BOOL DoSave(LPCWSTR path, BOOL replace = TRUE);
    virtual BOOL DoFileSave();
    virtual void ReportSaveLoadException(LPCWSTR path, CException* e, BOOL saving, UINT defaultPrompt);
    virtual CFile* GetFile(LPCWSTR path, UINT flags, CFileException* error);
    virtual void ReleaseFile(CFile* file, BOOL abort);

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;   // deleted when its last view goes
    BOOL m_bEmbedded = FALSE;

protected:
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();
    DECLARE_MESSAGE_MAP()

    friend class CDocTemplate;
};
