// The masked edit, typed into through its window: what each mask character accepts, literal
// positions that stay, insert and overtype, deleting, pasting and undo.
#include <gtest/gtest.h>

#include <string>

#include "UiHarness.h"
#include "classlib/Afx.h"
#include "cmdbars/additions/MaskedEdit.h"

namespace {

// Drives the masked edit as a user would, by sending window messages to a real child window and
// reading its text back. EditHost sets up the parent, the edit and the mask, and puts the caret at
// the start; the tests then type, press keys or move the selection and compare the whole text,
// literals and placeholders included. The mask rules alone are tested on CTKPMaskText without a
// window, and two derived edits show which overrides the typing path calls.
struct EditHost {
  // Declared before the edit on purpose: members are destroyed in reverse order, so the child goes
  // before its parent window.
  uitest::ScopedWindow host{CRect(0, 0, 300, 100)};
  CTKPMaskedEditBase edit;
  EditHost(LPCWSTR mask, LPCWSTR literal, LPCWSTR text = nullptr) {
    edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(5, 5, 250, 30), CWnd::FromHandle(host), 1);
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(edit.SetEditMask(mask, literal, text));
    edit.SetSel(0, 0);
  }
  // Sends characters without key-down messages, whereas Key sends key-downs without characters, so
  // a test reaches exactly one of the two handlers.
  void Type(const wchar_t* text) {
    for (; *text; ++text) edit.SendMessage(WM_CHAR, *text, 0);
  }
  void Key(UINT vk) { edit.SendMessage(WM_KEYDOWN, vk, 0); }
  std::wstring Text() {
    CString text;
    edit.GetWindowTextW(text);
    return static_cast<LPCWSTR>(text);
  }
};

TEST(TKPMaskedEdit, EachMaskCharacterAcceptsItsClass) {
  struct Case {
    wchar_t mask;
    const wchar_t* accepted;
    const wchar_t* refused;
  } cases[] = {
      {L'0', L"09", L"a -"},        {L'9', L"5 ", L"a+"},           {L'#', L"5 +-", L"a."},
      {L'd', L"5 +,-.", L"a#"},     {L'H', L"0aF", L"g "},          {L'X', L"f ", L"z"},
      {L'L', L"a\u00e9Z", L"5 "},   {L'?', L"a ", L"5"},            {L'A', L"a5", L" -"},
      {L'a', L"a5 ", L"-"},         {L'&', L"#$%&'(.a", L"\x01"},   {L'x', L"", L"a5 "},
  };
  CTKPMaskText text;
  for (const Case& c : cases) {
    std::wstring mask(1, c.mask);
    ASSERT_TRUE(text.SetEditMask(mask.c_str(), L"_"));
    for (const wchar_t* p = c.accepted; *p; ++p) {
      // A copy, since CheckChar takes the character by reference and may change it, as the
      // case-changing masks below do.
      wchar_t ch = *p;
      EXPECT_TRUE(text.CheckChar(ch, 0)) << char(c.mask) << " accepts " << int(*p);
    }
    for (const wchar_t* p = c.refused; *p; ++p) {
      wchar_t ch = *p;
      EXPECT_FALSE(text.CheckChar(ch, 0)) << char(c.mask) << " refuses " << int(*p);
    }
  }
  ASSERT_TRUE(text.SetEditMask(L"><", L"__"));
  wchar_t upper = L'q', lower = L'Q';
  EXPECT_TRUE(text.CheckChar(upper, 0));
  EXPECT_EQ(upper, L'Q');
  EXPECT_TRUE(text.CheckChar(lower, 1));
  EXPECT_EQ(lower, L'q');
  wchar_t outside = L'1';
  // The mask has positions 0 and 1 only, so position 2 lies past its end and is refused.
  EXPECT_FALSE(text.CheckChar(outside, 2));
  EXPECT_FALSE(text.SetEditMask(L"00", L"___")) << "mask and literal of different lengths";
}

// An edit of its own kind decides what a position accepts: its checks govern typing and pasting.
class CStarsTooEdit : public CTKPMaskedEditBase {
 public:
  BOOL CheckChar(wchar_t& c, int pos) override { return c == L'*' || CTKPMaskedEditBase::CheckChar(c, pos); }
  BOOL IsAlpha(wchar_t c) override { return c != L'q' && CTKPMaskedEditBase::IsAlpha(c); }
};

TEST(TKPMaskedEdit, ADerivedEditDecidesWhatAPositionAccepts) {
  uitest::ScopedWindow host{CRect(0, 0, 300, 100)};
  CStarsTooEdit edit;
  edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(5, 5, 250, 30), CWnd::FromHandle(host), 1);
  ASSERT_TRUE(edit.SetEditMask(L"00LL", L"____"));
  edit.SetSel(0, 0);
  // The star passes the override at position 0 and 5 the digit rule; q is refused without moving
  // the caret, so a and b fill the two letter positions.
  for (const wchar_t* t = L"*5qab"; *t; ++t) edit.SendMessage(WM_CHAR, *t, 0);
  CString text;
  edit.GetWindowTextW(text);
  EXPECT_EQ(std::wstring(text), L"*5ab") << "a star where digits go, and no q where letters go";
}

// An edit that counts the characters it refuses at no input position.
class CCountingEdit : public CTKPMaskedEditBase {
 public:
  int m_nInvalid = 0;
  void OnInvalidChar(wchar_t) override { ++m_nInvalid; }
};

TEST(TKPMaskedEdit, AnyCharacterWhereNoInputGoesIsRefused) {
  uitest::ScopedWindow host{CRect(0, 0, 300, 100)};
  CCountingEdit edit;
  edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(5, 5, 250, 30), CWnd::FromHandle(host), 1);
  // Neither position is a mask character, so the edit has no place for input at all.
  ASSERT_TRUE(edit.SetEditMask(L"--", L"--"));
  edit.SetSel(0, 0);
  for (wchar_t c : {L'a', L'\x02'}) edit.SendMessage(WM_CHAR, c, 0);
  EXPECT_EQ(edit.m_nInvalid, 2) << "a control character too, before the edit control sees it";
}

TEST(TKPMaskedEdit, ADateLayoutTakesDigitsAndKeepsItsSlashes) {
  EditHost h(L"00/00/0000", L"__/__/____");
  EXPECT_EQ(h.Text(), L"__/__/____");
  h.Type(L"14x072026");
  EXPECT_EQ(h.Text(), L"14/07/2026") << "the letter was refused, the slashes skipped";
  EXPECT_TRUE(h.edit.IsModified());
}

TEST(TKPMaskedEdit, CharactersWithTheCodesOfCaretKeysReachTheMask) {
  // '#' (35) to '(' (40) and '.' (46) share their numbers with End, Home, the arrows and Delete.
  EditHost h(L"&&&&&&&", L"_______");
  h.Type(L"#$%&'(.");
  EXPECT_EQ(h.Text(), L"#$%&'(.");
}

TEST(TKPMaskedEdit, InsertShiftsRightAndOvertypeReplaces) {
  EditHost h(L"AAAA", L"____", L"abcd");
  // With the caret before b, X pushes b and c to the right and d has no position left. After
  // Insert has switched to overtyping, Y and Z replace a and X and nothing moves.
  h.edit.SetSel(1, 1);
  h.Type(L"X");
  EXPECT_EQ(h.Text(), L"aXbc") << "the last input character falls off";
  h.Key(VK_INSERT);
  h.edit.SetSel(0, 0);
  h.Type(L"YZ");
  EXPECT_EQ(h.Text(), L"YZbc");
}

TEST(TKPMaskedEdit, DeletingShiftsTheInputCharactersLeft) {
  EditHost h(L"00-00", L"__-__", L"12-34");
  h.edit.SetSel(1, 1);
  // Removing the 2 pulls the 3 across the dash and the 4 one place left; the freed last position
  // shows its placeholder again.
  h.Key(VK_DELETE);
  EXPECT_EQ(h.Text(), L"13-4_");
  h.edit.SetSel(3, 3);
  h.Key(VK_BACK);
  EXPECT_EQ(h.Text(), L"14-__") << "backspace across the literal removes the digit before it";
}

TEST(TKPMaskedEdit, PasteSkipsWhatDoesNotFitAndUndoTwiceRestores) {
  EditHost h(L"000-000", L"___-___");
  ASSERT_TRUE(OpenClipboard(h.edit.GetSafeHwnd()));
  EmptyClipboard();
  const wchar_t pasted[] = L"1a2b3c45";
  // The clipboard needs movable memory and zero-terminated text; sizeof counts the terminator.
  // After SetClipboardData succeeds the system owns the block, so it is not freed here.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
  memcpy(GlobalLock(memory), pasted, sizeof pasted);
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  // Closed before the paste, as the edit has to open the clipboard itself.
  CloseClipboard();
  h.edit.SendMessage(WM_PASTE);
  EXPECT_EQ(h.Text(), L"123-45_");

  h.edit.SendMessage(EM_UNDO);
  EXPECT_EQ(h.Text(), L"___-___");
  h.edit.SendMessage(EM_UNDO);
  EXPECT_EQ(h.Text(), L"123-45_") << "the second undo redoes";

  // Copy takes the input characters of the selection only.
  h.edit.SetSel(0, 7);
  h.edit.SendMessage(WM_COPY);
  ASSERT_TRUE(OpenClipboard(h.edit.GetSafeHwnd()));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  std::wstring copied = data ? static_cast<LPCWSTR>(GlobalLock(data)) : L"";
  if (data) GlobalUnlock(data);
  CloseClipboard();
  // The dash is left out, but the unfilled last position is copied as its placeholder.
  EXPECT_EQ(copied, L"12345_");
}

TEST(TKPMaskedEdit, WithoutAMaskItIsAPlainEdit) {
  EditHost h(L"00", L"__");
  h.edit.SetUseMask(FALSE);
  h.edit.SetWindowTextW(L"");
  h.Type(L"ab");
  EXPECT_EQ(h.Text(), L"ab");
  h.edit.SetUseMask(TRUE);
  // The mask is switched on again, yet a read-only edit does not enforce it.
  h.edit.ModifyStyle(0, ES_READONLY);
  EXPECT_FALSE(h.edit.IsMaskInForce());
}

}  // namespace
