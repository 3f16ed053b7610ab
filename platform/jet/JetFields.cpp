// ADODB.Fields and ADODB.Field: the columns of a recordset's table and the
// values of its current row.
#include "AdoObjects.h"
#include "ConnectionString.h"

namespace jet {

namespace {

// Item sits on DISPID_VALUE, the default member, so a late-bound caller can write Fields("Name")
// without naming Item. The same number must stand in kFieldsNames, which turns names into these
// IDs and ends with a null name.
enum : DISPID { kFieldItem = DISPID_VALUE, kFieldCount = 1, kFieldRefresh };
const DispatchName kFieldsNames[] = {{L"Item", kFieldItem}, {L"Count", kFieldCount}, {L"Refresh", kFieldRefresh}, {nullptr, 0}};

enum : DISPID {
  kFieldValue = DISPID_VALUE,
  kFieldName = 1,
  kFieldType,
  kFieldDefinedSize,
  kFieldActualSize,
  kFieldAttributes,
  kFieldPrecision,
  kFieldNumericScale,
  kFieldOriginalValue,
  kFieldUnderlyingValue,
  kFieldStatus,
};
// Value is the default member, so a late-bound caller that uses a field as a plain value gets its
// content. A new member needs an entry here, an ID above and a case in JetField::CallMember.
const DispatchName kFieldNames[] = {
    {L"Value", kFieldValue},           {L"Name", kFieldName},
    {L"Type", kFieldType},             {L"DefinedSize", kFieldDefinedSize},
    {L"ActualSize", kFieldActualSize}, {L"Attributes", kFieldAttributes},
    {L"Precision", kFieldPrecision},   {L"NumericScale", kFieldNumericScale},
    {L"OriginalValue", kFieldOriginalValue}, {L"UnderlyingValue", kFieldUnderlyingValue},
    {L"Status", kFieldStatus},         {nullptr, 0}};

// Text longer than this is a memo (long text) field, as Jet has it.
constexpr size_t kShortTextLength = 255;
constexpr long kMemoSize = 536870910;

// The type belongs to the column as a whole, not to the current cell. For text the longest entry
// decides: with 255 characters the column is still adVarWChar, with 256 it becomes adLongVarWChar.
// Kinds not listed are treated as text.
DataTypeEnum TypeOf(const TableField& field) {
  switch (field.kind) {
    case FieldKind::Number: return adDouble;
    case FieldKind::Date: return adDate;
    case FieldKind::Boolean: return adBoolean;
    case FieldKind::Mixed: return adVariant;
    default: return field.longestText > kShortTextLength ? adLongVarWChar : adVarWChar;
  }
}

// Gives the defined size for a type from TypeOf: bytes for the fixed types (a VARIANT_BOOL takes
// 2), the length limit of 255 for short text, which lands in the default branch.
long SizeOf(DataTypeEnum type) {
  switch (type) {
    case adDouble:
    case adDate: return 8;
    case adBoolean: return 2;
    case adVariant: return sizeof(VARIANT);
    case adLongVarWChar: return kMemoSize;
    default: return static_cast<long>(kShortTextLength);
  }
}
}  // namespace

// ---- Fields

JetFields::JetFields(std::shared_ptr<RecordsetState> state) : m_state(std::move(state)), m_generation(m_state->generation) {}

// The older Fields interfaces and the collection interface are bases of the current one, so
// QueryInterface can hand out the same pointer for each of them.
bool JetFields::Answers(REFIID iid) const {
  return IsEqualIID(iid, IID_Fields) || IsEqualIID(iid, IID_Fields20) || IsEqualIID(iid, IID_Fields15) ||
         IsEqualIID(iid, IID__ADOCollection);
}

const DispatchName* JetFields::Names() const { return kFieldsNames; }

HRESULT JetFields::Fail(HRESULT hr, const std::wstring& description) {
  return ReportError(hr, kSourceFields, IID_Fields, description);
}

// A closed or replaced table counts as 0 fields and is no error, unlike the getters of a single
// field, which fail through RequireOpen.
HRESULT JetFields::get_Count(long* out) {
  if (!out) return E_POINTER;
  // The open flag alone is not enough: after a close and a new open it is true again, but for
  // another table. The recordset raises the generation on close, so a collection taken before it
  // no longer matches.
  bool live = m_state->open && m_state->generation == m_generation;
  *out = live ? static_cast<long>(m_state->table->FieldCount()) : 0;
  return S_OK;
}

HRESULT JetFields::get_Item(VARIANT index, ADOField** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // A null table stands for closed or outdated; the search below then finds nothing and the call
  // ends as an item that was not found.
  const SheetTable* table = m_state->open && m_state->generation == m_generation ? m_state->table.get() : nullptr;
  Variant key;
  // VariantCopyInd follows a by-reference argument, so the tests below see the plain value and its
  // real type.
  if (FAILED(VariantCopyInd(&key, &index))) return Fail(kErrInvalidArgument, L"The field index cannot be read.");
  // The field count serves as the mark for "not found", because valid positions end one below it.
  size_t found = table ? table->FieldCount() : 0;
  std::wstring shown;
  if (key.get().vt == VT_BSTR) {
    std::wstring name = key.get().bstrVal ? key.get().bstrVal : L"";
    shown = L"'" + name + L"'";
    // Case is ignored and the first match wins, so of two columns with equal names the later one
    // can be reached only by position.
    for (size_t i = 0; table && i < table->FieldCount(); ++i) {
      if (EqualsIgnoreCase(WideOf(table->Field(i).name), name)) {
        found = i;
        break;
      }
    }
  } else {
    // Anything but a text is converted to a whole number, so a double 1.0 finds the second column.
    // A text is taken as a name even if it holds digits: "1" looks for a column called 1.
    Variant number;
    if (FAILED(VariantChangeType(&number, &key, 0, VT_I4)))
      return Fail(kErrInvalidArgument, L"A field is found by its name or by its position from 0.");
    long position = number.get().lVal;
    shown = std::to_wstring(position);
    if (table && position >= 0 && static_cast<size_t>(position) < table->FieldCount()) found = static_cast<size_t>(position);
  }
  if (!table || found >= table->FieldCount())
    return Fail(kErrItemNotFound, L"The recordset has no field " + shown + L".");
  *out = new (std::nothrow) JetField(m_state, found);
  // A new object starts with one reference, and that one passes to the caller, so there is no
  // AddRef here.
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The late-bound route ends in the same get_ methods that early-bound callers use, so both see the
// same checks and errors.
HRESULT JetFields::CallMember(DISPID id, WORD, const DispArgs& args, VARIANT* result) {
  HRESULT hr;
  switch (id) {
    case kFieldItem: {
      const VARIANT* index = args.At(0);
      if (!index) return DISP_E_PARAMNOTOPTIONAL;
      ADOField* field = nullptr;
      if (FAILED(hr = get_Item(*index, &field))) return hr;
      return ReturnDispatch(result, field);
    }
    case kFieldCount: {
      long count = 0;
      if (FAILED(hr = get_Count(&count))) return hr;
      return ReturnLong(result, count);
    }
    case kFieldRefresh:
      return Refresh();
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// ---- Field

JetField::JetField(std::shared_ptr<RecordsetState> state, size_t index)
    : m_state(std::move(state)), m_generation(m_state->generation), m_index(index) {}

bool JetField::Answers(REFIID iid) const {
  return IsEqualIID(iid, IID_Field) || IsEqualIID(iid, IID_Field20) || IsEqualIID(iid, IID_Field15) || IsEqualIID(iid, IID__ADO);
}

const DispatchName* JetField::Names() const { return kFieldNames; }

HRESULT JetField::Fail(HRESULT hr, const std::wstring& description) {
  return ReportError(hr, kSourceFields, IID_Field, description);
}

// Gate for the getters that read the table. A field taken at generation 0 stays unusable once
// Close has raised the number to 1, even if the recordset is open again; without the comparison,
// m_index could point past the columns of the new table.
HRESULT JetField::RequireOpen() {
  return m_state->open && m_state->generation == m_generation
             ? S_OK
             : Fail(kErrObjectClosed, L"The field belongs to a recordset that has been closed.");
}

HRESULT JetField::get_Properties(ADOProperties** out) {
  // The out pointer is cleared before failing, so a caller that ignores the HRESULT does not use a
  // stray pointer.
  if (out) *out = nullptr;
  return NotSupported();
}

HRESULT JetField::get_Name(BSTR* out) {
  if (!out) return E_POINTER;
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  return CopyBstr(WideOf(m_state->table->Field(m_index).name), out);
}

// Needs an open recordset but no current row, since the type comes from the column. It therefore
// works on an empty table and at EOF too.
HRESULT JetField::get_Type(DataTypeEnum* out) {
  if (!out) return E_POINTER;
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  *out = TypeOf(m_state->table->Field(m_index));
  return S_OK;
}

HRESULT JetField::get_DefinedSize(ADO_LONGPTR* out) {
  if (!out) return E_POINTER;
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  *out = SizeOf(TypeOf(m_state->table->Field(m_index)));
  return S_OK;
}

HRESULT JetField::get_Attributes(long* out) {
  if (!out) return E_POINTER;
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  DataTypeEnum type = TypeOf(m_state->table->Field(m_index));
  // Each column is reported as nullable, because get_Value returns Null where the table has no
  // cell.
  long attributes = adFldMayBeNull | adFldIsNullable;
  // Only types with one size for all their values count as fixed; adVariant and short text get
  // neither this flag nor adFldLong.
  if (type == adDouble || type == adDate || type == adBoolean) attributes |= adFldFixed;
  if (type == adLongVarWChar) attributes |= adFldLong;
  *out = attributes;
  return S_OK;
}

// Size in bytes of the current cell's value, where get_DefinedSize speaks of the column. The text
// "abc" gives 3 * 2 = 6, as wchar_t has 2 bytes on Windows; a missing cell gives 0.
HRESULT JetField::get_ActualSize(ADO_LONGPTR* out) {
  if (!out) return E_POINTER;
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  if (!m_state->HasCurrentRow())
    return Fail(kErrNoCurrentRecord, L"There is no current row: the recordset is before its first or after its last row.");
  const Cell* cell = m_state->table->Value(static_cast<size_t>(m_state->position), m_index);
  long size = 0;
  if (cell) {
    switch (cell->kind) {
      case CellKind::Number:
      case CellKind::Date: size = 8; break;
      case CellKind::Boolean: size = 2; break;
      case CellKind::Text: size = static_cast<long>(cell->text.size() * sizeof(wchar_t)); break;
      default: break;
    }
  }
  *out = size;
  return S_OK;
}

// The VARIANT type follows the kind of the cell, not the type of the column, so in an adVariant
// column one row may give VT_R8 and the next VT_BSTR. Missing cells and other kinds give VT_NULL.
HRESULT JetField::get_Value(VARIANT* out) {
  if (!out) return E_POINTER;
  // Set before the first check, so a failing call leaves a valid empty VARIANT. Earlier content is
  // not freed: the caller must pass one that owns nothing.
  VariantInit(out);
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  if (!m_state->HasCurrentRow())
    return Fail(kErrNoCurrentRecord, L"There is no current row: the recordset is before its first or after its last row.");
  const Cell* cell = m_state->table->Value(static_cast<size_t>(m_state->position), m_index);
  if (!cell) {
    out->vt = VT_NULL;
    return S_OK;
  }
  switch (cell->kind) {
    case CellKind::Number:
      out->vt = VT_R8;
      out->dblVal = cell->number;
      return S_OK;
    case CellKind::Date:
      out->vt = VT_DATE;
      // The number goes out unchanged, so it must already be an OLE date, which counts days from
      // 30 December 1899.
      out->date = cell->number;
      return S_OK;
    case CellKind::Boolean:
      out->vt = VT_BOOL;
      out->boolVal = cell->boolean ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case CellKind::Text:
      out->vt = VT_BSTR;
      return CopyBstr(WideOf(cell->text), &out->bstrVal);
    default:
      out->vt = VT_NULL;
      return S_OK;
  }
}

// A double keeps 15 decimal digits reliably; 255 is given for types where precision has no
// meaning.
HRESULT JetField::get_Precision(BYTE* out) {
  if (!out) return E_POINTER;
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  *out = TypeOf(m_state->table->Field(m_index)) == adDouble ? 15 : 255;
  return S_OK;
}

HRESULT JetField::get_NumericScale(BYTE* out) {
  if (!out) return E_POINTER;
  HRESULT hr = RequireOpen();
  if (FAILED(hr)) return hr;
  *out = 255;
  return S_OK;
}

// Does not ask RequireOpen, so a field of a closed recordset answers as well.
HRESULT JetField::get_Status(long* out) {
  if (!out) return E_POINTER;
  *out = adFieldOK;
  return S_OK;
}

HRESULT JetField::CallMember(DISPID id, WORD, const DispArgs&, VARIANT* result) {
  HRESULT hr;
  switch (id) {
    // The three values are the same because the table is read-only: no edit can make them differ.
    case kFieldValue:
    case kFieldOriginalValue:
    case kFieldUnderlyingValue: {
      Variant value;
      if (FAILED(hr = get_Value(&value))) return hr;
      if (result) {
        VariantClear(result);
        *result = value.get();
        // The struct copy has passed any BSTR to the caller. Marking the local as empty keeps its
        // cleanup from freeing that text a second time.
        value.get().vt = VT_EMPTY;
      }
      return S_OK;
    }
    case kFieldName: {
      BSTR text = nullptr;
      if (FAILED(hr = get_Name(&text))) return hr;
      return ReturnBstr(result, text);
    }
    case kFieldType: {
      DataTypeEnum type;
      if (FAILED(hr = get_Type(&type))) return hr;
      return ReturnLong(result, type);
    }
    case kFieldDefinedSize:
    case kFieldActualSize: {
      ADO_LONGPTR size = 0;
      if (FAILED(hr = id == kFieldDefinedSize ? get_DefinedSize(&size) : get_ActualSize(&size))) return hr;
      return ReturnLong(result, static_cast<long>(size));
    }
    case kFieldAttributes:
    case kFieldStatus: {
      long number = 0;
      if (FAILED(hr = id == kFieldAttributes ? get_Attributes(&number) : get_Status(&number))) return hr;
      return ReturnLong(result, number);
    }
    case kFieldPrecision:
    case kFieldNumericScale: {
      BYTE number = 0;
      if (FAILED(hr = id == kFieldPrecision ? get_Precision(&number) : get_NumericScale(&number))) return hr;
      if (result) {
        VariantClear(result);
        result->vt = VT_UI1;
        result->bVal = number;
      }
      return S_OK;
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace jet
