// What each error action writes for each kind of unconvertible character.
#include "CharsetTestUtil.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

struct ActionCase {
    const char* name;
    int action;
    int alternate;
    const char* substitution;
    int from;
    int to;
    Bytes in;
    Bytes out;
};

class ErrorActions : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ErrorActions, WritesExpectedBytes) {
    const ActionCase& c = GetParam();
    EncodingConvert engine;
    engine.m_errorAction = c.action;
    engine.m_alternateCodePage = c.alternate;
    if (c.substitution) {
        engine.m_substitutionLength = (int)std::strlen(c.substitution);
        std::memcpy(engine.m_substitution, c.substitution, engine.m_substitutionLength);
    }
    Converted r = convertWith(engine, c.from, c.to, c.in);
    // The UTF-8 reader reports success whatever it met; the rest report the failure.
    EXPECT_EQ(c.from == 65001, r.ok) << c.name;
    EXPECT_EQ(hexOf(c.out), hexOf(r.out)) << c.name;
    // The settings survive the conversion.
    EXPECT_EQ(c.action, engine.m_errorAction);
}

const Bytes kUnmapped1252 = bytesOf({'A', 0x81, 'B'});

const ActionCase kActionCases[] = {
    {"drop_byte", 0, 0, nullptr, 1252, 1200, kUnmapped1252, utf16({'A', 'B'})},
    {"keep_byte_single_stage", 7, 0, nullptr, 1252, 1200, kUnmapped1252, bytesOf({'A', 0, 0x81, 'B', 0})},
    {"byte_as_unit", 8, 0, nullptr, 1252, 1200, kUnmapped1252, utf16({'A', 0x81, 'B'})},
    {"hex_byte", 2, 0, nullptr, 1252, 1200, kUnmapped1252, bytesOf({'A', 0, '&', '#', 'x', '8', '1', ';', 'B', 0})},
    {"substitute_byte", 1, 0, "?", 1252, 1200, kUnmapped1252, bytesOf({'A', 0, '?', 'B', 0})},
    {"substitute_empty", 1, 0, "", 1252, 1200, kUnmapped1252, utf16({'A', 'B'})},
    {"other_action_drops", 5, 0, "?", 1252, 1200, kUnmapped1252, utf16({'A', 'B'})},
    // Through the UTF-16 stage: markers carry the action's bytes across.
    {"substitute_two_stage", 1, 0, "?", 1252, 932, kUnmapped1252, bytesOf("A?B")},
    {"keep_byte_two_stage", 7, 0, nullptr, 1252, 65001, kUnmapped1252, bytesOf({'A', 0x81, 'B'})},
    {"alternate_byte", 6, 0, nullptr, 1252, 1200, kUnmapped1252, utf16({'A', 'B'})},
    // A UTF-16 unit the target cannot hold.
    {"hex_unit", 2, 0, nullptr, 1200, 1252, utf16({0x4E2D}), bytesOf("&#x2D4E;")},
    {"keep_unit", 7, 0, nullptr, 1200, 1252, utf16({'A', 0x4E2D}), bytesOf({'A', 0x2D, 0x4E})},
    {"substitute_unit", 1, 0, "[?]", 1200, 1252, utf16({0x4E2D, 'x'}), bytesOf("[?]x")},
    {"alternate_unit", 6, 65001, nullptr, 1200, 1252, utf16({'A', 0x4E2D, 'B'}),
     bytesOf({'A', 0xE4, 0xB8, 0xAD, 'B'})},
    {"byte_as_unit_ignores_units", 8, 0, nullptr, 1200, 1252, utf16({0x4E2D, 'x'}), bytesOf("x")},
    // Second stage: the character's bytes in the source code page.
    {"hex_sjis_into_1252", 2, 0, nullptr, 932, 1252, bytesOf({0x88, 0x9F, 'x'}), bytesOf("&#x889F;x")},
    {"keep_sjis_into_1252", 7, 0, nullptr, 932, 1252, bytesOf({0x88, 0x9F}), bytesOf({0x88, 0x9F})},
    // Double-byte source: an unmapped pair is one character.
    {"hex_sjis_pair", 2, 0, nullptr, 932, 1200, bytesOf({0x85, 0x40, 'x'}),
     bytesOf({'&', '#', 'x', '8', '5', '4', '0', ';', 'x', 0})},
    {"keep_sjis_pair", 7, 0, nullptr, 932, 1200, bytesOf({0x85, 0x40}), bytesOf({0x85, 0x40})},
    // Invalid UTF-8: the whole bad sequence goes to the action.
    {"keep_utf8", 7, 0, nullptr, 65001, 1200, bytesOf({'A', 0xC3, 'B', 'C'}), bytesOf({'A', 0, 0xC3, 'B', 0, 'C', 0})},
    // A lead byte announcing more bytes than are left covers the rest.
    {"keep_utf8_cut_off", 7, 0, nullptr, 65001, 1200, bytesOf({'A', 0xFF, 'B'}), bytesOf({'A', 0, 0xFF, 'B'})},
    {"substitute_utf8_into_1252", 1, 0, "?", 65001, 1252, bytesOf({'A', 0xC3, 0x41}), bytesOf("A?A")},
    {"alternate_utf8", 6, 28591, nullptr, 65001, 1200, bytesOf({0xC3}), {}},
};

INSTANTIATE_TEST_SUITE_P(All, ErrorActions, ::testing::ValuesIn(kActionCases),
                         [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

}  // namespace
