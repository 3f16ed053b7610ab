// The recipient lists of the item text file and the texts the message builder derives from them.
#include <gtest/gtest.h>

#include "MessageRecipients.h"

using namespace pipeline;

// Empty entries between separators vanish, a bare address gets an empty name, and quotes around a
// name are removed.
TEST(MessageRecipients, SplitsTheItemTextLists) {
  struct Case {
    const wchar_t* list;
    std::vector<CRecipient> want;
  } cases[] = {
      {L"", {}},
      {L" ; ;", {}},
      {L"Bo Ek <bo@example.com>;", {{L"Bo Ek", L"bo@example.com"}}},
      {L"a@example.com;Bo <bo@example.com>", {{L"", L"a@example.com"}, {L"Bo", L"bo@example.com"}}},
      // Separators inside quotes or angle brackets belong to the entry.
      {L"\"Ek; Bo\" <bo@example.com>; \"Doe, J\" <j@example.com>",
       {{L"Ek; Bo", L"bo@example.com"}, {L"Doe, J", L"j@example.com"}}},
      {L"田中 <tanaka@example.jp>", {{L"田中", L"tanaka@example.jp"}}},
  };
  for (const Case& c : cases) {
    std::vector<CRecipient> got = SplitRecipientList(c.list);
    // Stops the test on a size mismatch, because the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(got.size(), c.want.size()) << c.list;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, c.want[i].name) << c.list;
      EXPECT_EQ(got[i].address, c.want[i].address) << c.list;
    }
  }
}

TEST(MessageRecipients, KnowsTheRecipientsOfALoadedHeader) {
  // Holds a folded To field, an address in the subject and a To line after the blank line that
  // ends the header, so each wrong place to look has its own address.
  std::string message =
      "From: Self <me@example.com>\r\nTo: Bo <bo@example.com>,\r\n\tCia <CIA@example.com>\r\n"
      "Subject: to dan@example.com\r\nCc: eve@example.com\r\n\r\nTo: body@example.com\r\n";
  std::string known = RecipientFieldsText(HeaderSection(message));
  EXPECT_TRUE(ContainsAddress(known, L"bo@example.com"));
  EXPECT_TRUE(ContainsAddress(known, L"cia@example.com"));  // folded line, other case
  EXPECT_TRUE(ContainsAddress(known, L"eve@example.com"));
  EXPECT_FALSE(ContainsAddress(known, L"me@example.com"));    // the sender is no recipient
  EXPECT_FALSE(ContainsAddress(known, L"dan@example.com"));   // only in the subject
  EXPECT_FALSE(ContainsAddress(known, L"body@example.com"));  // only in the body
  EXPECT_FALSE(ContainsAddress(known, L""));
  // Only whole addresses count.
  std::string nearby = RecipientFieldsText("To: jimbo@example.com, ann@example.com.au, x.bo@example.com\r\n");
  // Neither a longer local part, as in jimbo or x.bo, nor a longer domain, as in example.com.au,
  // may count as a match.
  EXPECT_FALSE(ContainsAddress(nearby, L"bo@example.com"));
  EXPECT_FALSE(ContainsAddress(nearby, L"ann@example.com"));
  EXPECT_TRUE(ContainsAddress(nearby, L"jimbo@example.com"));
  EXPECT_TRUE(ContainsAddress(nearby, L"ANN@example.com.au"));

  std::vector<CRecipient> list = SplitRecipientList(L"Bo <bo@example.com>; \"Doe, J\" <j@example.com>; x@example.com");
  // Bo is left out because the header already names him. The name with a comma is put in quotes,
  // and an address without a name stands in angle brackets.
  EXPECT_EQ(AddressListText(list, known), "\"Doe, J\" <j@example.com>, <x@example.com>");
  // When every recipient is already known the text is empty.
  EXPECT_EQ(AddressListText(list, RecipientFieldsText("To: j@example.com, x@example.com, bo@example.com")), "");
}

TEST(MessageRecipients, TellsTheCharsetOfAnHtmlText) {
  EXPECT_TRUE(IsValidUtf8("plain"));
  // One sequence each of two, three and four bytes.
  EXPECT_TRUE(IsValidUtf8("\xC3\xA4 \xE6\x97\xA5 \xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUtf8("\xE4rger"));        // latin-1
  EXPECT_FALSE(IsValidUtf8("end \xC3"));        // cut sequence
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));        // overlong
  // The name comes back in lower case, so callers can compare it directly.
  EXPECT_EQ(CharsetNamedInHtml("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Windows-1251\">"),
            "windows-1251");
  EXPECT_EQ(CharsetNamedInHtml("<meta charset='koi8-r'>"), "koi8-r");
  // An empty result means the text names no charset.
  EXPECT_EQ(CharsetNamedInHtml("<html><body>no charset</body></html>"), "");
}
