#include "officeui/toolbars/DARAKeyHelper.h"

#include <cwctype>

void CDARAKeyHelper::Format(CString& str) const
{
    str.Empty();
    if (!m_lpAccel)
        return;
    if (m_lpAccel->fVirt & FCONTROL)
        AddVirtKeyStr(str, VK_CONTROL);
    if (m_lpAccel->fVirt & FSHIFT)
        AddVirtKeyStr(str, VK_SHIFT);
    if (m_lpAccel->fVirt & FALT)
        AddVirtKeyStr(str, VK_MENU);
    if (m_lpAccel->fVirt & FVIRTKEY)
        AddVirtKeyStr(str, m_lpAccel->key, TRUE);
    else if (m_lpAccel->key != 27)
        str += static_cast<wchar_t>(m_lpAccel->key);
}

void CDARAKeyHelper::AddVirtKeyStr(CString& str, UINT uiVirtKey, BOOL bLast) const
{
    CString name;
    if (uiVirtKey == VK_PAUSE) {
        name = L"Pause";
    } else {
        LONG scan = static_cast<LONG>(::MapVirtualKeyExW(uiVirtKey, MAPVK_VK_TO_VSC, ::GetKeyboardLayout(0))) << 16;
        // Navigation keys (33 to 47) are extended keys: without the bit
        // they read as the number pad's.
        if (uiVirtKey >= 33 && uiVirtKey <= 47)
            scan |= 0x01000000;
        wchar_t buffer[64] = {};
        ::GetKeyNameTextW(scan, buffer, 64);
        name = buffer;
        name.MakeLower();
        for (int i = 0; i < name.GetLength(); ++i)
            if (std::iswlower(name[i])) {
                name.SetAt(i, static_cast<wchar_t>(std::towupper(name[i])));
                break;
            }
    }
    str += name;
    if (!bLast)
        str += L'+';
}
