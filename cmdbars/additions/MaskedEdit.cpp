/*
 * Holds an edit control's text to a fixed layout of literal and input positions. CTKPMaskText
 * changes the working string and the selection without a window, and CTKPMaskedEditBase turns
 * keys, clipboard messages and commands into calls on it. A typical edit has three steps:
 * SyncSelection reads the window's text and selection into m_text, a CTKPMaskText method changes
 * them, and UpdateWindowText writes them back and keeps the undo text. While the mask is not in
 * force, messages and clipboard calls go to CEdit.
 */
#include "cmdbars/additions/MaskedEdit.h"

#include <cwctype>

IMPLEMENT_DYNAMIC(CTKPMaskedEditBase, CEdit)

namespace {
const UINT kEditClear = 57632, kEditCopy = 57634, kEditCut = 57635, kEditPaste = 57637, kEditSelectAll = 57642,
           kEditUndo = 57643;
}  // namespace

// ---- the text ----------------------------------------------------------------------------------

BOOL CTKPMaskText::SetEditMask(LPCWSTR mask, LPCWSTR literal, LPCWSTR defaultText) {
  CString m(mask ? mask : L""), l(literal ? literal : L"");
  // Mask and literal are indexed by the same position, so their lengths must agree. The test comes
  // before any assignment, so a refused mask leaves the old one in place. Two empty strings pass
  // and switch the mask off, since HasMask is then false.
  if (m.GetLength() != l.GetLength()) return FALSE;
  m_strMask = m;
  m_strLiteral = l;
  m_strWorking = defaultText ? CString(defaultText) : m_strLiteral;
  if (defaultText && m_strWorking.GetLength() != m_strLiteral.GetLength()) {
    // A default text of another length is taken as bare input: "1234" with the literal "__-__" and
    // digit positions becomes "12-34". The copy is needed because SetText cuts m_strWorking first
    // and takes its text by reference. A default of the right length is used as it stands,
    // unchecked.
    CString text = m_strWorking;
    SetText(text, 0);
  }
  m_strDefault = m_strWorking;
  m_strUndo = m_strWorking;
  m_bUndoToggled = FALSE;
  m_nStart = m_nEnd = 0;
  return TRUE;
}

BOOL CTKPMaskText::IsInputPos(int pos) const {
  // The literal decides, not the working text, so a position stays an input position whatever has
  // been typed there.
  return pos >= 0 && pos < m_strLiteral.GetLength() && m_strLiteral[pos] == m_chPrompt;
}

BOOL CTKPMaskText::IsAlpha(wchar_t c) {
  // A character with an upper or lower case counterpart counts as a letter even where iswalpha
  // does not know it.
  return std::iswalpha(c) || std::towupper(c) != c || std::towlower(c) != c;
}

BOOL CTKPMaskText::IsPrintable(wchar_t c) { return std::iswprint(c) || IsAlpha(c); }

BOOL CTKPMaskText::CheckChar(wchar_t& c, int pos) const {
  if (m_check) return m_check(c, pos);
  return CheckCharWith(c, pos, &CTKPMaskText::IsAlpha, &CTKPMaskText::IsPrintable);
}

BOOL CTKPMaskText::CheckCharWith(wchar_t& c, int pos, const std::function<BOOL(wchar_t)>& alpha,
                                 const std::function<BOOL(wchar_t)>& printable) const {
  if (pos < 0 || pos >= m_strMask.GetLength()) return FALSE;
  bool digit = std::iswdigit(c) != 0, space = c == L' ', hex = std::iswxdigit(c) != 0;
  switch (m_strMask[pos]) {
    case L'0': return digit;
    case L'9': return digit || space;
    case L'#': return digit || space || c == L'+' || c == L'-';
    case L'd': return digit || space || c == L'+' || c == L',' || c == L'-' || c == L'.';
    case L'H': return hex;
    case L'X': return hex || space;
    case L'L': return alpha(c);
    case L'?': return alpha(c) || space;
    case L'A': return std::iswalnum(c) || alpha(c);
    case L'a': return std::iswalnum(c) || alpha(c) || space;
    case L'&': return printable(c);
    case L'>':
      if (!alpha(c)) return FALSE;
      c = static_cast<wchar_t>(std::towupper(c));
      return TRUE;
    case L'<':
      if (!alpha(c)) return FALSE;
      c = static_cast<wchar_t>(std::towlower(c));
      return TRUE;
    // A mask character outside the table accepts nothing.
    default: return FALSE;
  }
}

// `pos` can move even when the result is FALSE. With the literal "(__)", position 3 searched
// forward finds nothing ahead and turns back to 2. Without any input position `pos` is unchanged,
// so callers that need a usable place ask IsInputPos afterwards.
BOOL CTKPMaskText::FindInputPos(int& pos, BOOL forward) const {
  int length = m_strLiteral.GetLength();
  for (int p = pos; forward ? p < length : p >= 0; p += forward ? 1 : -1)
    if (IsInputPos(p)) {
      pos = p;
      return TRUE;
    }
  for (int p = pos; forward ? p >= 0 : p < length; p += forward ? -1 : 1)
    if (IsInputPos(p)) {
      pos = p;
      return FALSE;
    }
  return FALSE;
}

// A negative `end` means up to the end of the text. Literals are left out but prompts in empty
// positions are kept: "12-__" gives "12__", so gaps survive when the result is placed again by
// SetText.
CString CTKPMaskText::GetInputText(int start, int end) const {
  int length = m_strWorking.GetLength();
  if (end < 0 || end > length) end = length;
  CString text;
  for (int p = start < 0 ? 0 : start; p < end; ++p)
    if (IsInputPos(p)) text += m_strWorking[p];
  return text;
}

void CTKPMaskText::FitToLiteral() {
  int length = m_strLiteral.GetLength();
  if (m_strWorking.GetLength() > length)
    m_strWorking = m_strWorking.Left(length);
  else if (m_strWorking.GetLength() < length)
    m_strWorking += m_strLiteral.Mid(m_strWorking.GetLength());
}

void CTKPMaskText::SetText(const CString& text, int start) {
  // Everything from `start` on is rebuilt, so a caller that wants to keep the characters behind
  // must pass them in `text`. Positions left over when the text runs out get the literal again,
  // which shows them as empty.
  m_strWorking = m_strWorking.Left(start);
  int length = m_strLiteral.GetLength();
  int next = 0;
  for (int p = start; p < length && next < text.GetLength(); ++p) {
    if (!IsInputPos(p)) {
      m_strWorking += m_strLiteral[p];
      continue;
    }
    // Works on a copy because CheckChar may change the case. A prompt passes at any input
    // position, so empty places move along with the characters around them.
    wchar_t c = text[next];
    if (c == m_chPrompt || CheckChar(c, p)) {
      m_strWorking += c;
      ++next;
    } else {
      // Not for this position: the prompt stays and the character waits for the next one.
      m_strWorking += m_strLiteral[p];
    }
  }
  FitToLiteral();
}

void CTKPMaskText::DeleteSelection() {
  if (m_nStart == m_nEnd) return;
  // The input behind the selection moves up over it while the literals stay: deleting the first
  // character of "12-34" collects "234" and places it from 0, giving "23-4_".
  CString after = GetInputText(m_nEnd, -1);
  SetText(after, m_nStart);
  m_nEnd = m_nStart;
}

BOOL CTKPMaskText::InsertChar(wchar_t c) {
  if (m_nStart >= m_strLiteral.GetLength()) return FALSE;
  DeleteSelection();
  FindInputPos(m_nStart, TRUE);
  if (!IsInputPos(m_nStart) || !(c == m_chPrompt || CheckChar(c, m_nStart))) return FALSE;
  if (m_bOvertype) {
    m_strWorking.SetAt(m_nStart, c);
  } else {
    // Inserting places the new character and all input behind it again, so each moves one input
    // position on and what no longer fits drops off. In "12-3_" a 9 typed at 1 gives "923_",
    // placed as "19-23".
    CString shifted = CString(c) + GetInputText(m_nStart, -1);
    SetText(shifted, m_nStart);
  }
  ++m_nStart;
  FindInputPos(m_nStart, TRUE);
  if (m_nStart > m_strLiteral.GetLength()) m_nStart = m_strLiteral.GetLength();
  m_nEnd = m_nStart;
  return TRUE;
}

BOOL CTKPMaskText::Backspace() {
  if (m_nStart == m_nEnd) {
    if (m_nStart <= 0 || m_nStart > m_strLiteral.GetLength()) return FALSE;
    // Without a selection, the input character before the caret is selected, stepping over
    // literals: from 3 in "12-34" the search goes back to 1, the 2 is deleted and "13-4_" remains.
    int caret = m_nStart;
    --m_nStart;
    FindInputPos(m_nStart, FALSE);
    // The search turns forward when nothing lies behind, so a position at or past the caret means
    // there is nothing to delete. m_nStart has moved by then, but the key handler skips
    // UpdateWindowText on FALSE and the next SyncSelection reads the selection afresh.
    if (!IsInputPos(m_nStart) || m_nStart >= caret) return FALSE;
    if (m_bOvertype) {
      // Overtyping shifts nothing: the place gets its default character back.
      m_strWorking.SetAt(m_nStart, m_nStart < m_strDefault.GetLength() ? m_strDefault[m_nStart] : m_chPrompt);
      m_nEnd = m_nStart;
      return TRUE;
    }
    m_nEnd = caret;
  }
  DeleteSelection();
  return TRUE;
}

BOOL CTKPMaskText::DeleteForward() {
  if (m_nStart == m_nEnd) {
    FindInputPos(m_nStart, TRUE);
    if (!IsInputPos(m_nStart)) return FALSE;
    m_nEnd = m_nStart + 1;
  }
  DeleteSelection();
  return TRUE;
}

void CTKPMaskText::Paste(const CString& text) {
  DeleteSelection();
  for (int i = 0; i < text.GetLength(); ++i) {
    if (m_nStart >= m_strLiteral.GetLength()) break;
    FindInputPos(m_nStart, TRUE);
    if (!IsInputPos(m_nStart)) break;
    wchar_t c = text[i];
    // Checking before InsertChar lets a refused character be dropped and the next one tried at the
    // same place. Pasting "12-34" into "__-__" with digit positions thus skips the hyphen and
    // still gives "12-34".
    if (c != m_chPrompt && !CheckChar(c, m_nStart)) continue;  // skipped, the position stays free
    InsertChar(c);
  }
  FindInputPos(m_nStart, TRUE);
  m_nEnd = m_nStart;
}

void CTKPMaskText::Undo(const CString& shown) {
  // Undo has one level and works as a switch: the first call saves the shown text and brings back
  // m_strUndo, the second brings the saved text back. UpdateWindowText resets the switch when it
  // changes the window's text.
  if (!m_bUndoToggled) {
    m_strRedo = shown;
    m_strWorking = m_strUndo;
  } else {
    m_strWorking = m_strRedo;
  }
  m_bUndoToggled = !m_bUndoToggled;
  m_nEnd = m_nStart;
}

// ---- the window --------------------------------------------------------------------------------

CTKPMaskedEditBase::CTKPMaskedEditBase() {
  // Typing, pasting and placing text ask the edit's own (virtual) check.
  m_text.m_check = [this](wchar_t& c, int pos) { return CheckChar(c, pos); };
}

BOOL CTKPMaskedEditBase::CheckChar(wchar_t& c, int pos) {
  // This must call CheckCharWith and not CTKPMaskText::CheckChar, which calls back here through
  // m_check and would recurse without end. The lambdas carry the virtual letter and printable
  // tests into the table.
  return m_text.CheckCharWith(c, pos, [this](wchar_t x) { return IsAlpha(x); },
                              [this](wchar_t x) { return IsPrintable(x); });
}

BOOL CTKPMaskedEditBase::IsPrintable(wchar_t c) { return std::iswprint(c) || IsAlpha(c); }
BOOL CTKPMaskedEditBase::IsAlpha(wchar_t c) { return CTKPMaskText::IsAlpha(c); }

BOOL CTKPMaskedEditBase::IsMaskInForce() const {
  // Evaluated anew at each call, so making the edit read-only takes effect at once.
  return m_bUseMask && m_hWnd && !(GetStyle() & ES_READONLY) && m_text.HasMask();
}

BOOL CTKPMaskedEditBase::SetEditMask(LPCWSTR mask, LPCWSTR literal, LPCWSTR defaultText) {
  if (!m_text.SetEditMask(mask, literal, defaultText)) return FALSE;
  m_bModified = FALSE;
  if (m_hWnd) SetWindowTextW(m_text.m_strWorking);
  return TRUE;
}

BOOL CTKPMaskedEditBase::ProcessMask(wchar_t& c, int pos) {
  if (!IsMaskInForce()) return FALSE;
  // TRUE for an unprintable character means it is not the mask's concern; WindowProc uses this to
  // pass control characters on to the plain edit.
  if (!IsPrintable(c)) return TRUE;
  if (!m_text.IsInputPos(pos)) return FALSE;
  return CheckChar(c, pos);
}

void CTKPMaskedEditBase::OnInvalidChar(wchar_t) { MessageBeep(static_cast<UINT>(-1)); }
void CTKPMaskedEditBase::OnInvalidCharAt(wchar_t, wchar_t) { MessageBeep(static_cast<UINT>(-1)); }

void CTKPMaskedEditBase::SyncSelection(BOOL fixStart) {
  int start = 0, end = 0;
  GetSel(start, end);
  CString shown;
  GetWindowTextW(shown);
  // The window's text is taken over each time, since it can be set without going through m_text.
  m_text.m_strWorking = shown;
  int length = m_text.m_strLiteral.GetLength();
  // A text of another length (set around the mask) is placed through the mask again: cut or
  // padded as it stands, its characters would sit on the literal's places and the value would
  // lose its layout.
  if (m_text.m_strWorking.GetLength() != length) m_text.SetText(shown, 0);
  if (fixStart) m_text.FindInputPos(start, TRUE);
  // An end just past the last character stays there: moved back onto the last input position,
  // a selection to the end would leave that character out of a copy, a cut or a deletion.
  if (end < length) m_text.FindInputPos(end, TRUE);
  // The end can be turned back behind a start that was not moved: in "(__)" a caret at 3 has its
  // end searched back to 2, and is lifted to 3 again here.
  if (end < start) end = start;
  m_text.m_nStart = start;
  m_text.m_nEnd = end;
}

void CTKPMaskedEditBase::UpdateWindowText(BOOL storeUndo) {
  CString shown;
  GetWindowTextW(shown);
  ::HideCaret(m_hWnd);
  if (shown != m_text.m_strWorking) {
    SetWindowTextW(m_text.m_strWorking);
    // Typing passes FALSE, so a run of typed characters is undone as one: after a paste, the first
    // character remembers the pasted text and clears m_bFirstChange, and the following ones leave
    // m_strUndo alone. A call with TRUE, even from a caret key that changes no text, starts a new
    // run.
    if (storeUndo || m_bFirstChange) m_text.RememberForUndo(shown);
    m_text.m_bUndoToggled = FALSE;
    m_bModified = TRUE;
  }
  m_bFirstChange = storeUndo;
  // Setting the window text resets the selection, so this has to follow it.
  SetSel(m_text.m_nStart, m_text.m_nEnd);
  ::ShowCaret(m_hWnd);
}

void CTKPMaskedEditBase::TypeChar(wchar_t c) {
  SyncSelection(TRUE);
  if (!m_text.IsInputPos(m_text.m_nStart)) {
    OnInvalidChar(c);
    return;
  }
  // Taken before the checks because InsertChar can move m_nStart, while OnInvalidCharAt needs the
  // mask character of the place where typing began.
  wchar_t maskChar = m_text.m_strMask[m_text.m_nStart];
  if (!ProcessMask(c, m_text.m_nStart)) {
    OnInvalidCharAt(c, maskChar);
    return;
  }
  if (!m_text.InsertChar(c)) {
    OnInvalidCharAt(c, maskChar);
    return;
  }
  UpdateWindowText(FALSE);
}

void CTKPMaskedEditBase::Copy() {
  if (!IsMaskInForce()) {
    CEdit::Copy();
    return;
  }
  SyncSelection(TRUE);
  // The clipboard gets the input without the literals: "12-34" is copied as "1234".
  CString text = m_text.GetInputText(m_text.m_nStart, m_text.m_nEnd);
  if (!::OpenClipboard(m_hWnd)) return;
  EmptyClipboard();
  size_t bytes = (static_cast<size_t>(text.GetLength()) + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    memcpy(GlobalLock(memory), static_cast<LPCWSTR>(text), bytes);
    GlobalUnlock(memory);
    // The clipboard owns the memory once SetClipboardData succeeds, so it is freed here on failure
    // alone.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
}

void CTKPMaskedEditBase::Clear() {
  if (!IsMaskInForce()) {
    CEdit::Clear();
    return;
  }
  SyncSelection(TRUE);
  m_text.DeleteSelection();
  UpdateWindowText(TRUE);
}

void CTKPMaskedEditBase::Cut() {
  if (!IsMaskInForce()) {
    CEdit::Cut();
    return;
  }
  Copy();
  Clear();
}

void CTKPMaskedEditBase::Paste() {
  if (!IsMaskInForce()) {
    CEdit::Paste();
    return;
  }
  SyncSelection(TRUE);
  CString text;
  if (::OpenClipboard(m_hWnd)) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      text = static_cast<LPCWSTR>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  m_text.Paste(text);
  UpdateWindowText(TRUE);
}

void CTKPMaskedEditBase::UndoEdit() {
  if (!IsMaskInForce()) {
    CEdit::Undo();
    return;
  }
  CString shown;
  GetWindowTextW(shown);
  int start = 0, end = 0;
  GetSel(start, end);
  m_text.Undo(shown);
  // Writes the window directly: UpdateWindowText would reset m_bUndoToggled, and the next undo
  // could not bring the text back.
  SetWindowTextW(m_text.m_strWorking);
  m_bModified = TRUE;
  SetSel(start, start);
}

BOOL CTKPMaskedEditBase::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && IsMaskInForce()) {
    // The keypad's signs are typed here, and returning TRUE ends the message before it is
    // translated, so no WM_CHAR enters them a second time.
    if (msg->wParam == VK_SUBTRACT || msg->wParam == VK_ADD) {
      TypeChar(msg->wParam == VK_SUBTRACT ? L'-' : L'+');
      return TRUE;
    }
    if (GetKeyState(VK_CONTROL) & 0x8000) {
      switch (msg->wParam) {
        case 'C': Copy(); return TRUE;
        case 'V': Paste(); return TRUE;
        case 'X': Cut(); return TRUE;
        case 'Z': UndoEdit(); return TRUE;
        default: break;
      }
    }
  }
  return CEdit::PreTranslateMessage(msg);
}

BOOL CTKPMaskedEditBase::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // A non-null handlerInfo asks who handles the command and must not run it.
  if (code == CN_COMMAND && !handlerInfo) {
    switch (id) {
      case kEditClear: Clear(); return TRUE;
      case kEditCopy: Copy(); return TRUE;
      case kEditCut: Cut(); return TRUE;
      case kEditPaste: Paste(); return TRUE;
      case kEditUndo: UndoEdit(); return TRUE;
      case kEditSelectAll: {
        int first = 0;
        if (IsMaskInForce()) m_text.FindInputPos(first, TRUE);
        SetSel(first, -1);
        return TRUE;
      }
      default: break;
    }
  }
  return CEdit::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CTKPMaskedEditBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsMaskInForce()) return CEdit::WindowProc(message, wParam, lParam);
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  switch (message) {
    case WM_CHAR: {
      wchar_t c = static_cast<wchar_t>(wParam);
      // Backspace and space are keys (below). Printable characters such as '#', '&' and '.'
      // reach the mask: their codes only look like the caret keys' virtual-key codes.
      if (c == 8 || c == L' ') return 0;
      SyncSelection(TRUE);
      if (!m_text.IsInputPos(m_text.m_nStart)) {
        OnInvalidChar(c);
        return 0;
      }
      // Control characters other than 127 go to the plain edit; the rest continue to the mask.
      if (!IsPrintable(c) && ProcessMask(c, m_text.m_nStart)) {
        if (c == 127) return 0;
        return CEdit::WindowProc(message, wParam, lParam);
      }
      TypeChar(c);
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_BACK:
          SyncSelection(FALSE);
          if (!m_text.Backspace()) {
            OnInvalidChar(8);
            return 0;
          }
          UpdateWindowText(TRUE);
          return 0;
        case VK_SPACE: {
          SyncSelection(TRUE);
          if (!m_text.IsInputPos(m_text.m_nStart)) {
            OnInvalidChar(L' ');
            return 0;
          }
          wchar_t space = L' ';
          // Where a space is not accepted, the prompt goes in instead, so the space bar blanks a
          // digit position.
          m_text.InsertChar(m_text.CheckChar(space, m_text.m_nStart) ? L' ' : m_text.m_chPrompt);
          UpdateWindowText(TRUE);
          return 0;
        }
        case VK_END:
        case VK_RIGHT:
        case VK_DOWN: {
          // The plain edit moves the caret first and the result is then held to just behind the
          // last input position: in "(__)" End goes to 4 and is brought back to 3. With Shift the
          // start stays, so the selection is kept.
          LRESULT result = CEdit::WindowProc(message, wParam, lParam);
          SyncSelection(FALSE);
          int after = m_text.m_nEnd;
          if (!m_text.FindInputPos(after, TRUE) || after != m_text.m_nEnd) {
            int last = m_text.m_strLiteral.GetLength() - 1;
            m_text.FindInputPos(last, FALSE);
            if (m_text.m_nEnd > last + 1) {
              m_text.m_nEnd = last + 1;
              if (!shift) m_text.m_nStart = m_text.m_nEnd;
            }
          }
          UpdateWindowText(TRUE);
          return result;
        }
        case VK_HOME:
        case VK_LEFT:
        case VK_UP: {
          LRESULT result = CEdit::WindowProc(message, wParam, lParam);
          SyncSelection(FALSE);
          int first = 0;
          m_text.FindInputPos(first, TRUE);
          // The counterpart for the front: in "(__)" Home goes to 0 and is moved to 1. With Shift
          // the end stays unless it also lies before the first input position.
          if (m_text.m_nStart < first) {
            m_text.m_nStart = first;
            if (!shift || m_text.m_nEnd < first) m_text.m_nEnd = first;
          }
          UpdateWindowText(TRUE);
          return result;
        }
        case VK_INSERT:
          if (GetKeyState(VK_CONTROL) & 0x8000)
            Copy();
          else if (shift)
            Paste();
          else
            m_text.m_bOvertype = !m_text.m_bOvertype;
          return 0;
        case VK_DELETE:
          SyncSelection(TRUE);
          // Shift+Delete on a selection cuts, so the text is copied before it is deleted.
          if (m_text.m_nStart != m_text.m_nEnd && shift) Copy();
          if (!m_text.DeleteForward()) {
            OnInvalidChar(127);
            return 0;
          }
          UpdateWindowText(TRUE);
          return 0;
        default: break;
      }
      break;
    case WM_CUT: Cut(); return 0;
    case WM_COPY: Copy(); return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_CLEAR: Clear(); return 0;
    case EM_UNDO:
    case WM_UNDO: UndoEdit(); return TRUE;
    case WM_SETFOCUS: {
      // CEdit handles the focus first, because the selection is read and replaced afterwards: the
      // caret goes to an input position and any selection collapses.
      LRESULT result = CEdit::WindowProc(message, wParam, lParam);
      int start = 0, end = 0;
      GetSel(start, end);
      m_text.FindInputPos(start, TRUE);
      SetSel(start, start);
      return result;
    }
    default: break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}
