// The values of the edit, combo-box, custom and selector controls in a saved
// bar, after the control values every control writes. Loaded values that
// cannot be right (a width of nothing, an empty cell, a selection past the
// list) are left at what the control had, so a damaged value never takes the
// rest of the layout with it.
#include "cmdbars/bars/BarInfoList.h"
#include "cmdbars/bars/ControlComboBox.h"
#include "cmdbars/bars/ControlCustom.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/ControlLists.h"
#include "cmdbars/common/PropExchange.h"

#include <memory>

namespace {

// Widths beyond this are no bar's; a list holds at most this many items.
constexpr int kMaxWidth = 32767;
constexpr DWORD kMaxListItems = 32767;

BOOL IsSaneWidth(int width)
{
    return width > 0 && width <= kMaxWidth;
}

// A width read from the exchange replaces the control's only when sane.
void ExchangeWidth(CTKPPropExchange* px, int* width)
{
    int value = *width;
    PropExchangeInt(px, L"Width", &value, 0);
    if (px->IsLoading() && IsSaneWidth(value))
        *width = value;
}

// A cell count or size: both sides at least 1 and at most the bound.
void ExchangeCells(CTKPPropExchange* px, LPCWSTR name, CSize* value, int bound)
{
    SIZE read = *value;
    PropExchangeSize(px, name, &read, SIZE{0, 0});
    if (px->IsLoading() && read.cx > 0 && read.cy > 0 && read.cx <= bound && read.cy <= bound)
        *value = read;
}

// The edit-field values the edit and the combo box share: the hint and the
// shell's completion.
void ExchangeEditValues(CTKPPropExchange* px, CTKPEditHost* host)
{
    PropExchangeString(px, L"EditHint", &host->m_strEditHint, L"");
    int flags = static_cast<int>(host->m_dwShellAutoCompleteFlags);
    PropExchangeInt(px, L"ShellAutoCompleteFlags", &flags, 0);
    host->m_dwShellAutoCompleteFlags = static_cast<DWORD>(flags);
}

}  // namespace

void CTKPControlEdit::DoPropExchange(CTKPPropExchange* px)
{
    CTKPControl::DoPropExchange(px);
    const UINT schema = px->GetSchema();
    if (schema > 5) {
        PropExchangeBool(px, L"HasLabel", &m_bShowLabel, FALSE);
        ExchangeWidth(px, &m_nWidth);
    }
    if (schema > 7) {
        BOOL readOnly = m_bReadOnly;
        PropExchangeBool(px, L"ReadOnly", &readOnly, FALSE);
        if (px->IsLoading())
            SetReadOnly(readOnly);
    }
    if (schema > 8)
        ExchangeEditValues(px, this);
    if (px->IsLoading()) {
        EnableShellAutoComplete(m_dwShellAutoCompleteFlags);
        DelayLayout();
    }
}

void CTKPControlComboBox::DoPropExchange(CTKPPropExchange* px)
{
    CTKPControlPopup::DoPropExchange(px);
    BOOL hasEdit = m_bHasEdit;
    PropExchangeBool(px, L"DropDown", &hasEdit, TRUE);
    ExchangeWidth(px, &m_nWidth);
    PropExchangeInt(px, L"ComboStyle", &m_nComboStyle, 0);
    if (px->GetSchema() > 8) {
        ExchangeEditValues(px, this);
        PropExchangeBool(px, L"AutoComplete", &m_bAutoComplete, FALSE);
        PropExchangeInt(px, L"EditIconId", &m_nEditIconId, 0);
        int rows = m_nDropDownItemCount;
        PropExchangeInt(px, L"DropDownItemCount", &rows, 12);
        if (px->IsLoading() && rows > 0 && static_cast<DWORD>(rows) <= kMaxListItems)
            m_nDropDownItemCount = rows;
    }
    if (!px->IsLoading())
        return;
    SetHasEdit(hasEdit);
    EnableShellAutoComplete(m_dwShellAutoCompleteFlags);
}

void CTKPControlComboBoxList::DoPropExchange(CTKPPropExchange* px)
{
    CTKPPopupBar::DoPropExchange(px);
    Position = TKPBAR_LIST;
    std::unique_ptr<CTKPPropExchange> items(px->GetSection(L"Items"));
    CString name;
    if (!px->IsLoading()) {
        const int count = GetCount();
        items->WriteCount(static_cast<DWORD>(count));
        for (int i = 0; i < count; ++i) {
            CString text = GetItemText(i);
            name.Format(L"Item%i", i);
            PropExchangeString(items.get(), name, &text, L"");
        }
        return;
    }
    const DWORD count = items->ReadCount();
    if (count > kMaxListItems)
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (!CreateListWindow())
        return;
    for (DWORD i = 0; i < count; ++i) {
        CString text;
        name.Format(L"Item%i", static_cast<int>(i));
        PropExchangeString(items.get(), name, &text, L"");
        AddString(text);
    }
}

void CTKPControlCustom::DoPropExchange(CTKPPropExchange* px)
{
    CTKPControlButton::DoPropExchange(px);
    PropExchangeRect(px, L"Borders", &m_rcBorders, RECT{0, 0, 0, 0});
    PropExchangeSize(px, L"ControlSize", &m_szControl, SIZE{0, 0});
    PropExchangeInt(px, L"VerticalOptions", &m_nVerticalOptions, 0);
    if (px->GetSchema() > 5)
        PropExchangeInt(px, L"ControlId", &m_nControlId, 0);
    if (px->IsLoading()) {
        // A loaded control is in no collection yet: the exchange names it.
        auto* options = static_cast<TKPPROPEXCHANGEOPTIONS*>(px->m_pOwner);
        m_hwndControl = nullptr;
        FindControlById(options ? options->pCommandBars : nullptr);
    }
}

void CTKPControlSelector::DoPropExchange(CTKPPropExchange* px)
{
    CTKPControl::DoPropExchange(px);
    const int bound = 1000;
    ExchangeCells(px, L"ItemsCount", &m_szItemsCount, bound);
    ExchangeCells(px, L"ItemsMax", &m_szItemsMax, bound);
    ExchangeCells(px, L"ItemSize", &m_szItemSize, bound);
    if (px->IsLoading())
        m_szGrid = m_szItemsCount;
}
