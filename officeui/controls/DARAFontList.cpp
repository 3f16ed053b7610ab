/*
 * Gathers the installed fonts into a sorted list and draws its entries. EnumerateFonts passes the
 * fonts of the screen, then of the default printer, to a sink; RebuildFonts supplies a sink that
 * calls AddFont, which filters them and inserts new entries in order. The entries are heap objects
 * that DeleteEntries frees.
 */
#include "officeui/controls/DARAFontList.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"

#include <winspool.h>

IMPLEMENT_DYNAMIC(CDARAFontEntry, CObject)

namespace {

// The library's bitmap of the two font-type pictures (device, TrueType).
constexpr UINT kTypeImages = 17000;

}  // namespace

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
    // The sign is kept because it selects character or cell height: -12 becomes -16, and 12
    // becomes 16.
    face.lfHeight += face.lfHeight < 0 ? -4 : 4;
    return font.CreateFontIndirect(&face);
}

void CDARAFontEntry::LoadTypeImages(CImageList& images)
{
    // Loaded once per image list; after a failed load there is no handle, so the next call tries
    // again.
    if (images.GetSafeHandle())
        return;
    CDARAResourceScope scope;
    images.Create(kTypeImages, 16, 0, RGB(255, 255, 255));
}

void CDARAFontEntry::DrawListEntry(CDC* pDC, const CRect& rect, LPCTSTR lpszText, CImageList& images,
                                   BOOL bOwnFace) const
{
    LoadTypeImages(images);
    if ((m_nType & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE)) && images.GetSafeHandle()) {
        // A font with both type bits counts as a device font and gets picture 0. One with neither
        // bit gets no picture, yet its text is indented alike so the names line up.
        const BOOL trueType = (m_nType & TRUETYPE_FONTTYPE) && !(m_nType & DEVICE_FONTTYPE);
        images.Draw(pDC, trueType ? 1 : 0, CPoint(rect.left, rect.top + (rect.Height() - 16) / 2), ILD_NORMAL);
    }
    CRect textRect = rect;
    textRect.left += kTextIndent;
    CFont own;
    CFont* old = nullptr;
    if (bOwnFace && CreateNameFont(own))
        old = pDC->SelectObject(&own);
    pDC->DrawText(lpszText, -1, &textRect, DT_SINGLELINE | DT_VCENTER);
    // The old font goes back before own is destroyed, since a font must not be deleted while
    // selected.
    if (old)
        pDC->SelectObject(old);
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
    // Walks from the tail and remembers the first entry that sorts before the new name, but goes
    // on to the head to look for a duplicate. Adding Georgia to Arial, Courier, Tahoma remembers
    // Courier and still checks Arial. If no entry sorts before it, or the list is empty, the new
    // one becomes the head.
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
    // Zero would end the enumeration.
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
    // The screen comes first, so AddFont, which refuses a name already listed, keeps the screen's
    // entry for a face the printer has too.
    Enumerate(screen, offer, nCharSet);
    ::ReleaseDC(nullptr, screen);
    // The application's default printer too; one that cannot be reached
    // leaves the screen fonts alone.
    if (CWinApp* app = AfxGetApp()) {
        CDC printer;
        if (app->CreatePrinterDC(printer)) {
            Enumerate(printer.GetSafeHdc(), offer, nCharSet);
            printer.DeleteDC();
        }
    }
}

void CDARAFontEnumerator::RebuildFonts(CObList& list, BYTE nCharSet, BYTE nPitchAndFamily)
{
    const BOOL dbcs = ::GetSystemMetrics(SM_DBCSENABLED) != 0;
    // Nothing is removed first: the fonts are merged into what the list already holds. Capturing
    // by reference works because the enumeration ends before this call returns.
    EnumerateFonts(nCharSet, [&](const LOGFONT& font, int type, LPCTSTR script) {
        AddFont(list, font, type, script, nPitchAndFamily, dbcs);
    });
}

void CDARAFontEnumerator::DeleteEntries(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}
