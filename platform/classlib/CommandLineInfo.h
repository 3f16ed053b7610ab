// What the program's command line asks for: a file to open or print, a new
// document, registration, or to run as an embedded or automation server.
#pragma once

#include "classlib/String.h"

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // One argument: flag says it began with '/' or '-' (without it now),
    // last says it is the final one.
    virtual void ParseParam(LPCWSTR param, BOOL flag, BOOL last);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(LPCWSTR param);
    void ParseParamNotFlag(LPCWSTR param);
    void ParseLast(BOOL last);
};
