/*
 * Turns an accelerator entry into readable text by joining the names of its modifiers and its key.
 * Names come from the current keyboard layout, so the text follows the user's keyboard.
 */
#include "officeui/toolbars/DARAKeyHelper.h"

void CDARAKeyHelper::Format(CString& str) const
{
    str.Empty();
    if (!m_lpAccel)
        return;
    const BYTE flags = m_lpAccel->fVirt;
    if (flags & FCONTROL)
        AddVirtKeyStr(str, VK_CONTROL);
    if (flags & FSHIFT)
        AddVirtKeyStr(str, VK_SHIFT);
    if (flags & FALT)
        AddVirtKeyStr(str, VK_MENU);
    if (flags & FVIRTKEY)
        AddVirtKeyStr(str, m_lpAccel->key, TRUE);
    else if (m_lpAccel->key != 27)
        str += static_cast<wchar_t>(m_lpAccel->key);
}

void CDARAKeyHelper::AddVirtKeyStr(CString& str, UINT uiVirtKey, BOOL bLast)
{
    str += GetKeyName(uiVirtKey);
    if (!bLast)
        str += L"+";
}

CString CDARAKeyHelper::GetKeyName(UINT uiVirtKey)
{
    if (uiVirtKey == VK_PAUSE)
        return L"Pause";
    const HKL layout = ::GetKeyboardLayout(0);
    // GetKeyNameTextW expects the scan code from bit 16 up and a repeat count in the low word; bit
    // 24 marks an extended key. Codes 33 to 47 run from Page Up to Help.
    LONG scan = (static_cast<LONG>(::MapVirtualKeyExW(uiVirtKey, MAPVK_VK_TO_VSC, layout)) << 16) + 1;
    if (uiVirtKey >= 33 && uiVirtKey <= 47)
        scan |= 0x01000000;  // the extended keys' names, not the keypad's
    wchar_t name[50] = {};
    ::GetKeyNameTextW(scan, name, 50);
    CString text = name;
    text.MakeLower();
    for (int i = 0; i < text.GetLength(); ++i) {
        if (::IsCharLowerW(text[i])) {
            wchar_t upper[2] = {text[i], 0};
            ::CharUpperW(upper);
            text.SetAt(i, upper[0]);
            break;
        }
    }
    return text;
}
