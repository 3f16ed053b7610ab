/*
 * Keeps a set of accelerators in two system tables and turns keys and shortcuts into text.
 * defaultTable is the copy to go back to and accelTable the set in use; both are owned here and
 * destroyed when replaced. SetDefaultAccelerators fills both, so it has to come before
 * LoadAccelerators, which like SaveAccelerators does nothing without a default. Key names come
 * from a built-in map or from the system, and FindDefaultAccelerator uses FormatShortcut to choose
 * the text for a command.
 */
#include "cmdbars/bars/ShortcutTable.h"

#include "classlib/WinApp.h"
#include "cmdbars/bars/CommandBars.h"

#include <cwctype>
#include <vector>

// SaveAccelerators writes the records as raw bytes and LoadAccelerators divides by this size, so
// another layout would misread saved tables.
static_assert(sizeof(ACCEL) == 6, "accelerator records are stored as 6 bytes");

namespace {

struct KeyName {
    UINT key;
    const wchar_t* name;
};

// Digits and letters are absent, as the constructor adds them from their codes, which equal the
// characters.
const KeyName kKeyNames[] = {
    {1, L"Left Button"},   {2, L"Right Button"},  {3, L"Ctrl+Break"},     {4, L"Middle Button"},
    {8, L"Backspace"},     {9, L"Tab"},           {12, L"Clear"},         {13, L"Enter"},
    {16, L"Shift"},        {17, L"Ctrl"},         {18, L"Alt"},           {19, L"Pause"},
    {20, L"Caps Lock"},    {27, L"Esc"},          {32, L"Space"},         {33, L"Page Up"},
    {34, L"Page Down"},    {35, L"End"},          {36, L"Home"},          {37, L"Left Arrow"},
    {38, L"Up Arrow"},     {39, L"Right Arrow"},  {40, L"Down Arrow"},    {41, L"Select"},
    {42, L"Print"},        {43, L"Execute"},      {44, L"Snapshot"},      {45, L"Ins"},
    {46, L"Del"},          {47, L"Help"},         {91, L"Left Windows"},  {92, L"Right Windows"},
    {93, L"Application"},  {106, L"Num *"},       {107, L"Num +"},        {108, L"Separator"},
    {109, L"Num -"},       {110, L"Num ."},       {111, L"Num /"},
    {112, L"F1"},          {113, L"F2"},          {114, L"F3"},           {115, L"F4"},
    {116, L"F5"},          {117, L"F6"},          {118, L"F7"},           {119, L"F8"},
    {120, L"F9"},          {121, L"F10"},         {122, L"F11"},          {123, L"F12"},
    {96, L"Num 0"},        {97, L"Num 1"},        {98, L"Num 2"},         {99, L"Num 3"},
    {100, L"Num 4"},       {101, L"Num 5"},       {102, L"Num 6"},        {103, L"Num 7"},
    {104, L"Num 8"},       {105, L"Num 9"},       {144, L"Num Lock"},
    {145, L"Scrl Lock"},   {246, L"Attn"},        {247, L"Crsel"},        {248, L"Exsel"},
    {249, L"Ereof"},       {250, L"Play"},        {251, L"Zoom"},         {252, L"No Name"},
    {253, L"Pa1"},         {254, L"Oem Clear"},
};

std::vector<ACCEL> TableRecords(HACCEL table)
{
    std::vector<ACCEL> records;
    if (!table)
        return records;
    // With no buffer the call only returns the number of records.
    int count = ::CopyAcceleratorTableW(table, nullptr, 0);
    if (count <= 0)
        return records;
    records.resize(static_cast<size_t>(count));
    ::CopyAcceleratorTableW(table, records.data(), count);
    return records;
}

}  // namespace

CTKPShortcutTable::CTKPShortcutTable()
{
    keyNames.InitHashTable(17);
    for (UINT key = 0x30; key <= 0x39; ++key)
        keyNames.SetAt(key, CString(static_cast<wchar_t>(key)));
    for (UINT key = 0x41; key <= 0x5A; ++key)
        keyNames.SetAt(key, CString(static_cast<wchar_t>(key)));
    for (const KeyName& entry : kKeyNames)
        keyNames.SetAt(entry.key, entry.name);
}

CTKPShortcutTable::~CTKPShortcutTable()
{
    if (accelTable)
        ::DestroyAcceleratorTable(accelTable);
    if (defaultTable)
        ::DestroyAcceleratorTable(defaultTable);
    keyNames.RemoveAll();
}

CString CTKPShortcutTable::GetBuiltInKeyName(UINT virtualKey) const
{
    CString name;
    keyNames.Lookup(virtualKey, name);
    return name;
}

CString CTKPShortcutTable::GetSystemKeyName(UINT virtualKey)
{
    if (virtualKey == 3)
        return CString();
    UINT scan = ::MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_VSC, ::GetKeyboardLayout(0));
    LONG lParam = static_cast<LONG>((scan & 0xFF) << 16) | 1;
    // Bit 24 marks an extended key; without it these keys would get the names of the numeric pad.
    // Left Arrow, 37, with scan code 0x4B gives 0x014B0001.
    if (virtualKey >= 33 && virtualKey <= 47)
        lParam |= 1 << 24;
    wchar_t buffer[51] = {};
    if (::GetKeyNameTextW(lParam, buffer, 51) <= 0)
        return CString();
    CString name(buffer);
    name.MakeLower();
    // Raises only the first letter, so PAGE UP becomes Page up; leading digits or signs are passed
    // over.
    for (int i = 0; i < name.GetLength(); ++i)
        if (std::iswlower(name[i])) {
            name.SetAt(i, static_cast<wchar_t>(std::towupper(name[i])));
            break;
        }
    return name;
}

CString CTKPShortcutTable::GetKeyName(UINT virtualKey)
{
    CString name;
    if (useSystemKeyNames)
        name = GetSystemKeyName(virtualKey);
    if (name.IsEmpty())
        name = GetBuiltInKeyName(virtualKey);
    if (name.IsEmpty() && !useSystemKeyNames)
        name = GetSystemKeyName(virtualKey);
    return name;
}

// Modifiers come first, in the order Ctrl, Shift, Alt, each followed by a plus sign, as in
// Ctrl+Shift+S. Key 3 skips them because its built-in name, Ctrl+Break, already holds one. A
// character record for Esc or Tab adds no key text.
CString CTKPShortcutTable::FormatShortcut(const ACCEL& accel, int* priority)
{
    CString text;
    if (accel.key != 3) {
        auto modifier = [&](BYTE flag, UINT key) {
            if (!(accel.fVirt & flag))
                return;
            CString name = GetKeyName(key);
            if (!name.IsEmpty())
                text += name + L"+";
        };
        modifier(FCONTROL, VK_CONTROL);
        modifier(FSHIFT, VK_SHIFT);
        modifier(FALT, VK_MENU);
    }
    // A record of modifiers alone loses its last plus sign.
    if (accel.key == 0) {
        if (!text.IsEmpty())
            text = text.Left(text.GetLength() - 1);
    } else if (accel.fVirt & FVIRTKEY) {
        text += GetKeyName(accel.key);
    } else if (accel.key != 27 && accel.key != 9) {
        text += static_cast<wchar_t>(accel.key);
    }
    // A shortcut without modifiers ranks highest, then Ctrl, Alt and Shift; Ctrl+Alt counts as
    // Ctrl and gets 3.
    if (priority)
        *priority = (accel.fVirt & FCONTROL) ? 3 : (accel.fVirt & FALT) ? 2 : (accel.fVirt & FSHIFT) ? 1 : 4;
    return text;
}

BOOL CTKPShortcutTable::IsShortcutAllowed(const ACCEL& accel) const
{
    bool plainEscape = (accel.fVirt & FVIRTKEY) && !(accel.fVirt & (FSHIFT | FCONTROL | FALT)) && accel.key == VK_ESCAPE;
    return !plainEscape || allowEscape;
}

// text is read as well as written: if it already holds a shortcut of this command, it is kept.
// Otherwise the highest priority wins, the first on a tie, so F5 at 4 beats Ctrl+R at 3. With no
// table text stays as it was; with no matching record it is emptied.
BOOL CTKPShortcutTable::FindDefaultAccelerator(UINT command, CString& text)
{
    HACCEL table = accelTable;
    // The frame's table serves only while no default is set; with a default, a null accelTable
    // stands for an empty set.
    if (!table && !defaultTable) {
        CWnd* site = commandBars ? commandBars->site : nullptr;
        if (site && site->IsFrameWnd())
            table = static_cast<CFrameWnd*>(site)->m_hAccelTable;
    }
    if (!table)
        return FALSE;
    bool found = false, matched = false;
    CString best;
    int bestPriority = 0;
    for (const ACCEL& record : TableRecords(table)) {
        if (record.cmd != command)
            continue;
        int priority = 0;
        CString formatted = FormatShortcut(record, &priority);
        if (formatted == text)
            matched = true;
        if (!found || priority > bestPriority) {
            best = formatted;
            bestPriority = priority;
        }
        found = true;
    }
    if (!found) {
        text.Empty();
        return FALSE;
    }
    if (!matched)
        text = best;
    return TRUE;
}

void CTKPShortcutTable::Reset()
{
    if (accelTable)
        ::DestroyAcceleratorTable(accelTable);
    accelTable = CopyTable(defaultTable);
}

BOOL CTKPShortcutTable::TranslateAccelerator(HWND window, MSG* message)
{
    if (suspendCount >= 1)
        return FALSE;
    HACCEL table = GetAccelTable();
    if (!table)
        return FALSE;
    return ::TranslateAcceleratorW(window, table, message) != 0;
}

void CTKPShortcutTable::SetAccelerators(const ACCEL* records, int count)
{
    HACCEL table = count > 0 ? ::CreateAcceleratorTableW(const_cast<ACCEL*>(records), count) : nullptr;
    if (accelTable)
        ::DestroyAcceleratorTable(accelTable);
    accelTable = table;
}

void CTKPShortcutTable::SetDefaultAccelerators(HACCEL table)
{
    if (defaultTable)
        ::DestroyAcceleratorTable(defaultTable);
    defaultTable = CopyTable(table);
    Reset();
}

// Gives null for a missing or empty table, as the system makes no table without records. The
// caller owns the result.
HACCEL CTKPShortcutTable::CopyTable(HACCEL table)
{
    std::vector<ACCEL> records = TableRecords(table);
    if (records.empty())
        return nullptr;
    return ::CreateAcceleratorTableW(records.data(), static_cast<int>(records.size()));
}

void CTKPShortcutTable::SaveAccelerators(LPCWSTR section)
{
    if (!defaultTable)
        return;
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Without records a value of zero bytes is written, so an emptied set is saved as such and not
    // left out.
    std::vector<ACCEL> records = TableRecords(accelTable);
    app->WriteProfileBinary(section, L"Accelerators", reinterpret_cast<LPBYTE>(records.data()),
                            static_cast<UINT>(records.size() * sizeof(ACCEL)));
}

void CTKPShortcutTable::LoadAccelerators(LPCWSTR section)
{
    if (!defaultTable)
        return;
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    LPBYTE data = nullptr;
    UINT bytes = 0;
    // A value saved from an empty table holds no records and leaves no table.
    if (app->GetProfileBinary(section, L"Accelerators", &data, &bytes))
        SetAccelerators(reinterpret_cast<const ACCEL*>(data), static_cast<int>(bytes / sizeof(ACCEL)));
    // GetProfileBinary allocates the buffer for the caller, and SetAccelerators has built its own
    // table from it by now.
    delete[] data;
}

BOOL CTKPShortcutTable::IsKeyForChar(WCHAR character, UINT virtualKey)
{
    // Keys without a character are ruled out first, since the codes overlap: Left Arrow is 37, the
    // same as the percent sign.
    if (::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_CHAR) == 0)
        return FALSE;
    WCHAR upper = static_cast<WCHAR>(std::towupper(character));
    if (virtualKey == character || virtualKey == upper)
        return TRUE;
    int layouts = ::GetKeyboardLayoutList(0, nullptr);
    BYTE state[256];
    if (layouts <= 1 || !::GetKeyboardState(state))
        return FALSE;
    std::vector<HKL> list(static_cast<size_t>(layouts));
    layouts = ::GetKeyboardLayoutList(layouts, list.data());
    for (int i = 0; i < layouts; ++i) {
        WCHAR translated[2] = {};
        // Tries each loaded layout, so a letter from a layout other than the current one still
        // finds its key, as a Cyrillic letter does on the F key of a Russian layout. Only a result
        // of exactly one character counts, which leaves out dead keys.
        int n = ::ToUnicodeEx(virtualKey, 0, state, translated, 1, 0, list[static_cast<size_t>(i)]);
        if (n == 1 && (translated[0] == character || std::towupper(translated[0]) == upper))
            return TRUE;
    }
    return FALSE;
}
