// Key texts as the keyboard page lists them: modifier names joined by "+",
// and character keys above 0x7F kept as the characters they are.
#include "officeui/toolbars/DARAKeyHelper.h"

#include <gtest/gtest.h>

namespace {

CString Text(BYTE flags, WORD key)
{
    ACCEL accel{flags, key, 1};
    CString text;
    CDARAKeyHelper(&accel).Format(text);
    return text;
}

TEST(KeyNames, ModifierChainEndsWithTheKeyName)
{
    const CString ctrl = CDARAKeyHelper::GetKeyName(VK_CONTROL);
    const CString shift = CDARAKeyHelper::GetKeyName(VK_SHIFT);
    const CString f5 = CDARAKeyHelper::GetKeyName(VK_F5);
    EXPECT_EQ(Text(FVIRTKEY | FCONTROL | FSHIFT, VK_F5), ctrl + L"+" + shift + L"+" + f5);
    // Escape as a character shows only its modifiers, each with "+".
    EXPECT_EQ(Text(FCONTROL, 27), ctrl + L"+");
    CString built = L"x";
    CDARAKeyHelper::AddVirtKeyStr(built, VK_F5);
    CDARAKeyHelper::AddVirtKeyStr(built, VK_F5, TRUE);
    EXPECT_EQ(built, L"x" + f5 + L"+" + f5);
}

TEST(KeyNames, CharactersAboveAsciiAreNotSignExtended)
{
    struct Case {
        WORD key;
        wchar_t expected;
    };
    for (const Case& c : {Case{0xE9, L'\u00E9'}, Case{0xFC, L'\u00FC'}, Case{0x80, L'\u0080'}}) {
        const CString text = Text(0, c.key);
        ASSERT_EQ(text.GetLength(), 1) << c.key;
        EXPECT_EQ(text[0], c.expected) << c.key;
    }
}

TEST(KeyNames, NavigationKeysUseTheirOwnNames)
{
    // With the extended bit the block's names, not the keypad's digits.
    for (UINT key : {VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_LEFT, VK_UP, VK_INSERT, VK_DELETE}) {
        const CString name = CDARAKeyHelper::GetKeyName(key);
        EXPECT_FALSE(name.IsEmpty()) << key;
        EXPECT_FALSE(name[0] >= L'0' && name[0] <= L'9') << key;
        EXPECT_NE(name.Left(3), L"Num") << key;
    }
}

}  // namespace
