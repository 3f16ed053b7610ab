// Registry access for every class of the library that remembers its state
// between runs, with fixed value formats, and the application's workspace
// state (registry section and data version).
#pragma once

#include "classlib/Afx.h"
#include "officeui/toolbars/DARARegistryPath.h"

class CDARARegistry : public CObject {
    DECLARE_DYNCREATE(CDARARegistry)
public:
    CDARARegistry();
    ~CDARARegistry() override;

    virtual BOOL ReadValueNames(CStringArray& names);
    virtual BOOL VerifyKey(LPCTSTR pszPath);
    virtual BOOL VerifyValue(LPCTSTR pszValue);
    virtual BOOL CreateKey(LPCTSTR pszPath);
    virtual BOOL Open(LPCTSTR pszPath);
    virtual void Close();
    virtual BOOL DeleteValue(LPCTSTR pszValue);
    virtual BOOL DeleteKey(LPCTSTR pszPath, BOOL bAdmin);

    virtual BOOL Write(LPCTSTR pszKey, CObject* pObj);
    virtual BOOL Write(LPCTSTR pszKey, CObject& obj);
    virtual BOOL Write(LPCTSTR pszKey, CObList& list);
    virtual BOOL Write(LPCTSTR pszKey, LPBYTE pData, UINT nBytes);
    virtual BOOL Write(LPCTSTR pszKey, LPPOINT& pPoint);
    virtual BOOL Write(LPCTSTR pszKey, const CRect& rect);
    virtual BOOL Write(LPCTSTR pszKey, CWordArray& array);
    virtual BOOL Write(LPCTSTR pszKey, CByteArray& array);
    virtual BOOL Write(LPCTSTR pszKey, CDWordArray& array);
    virtual BOOL Write(LPCTSTR pszKey, CStringArray& array);
    virtual BOOL Write(LPCTSTR pszKey, CStringList& list);
    virtual BOOL Write(LPCTSTR pszKey, LPCTSTR pszValue);
    virtual BOOL Write(LPCTSTR pszKey, double dVal);
    virtual BOOL Write(LPCTSTR pszKey, DWORD dwVal);
    virtual BOOL Write(LPCTSTR pszKey, int iVal);

    virtual BOOL Read(LPCTSTR pszKey, CObject*& pObj);
    virtual BOOL Read(LPCTSTR pszKey, CObject& obj);
    virtual BOOL Read(LPCTSTR pszKey, CObList& list);
    virtual BOOL Read(LPCTSTR pszKey, BYTE*& pData, UINT& nBytes);
    virtual BOOL Read(LPCTSTR pszKey, CRect& rect);
    virtual BOOL Read(LPCTSTR pszKey, LPPOINT& pPoint);
    virtual BOOL Read(LPCTSTR pszKey, CByteArray& array);
    virtual BOOL Read(LPCTSTR pszKey, CWordArray& array);
    virtual BOOL Read(LPCTSTR pszKey, CDWordArray& array);
    virtual BOOL Read(LPCTSTR pszKey, CStringArray& array);
    virtual BOOL Read(LPCTSTR pszKey, CStringList& list);
    virtual BOOL Read(LPCTSTR pszKey, CString& str);
    virtual BOOL Read(LPCTSTR pszKey, double& dVal);
    virtual BOOL Read(LPCTSTR pszKey, DWORD& dwVal);
    virtual BOOL Read(LPCTSTR pszKey, int& iVal);

    virtual BOOL ReadSubKeyNames(CStringArray& names);

    LONG m_lResult = ERROR_SUCCESS;
    DWORD m_dwType = 0;
    DWORD m_dwSize = 0;
    HKEY m_hKey = HKEY_CURRENT_USER;
    BOOL m_bAdmin = FALSE;
    CString m_strPath;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bHolderFlag = FALSE;

private:
    REGSAM AccessMask() const { return m_bReadOnly ? (KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY) : KEY_ALL_ACCESS; }
    BOOL WriteArchived(LPCTSTR pszKey, CObject* pObj, CObject* pSerialize);
    BOOL ReadArchived(LPCTSTR pszKey, CObject* pSerialize, CObject** ppObj);
    BOOL EnumNames(CStringArray& names, bool subKeys);
};

// Makes the registry object of one load or save and deletes it at the end
// of the scope.
class CDARARegistryHolder {
public:
    CDARARegistryHolder() = default;
    ~CDARARegistryHolder();
    CDARARegistryHolder(const CDARARegistryHolder&) = delete;
    CDARARegistryHolder& operator=(const CDARARegistryHolder&) = delete;

    CDARARegistry* Create(BOOL bAdmin, BOOL bReadOnly);

    // When set, registry objects are made from this class (a CDARARegistry).
    static CRuntimeClass* m_pRegistryClass;

    CDARARegistry* m_pRegistry = nullptr;
    BOOL m_bFlag = FALSE;
};

class CDARAFrameImpl;
class CDARAFrameWnd;
class CDARAMDIFrameWnd;

// What the application registers to say where its library state lives and
// in which version it was written.
class CDARAWorkspaceState : public CObject {
public:
    CDARAWorkspaceState() = default;
    ~CDARAWorkspaceState() override = default;

    CString GetRegSectionPath(LPCTSTR pszSubSection) const;
    int GetDataVersion() const;
    // A frame's bars and menus from the value, through the frame's shared
    // implementation object.
    BOOL LoadMDIFrameState(LPCTSTR pszValue, CDARAMDIFrameWnd* pFrame);
    BOOL LoadFrameState(LPCTSTR pszValue, CDARAFrameWnd* pFrame);

    // The frame's saved placement (rectangle in screen coordinates); the
    // base keeps none.
    virtual BOOL LoadWindowPlacement(CRect& /*rectNormal*/, int& /*nFlags*/, int& /*nShowCmd*/) { return FALSE; }
    virtual BOOL StoreWindowPlacement(const CRect& /*rectNormal*/, int /*nFlags*/, int /*nShowCmd*/) { return FALSE; }
    // A frame is closing: its bars' state may be saved.
    virtual void OnClosingFrame(CDARAFrameImpl* /*pFrameImpl*/) {}
    virtual BOOL LoadState(LPCTSTR /*pszSection*/, CDARAFrameImpl* /*pFrameImpl*/) { return FALSE; }
    // Help for the window's controls from a table of (control id, help id)
    // pairs ending with two zeros; the base opens the application's help
    // file with it (nothing without one). TRUE when help was shown.
    virtual BOOL OnWorkspaceContextHelp(CWnd* pWnd, const DWORD* pHelpIds);

    BOOL m_bRestoringFrame = FALSE;
    // Saved bars keep the resource's own button list beside the user's, so
    // that what a later resource adds or drops reaches a saved layout.
    BOOL m_bMergeResourceChanges = FALSE;
    CString m_strRegSection;
    int m_nVerMajor = -1;
    int m_nVerMinor = -1;
};

// The registered workspace state, or null (nothing registers one by default).
CDARAWorkspaceState* DARAGetWorkspaceState();
// Registers a state object (bOwned: deleted at exit); null clears it.
void DARASetWorkspaceState(CDARAWorkspaceState* pState, BOOL bOwned);
