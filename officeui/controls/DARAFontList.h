// Installed fonts for the font-name boxes: one entry per face, gathered from
// the screen and the default printer into a list kept in name order.
#pragma once

#include "classlib/Afx.h"

#include <functional>

class CDARAFontEntry : public CObject {
    DECLARE_DYNAMIC(CDARAFontEntry)
public:
    CDARAFontEntry(LPCTSTR lpszName, LPCTSTR lpszScript, BYTE nCharSet, BYTE nPitchAndFamily, int nType)
        : m_strName(lpszName), m_strScript(lpszScript), m_nCharSet(nCharSet), m_nPitchAndFamily(nPitchAndFamily),
          m_nType(nType)
    {
    }
    // The name, with the script in brackets when there is one.
    CString GetFullName() const;
    // The font a list shows the name in: the library's regular font in this
    // face and character set, 4 larger; FALSE for a symbol font, whose
    // letters would not read as the name.
    BOOL CreateNameFont(CFont& font) const;

    CString m_strName;
    CString m_strScript;
    BYTE m_nCharSet;
    BYTE m_nPitchAndFamily;
    int m_nType;
};

class CDARAFontEnumerator {
public:
    // Offers one enumerated font to a list; FALSE when it is refused: a Mac
    // character set, a pitch-and-family filter that shares no bit with the
    // font, a face already listed, or a vertical font (name starting with
    // '@') on a double-byte system. Accepted fonts keep the list in order of
    // name, then script.
    static BOOL AddFont(CObList& list, const LOGFONT& font, int nFontType, LPCTSTR lpszScript, BYTE nPitchAndFamily,
                        BOOL bDbcsSystem);
    // Every font of the screen and, when there is one, the default printer.
    static void RebuildFonts(CObList& list, BYTE nCharSet, BYTE nPitchAndFamily);
    // The same enumeration, each font handed to `offer` with its type and
    // script.
    using FontSink = std::function<void(const LOGFONT& font, int nFontType, LPCTSTR lpszScript)>;
    static void EnumerateFonts(BYTE nCharSet, const FontSink& offer);
    static void DeleteEntries(CObList& list);
};
