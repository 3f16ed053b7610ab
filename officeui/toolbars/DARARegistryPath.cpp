/*
 * Builds a registry path from an explicit path or from the application's own names; the second
 * overload forwards to the first.
 */
#include "officeui/toolbars/DARARegistryPath.h"

CString DARABuildRegistryPath(LPCTSTR pszSection, LPCTSTR pszPath)
{
    if (pszPath && *pszPath)
        return pszPath;
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pszRegistryKey || !app->m_pszProfileName)
        return CString();
    // Key K, profile P and section S give SOFTWARE\K\P\S\.
    CString result = L"SOFTWARE\\";
    if (*app->m_pszRegistryKey) {
        result += app->m_pszRegistryKey;
        result += L"\\";
    }
    result += app->m_pszProfileName;
    result += L"\\";
    result += pszSection ? pszSection : L"";
    result += L"\\";
    return result;
}

CString& DARABuildRegistryPath(CString& result, LPCTSTR pszSection, LPCTSTR pszPath)
{
    result = DARABuildRegistryPath(pszSection, pszPath);
    return result;
}
