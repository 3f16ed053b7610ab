// CDARACalculator: the arithmetic, the display text and the keys.
#include "officeui/controls/DARACalculator.h"
#include "officeui/controls/DARAEdit.h"

#include <cmath>
#include <cwchar>

void CDARACalculator::CommonInit(double dblValue)
{
    m_dblValue = dblValue;
    m_dblSecondValue = 0;
    m_dblMemValue = 0;
    m_Operation = 0;
    m_nVertMargin = m_nHorzMargin = 3;
    m_nRows = m_nColumns = 5;
    // The first digit typed then replaces the start value instead of being appended to its text.
    m_bIsFirstInput = TRUE;
    m_bIsError = FALSE;
    m_bSeqResult = FALSE;
    m_rectDisplay.SetRectEmpty();
    // This comes last because it derives m_strDisplay from the value and may raise m_bIsError for
    // an infinite start value, which the reset above would otherwise wipe out.
    FormatValue();
}

// Turns m_dblValue into display text. Magnitudes above 1e22 get exponent notation; smaller ones
// get 16 decimals with the trailing zeros cut, so 2.5 passes through "2.5000000000000000".
void CDARACalculator::FormatValue()
{
    // Overflow and not-a-number are caught on the value itself: how the C
    // run-time spells infinity differs between run-times ("1.#INF", "inf").
    if (!std::isfinite(m_dblValue)) {
        m_bIsError = TRUE;
        m_strDisplay.Empty();
        UpdateDisplay();
        return;
    }
    wchar_t text[128] = {};
    if (std::fabs(m_dblValue) > 1e22) {
        std::swprintf(text, 128, L"%le", m_dblValue);
        m_strDisplay = text;
        return;
    }
    std::swprintf(text, 128, L"%.16lf", m_dblValue);
    CString result = text;
    // Zeros are cut only when there is a decimal point, since otherwise 100 would shrink to 1. The
    // point goes in a second step: "100.000" becomes "100." and then "100".
    if (result.Find(L'.') >= 0) {
        result.TrimRight(L"0");
        result.TrimRight(L".");
    }
    m_strDisplay = result;
}

CString CDARACalculator::GetDisplayText() const
{
    return m_bIsError ? CString(L"Error") : m_strDisplay;
}

BOOL CDARACalculator::IsMemoryShown() const
{
    return m_dblMemValue != 0.0;
}

// While a number is being typed, the text leads and the value is read back from it. FormatValue is
// not called here, because it would cut the zero of a half-typed "1.0" before the 5 of "1.05"
// arrives.
void CDARACalculator::PushDigit(int nDigit)
{
    if (m_bIsError)
        return;
    if (m_bIsFirstInput) {
        m_dblValue = 0;
        m_strDisplay = L"0";
        m_bIsFirstInput = FALSE;
    }
    if (m_strDisplay == L"0")
        m_strDisplay.Empty();
    m_strDisplay += static_cast<wchar_t>(L'0' + nDigit);
    std::swscanf(m_strDisplay, L"%lf", &m_dblValue);
    UpdateDisplay();
}

// Applies the pending operation, normally with m_dblSecondValue on the left. On a repeated "=" the
// roles swap: after 10 - 3 = the value is 7 and m_dblSecondValue is 3, so the next "=" must
// compute 7 - 3 = 4. With no operation pending the value stays as it is.
void CDARACalculator::Evaluate()
{
    switch (m_Operation) {
    case idCommandAdd:
        m_dblValue = m_dblSecondValue + m_dblValue;
        break;
    case idCommandSub:
        m_dblValue = m_bSeqResult ? m_dblValue - m_dblSecondValue : m_dblSecondValue - m_dblValue;
        break;
    case idCommandMult:
        m_dblValue = m_dblSecondValue * m_dblValue;
        break;
    case idCommandDiv: {
        const double divisor = m_bSeqResult ? m_dblSecondValue : m_dblValue;
        if (divisor == 0.0)
            m_bIsError = TRUE;
        else
            m_dblValue = m_bSeqResult ? m_dblValue / m_dblSecondValue : m_dblSecondValue / m_dblValue;
        break;
    }
    default:
        break;
    }
}

BOOL CDARACalculator::OnSendCommand(const CDARAToolbarButton* pButton)
{
    auto* button = DYNAMIC_DOWNCAST(CDARACalculatorButton, const_cast<CDARAToolbarButton*>(pButton));
    if (!button)
        return FALSE;
    const int command = button->m_nCommand;
    // In the error state other commands are swallowed but still reported as handled; the two clear
    // commands are the way out.
    if (m_bIsError && command != idCommandClearEntry && command != idCommandClear)
        return TRUE;
    if (command != idCommandResult)
        m_bSeqResult = FALSE;
    if (button->m_nDigit >= 0) {
        PushDigit(button->m_nDigit);
        return TRUE;
    }
    switch (command) {
    case idCommandClear:
        m_dblSecondValue = 0;
        m_Operation = 0;
        [[fallthrough]];
    // Clearing the entry keeps the pending operation and its left operand, so 5 + 9, clear entry,
    // 3 = gives 8.
    case idCommandClearEntry:
        m_dblValue = 0;
        m_strDisplay = L"0";
        m_bIsError = FALSE;
        m_bIsFirstInput = TRUE;
        m_bSeqResult = FALSE;
        break;
    case idCommandMemClear:
        m_dblMemValue = 0;
        UpdateDisplay();
        break;
    case idCommandMemRead:
        m_dblValue = m_dblMemValue;
        break;
    case idCommandMemAdd:
        // The pending operation is worked out first, so 2 + 3 followed by this command adds 5 to
        // the memory, not 3.
        Evaluate();
        m_dblMemValue += m_dblValue;
        m_bIsFirstInput = TRUE;
        break;
    case idCommandAdd:
    case idCommandSub:
    case idCommandMult:
    case idCommandDiv:
        // A chain is evaluated from left to right without precedence: 2 + 3 * 4 = gives 20. With
        // no new number typed, a second operator merely replaces the first.
        if (!m_bIsFirstInput) {
            Evaluate();
            FormatValue();
            UpdateDisplay();
        }
        m_Operation = command;
        m_dblSecondValue = m_dblValue;
        m_bIsFirstInput = TRUE;
        return TRUE;
    case idCommandSign:
        m_dblValue = -m_dblValue;
        m_bIsFirstInput = TRUE;
        break;
    case idCommandDot:
        if (m_bIsFirstInput) {
            m_dblValue = 0;
            m_strDisplay = L"0.";
            m_bIsFirstInput = FALSE;
        }
        if (m_strDisplay.Find(L'.') < 0)
            m_strDisplay += L'.';
        UpdateDisplay();
        // Returning here skips the FormatValue call at the end, which would cut off the point just
        // typed.
        return TRUE;
    case idCommandSqrt:
        if (m_dblValue >= 0) {
            m_dblValue = std::sqrt(m_dblValue);
            m_bIsFirstInput = TRUE;
        } else {
            m_bIsError = TRUE;
        }
        break;
    case idCommandPercent:
        // The percentage is taken of the left operand and the operation stays pending: 200 + 10 %
        // shows 20, and "=" then gives 220.
        m_dblValue = m_dblValue * m_dblSecondValue * 0.01;
        FormatValue();
        UpdateDisplay();
        m_bIsFirstInput = TRUE;
        break;
    case idCommandResult: {
        // Evaluate overwrites m_dblValue, so the right operand is saved first for a later repeat.
        const double current = m_dblValue;
        const BOOL wasNewNumber = m_bIsFirstInput;
        Evaluate();
        // Repeating "=" repeats the last operation with the same operand.
        if (!wasNewNumber)
            m_dblSecondValue = current;
        m_bIsFirstInput = TRUE;
        // Set after Evaluate, which reads this flag to choose the order of the operands.
        m_bSeqResult = TRUE;
        FormatValue();
        UpdateDisplay();
        if (m_pParentEdit && !m_bIsError) {
            if (m_pParentEdit->GetSafeHwnd()) {
                CString text;
                m_pParentEdit->GetWindowText(text);
                // The edit is written and notified only when its text really differs; the popup
                // closes either way.
                if (text != m_strDisplay) {
                    m_pParentEdit->SetWindowText(m_strDisplay);
                    m_pParentEdit->NotifyTextChanged();
                }
            }
            ClosePopup();
        }
        return TRUE;
    }
    case idCommandOneDiv:
        if (m_dblValue != 0) {
            m_dblValue = 1.0 / m_dblValue;
            m_bIsFirstInput = TRUE;
        } else {
            m_bIsError = TRUE;
        }
        break;
    case idCommandBackspace:
        if (m_bIsError || m_bIsFirstInput)
            return TRUE;
        // Removing the last remaining character leaves "0". A lone minus sign, as left over from
        // "-5", also becomes "0", because it could not be read back as a number.
        m_strDisplay = m_strDisplay.GetLength() < 2 ? CString(L"0") : m_strDisplay.Left(m_strDisplay.GetLength() - 1);
        if (m_strDisplay == L"-")
            m_strDisplay = L"0";
        std::swscanf(m_strDisplay, L"%lf", &m_dblValue);
        UpdateDisplay();
        return TRUE;
    default:
        if (command >= idCommandUser) {
            // The value is brought up to date before the handler runs. Formatting again after the
            // switch shows whatever value the handler left behind.
            Evaluate();
            FormatValue();
            UpdateDisplay();
            if (m_pParentEdit)
                m_pParentEdit->OnCalculatorCommand(this, static_cast<UINT>(command));
            else
                OnUserCommand(static_cast<UINT>(command));
            m_bIsFirstInput = TRUE;
        }
        break;
    }
    FormatValue();
    UpdateDisplay();
    return TRUE;
}

BOOL CDARACalculatorButton::MatchesKey(UINT key, BOOL bVirtualKey, BOOL bCtrlDown) const
{
    // Character codes and virtual key codes overlap, for example '.' and VK_DELETE are both 0x2E,
    // so the kind of key has to agree before the codes are compared.
    if (m_bIsVirtualKey != bVirtualKey)
        return FALSE;
    if (key != m_uiKey && (m_uiKey2 == 0 || key != m_uiKey2))
        return FALSE;
    // A button that does not ask for Ctrl also matches while Ctrl is down. ProcessCalcKey takes
    // the first match, so button order decides between two such buttons.
    return !m_bIsCtrl || bCtrlDown;
}

BOOL CDARACalculator::ProcessCalcKey(UINT uiKey, BOOL bIsVirtualKey)
{
    if (m_pParentEdit && bIsVirtualKey && uiKey == VK_ESCAPE) {
        ClosePopup();
        return TRUE;
    }
    const BOOL ctrl = (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    for (int i = 0; i < GetCount(); ++i) {
        auto* button = DYNAMIC_DOWNCAST(CDARACalculatorButton, GetButton(i));
        if (button && button->MatchesKey(uiKey, bIsVirtualKey, ctrl)) {
            OnSendCommand(button);
            return TRUE;
        }
    }
    return FALSE;
}
