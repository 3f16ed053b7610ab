// The descriptions' XML form. Readers take elements out of the text with the
// tag parser, so a class first removes the blocks that may hold elements with
// its own names (children, menus), then reads its values, then hands the rest
// to its base class. Writers leave out every value that equals its default.
#include "officeui/ribbon/DARARibbonDesc.h"

#include "officeui/ribbon/DARATagParser.h"

// Counts list levels while a document is read; see MaxNesting.
class CDARARibbonDescNesting {
public:
    // An instance stands for one list being read. The count goes up before Allowed is asked, so it
    // includes the current list: MaxNesting lists inside each other pass and the next one is
    // refused. The destructor gives the level back, also when the list was refused.
    CDARARibbonDescNesting() { ++CDARARibbonElementDesc::s_nNesting; }
    ~CDARARibbonDescNesting() { --CDARARibbonElementDesc::s_nNesting; }
    BOOL Allowed() const
    {
        if (CDARARibbonElementDesc::s_nNesting <= CDARARibbonElementDesc::MaxNesting)
            return TRUE;
        // The refused list is merely left unread, so its parents carry on. This flag stays set
        // after the level is gone, and CDARARibbonDescription::Read turns it into a failure of the
        // whole document.
        CDARARibbonElementDesc::s_bNestingExceeded = TRUE;
        return FALSE;
    }
};

namespace {

struct EscapeEntry {
    wchar_t ch;
    LPCWSTR sequence;
};

// Used in both directions, so a new entry covers writing and reading. UnescapeText looks for a
// sequence only at an ampersand, so each sequence has to begin with one. The ampersand itself must
// stay in the table: without it a caption with the literal text "&lt;" would come back as a
// less-than sign.
const EscapeEntry kEscapes[] = {
    {L'&', L"&amp;"}, {L'<', L"&lt;"}, {L'>', L"&gt;"}, {L'"', L"&quot;"}, {L'\'', L"&apos;"}, {L'\t', L"&#09;"},
};

// Reads every child block of a list into typed descriptions; a child whose
// type is unknown or not of the kind the list holds is dropped.
template <class T>
void ReadList(const CString& strBlock, LPCTSTR lpszChildTag, CArray<T*, T*>& items)
{
    // Has to be a named local: the level must last until the children are read, because a child's
    // Read may come back here for its own list. The reading is recursive through CreateFromText,
    // and this limit bounds the depth of the stack.
    CDARARibbonDescNesting level;
    if (!level.Allowed())
        return;
    CDARATagParser parser(strBlock);
    CString child;
    while (parser.ExtractTag(lpszChildTag, child)) {
        // The type comes from the child's own ELEMENT_NAME and not from the list, so a PANEL or
        // CATEGORY block without that tag is dropped too. For a null result the cast gives null
        // and the delete does nothing.
        CDARARibbonElementDesc* created = CDARARibbonElementDesc::CreateFromText(child);
        if (T* typed = dynamic_cast<T*>(created))
            items.Add(typed);
        else
            delete created;
    }
}

template <class T>
void ReadListTag(CDARATagParser& parser, LPCTSTR lpszListTag, LPCTSTR lpszChildTag, CArray<T*, T*>& items)
{
    CString block;
    if (parser.ExtractTag(lpszListTag, block))
        ReadList(block, lpszChildTag, items);
}

// Each child is written to its own string first, so that AppendBlock can indent it as a unit. A
// child that writes nothing gets no block, and a list without lines gets no list tag.
template <class T>
void WriteList(CString& strText, LPCTSTR lpszListTag, LPCTSTR lpszChildTag, const CArray<T*, T*>& items)
{
    CString lines;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        CString child;
        items[i]->Write(child);
        CDARARibbonElementDesc::AppendBlock(lines, lpszChildTag, child);
    }
    CDARARibbonElementDesc::AppendBlock(strText, lpszListTag, lines);
}

// Same recursion and limit as ReadList, but an entry also carries a label and a visible flag. They
// sit in the same ELEMENT block as the description, so the block is parsed twice: by
// CreateFromText for the description and here for the two extras.
void ReadStatusList(const CString& strBlock, CDARARibbonStatusBarElementList& list)
{
    CDARARibbonDescNesting level;
    if (!level.Allowed())
        return;
    CDARATagParser parser(strBlock);
    CString child;
    while (parser.ExtractTag(L"ELEMENT", child)) {
        CDARARibbonElementDesc* created = CDARARibbonElementDesc::CreateFromText(child);
        auto* element = dynamic_cast<CDARARibbonBaseElementDesc*>(created);
        if (!element) {
            delete created;
            continue;
        }
        // The label and flag belong to the list entry, not to a menu item.
        CDARATagParser own(child);
        CString ignored;
        own.ExtractTag(L"ELEMENTS", ignored);
        CString label;
        BOOL visible = TRUE;
        CDARARibbonElementDesc::ReadText(own, L"LABEL", label);
        own.ReadBool(L"VISIBLE", visible);
        list.Add(element, label, visible);
    }
}

// Elements, labels and flags are parallel arrays read with one index, so the three must keep the
// same length. Label and flag go after the element's own lines, inside its block, where
// ReadStatusList looks for them.
void WriteStatusList(CString& strText, LPCTSTR lpszListTag, const CDARARibbonStatusBarElementList& list)
{
    CString lines;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString child;
        list.m_arElements[i]->Write(child);
        CDARARibbonElementDesc::AppendLine(child, CDARARibbonElementDesc::FormatTextTag(L"LABEL", list.m_arLabels[i]));
        CDARARibbonElementDesc::AppendLine(child,
                                           CDARARibbonElementDesc::FormatBoolTag(L"VISIBLE", list.m_arVisible[i], TRUE));
        CDARARibbonElementDesc::AppendBlock(lines, L"ELEMENT", child);
    }
    CDARARibbonElementDesc::AppendBlock(strText, lpszListTag, lines);
}

// ReadSize fills a plain SIZE, so the value goes through a copy and reaches size only on success;
// a missing tag keeps the size already set.
void ReadSizes(CDARATagParser& parser, LPCTSTR lpszTag, CSize& size)
{
    SIZE value = size;
    if (parser.ReadSize(lpszTag, value))
        size = value;
}

}  // namespace

// ---- writing helpers ------------------------------------------------------

CString CDARARibbonElementDesc::FormatTag(LPCTSTR lpszTag, const CString& strValue, LPCTSTR lpszDefault)
{
    // An empty value gives no line, whatever the default is. The numeric and bool helpers compare
    // with their own defaults first and pass none here, so a 0 that is not the default is still
    // written. The value goes in as it stands; escaping happens before, in FormatTextTag.
    if (strValue.IsEmpty() || strValue == (lpszDefault ? lpszDefault : L""))
        return CString();
    CString line;
    line.Format(L"<%s>%s</%s>", lpszTag, strValue.GetString(), lpszTag);
    return line;
}

CString CDARARibbonElementDesc::FormatIntTag(LPCTSTR lpszTag, int nValue, int nDefault)
{
    if (nValue == nDefault)
        return CString();
    CString value;
    value.Format(L"%d", nValue);
    return FormatTag(lpszTag, value);
}

CString CDARARibbonElementDesc::FormatUIntTag(LPCTSTR lpszTag, UINT nValue, UINT nDefault)
{
    if (nValue == nDefault)
        return CString();
    CString value;
    value.Format(L"%u", nValue);
    return FormatTag(lpszTag, value);
}

CString CDARARibbonElementDesc::FormatBoolTag(LPCTSTR lpszTag, BOOL bValue, BOOL bDefault)
{
    // Compared as truth values, so a BOOL holding 5 counts as equal to TRUE.
    if ((bValue != FALSE) == (bDefault != FALSE))
        return CString();
    return FormatTag(lpszTag, bValue ? L"TRUE" : L"FALSE");
}

CString CDARARibbonElementDesc::FormatSizeTag(LPCTSTR lpszTag, CSize size, CSize sizeDefault)
{
    if (size == sizeDefault)
        return CString();
    CString value;
    value.Format(L"%d, %d", (int)size.cx, (int)size.cy);
    return FormatTag(lpszTag, value);
}

CString CDARARibbonElementDesc::FormatColorTag(LPCTSTR lpszTag, COLORREF color, COLORREF colorDefault)
{
    if (color == colorDefault)
        return CString();
    CString value;
    // A COLORREF keeps red in its lowest byte: 0x000080FF gives "255, 128, 0".
    value.Format(L"%d, %d, %d", (int)GetRValue(color), (int)GetGValue(color), (int)GetBValue(color));
    return FormatTag(lpszTag, value);
}

CString CDARARibbonElementDesc::FormatImageTag(LPCTSTR lpszTag, const CDARARibbonDescImage& image)
{
    // The loader clears the name of an image it could not load, so the name
    // alone decides; a description read but not loaded keeps its names.
    return FormatTag(lpszTag, image.m_strName);
}

CString CDARARibbonElementDesc::FormatTextTag(LPCTSTR lpszTag, const CString& strValue)
{
    return FormatTag(lpszTag, EscapeText(strValue));
}

CString CDARARibbonElementDesc::FormatIDTag(const CDARARibbonDescID& id)
{
    // Either half may be absent: an empty name and the number 0 each leave out their line, and
    // with both missing the result is an empty string. The number 101 without a name gives an ID
    // block with just a VALUE line.
    CString content = FormatTag(L"NAME", id.m_strName);
    AppendLine(content, FormatUIntTag(L"VALUE", id.m_nValue, 0));
    CString block;
    AppendBlock(block, L"ID", content);
    return block;
}

// The line break goes between entries, so an empty result still means that nothing was written.
// AppendBlock and its callers rely on that to drop empty tags. strLine may itself hold several
// lines.
void CDARARibbonElementDesc::AppendLine(CString& strText, const CString& strLine)
{
    if (strLine.IsEmpty())
        return;
    if (!strText.IsEmpty())
        strText += L"\r\n";
    strText += strLine;
}

void CDARARibbonElementDesc::AppendBlock(CString& strText, LPCTSTR lpszTag, const CString& strContent)
{
    if (strContent.IsEmpty())
        return;
    // The leading break makes the first line take part in the replacement, so the content moves
    // one tab to the right per level. Two lines a and b become break, tab, a, break, tab, b,
    // break. Line breaks inside a text value are indented the same way, which ReadText undoes.
    CString inner = L"\r\n" + strContent;
    inner.Replace(L"\r\n", L"\r\n\t");
    inner += L"\r\n";
    CString block;
    block.Format(L"<%s>%s</%s>", lpszTag, inner.GetString(), lpszTag);
    AppendLine(strText, block);
}

CString CDARARibbonElementDesc::EscapeText(const CString& strText)
{
    CString result;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const wchar_t ch = strText[i];
        LPCWSTR sequence = nullptr;
        for (const EscapeEntry& escape : kEscapes)
            if (escape.ch == ch)
                sequence = escape.sequence;
        if (sequence)
            result += sequence;
        else
            result.AppendChar(ch);
    }
    return result;
}

CString CDARARibbonElementDesc::UnescapeText(const CString& strText)
{
    // One pass from the left: a sequence produced by undoing "&amp;" is text,
    // never undone a second time.
    CString result;
    const int length = strText.GetLength();
    for (int i = 0; i < length;) {
        const EscapeEntry* match = nullptr;
        // With "&amp;lt;" the match at 0 is "&amp;"; it adds an ampersand and moves i to 5, and
        // the remaining "lt;" is copied as it is, giving "&lt;". An ampersand that starts no known
        // sequence is copied as a plain character.
        if (strText[i] == L'&')
            for (const EscapeEntry& escape : kEscapes) {
                const int n = (int)wcslen(escape.sequence);
                if (i + n <= length && strText.Mid(i, n) == escape.sequence) {
                    match = &escape;
                    break;
                }
            }
        if (match) {
            result.AppendChar(match->ch);
            i += (int)wcslen(match->sequence);
        } else {
            result.AppendChar(strText[i++]);
        }
    }
    return result;
}

// ---- reading helpers ------------------------------------------------------

BOOL CDARARibbonElementDesc::ReadText(CDARATagParser& parser, LPCTSTR lpszTag, CString& strValue)
{
    CString value;
    if (!parser.ExtractTag(lpszTag, value))
        return FALSE;
    // A tab in a text value is always written escaped, so a raw tab after a
    // line break is the writer's indentation and not part of the text.
    int at = 0;
    while ((at = value.Find(L"\r\n", at)) >= 0) {
        at += 2;
        while (at < value.GetLength() && value[at] == L'\t')
            value.Delete(at);
    }
    // Unescaping has to come last: done earlier, an escaped tab at the start of a line would turn
    // into a raw one and be stripped as indentation.
    strValue = UnescapeText(value);
    return TRUE;
}

// Reads an optional sign and then digits up to the first other character; without digits the
// result is 0. "12px" gives 12, and "-1" gives 0xFFFFFFFF, so a number written in signed form
// keeps its 32-bit pattern.
UINT CDARARibbonElementDesc::ParseUnsigned(const CString& strValue)
{
    CString text = strValue;
    text.Trim();
    int i = 0;
    const int length = text.GetLength();
    bool negative = false;
    if (i < length && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    const long long limit = negative ? 0x80000000LL : 0xFFFFFFFFLL;
    long long value = 0;
    for (; i < length && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        // Clamping after each digit keeps the product far below the range of long long, however
        // long the input is. "5000000000" ends as 4294967295 and not as a wrapped value.
        value = value * 10 + (text[i] - L'0');
        if (value > limit)
            value = limit;
    }
    return negative ? (UINT)(-(long long)value) : (UINT)value;
}

BOOL CDARARibbonElementDesc::ReadUInt(CDARATagParser& parser, LPCTSTR lpszTag, UINT& nValue)
{
    CString value;
    if (!parser.ExtractTag(lpszTag, value))
        return FALSE;
    nValue = ParseUnsigned(value);
    return TRUE;
}

BOOL CDARARibbonElementDesc::ReadByte(CDARATagParser& parser, LPCTSTR lpszTag, BYTE& nValue)
{
    int value = 0;
    if (!parser.ReadInt(lpszTag, value))
        return FALSE;
    // Keeps the low eight bits: 257 becomes 1 and -1 becomes 255.
    nValue = (BYTE)(value & 0xFF);
    return TRUE;
}

BOOL CDARARibbonElementDesc::ReadID(CDARATagParser& parser, CDARARibbonDescID& id)
{
    CString block;
    if (!parser.ExtractTag(L"ID", block))
        return FALSE;
    // NAME is also the caption tag of panels and categories, so it is looked up in the ID block
    // alone. The result is TRUE once the block exists, even when it holds only one of the two
    // halves.
    CDARATagParser inner(block);
    inner.ReadString(L"NAME", id.m_strName);
    ReadUInt(inner, L"VALUE", id.m_nValue);
    return TRUE;
}

BOOL CDARARibbonElementDesc::ReadImage(CDARATagParser& parser, LPCTSTR lpszTag, CDARARibbonDescImage& image)
{
    return parser.ReadString(lpszTag, image.m_strName);
}

// The factory for list children. A new object belongs to the caller; null means that the name is
// missing, empty or unknown to CreateFromName. The type's own Read gets the full text, not the
// parser's remainder, and its result is not used, so an object comes back even from a block with
// few readable values.
CDARARibbonElementDesc* CDARARibbonElementDesc::CreateFromText(const CString& strText)
{
    CDARATagParser parser(strText);
    CString name;
    if (!parser.ReadString(L"ELEMENT_NAME", name) || name.IsEmpty())
        return nullptr;
    CDARARibbonElementDesc* desc = CreateFromName(name);
    if (desc)
        desc->Read(strText);
    return desc;
}

void CDARARibbonElementDesc::Write(CString& strText) const
{
    // CreateFromText needs this tag to pick the class, so a derived Write has to reach this one
    // for its output to be readable as a list child.
    AppendLine(strText, FormatTag(L"ELEMENT_NAME", m_strTypeName));
}

// ---- elements -------------------------------------------------------------

BOOL CDARARibbonBaseElementDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    ReadID(parser, m_ID);
    ReadText(parser, L"TEXT", m_strText);
    ReadText(parser, L"TOOLTIP", m_strToolTip);
    ReadText(parser, L"DESCRIPTION", m_strDescription);
    ReadText(parser, L"KEYS", m_strKeys);
    ReadText(parser, L"KEYS_MENU", m_strMenuKeys);
    parser.ReadBool(L"PALETTE_TOP", m_bIsOnPaletteTop);
    parser.ReadBool(L"ALWAYS_LARGE", m_bIsAlwaysLarge);
    return TRUE;
}

void CDARARibbonBaseElementDesc::Write(CString& strText) const
{
    // Derived classes call this Write before adding their own lines. Each default passed to a
    // Format helper here must equal the value in a new description, because the reader learns
    // nothing about a value that was left out.
    CDARARibbonElementDesc::Write(strText);
    if (!m_ID.m_strName.IsEmpty() || m_ID.m_nValue != 0)
        AppendLine(strText, FormatIDTag(m_ID));
    AppendLine(strText, FormatTextTag(L"TEXT", m_strText));
    AppendLine(strText, FormatTextTag(L"TOOLTIP", m_strToolTip));
    AppendLine(strText, FormatTextTag(L"DESCRIPTION", m_strDescription));
    AppendLine(strText, FormatTextTag(L"KEYS", m_strKeys));
    AppendLine(strText, FormatTextTag(L"KEYS_MENU", m_strMenuKeys));
    AppendLine(strText, FormatBoolTag(L"PALETTE_TOP", m_bIsOnPaletteTop, FALSE));
    AppendLine(strText, FormatBoolTag(L"ALWAYS_LARGE", m_bIsAlwaysLarge, FALSE));
}

BOOL CDARARibbonSeparatorDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    parser.ReadBool(L"HORIZ", m_bIsHoriz);
    return TRUE;
}

void CDARARibbonSeparatorDesc::Write(CString& strText) const
{
    CDARARibbonElementDesc::Write(strText);
    AppendLine(strText, FormatBoolTag(L"HORIZ", m_bIsHoriz, FALSE));
}

BOOL CDARARibbonButtonsGroupDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    // The children leave the text before IMAGE is read: a child block may carry an IMAGE tag of
    // its own, which would be taken for the group's when the group names none.
    ReadListTag(parser, L"ELEMENTS", L"ELEMENT", m_arSubItems);
    ReadImage(parser, L"IMAGE", m_Images);
    return TRUE;
}

void CDARARibbonButtonsGroupDesc::Write(CString& strText) const
{
    CDARARibbonElementDesc::Write(strText);
    AppendLine(strText, FormatImageTag(L"IMAGE", m_Images));
    WriteList(strText, L"ELEMENTS", L"ELEMENT", m_arSubItems);
}

BOOL CDARARibbonButtonDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    // Menu items use the same tags as the button, so they have to leave the text first. Otherwise
    // a button without a TOOLTIP could get the tooltip of one of its menu items.
    ReadListTag(parser, L"ELEMENTS", L"ELEMENT", m_arSubItems);
    parser.ReadInt(L"INDEX_SMALL", m_nSmallImageIndex);
    parser.ReadInt(L"INDEX_LARGE", m_nLargeImageIndex);
    parser.ReadBool(L"DEFAULT_COMMAND", m_bIsDefaultCommand);
    parser.ReadBool(L"ALWAYS_DESCRIPTION", m_bIsAlwaysShowDescription);
    // GetBuffer returns the text without the blocks taken so far; passing strText instead would
    // bring the menu back for the base class to search.
    return CDARARibbonBaseElementDesc::Read(parser.GetBuffer());
}

void CDARARibbonButtonDesc::Write(CString& strText) const
{
    CDARARibbonBaseElementDesc::Write(strText);
    AppendLine(strText, FormatIntTag(L"INDEX_SMALL", m_nSmallImageIndex, -1));
    AppendLine(strText, FormatIntTag(L"INDEX_LARGE", m_nLargeImageIndex, -1));
    AppendLine(strText, FormatBoolTag(L"DEFAULT_COMMAND", m_bIsDefaultCommand, TRUE));
    // The reader accepts this tag for the derived button classes as well, but it is written just
    // for the type named Button.
    if (m_strTypeName == L"Button")
        AppendLine(strText, FormatBoolTag(L"ALWAYS_DESCRIPTION", m_bIsAlwaysShowDescription, FALSE));
    WriteList(strText, L"ELEMENTS", L"ELEMENT", m_arSubItems);
}

void CDARARibbonLaunchButtonDesc::Write(CString& strText) const
{
    // Without a command number nothing is written, not even the type name, so that AppendBlock
    // leaves out the BUTTON_LAUNCH tag around it. A name alone does not count as a command.
    if (m_ID.m_nValue != 0)
        CDARARibbonButtonDesc::Write(strText);
}

BOOL CDARARibbonHyperlinkDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    parser.ReadString(L"LINK", m_strLink);
    return CDARARibbonButtonDesc::Read(parser.GetBuffer());
}

void CDARARibbonHyperlinkDesc::Write(CString& strText) const
{
    CDARARibbonButtonDesc::Write(strText);
    AppendLine(strText, FormatTag(L"LINK", m_strLink));
}

BOOL CDARARibbonMainButtonDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    ReadImage(parser, L"IMAGE", m_Image);
    return CDARARibbonButtonDesc::Read(parser.GetBuffer());
}

void CDARARibbonMainButtonDesc::Write(CString& strText) const
{
    CDARARibbonButtonDesc::Write(strText);
    AppendLine(strText, FormatImageTag(L"IMAGE", m_Image));
}

BOOL CDARARibbonStatusBarPaneDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    ReadText(parser, L"ALMOST_LARGE_TEXT", m_strAlmostLargeText);
    parser.ReadBool(L"STATIC", m_bIsStatic);
    parser.ReadInt(L"TEXT_ALIGN", m_nTextAlign);
    return CDARARibbonButtonDesc::Read(parser.GetBuffer());
}

void CDARARibbonStatusBarPaneDesc::Write(CString& strText) const
{
    CDARARibbonButtonDesc::Write(strText);
    AppendLine(strText, FormatTextTag(L"ALMOST_LARGE_TEXT", m_strAlmostLargeText));
    AppendLine(strText, FormatBoolTag(L"STATIC", m_bIsStatic, TRUE));
    AppendLine(strText, FormatIntTag(L"TEXT_ALIGN", m_nTextAlign, 0));
}

BOOL CDARARibbonEditDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    parser.ReadInt(L"WIDTH", m_nWidth);
    parser.ReadInt(L"WIDTH_FLOATY", m_nWidthFloaty);
    parser.ReadBool(L"SPIN_BUTTONS", m_bHasSpinButtons);
    parser.ReadInt(L"MIN", m_nMin);
    parser.ReadInt(L"MAX", m_nMax);
    return CDARARibbonButtonDesc::Read(parser.GetBuffer());
}

void CDARARibbonEditDesc::Write(CString& strText) const
{
    CDARARibbonButtonDesc::Write(strText);
    AppendLine(strText, FormatIntTag(L"WIDTH", m_nWidth, 0));
    AppendLine(strText, FormatIntTag(L"WIDTH_FLOATY", m_nWidthFloaty, 0));
    AppendLine(strText, FormatBoolTag(L"SPIN_BUTTONS", m_bHasSpinButtons, FALSE));
    // INT_MAX is the default of both limits, so a real limit of 0 differs from it and is written.
    AppendLine(strText, FormatIntTag(L"MIN", m_nMin, INT_MAX));
    AppendLine(strText, FormatIntTag(L"MAX", m_nMax, INT_MAX));
}

BOOL CDARARibbonComboBoxDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    CString block;
    if (parser.ExtractTag(L"ITEMS", block)) {
        CDARATagParser items(block);
        CString item;
        // ReadText takes one ITEM out per pass and returns FALSE when none is left. Items are
        // added behind those already in the list.
        while (ReadText(items, L"ITEM", item))
            m_arItems.Add(item);
    }
    parser.ReadBool(L"EDIT_BOX", m_bHasEditBox);
    parser.ReadBool(L"DROPDOWN_LIST", m_bHasDropDownList);
    parser.ReadBool(L"DROPDOWN_LIST_RESIZE", m_bResizeDropDownList);
    return CDARARibbonEditDesc::Read(parser.GetBuffer());
}

void CDARARibbonComboBoxDesc::Write(CString& strText) const
{
    CDARARibbonEditDesc::Write(strText);
    AppendLine(strText, FormatBoolTag(L"EDIT_BOX", m_bHasEditBox, FALSE));
    AppendLine(strText, FormatBoolTag(L"DROPDOWN_LIST", m_bHasDropDownList, TRUE));
    AppendLine(strText, FormatBoolTag(L"DROPDOWN_LIST_RESIZE", m_bResizeDropDownList, TRUE));
    CString items;
    for (INT_PTR i = 0; i < m_arItems.GetSize(); ++i)
        AppendLine(items, FormatTextTag(L"ITEM", m_arItems[i]));
    AppendBlock(strText, L"ITEMS", items);
}

BOOL CDARARibbonFontComboBoxDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    parser.ReadInt(L"FONT_TYPE", m_nFontType);
    ReadByte(parser, L"CHAR_SET", m_nCharSet);
    ReadByte(parser, L"PITCH_AND_FAMILY", m_nPitchAndFamily);
    return CDARARibbonComboBoxDesc::Read(parser.GetBuffer());
}

void CDARARibbonFontComboBoxDesc::Write(CString& strText) const
{
    CDARARibbonComboBoxDesc::Write(strText);
    AppendLine(strText, FormatIntTag(L"FONT_TYPE", m_nFontType, 7));
    AppendLine(strText, FormatIntTag(L"CHAR_SET", m_nCharSet, 1));
    AppendLine(strText, FormatIntTag(L"PITCH_AND_FAMILY", m_nPitchAndFamily, 0));
}

BOOL CDARARibbonPaletteButtonDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    parser.ReadBool(L"BUTTON_MODE", m_bIsButtonMode);
    parser.ReadBool(L"MENU_RESIZE", m_bEnableMenuResize);
    parser.ReadBool(L"MENU_RESIZE_VERTICAL", m_bMenuResizeVertical);
    return CDARARibbonButtonDesc::Read(parser.GetBuffer());
}

void CDARARibbonPaletteButtonDesc::Write(CString& strText) const
{
    CDARARibbonButtonDesc::Write(strText);
    // A missing BUTTON_MODE reads as FALSE for a palette and TRUE for the
    // colour and undo buttons: a palette writes it always, so that a
    // palette in button mode stays one.
    const BOOL omitted = GetTypeName() == L"Button_Palette" ? !m_bIsButtonMode : TRUE;
    // For a palette, omitted is the opposite of the value, so the two differ in both cases: TRUE
    // is compared with FALSE and written, FALSE with TRUE and written. The other types compare
    // with TRUE and so write the tag only for FALSE.
    AppendLine(strText, FormatBoolTag(L"BUTTON_MODE", m_bIsButtonMode, omitted));
    AppendLine(strText, FormatBoolTag(L"MENU_RESIZE", m_bEnableMenuResize, FALSE));
    AppendLine(strText, FormatBoolTag(L"MENU_RESIZE_VERTICAL", m_bMenuResizeVertical, FALSE));
}

BOOL CDARARibbonColorButtonDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    parser.ReadColor(L"COLOR", m_clrColor);
    SIZE box = m_sizeBox;
    if (parser.ReadSize(L"SIZE_BOX", box))
        m_sizeBox = box;
    parser.ReadBool(L"SIMPLE_LOOK", m_bIsSimpleLook);
    return CDARARibbonPaletteButtonDesc::Read(parser.GetBuffer());
}

void CDARARibbonColorButtonDesc::Write(CString& strText) const
{
    CDARARibbonPaletteButtonDesc::Write(strText);
    AppendLine(strText, FormatColorTag(L"COLOR", m_clrColor, 0));
    AppendLine(strText, FormatSizeTag(L"SIZE_BOX", m_sizeBox, CSize(22, 22)));
    AppendLine(strText, FormatBoolTag(L"SIMPLE_LOOK", m_bIsSimpleLook, FALSE));
}

BOOL CDARARibbonSliderDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    // ReadUInt needs a UINT reference, so the style passes through a local, and only a tag that
    // was found changes the member.
    UINT style = m_dwStyle;
    if (ReadUInt(parser, L"STYLE", style))
        m_dwStyle = style;
    parser.ReadInt(L"WIDTH", m_nWidth);
    parser.ReadInt(L"MIN", m_nMin);
    parser.ReadInt(L"MAX", m_nMax);
    parser.ReadInt(L"POS", m_nPos);
    parser.ReadBool(L"ZOOM_BUTTONS", m_bZoomButtons);
    return CDARARibbonBaseElementDesc::Read(parser.GetBuffer());
}

void CDARARibbonSliderDesc::Write(CString& strText) const
{
    CDARARibbonBaseElementDesc::Write(strText);
    // Written unsigned, so that a style with its top bit set does not come out as a negative
    // number.
    AppendLine(strText, FormatUIntTag(L"STYLE", m_dwStyle, 0));
    AppendLine(strText, FormatIntTag(L"WIDTH", m_nWidth, 100));
    AppendLine(strText, FormatIntTag(L"MIN", m_nMin, 0));
    AppendLine(strText, FormatIntTag(L"MAX", m_nMax, 100));
    AppendLine(strText, FormatIntTag(L"POS", m_nPos, 0));
    AppendLine(strText, FormatBoolTag(L"ZOOM_BUTTONS", m_bZoomButtons, FALSE));
}

BOOL CDARARibbonProgressBarDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    parser.ReadInt(L"WIDTH", m_nWidth);
    parser.ReadInt(L"HEIGHT", m_nHeight);
    parser.ReadInt(L"MIN", m_nMin);
    parser.ReadInt(L"MAX", m_nMax);
    parser.ReadInt(L"POS", m_nPos);
    parser.ReadBool(L"INFINITE", m_bInfinite);
    return CDARARibbonBaseElementDesc::Read(parser.GetBuffer());
}

void CDARARibbonProgressBarDesc::Write(CString& strText) const
{
    CDARARibbonBaseElementDesc::Write(strText);
    // The defaults are 100 by 22 with a range from 0 to 100, so a bar that differs from them only
    // in its position of 40 adds the single line POS.
    AppendLine(strText, FormatIntTag(L"WIDTH", m_nWidth, 100));
    AppendLine(strText, FormatIntTag(L"HEIGHT", m_nHeight, 22));
    AppendLine(strText, FormatIntTag(L"MIN", m_nMin, 0));
    AppendLine(strText, FormatIntTag(L"MAX", m_nMax, 100));
    AppendLine(strText, FormatIntTag(L"POS", m_nPos, 0));
    AppendLine(strText, FormatBoolTag(L"INFINITE", m_bInfinite, FALSE));
}

// ---- containers -----------------------------------------------------------

BOOL CDARARibbonPanelDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    // The order matters. Elements and the launch button have ID blocks with a NAME, and KEYS of
    // their own, so both are removed before the panel's NAME and KEYS are read; otherwise a panel
    // without a caption could get the name from an element's ID.
    ReadListTag(parser, L"ELEMENTS", L"ELEMENT", m_arElements);
    CString launch;
    if (parser.ExtractTag(L"BUTTON_LAUNCH", launch))
        m_btnLaunch.Read(launch);
    parser.ReadBool(L"JUSTIFY_COLUMNS", m_bJustifyColumns);
    parser.ReadBool(L"CENTER_COLUMN_VERT", m_bCenterColumnVert);
    parser.ReadInt(L"INDEX", m_nImageIndex);
    ReadText(parser, L"NAME", m_strName);
    ReadText(parser, L"KEYS", m_strKeys);
    return TRUE;
}

void CDARARibbonPanelDesc::Write(CString& strText) const
{
    CDARARibbonElementDesc::Write(strText);
    AppendLine(strText, FormatTextTag(L"NAME", m_strName));
    AppendLine(strText, FormatTextTag(L"KEYS", m_strKeys));
    AppendLine(strText, FormatIntTag(L"INDEX", m_nImageIndex, -1));
    AppendLine(strText, FormatBoolTag(L"JUSTIFY_COLUMNS", m_bJustifyColumns, FALSE));
    AppendLine(strText, FormatBoolTag(L"CENTER_COLUMN_VERT", m_bCenterColumnVert, FALSE));
    CString launch;
    m_btnLaunch.Write(launch);
    AppendBlock(strText, L"BUTTON_LAUNCH", launch);
    WriteList(strText, L"ELEMENTS", L"ELEMENT", m_arElements);
}

BOOL CDARARibbonCategoryDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    // Panels go first because each may hold an ELEMENTS block of its own. Read the other way
    // round, a category without direct elements would take those of a panel. NAME and KEYS follow
    // once both lists are gone, since panels and elements use these tags too.
    ReadListTag(parser, L"PANELS", L"PANEL", m_arPanels);
    ReadListTag(parser, L"ELEMENTS", L"ELEMENT", m_arElements);
    ReadText(parser, L"NAME", m_strName);
    ReadText(parser, L"KEYS", m_strKeys);
    ReadImage(parser, L"IMAGE_SMALL", m_SmallImages);
    ReadImage(parser, L"IMAGE_LARGE", m_LargeImages);
    return TRUE;
}

void CDARARibbonCategoryDesc::Write(CString& strText) const
{
    CDARARibbonElementDesc::Write(strText);
    AppendLine(strText, FormatTextTag(L"NAME", m_strName));
    AppendLine(strText, FormatTextTag(L"KEYS", m_strKeys));
    AppendLine(strText, FormatImageTag(L"IMAGE_SMALL", m_SmallImages));
    AppendLine(strText, FormatImageTag(L"IMAGE_LARGE", m_LargeImages));
    WriteList(strText, L"PANELS", L"PANEL", m_arPanels);
    WriteList(strText, L"ELEMENTS", L"ELEMENT", m_arElements);
}

BOOL CDARARibbonMainCategoryDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    ReadListTag(parser, L"ELEMENTS", L"ELEMENT", m_arElements);
    CString recent;
    if (parser.ExtractTag(L"RECENT_FILE_LIST", recent)) {
        // ENABLE, LABEL and WIDTH are looked up in this block alone; a text without it leaves the
        // three members as they are.
        CDARATagParser list(recent);
        list.ReadBool(L"ENABLE", m_bRecentListEnable);
        ReadText(list, L"LABEL", m_strRecentListLabel);
        list.ReadInt(L"WIDTH", m_nRecentListWidth);
    }
    ReadText(parser, L"NAME", m_strName);
    ReadImage(parser, L"IMAGE_SMALL", m_SmallImages);
    ReadImage(parser, L"IMAGE_LARGE", m_LargeImages);
    return TRUE;
}

void CDARARibbonMainCategoryDesc::Write(CString& strText) const
{
    CString recent = FormatBoolTag(L"ENABLE", m_bRecentListEnable, FALSE);
    AppendLine(recent, FormatTextTag(L"LABEL", m_strRecentListLabel));
    AppendLine(recent, FormatIntTag(L"WIDTH", m_nRecentListWidth, 300));
    CString content = FormatTextTag(L"NAME", m_strName);
    AppendLine(content, FormatImageTag(L"IMAGE_SMALL", m_SmallImages));
    AppendLine(content, FormatImageTag(L"IMAGE_LARGE", m_LargeImages));
    WriteList(content, L"ELEMENTS", L"ELEMENT", m_arElements);
    AppendBlock(content, L"RECENT_FILE_LIST", recent);
    // Written whenever anything differs from the defaults, so that a caption
    // or images without commands survive a round trip.
    if (content.IsEmpty())
        return;
    // The type name comes only now: written first, it would make the result non-empty, and a
    // category with nothing but defaults would still produce a CATEGORY_MAIN block. With no
    // output, a new bar description reads back without a main category.
    CDARARibbonElementDesc::Write(strText);
    AppendLine(strText, content);
}

BOOL CDARARibbonContextDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    // The elements inside the categories have ID and TEXT tags like the context's own, so the list
    // is removed before those are read.
    ReadListTag(parser, L"CATEGORIES", L"CATEGORY", m_arCategories);
    ReadID(parser, m_ID);
    ReadText(parser, L"TEXT", m_strText);
    // A missing COLOR is set to 0 rather than left alone, so reading into a used description does
    // not keep the old value.
    if (!parser.ReadInt(L"COLOR", m_nColor))
        m_nColor = 0;
    return TRUE;
}

void CDARARibbonContextDesc::Write(CString& strText) const
{
    CDARARibbonElementDesc::Write(strText);
    if (!m_ID.m_strName.IsEmpty() || m_ID.m_nValue != 0)
        AppendLine(strText, FormatIDTag(m_ID));
    AppendLine(strText, FormatTextTag(L"TEXT", m_strText));
    AppendLine(strText, FormatIntTag(L"COLOR", m_nColor, 0));
    WriteList(strText, L"CATEGORIES", L"CATEGORY", m_arCategories);
}

BOOL CDARARibbonQATDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    CString block;
    // Picks the ITEM blocks out directly, without opening the ITEMS block that Write puts around
    // them. The entry is created anew on each pass, so the VISIBLE value of one item does not
    // carry over to the next.
    while (parser.ExtractTag(L"ITEM", block)) {
        CDARATagParser item(block);
        CDARARibbonQATItemDesc entry;
        // An item without an ID block names no command and is skipped.
        if (!ReadID(item, entry.m_ID))
            continue;
        item.ReadBool(L"VISIBLE", entry.m_bVisible);
        m_arItems.push_back(entry);
    }
    parser.ReadBool(L"QAT_TOP", m_bOnTop);
    return TRUE;
}

void CDARARibbonQATDesc::Write(CString& strText) const
{
    CDARARibbonElementDesc::Write(strText);
    AppendLine(strText, FormatBoolTag(L"QAT_TOP", m_bOnTop, TRUE));
    CString items;
    for (const CDARARibbonQATItemDesc& entry : m_arItems) {
        CString item = FormatIDTag(entry.m_ID);
        AppendLine(item, FormatBoolTag(L"VISIBLE", entry.m_bVisible, TRUE));
        AppendBlock(items, L"ITEM", item);
    }
    AppendBlock(strText, L"ITEMS", items);
}

BOOL CDARARibbonBarDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    CString block;
    if (parser.ExtractTag(L"BUTTON_MAIN", block)) {
        // A second read replaces the earlier object; deleting null on the first read does nothing.
        // A text without the block keeps what is there.
        delete m_btnMain;
        m_btnMain = new CDARARibbonMainButtonDesc;
        m_btnMain->Read(block);
    }
    if (parser.ExtractTag(L"CATEGORY_MAIN", block)) {
        delete m_MainCategory;
        m_MainCategory = new CDARARibbonMainCategoryDesc;
        m_MainCategory->Read(block);
    }
    if (parser.ExtractTag(L"QAT_ELEMENTS", block))
        m_QAToolbar.Read(block);
    if (parser.ExtractTag(L"TAB_ELEMENTS", block))
        m_TabElements.Read(block);
    // Contexts before categories: a context holds a CATEGORIES block of its own. In the reverse
    // order, a bar with contexts but no ordinary categories would take a context's categories as
    // ordinary ones.
    ReadListTag(parser, L"CONTEXTS", L"CONTEXT", m_arContexts);
    ReadListTag(parser, L"CATEGORIES", L"CATEGORY", m_arCategories);
    parser.ReadBool(L"ENABLE_TOOLTIPS", m_bToolTip);
    parser.ReadBool(L"ENABLE_TOOLTIPS_DESCRIPTION", m_bToolTipDescr);
    parser.ReadBool(L"ENABLE_KEYS", m_bKeyTips);
    parser.ReadBool(L"ENABLE_PRINTPREVIEW", m_bPrintPreview);
    // Read after the blocks above are gone, because the main button has an IMAGE tag too, which
    // could otherwise end up as the bar's own.
    ReadImage(parser, L"IMAGE", m_Images);
    return TRUE;
}

void CDARARibbonBarDesc::Write(CString& strText) const
{
    CDARARibbonElementDesc::Write(strText);
    AppendLine(strText, FormatBoolTag(L"ENABLE_TOOLTIPS", m_bToolTip, TRUE));
    AppendLine(strText, FormatBoolTag(L"ENABLE_TOOLTIPS_DESCRIPTION", m_bToolTipDescr, TRUE));
    AppendLine(strText, FormatBoolTag(L"ENABLE_KEYS", m_bKeyTips, TRUE));
    AppendLine(strText, FormatBoolTag(L"ENABLE_PRINTPREVIEW", m_bPrintPreview, TRUE));
    AppendLine(strText, FormatImageTag(L"IMAGE", m_Images));
    CString block;
    if (m_btnMain) {
        m_btnMain->Write(block);
        AppendBlock(strText, L"BUTTON_MAIN", block);
    }
    if (m_MainCategory) {
        // Write appends to its argument, so the shared block has to be emptied before it is used
        // again; otherwise the main button's lines would be repeated in this tag.
        block.Empty();
        m_MainCategory->Write(block);
        AppendBlock(strText, L"CATEGORY_MAIN", block);
    }
    block.Empty();
    m_QAToolbar.Write(block);
    AppendBlock(strText, L"QAT_ELEMENTS", block);
    block.Empty();
    m_TabElements.Write(block);
    AppendBlock(strText, L"TAB_ELEMENTS", block);
    WriteList(strText, L"CATEGORIES", L"CATEGORY", m_arCategories);
    WriteList(strText, L"CONTEXTS", L"CONTEXT", m_arContexts);
}

BOOL CDARARibbonStatusBarDesc::Read(const CString& strText)
{
    CDARATagParser parser(strText);
    CString block;
    // The extended list goes first. Its entries may have menus in an ELEMENTS block, and in the
    // other order a status bar with only extended elements would take such a menu for its main
    // list.
    if (parser.ExtractTag(L"ELEMENTS_EXTENDED", block))
        ReadStatusList(block, m_ExElements);
    if (parser.ExtractTag(L"ELEMENTS", block))
        ReadStatusList(block, m_Elements);
    ReadImage(parser, L"IMAGE", m_Images);
    return TRUE;
}

void CDARARibbonStatusBarDesc::Write(CString& strText) const
{
    CDARARibbonElementDesc::Write(strText);
    AppendLine(strText, FormatImageTag(L"IMAGE", m_Images));
    WriteStatusList(strText, L"ELEMENTS", m_Elements);
    WriteStatusList(strText, L"ELEMENTS_EXTENDED", m_ExElements);
}

// ---- the document ---------------------------------------------------------

BOOL CDARARibbonDescription::Read(const CString& strText, int nParts)
{
    if ((nParts & (PartRibbonBar | PartStatusBar)) == 0)
        return FALSE;
    CDARATagParser parser(strText);
    CString header;
    // The header is the one required block, and this check comes before the first change to the
    // description. A requested part that is missing from the text is not an error.
    if (!parser.ExtractTag(L"HEADER", header))
        return FALSE;
    CDARARibbonElementDesc::ResetNesting();
    CDARATagParser head(header);
    CDARARibbonElementDesc::ReadUInt(head, L"VERSION", m_nVersion);
    CString sizes;
    if (head.ExtractTag(L"SIZES", sizes)) {
        CDARATagParser inner(sizes);
        // Indexes 0, 1 and 2 stand for IMAGE_SMALL, IMAGE_LARGE and IMAGE_SBGROUP; Write has to
        // use the same order.
        ReadSizes(inner, L"IMAGE_SMALL", m_sizeImage[0]);
        ReadSizes(inner, L"IMAGE_LARGE", m_sizeImage[1]);
        ReadSizes(inner, L"IMAGE_SBGROUP", m_sizeImage[2]);
    }
    CString block;
    if ((nParts & PartRibbonBar) && parser.ExtractTag(L"RIBBON_BAR", block))
        m_RibbonBar.Read(block);
    if ((nParts & PartStatusBar) && parser.ExtractTag(L"STATUS_BAR", block))
        m_StatusBar.Read(block);
    ApplyImageSizes();
    // Taken before the reset that follows, so that the result is not lost. The parts have been
    // read by now, so after FALSE the description is partly filled and should not be built from;
    // LoadAndBuild discards it.
    const BOOL tooDeep = CDARARibbonElementDesc::NestingExceeded();
    CDARARibbonElementDesc::ResetNesting();
    return !tooDeep;
}

void CDARARibbonDescription::Write(CString& strText, int nParts) const
{
    if ((nParts & (PartRibbonBar | PartStatusBar)) == 0)
        return;
    // Squares of 16, 32 and 14 are the defaults and are not written: if only the large size
    // differs, say 48 by 48, the SIZES block has the single line IMAGE_LARGE with "48, 48".
    CString sizes = CDARARibbonElementDesc::FormatSizeTag(L"IMAGE_SMALL", m_sizeImage[0], CSize(16, 16));
    CDARARibbonElementDesc::AppendLine(sizes,
                                       CDARARibbonElementDesc::FormatSizeTag(L"IMAGE_LARGE", m_sizeImage[1], CSize(32, 32)));
    CDARARibbonElementDesc::AppendLine(
        sizes, CDARARibbonElementDesc::FormatSizeTag(L"IMAGE_SBGROUP", m_sizeImage[2], CSize(14, 14)));
    CString header = CDARARibbonElementDesc::FormatUIntTag(L"VERSION", m_nVersion, 0);
    CDARARibbonElementDesc::AppendBlock(header, L"SIZES", sizes);

    // The document is gathered apart and appended in one step, so text already in strText stays,
    // and each inner block gets its extra tab from the enclosing one.
    CString document;
    CDARARibbonElementDesc::AppendBlock(document, L"HEADER", header);
    CString block;
    if (nParts & PartRibbonBar) {
        m_RibbonBar.Write(block);
        CDARARibbonElementDesc::AppendBlock(document, L"RIBBON_BAR", block);
    }
    if (nParts & PartStatusBar) {
        // When both parts are written, block still holds the ribbon bar's text at this point.
        block.Empty();
        m_StatusBar.Write(block);
        CDARARibbonElementDesc::AppendBlock(document, L"STATUS_BAR", block);
    }
    CDARARibbonElementDesc::AppendBlock(strText, L"DARA_RIBBON", document);
}
