#include "officeui/toolbars/DARAKeyHelper.h"

void CDARAKeyHelper::Format(CString& str) const
{
    str.Empty();
    if (!m_lpAccel)
        return;
    const BYTE flags = m_lpAccel->fVirt;
    if (flags & FCONTROL)
        str += GetKeyName(VK_CONTROL) + L"+";
    if (flags & FSHIFT)
        str += GetKeyName(VK_SHIFT) + L"+";
    if (flags & FALT)
        str += GetKeyName(VK_MENU) + L"+";
    if (flags & FVIRTKEY)
        str += GetKeyName(m_lpAccel->key);
    else if (m_lpAccel->key != 27)
        str += static_cast<wchar_t>(m_lpAccel->key);
}

CString CDARAKeyHelper::GetKeyName(UINT uiVirtKey)
{
    if (uiVirtKey == VK_PAUSE)
        return L"Pause";
    const HKL layout = ::GetKeyboardLayout(0);
    LONG scan = static_cast<LONG>(::MapVirtualKeyExW(uiVirtKey, MAPVK_VK_TO_VSC, layout)) << 16;
    if (uiVirtKey >= 33 && uiVirtKey <= 47)
        scan |= 0x01000000;  // the extended keys' names, not the keypad's
    wchar_t name[64] = {};
    ::GetKeyNameTextW(scan, name, 64);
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
