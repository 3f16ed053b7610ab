/*
 * Turns nested tag text into numbers, colours, rectangles, fonts, images and colour sets. A Read
 * method cuts one element out of m_strBuffer through ExtractTag and, for compound types, hands the
 * inner text to the matching Parse function, which sets up a parser of its own on it. Reading
 * therefore consumes: a second read of the same name finds the next such element, and what is left
 * over can still be read as a plain comma list. This makes the order of reads matter wherever an
 * outer and a nested element share a name.
 */
#include "officeui/ribbon/DARATagParser.h"

#include <climits>
#include <cwctype>

// FALSE also when the system does not answer; the structure's size has to be filled in before the
// call.
BOOL CDARATagParser::IsNt5OrLater()
{
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExW(&info))
        return FALSE;
#pragma GCC diagnostic pop
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 5;
}

namespace {

struct NamedValue {
    LPCWSTR name;
    int value;
};

// Several names are synonyms with one value, such as NORMAL and REGULAR (400) or HEAVY and BLACK
// (900).
const NamedValue kWeights[] = {
    {L"DONTCARE", FW_DONTCARE},   {L"THIN", FW_THIN},         {L"EXTRALIGHT", FW_EXTRALIGHT},
    {L"LIGHT", FW_LIGHT},         {L"NORMAL", FW_NORMAL},     {L"MEDIUM", FW_MEDIUM},
    {L"SEMIBOLD", FW_SEMIBOLD},   {L"BOLD", FW_BOLD},         {L"EXTRABOLD", FW_EXTRABOLD},
    {L"HEAVY", FW_HEAVY},         {L"ULTRALIGHT", FW_ULTRALIGHT}, {L"REGULAR", FW_REGULAR},
    {L"DEMIBOLD", FW_DEMIBOLD},   {L"ULTRABOLD", FW_ULTRABOLD}, {L"BLACK", FW_BLACK},
};

// The numbers are the Windows font quality values. ParseFont relies on the ClearType ones being 5
// and above.
const NamedValue kQualities[] = {
    {L"DEFAULT", 0},     {L"DRAFT", 1},     {L"PROOF", 2},           {L"NONANTIALIASED", 3},
    {L"ANTIALIASED", 4}, {L"CLEARTYPE", 5}, {L"CLEARTYPE_NATURAL", 6},
};

// Ignores case. An unknown name gives nullptr, on which ParseFont leaves the font field alone.
template <size_t N>
const NamedValue* FindNamed(const NamedValue (&table)[N], const CString& name)
{
    for (const NamedValue& entry : table)
        if (name.CompareNoCase(entry.name) == 0)
            return &entry;
    return nullptr;
}

CString Trimmed(CString text)
{
    text.Trim();
    return text;
}

}  // namespace

// A replaceable pointer, so the answer can be swapped without touching ParseFont, which takes a
// null pointer as "not available".
BOOL (*CDARATagParser::s_pfnClearTypeAvailable)() = CDARATagParser::IsNt5OrLater;

CDARATagParser::CDARATagParser(LPCTSTR lpszBuffer) : m_strBuffer(lpszBuffer) {}

CDARATagParser::~CDARATagParser() = default;

void CDARATagParser::SetBuffer(LPCTSTR lpszBuffer)
{
    m_strBuffer = lpszBuffer;
}

// On each FALSE the old buffer is kept; it is replaced only once the whole text has been
// converted.
BOOL CDARATagParser::LoadFromResource(LPCTSTR lpszResourceName, LPCTSTR lpszResourceType)
{
    if (!lpszResourceName || !lpszResourceType)
        return FALSE;
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC info = ::FindResourceW(module, lpszResourceName, lpszResourceType);
    if (!info)
        return FALSE;
    HGLOBAL handle = ::LoadResource(module, info);
    if (!handle)
        return FALSE;
    const char* data = static_cast<const char*>(::LockResource(handle));
    const DWORD size = ::SizeofResource(module, info);
    if (!data)
        return FALSE;
    // A resource need not end in a zero, so the scan is bounded by its size, and the size is
    // tested before the byte is read. The text ends at the first zero byte, if there is one.
    int length = 0;
    while (static_cast<DWORD>(length) < size && data[length] != '\0')
        ++length;
    CString text;
    if (length > 0) {
        // The first call only counts the wide characters, the second fills the buffer. As the
        // length is passed explicitly, no terminator is counted. An empty resource skips this and
        // loads as empty text with TRUE.
        const int wide = ::MultiByteToWideChar(CP_ACP, 0, data, length, nullptr, 0);
        LPWSTR buffer = text.GetBufferSetLength(wide);
        ::MultiByteToWideChar(CP_ACP, 0, data, length, buffer, wide);
        text.ReleaseBuffer(wide);
    }
    m_strBuffer = text;
    return TRUE;
}

// Counts same-name elements on the way. In "<A>x<A>y</A></A>" with nStart 3, the inner opening at
// 4 raises depth to 2, the closing tag at 8 lowers it to 1 and the one at 12 to 0, so the result
// is 12. Names are compared exactly, case included.
int CDARATagParser::FindClosing(const CString& strOpen, const CString& strClose, int nStart) const
{
    const std::wstring& text = m_strBuffer.Str();
    const int length = m_strBuffer.GetLength();
    const int openLen = strOpen.GetLength();
    const int closeLen = strClose.GetLength();
    int depth = 1;
    int i = nStart;
    // Beyond this bound the closing tag no longer fits into the text.
    while (i <= length - closeLen) {
        if (text[i] != L'<') {
            ++i;
            continue;
        }
        if (i < length - openLen && text.compare(i, openLen, strOpen.Str()) == 0) {
            ++depth;
            i += openLen;
        } else if (text.compare(i, closeLen, strClose.Str()) == 0) {
            if (--depth == 0)
                return i;
            i += closeLen;
        } else {
            ++i;
        }
    }
    return -1;
}

// For "<B>" in "<A><B>1</B></A><B>2</B>" the plain search gives 3, the one inside A; the own-level
// walk skips A whole and gives 15.
int CDARATagParser::FindOpening(const CString& strOpen) const
{
    if (!m_bOwnLevelOnly)
        return m_strBuffer.Find(strOpen);
    // Walk the own level: every other element met is skipped whole, so only
    // an element that is not inside another one is found.
    const std::wstring& text = m_strBuffer.Str();
    const int length = m_strBuffer.GetLength();
    int i = 0;
    while (i < length) {
        if (text[i] != L'<') {
            ++i;
            continue;
        }
        if (text.compare(i, strOpen.GetLength(), strOpen.Str()) == 0)
            return i;
        // Without another '>' no complete tag can follow, so the search is over.
        const size_t close = text.find(L'>', i + 1);
        if (close == std::wstring::npos)
            return -1;
        const int nameEnd = static_cast<int>(close);
        const CString name = m_strBuffer.Mid(i + 1, nameEnd - i - 1);
        // A stray closing tag, or a name a tag cannot have: plain text.
        if (name.IsEmpty() || name[0] == L'/' || name.FindOneOf(L"< \t\r\n") >= 0) {
            // Moves on by one character, not past the '>': in "a < <B>" the name read from the
            // first '<' is " <B", and the real tag starts inside it.
            ++i;
            continue;
        }
        // Skipping lands just behind the closing tag, whose length is the name plus 3 for "</" and
        // ">".
        const int inner = FindClosing(L"<" + name + L">", L"</" + name + L">", nameEnd + 1);
        // An element that is never closed is not an element: go on inside.
        i = inner < 0 ? nameEnd + 1 : inner + name.GetLength() + 3;
    }
    return -1;
}

// Cuts the element out together with its tags and returns the trimmed inner text: A in "<A> 5
// </A><B>1</B>" gives "5" and leaves "<B>1</B>". When the opening or the matching closing tag is
// missing, both the buffer and strValue stay unchanged.
BOOL CDARATagParser::ExtractTag(LPCTSTR lpszName, CString& strValue)
{
    if (!lpszName || !*lpszName)
        return FALSE;
    CString open = L"<";
    open += lpszName;
    open += L">";
    CString close = L"</";
    close += lpszName;
    close += L">";

    const int first = FindOpening(open);
    if (first < 0)
        return FALSE;
    const int start = first + open.GetLength();
    const int end = FindClosing(open, close, start);
    if (end < 0)
        return FALSE;
    // The value is taken before the deletion, because start and end are positions in the uncut
    // text.
    strValue = Trimmed(m_strBuffer.Mid(start, end - start));
    m_strBuffer.Delete(first, end + close.GetLength() - first);
    return TRUE;
}

// Reads an optional sign and then digits up to the first other character: "12px" gives 12, while
// "abc" and an empty text give 0. There is no error result, so callers cannot tell a bad number
// from 0.
int CDARATagParser::ParseNumber(const CString& strValue)
{
    CString text = Trimmed(strValue);
    int i = 0;
    const int length = text.GetLength();
    bool negative = false;
    if (i < length && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    long long value = 0;
    for (; i < length && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        // Stop growing once past the range; the sign decides the bound.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    // The magnitude 2147483648 does not fit an int before negation, so INT_MIN is returned
    // directly.
    if (negative)
        return value > INT_MAX ? INT_MIN : -static_cast<int>(value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Needs at least one delimiter: "5" gives FALSE and no items, which ParseColor uses to recognise a
// single number. Parts are trimmed and empty ones dropped, so "1, 2,,3" gives three items and ","
// gives FALSE.
BOOL CDARATagParser::SplitList(const CString& strList, CStringArray& items, wchar_t chDelimiter)
{
    items.RemoveAll();
    CString rest = Trimmed(strList);
    if (rest.IsEmpty())
        return FALSE;
    int pos = rest.Find(chDelimiter);
    if (pos < 0)
        return FALSE;
    while (pos >= 0) {
        CString part = Trimmed(rest.Left(pos));
        if (!part.IsEmpty())
            items.Add(part);
        rest = rest.Mid(pos + 1);
        rest.TrimLeft();
        pos = rest.Find(chDelimiter);
    }
    rest.Trim();
    if (!rest.IsEmpty())
        items.Add(rest);
    return items.GetSize() > 0;
}

// An element that is present but empty counts as found and gives an empty string.
BOOL CDARATagParser::ReadString(const CString& strName, CString& value)
{
    CString text;
    if (!ExtractTag(strName, text))
        return FALSE;
    value = text;
    return TRUE;
}

// The result tells whether the element was there, value what it said. Only TRUE, in any case, sets
// value; other text, "1" or "yes" included, clears it.
BOOL CDARATagParser::ReadBool(const CString& strName, BOOL& value)
{
    CString text;
    if (!ExtractTag(strName, text))
        return FALSE;
    value = text.CompareNoCase(L"TRUE") == 0;
    return TRUE;
}

BOOL CDARATagParser::ReadInt(const CString& strName, int& value)
{
    CString text;
    if (!ExtractTag(strName, text))
        return FALSE;
    value = ParseNumber(text);
    return TRUE;
}

// FALSE means either a missing element or one that did not parse. In the second case the element
// is already gone from the buffer, so it cannot be read again in another form.
BOOL CDARATagParser::ReadSize(const CString& strName, SIZE& value)
{
    CString text;
    return ExtractTag(strName, text) && ParseSize(text, value);
}

BOOL CDARATagParser::ReadRect(const CString& strName, RECT& value)
{
    CString text;
    return ExtractTag(strName, text) && ParseRect(text, value);
}

BOOL CDARATagParser::ReadColor(const CString& strName, COLORREF& value)
{
    CString text;
    return ExtractTag(strName, text) && ParseColor(text, value);
}

BOOL CDARATagParser::ReadFont(const CString& strName, LOGFONT& value)
{
    CString text;
    return ExtractTag(strName, text) && ParseFont(text, value);
}

// ParseImage has no failing path, so TRUE says that the element was found, not that a bitmap was
// loaded.
BOOL CDARATagParser::ReadImage(const CString& strName, CDARAImageStrip& value, LPCTSTR lpszResName)
{
    CString text;
    return ExtractTag(strName, text) && ParseImage(text, value, lpszResName);
}

BOOL CDARATagParser::ReadControlRendererParams(const CString& strName, CDARAControlRendererParams& value)
{
    CString text;
    return ExtractTag(strName, text) && ParseControlRendererParams(text, value);
}

// A missing element leaves the renderer as it was; a found one clears it first, even if its
// description then turns out unusable.
BOOL CDARATagParser::ReadControlRenderer(const CString& strName, CDARAControlRenderer& value, LPCTSTR lpszResName)
{
    CString text;
    return ExtractTag(strName, text) && ParseControlRenderer(text, value, lpszResName);
}

BOOL CDARATagParser::ReadToolTipParams(const CString& strName, CDARAToolTipParams& value)
{
    CString text;
    return ExtractTag(strName, text) && ParseToolTipParams(text, value);
}

BOOL CDARATagParser::ReadGridColorData(const CString& strName, CDARAGridColorData& value)
{
    CString text;
    return ExtractTag(strName, text) && ParseGridColorData(text, value);
}

BOOL CDARATagParser::ReadGridColors(const CString& strName, CDARAGridColors& value)
{
    CString text;
    return ExtractTag(strName, text) && ParseGridColors(text, value);
}

// Accepts R, G and B elements, a comma list of three, or one number. Any count other than 3 or 1
// returns FALSE and leaves value alone.
BOOL CDARATagParser::ParseColor(const CString& strItem, COLORREF& value)
{
    CDARATagParser parser(strItem);
    CString a, r, g, b;
    parser.ExtractTag(L"A", a);
    parser.ExtractTag(L"R", r);
    parser.ExtractTag(L"G", g);
    parser.ExtractTag(L"B", b);

    CStringArray parts;
    if (!r.IsEmpty() && !g.IsEmpty() && !b.IsEmpty()) {
        parts.Add(r);
        parts.Add(g);
        parts.Add(b);
        if (!a.IsEmpty())
            parts.Add(a);
    } else if (!SplitList(strItem, parts)) {
        // No comma means one number for the whole colour. COLORREF keeps red in the low byte, so
        // "255" is pure red, and "-1" gives the (COLORREF)-1 that the grid structures use as
        // default.
        parts.RemoveAll();
        parts.Add(Trimmed(parser.m_strBuffer));
    }

    if (parts.GetSize() == 3) {
        // The mask keeps the low byte rather than clamping: 300 becomes 44 and -1 becomes 255.
        value = RGB(ParseNumber(parts[0]) & 0xFF, ParseNumber(parts[1]) & 0xFF, ParseNumber(parts[2]) & 0xFF);
        return TRUE;
    }
    if (parts.GetSize() == 1) {
        value = static_cast<COLORREF>(ParseNumber(parts[0]));
        return TRUE;
    }
    return FALSE;
}

// Takes two named elements or, unless both are there with content, a comma list such as "10, 20"
// from the text left after extraction. The outputs are written only when there are exactly two
// parts.
BOOL CDARATagParser::ParsePair(const CString& strItem, LPCTSTR lpszFirst, LPCTSTR lpszSecond, LONG& first,
                               LONG& second)
{
    CDARATagParser parser(strItem);
    CString one, two;
    parser.ExtractTag(lpszFirst, one);
    parser.ExtractTag(lpszSecond, two);
    CStringArray parts;
    if (!one.IsEmpty() && !two.IsEmpty()) {
        parts.Add(one);
        parts.Add(two);
    } else {
        SplitList(parser.m_strBuffer, parts);
    }
    if (parts.GetSize() != 2)
        return FALSE;
    first = ParseNumber(parts[0]);
    second = ParseNumber(parts[1]);
    return TRUE;
}

BOOL CDARATagParser::ParsePoint(const CString& strItem, POINT& value)
{
    LONG x = 0, y = 0;
    if (!ParsePair(strItem, L"X", L"Y", x, y))
        return FALSE;
    value.x = x;
    value.y = y;
    return TRUE;
}

BOOL CDARATagParser::ParseSize(const CString& strItem, SIZE& value)
{
    LONG cx = 0, cy = 0;
    if (!ParsePair(strItem, L"WIDTH", L"HEIGHT", cx, cy))
        return FALSE;
    value.cx = cx;
    value.cy = cy;
    return TRUE;
}

// Tries three notations in turn: OFFSET with SIZE, LEFTTOP with RIGHTBOTTOM, then four sides as
// elements or as a list. Offset 10,20 with size 30,40 gives left 10, top 20, right 40, bottom 60.
// If none fits, value is not touched.
BOOL CDARATagParser::ParseRect(const CString& strItem, RECT& value)
{
    CDARATagParser parser(strItem);
    CString first, second;
    POINT offset = {};
    SIZE size = {};
    if (parser.ExtractTag(L"OFFSET", first) && parser.ExtractTag(L"SIZE", second) && ParsePoint(first, offset) &&
        ParseSize(second, size)) {
        ::SetRect(&value, offset.x, offset.y, offset.x + size.cx, offset.y + size.cy);
        return TRUE;
    }

    // The failed attempt may have cut elements out, so the next one starts from the full text
    // again.
    parser.SetBuffer(strItem);
    POINT leftTop = {}, rightBottom = {};
    if (parser.ExtractTag(L"LEFTTOP", first) && parser.ExtractTag(L"RIGHTBOTTOM", second) &&
        ParsePoint(first, leftTop) && ParsePoint(second, rightBottom)) {
        ::SetRect(&value, leftTop.x, leftTop.y, rightBottom.x, rightBottom.y);
        return TRUE;
    }

    parser.SetBuffer(strItem);
    CString sides[4];
    const LPCTSTR names[4] = {L"LEFT", L"TOP", L"RIGHT", L"BOTTOM"};
    bool all = true;
    for (int i = 0; i < 4; ++i) {
        parser.ExtractTag(names[i], sides[i]);
        // All four sides must have content; otherwise only a plain list of exactly four numbers is
        // accepted.
        all = all && !sides[i].IsEmpty();
    }
    CStringArray parts;
    if (all) {
        for (const CString& side : sides)
            parts.Add(side);
    } else {
        SplitList(parser.m_strBuffer, parts);
    }
    if (parts.GetSize() != 4)
        return FALSE;
    ::SetRect(&value, ParseNumber(parts[0]), ParseNumber(parts[1]), ParseNumber(parts[2]), ParseNumber(parts[3]));
    return TRUE;
}

// Changes just the fields that the text names, so the caller's preset font supplies the rest, and
// returns TRUE even when nothing was found.
BOOL CDARATagParser::ParseFont(const CString& strItem, LOGFONT& value)
{
    CDARATagParser parser(strItem);
    CString face;
    if (parser.ReadString(L"FACENAME", face) && !face.IsEmpty()) {
        // Longer names are cut to 31 characters; the zeroed array then provides the terminator.
        const int count = face.GetLength() < LF_FACESIZE - 1 ? face.GetLength() : LF_FACESIZE - 1;
        ::ZeroMemory(value.lfFaceName, sizeof(value.lfFaceName));
        ::CopyMemory(value.lfFaceName, face.GetString(), count * sizeof(WCHAR));
    }
    int number = 0;
    if (parser.ReadInt(L"HEIGHT", number))
        value.lfHeight = number;
    // WIDTH counts only with a positive height, be it read just now or preset by the caller: with
    // -12 the width stays as it was.
    if (value.lfHeight > 0 && parser.ReadInt(L"WIDTH", number))
        value.lfWidth = number;

    CString name;
    if (parser.ReadString(L"WEIGHT", name))
        if (const NamedValue* weight = FindNamed(kWeights, name))
            value.lfWeight = weight->value;
    // Qualities 5 and 6 are taken only where ClearType is available; elsewhere the preset quality
    // stays, as it does for an unknown name.
    if (parser.ReadString(L"QUALITY", name))
        if (const NamedValue* quality = FindNamed(kQualities, name))
            if (quality->value < 5 || (s_pfnClearTypeAvailable && s_pfnClearTypeAvailable()))
                value.lfQuality = static_cast<BYTE>(quality->value);
    return TRUE;
}

BOOL CDARATagParser::ParseImage(const CString& strItem, CDARAImageStrip& value, LPCTSTR lpszResName)
{
    // The size held on entry is the fallback when the text has no SIZE, so it is fetched before
    // the strip is cleared.
    const CSize remembered = value.GetImageSize();
    value.Clear();
    // A colour from the previous image must not affect the new one; as at the end, a change of
    // colour is followed by renewing derived images 0 and 1.
    if (value.GetTransparentColor() != (COLORREF)-1) {
        value.SetTransparentColor((COLORREF)-1);
        value.CreateDerivedImage(0);
        value.CreateDerivedImage(1);
    }

    CDARATagParser parser(strItem);
    SIZE size = remembered;
    parser.ReadSize(L"SIZE", size);
    // The check is on unless the text turns it off, and it is set before Load.
    BOOL bPreMultiply = TRUE;
    parser.ReadBool(L"PREMLTCHECK", bPreMultiply);
    value.SetPreMultiplyAutoCheck(bPreMultiply);
    if (size.cx != 0 || size.cy != 0)
        value.SetImageSize(size);

    // With no size known from either source, the strip is refreshed from the bitmap, which is
    // possible only after loading.
    value.Load(lpszResName, AfxGetResourceHandle(), FALSE);
    if (size.cx == 0 && size.cy == 0)
        value.RefreshFromBitmap();

    // CLR_DEFAULT stands for "no colour given", because ReadColor leaves its output alone when the
    // element is missing.
    COLORREF transparent = CLR_DEFAULT;
    parser.ReadColor(L"TRANSPARENT", transparent);
    if (transparent != CLR_DEFAULT && transparent != value.GetTransparentColor()) {
        value.SetTransparentColor(transparent);
        value.CreateDerivedImage(0);
        value.CreateDerivedImage(1);
    }
    // Mirrors only in a right-to-left layout, and only a 32-bit image for which no transparent
    // colour was read.
    if (CDARAImageStrip::IsRTL() && value.GetImageWell() && transparent == CLR_DEFAULT &&
        value.GetBitsPerPixel() == 32)
        value.Mirror();
    return TRUE;
}

// Only the two resource identifiers are carried over from value; fields the text does not name get
// their defaults. Working on a local copy keeps value unchanged when FALSE is returned.
BOOL CDARATagParser::ParseControlRendererParams(const CString& strItem, CDARAControlRendererParams& value)
{
    CDARAControlRendererParams params;
    params.m_uiBmpResID = value.m_uiBmpResID;
    params.m_strBmpResID = value.m_strBmpResID;

    CDARATagParser parser(strItem);
    RECT rect = {};
    // Without a usable RECT, SIZE gives a rectangle at the origin: 20 by 10 becomes 0,0,20,10. An
    // image rectangle that is still empty after that is the one reason to fail.
    if (!parser.ReadRect(L"RECT", rect) || ::IsRectEmpty(&rect)) {
        SIZE size = {};
        if (parser.ReadSize(L"SIZE", size))
            ::SetRect(&rect, 0, 0, size.cx, size.cy);
    }
    if (::IsRectEmpty(&rect))
        return FALSE;
    params.m_rectImage = rect;

    // The variable is reused, so each part is assigned only after its own read succeeded;
    // otherwise it would inherit the previous rectangle.
    if (parser.ReadRect(L"CORNERS", rect))
        params.m_rectCorners = rect;
    if (parser.ReadRect(L"SIDES", rect))
        params.m_rectSides = rect;
    if (parser.ReadRect(L"INTERIOR", rect))
        params.m_rectInter = rect;
    parser.ReadColor(L"TRANSPARENT", params.m_clrTransparent);
    parser.ReadBool(L"PREMLTCHECK", params.m_bPreMultiplyCheck);
    value = params;
    return TRUE;
}

BOOL CDARATagParser::ParseControlRenderer(const CString& strItem, CDARAControlRenderer& value, LPCTSTR lpszResName)
{
    value.CleanUp();
    // Starts with the bitmap's name and empty rectangles; the call below fills in the rectangles
    // and keeps the name.
    CDARAControlRendererParams params(lpszResName, CRect(0, 0, 0, 0), CRect(0, 0, 0, 0), CRect(0, 0, 0, 0),
                                      CRect(0, 0, 0, 0));
    if (!ParseControlRendererParams(strItem, params))
        return FALSE;
    // Made only when the skin bitmap really loaded: a missing image must let
    // the caller fall back to its described colours.
    return value.Create(params, FALSE) && value.IsValid();
}

// Begins with fresh defaults, so earlier settings in value do not survive for elements the text
// omits. Tag names have to match exactly, BALLON included.
BOOL CDARATagParser::ParseToolTipParams(const CString& strItem, CDARAToolTipParams& value)
{
    CDARAToolTipParams params;
    CDARATagParser parser(strItem);
    parser.ReadBool(L"BALLON", params.m_bBalloonTooltip);
    parser.ReadBool(L"DRAW_ICON", params.m_bDrawIcon);
    parser.ReadBool(L"DRAW_DESCRIPTION", params.m_bDrawDescription);
    parser.ReadInt(L"MAX_DESC_WIDTH", params.m_nMaxDescrWidth);
    parser.ReadBool(L"ROUNDED_CORNERS", params.m_bRoundedCorners);
    parser.ReadBool(L"BOLD_LABEL", params.m_bBoldLabel);
    parser.ReadColor(L"COLOR_FILL", params.m_clrFill);
    parser.ReadColor(L"COLOR_FILLGRADIENT", params.m_clrFillGradient);
    parser.ReadInt(L"GRADIENT_ANGLE", params.m_nGradientAngle);
    parser.ReadColor(L"COLOR_TEXT", params.m_clrText);
    parser.ReadColor(L"COLOR_BORDER", params.m_clrBorder);
    parser.ReadBool(L"DRAW_SEPARATOR", params.m_bDrawSeparator);
    value = params;
    return TRUE;
}

// Resets value first: omitted colours end as -1 and an omitted angle as 90, not as the caller's
// preset.
BOOL CDARATagParser::ParseGridColorData(const CString& strItem, CDARAGridColorData& value)
{
    value = CDARAGridColorData();
    CDARATagParser parser(strItem);
    parser.ReadColor(L"COLOR_FILL", value.m_clrBackground);
    parser.ReadColor(L"COLOR_TEXT", value.m_clrText);
    parser.ReadColor(L"COLOR_FILLGRADIENT", value.m_clrGradient);
    parser.ReadInt(L"GRADIENT_ANGLE", value.m_nGradientAngle);
    parser.ReadColor(L"COLOR_BORDER", value.m_clrBorder);
    return TRUE;
}

// Builds the whole set from defaults and then replaces value, so nothing of the old set remains.
BOOL CDARATagParser::ParseGridColors(const CString& strItem, CDARAGridColors& value)
{
    CDARAGridColors colors;
    CDARATagParser parser(strItem);
    // The groups must be read before the plain colours. This parser searches at any depth, and a
    // group can hold a COLOR_TEXT of its own; cutting the groups out first leaves only the outer
    // COLOR_TEXT to be found below.
    parser.ReadGridColorData(L"EVEN_COLORS", colors.m_EvenColors);
    parser.ReadGridColorData(L"ODD_COLORS", colors.m_OddColors);
    parser.ReadGridColorData(L"GROUP_COLORS", colors.m_GroupColors);
    parser.ReadGridColorData(L"GROUP_SEL_COLORS", colors.m_GroupSelColors);
    parser.ReadGridColorData(L"SEL_COLORS", colors.m_SelColors);
    parser.ReadGridColorData(L"HEADER_COLORS", colors.m_HeaderColors);
    parser.ReadGridColorData(L"HEADER_SEL_COLORS", colors.m_HeaderSelColors);
    parser.ReadGridColorData(L"OFFSET_COLORS", colors.m_OffsetColors);
    parser.ReadColor(L"COLOR_BACKGROUND", colors.m_clrBackground);
    parser.ReadColor(L"COLOR_TEXT", colors.m_clrText);
    parser.ReadColor(L"COLOR_HEADER", colors.m_clrHeader);
    parser.ReadColor(L"COLOR_H_LINE", colors.m_clrHorzLine);
    parser.ReadColor(L"COLOR_V_LINE", colors.m_clrVertLine);
    parser.ReadColor(L"COLOR_PREVIEW_TEXT", colors.m_clrPreviewText);
    value = colors;
    return TRUE;
}
