#include "officeui/controls/DARAFontList.h"

#include "officeui/foundation/DARAGlobals.h"

#include <winspool.h>

IMPLEMENT_DYNAMIC(CDARAFontEntry, CObject)

CString CDARAFontEntry::GetFullName() const
{
    if (m_strScript.IsEmpty())
        return m_strName;
    return m_strName + L" (" + m_strScript + L")";
}

BOOL CDARAFontEntry::CreateNameFont(CFont& font) const
{
    if (m_nCharSet == SYMBOL_CHARSET)
        return FALSE;
    LOGFONT face = {};
    DARAGlobals().m_fontRegular.GetLogFont(&face);
    lstrcpynW(face.lfFaceName, m_strName, LF_FACESIZE);
    if (m_nCharSet != DEFAULT_CHARSET)
        face.lfCharSet = m_nCharSet;
    face.lfHeight += face.lfHeight < 0 ? -4 : 4;
    return font.CreateFontIndirect(&face);
}

BOOL CDARAFontEnumerator::AddFont(CObList& list, const LOGFONT& font, int nFontType, LPCTSTR lpszScript,
                                  BYTE nPitchAndFamily, BOOL bDbcsSystem)
{
    if (font.lfCharSet == MAC_CHARSET)
        return FALSE;
    if (nPitchAndFamily != 0 && !(nPitchAndFamily & font.lfPitchAndFamily))
        return FALSE;
    const CString name = font.lfFaceName;
    if (bDbcsSystem && !name.IsEmpty() && name[0] == L'@')
        return FALSE;
    const CString script = lpszScript ? lpszScript : L"";
    POSITION after = nullptr;
    for (POSITION pos = list.GetTailPosition(); pos;) {
        POSITION current = pos;
        auto* entry = static_cast<CDARAFontEntry*>(list.GetPrev(pos));
        if (entry->m_strName == name)
            return FALSE;
        const int order = entry->m_strName.Compare(name);
        if (!after && (order < 0 || (order == 0 && entry->m_strScript.Compare(script) < 0)))
            after = current;
    }
    auto* entry = new CDARAFontEntry(name, script, font.lfCharSet, font.lfPitchAndFamily, nFontType);
    if (after)
        list.InsertAfter(after, entry);
    else
        list.AddHead(entry);
    return TRUE;
}

namespace {

int CALLBACK OnFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM data)
{
    const auto& offer = *reinterpret_cast<const CDARAFontEnumerator::FontSink*>(data);
    const auto* extended = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    offer(*font, static_cast<int>(type), reinterpret_cast<LPCWSTR>(extended->elfScript));
    return 1;
}

void Enumerate(HDC dc, const CDARAFontEnumerator::FontSink& offer, BYTE charSet)
{
    LOGFONTW font = {};
    font.lfCharSet = charSet;
    ::EnumFontFamiliesExW(dc, &font, OnFont, reinterpret_cast<LPARAM>(&offer), 0);
}

}  // namespace

void CDARAFontEnumerator::EnumerateFonts(BYTE nCharSet, const FontSink& offer)
{
    HDC screen = ::GetDC(nullptr);
    Enumerate(screen, offer, nCharSet);
    ::ReleaseDC(nullptr, screen);
    // A printer that cannot be reached leaves the screen fonts alone.
    wchar_t printer[256] = {};
    DWORD size = 256;
    if (::GetDefaultPrinterW(printer, &size)) {
        if (HDC dc = ::CreateDCW(nullptr, printer, nullptr, nullptr)) {
            Enumerate(dc, offer, nCharSet);
            ::DeleteDC(dc);
        }
    }
}

void CDARAFontEnumerator::RebuildFonts(CObList& list, BYTE nCharSet, BYTE nPitchAndFamily)
{
    const BOOL dbcs = ::GetSystemMetrics(SM_DBCSENABLED) != 0;
    EnumerateFonts(nCharSet, [&](const LOGFONT& font, int type, LPCTSTR script) {
        AddFont(list, font, type, script, nPitchAndFamily, dbcs);
    });
}

void CDARAFontEnumerator::DeleteEntries(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}
