// An edit box with a mask: a fixed-length text in which literal positions stay as they are and
// input positions accept only characters of their mask class. Typing, deleting, the caret,
// the clipboard and undo keep that layout. Without a mask (or read-only) it is a plain edit.
#pragma once
#include <functional>

#include "classlib/Afx.h"

// The text side of a mask, apart from any window: what a position accepts and how typing,
// deleting and pasting move the input characters.
class CTKPMaskText {
 public:
  // FALSE when mask and literal differ in length. Without default text the literal is shown.
  BOOL SetEditMask(LPCWSTR mask, LPCWSTR literal, LPCWSTR defaultText = nullptr);
  BOOL HasMask() const { return !m_strMask.IsEmpty(); }
  BOOL IsInputPos(int pos) const;
  // Whether `c` may stand at `pos`; `c` may be changed (case of '>' and '<'). The check of the
  // edit that holds the text when it gave one (its virtual CheckChar), else the mask table.
  BOOL CheckChar(wchar_t& c, int pos) const;
  // The mask table with the given letter and printable classes.
  BOOL CheckCharWith(wchar_t& c, int pos, const std::function<BOOL(wchar_t)>& alpha,
                     const std::function<BOOL(wchar_t)>& printable) const;
  static BOOL IsAlpha(wchar_t c);
  static BOOL IsPrintable(wchar_t c);
  std::function<BOOL(wchar_t&, int)> m_check;
  // Moves `pos` to an input position, searching in the given direction first; FALSE when the
  // first direction found none.
  BOOL FindInputPos(int& pos, BOOL forward) const;
  CString GetInputText(int start, int end) const;
  // Places `text` into the input positions from `start` on (literal positions are kept).
  void SetText(const CString& text, int start);
  void DeleteSelection();
  // FALSE when the character cannot go in at the caret.
  BOOL InsertChar(wchar_t c);
  BOOL Backspace();
  BOOL DeleteForward();
  // Inserts what may go in, skipping the rest; stops at the end of the literal.
  void Paste(const CString& text);
  void Undo(const CString& shown);
  void RememberForUndo(const CString& before) { m_strUndo = before; }

  CString m_strMask, m_strLiteral, m_strDefault, m_strWorking, m_strUndo, m_strRedo;
  wchar_t m_chPrompt = L'_';
  int m_nStart = 0, m_nEnd = 0;
  BOOL m_bOvertype = FALSE;
  BOOL m_bUndoToggled = FALSE;

 private:
  void FitToLiteral();
};

class CTKPMaskedEditBase : public CEdit {
  DECLARE_DYNAMIC(CTKPMaskedEditBase)
 public:
  CTKPMaskedEditBase();

  virtual BOOL SetEditMask(LPCWSTR mask, LPCWSTR literal, LPCWSTR defaultText = nullptr);
  virtual BOOL ProcessMask(wchar_t& c, int pos);
  // What a position accepts (the mask table with IsAlpha and IsPrintable); a derived edit may
  // accept more or less. `c` may be changed.
  virtual BOOL CheckChar(wchar_t& c, int pos);
  virtual BOOL IsPrintable(wchar_t c);
  virtual BOOL IsAlpha(wchar_t c);
  virtual void OnInvalidChar(wchar_t c);
  virtual void OnInvalidCharAt(wchar_t c, wchar_t maskChar);
  BOOL IsMaskInForce() const;
  void SetUseMask(BOOL use) { m_bUseMask = use; }
  CTKPMaskText& GetMaskText() { return m_text; }
  BOOL IsModified() const { return m_bModified; }

  void Copy();
  void Cut();
  void Paste();
  void Clear();
  void UndoEdit();

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SyncSelection(BOOL fixStart);
  void UpdateWindowText(BOOL storeUndo);
  void TypeChar(wchar_t c);

  CTKPMaskText m_text;
  BOOL m_bUseMask = TRUE;
  BOOL m_bModified = FALSE;
  BOOL m_bFirstChange = TRUE;
};
