/*
 * Builds up the meaning of a command line one argument at a time. ParseParam sends switches to
 * ParseParamFlag and the rest to ParseParamNotFlag, which both record their findings in the public
 * members. ParseLast settles the command once the final argument has been seen, so last must be
 * set on that call.
 */
#include "classlib/CommandLineInfo.h"

void CCommandLineInfo::ParseParam(LPCWSTR param, BOOL flag, BOOL last)
{
    if (flag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    ParseLast(last);
}

void CCommandLineInfo::ParseParamFlag(LPCWSTR param)
{
    // Case is ignored and unknown switches are skipped. Where several switches name a command, the
    // later one wins.
    CString p = param;
    if (p.CompareNoCase(L"pt") == 0) {
        m_nShellCommand = FilePrintTo;
    } else if (p.CompareNoCase(L"p") == 0) {
        m_nShellCommand = FilePrint;
    } else if (p.CompareNoCase(L"Register") == 0 || p.CompareNoCase(L"Regserver") == 0) {
        m_nShellCommand = AppRegister;
    } else if (p.CompareNoCase(L"Unregister") == 0 || p.CompareNoCase(L"Unregserver") == 0) {
        m_nShellCommand = AppUnregister;
    } else if (p.CompareNoCase(L"dde") == 0) {
        m_nShellCommand = FileDDE;
    } else if (p.CompareNoCase(L"Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (p.CompareNoCase(L"Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    } else if (p.CompareNoCase(L"nologo") == 0) {
        m_bShowSplash = FALSE;
    }
}

// Names are taken by position: after /pt, "a.txt LPT" gives file a.txt and printer LPT. The switch
// must come before the printer name, or that name is dropped.
void CCommandLineInfo::ParseParamNotFlag(LPCWSTR param)
{
    // The file comes first; print-to takes printer, driver and port next.
    if (m_strFileName.IsEmpty())
        m_strFileName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = param;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = param;
}

void CCommandLineInfo::ParseLast(BOOL last)
{
    if (!last)
        return;
    // A bare "a.txt" turns FileNew into FileOpen, while "/p a.txt" stays FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = m_bShowSplash && !m_bRunEmbedded && !m_bRunAutomated;
}
