// Accelerator entries as text: modifiers in their order, the key by its
// name or as a character, Esc as nothing.
#include "officeui/toolbars/DARAKeyHelper.h"

#include <gtest/gtest.h>

namespace {

CString Text(BYTE flags, WORD key)
{
    ACCEL accel{flags, key, 1};
    CString text = L"stale";
    CDARAKeyHelper(&accel).Format(text);
    return text;
}

TEST(KeyHelper, ModifiersComeFirstInTheirOrder)
{
    const CString ctrl = CDARAKeyHelper::GetKeyName(VK_CONTROL);
    const CString shift = CDARAKeyHelper::GetKeyName(VK_SHIFT);
    const CString alt = CDARAKeyHelper::GetKeyName(VK_MENU);
    const CString f2 = CDARAKeyHelper::GetKeyName(VK_F2);
    ASSERT_FALSE(ctrl.IsEmpty());
    ASSERT_FALSE(f2.IsEmpty());
    EXPECT_EQ(Text(FVIRTKEY | FALT | FSHIFT | FCONTROL, VK_F2), ctrl + L"+" + shift + L"+" + alt + L"+" + f2);
    EXPECT_EQ(Text(FVIRTKEY, VK_F2), f2);
}

TEST(KeyHelper, KeysAsNamesOrCharacters)
{
    struct Case {
        BYTE flags;
        WORD key;
        const wchar_t* text;
    };
    const Case cases[] = {
        {FVIRTKEY, VK_PAUSE, L"Pause"},
        {0, L'x', L"x"},  // a character code stays as it is
        {0, 27, L""},     // Esc adds nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.flags, c.key), c.text) << c.key;
    // A name comes lower case but for its first letter.
    const CString f2 = CDARAKeyHelper::GetKeyName(VK_F2);
    EXPECT_EQ(f2, L"F2");
    const CString ctrl = CDARAKeyHelper::GetKeyName(VK_CONTROL);
    EXPECT_TRUE(::IsCharUpperW(ctrl[0]));
    CString rest = ctrl.Mid(1);
    EXPECT_EQ(rest, CString(rest).MakeLower());
    CString empty = L"stale";
    CDARAKeyHelper(nullptr).Format(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

}  // namespace
