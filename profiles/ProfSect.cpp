// ProfSect: one open MAPI profile section; PropertyBag: tag/value pairs a
// client fills for configuring a service or creating a provider.
#include <cstring>

#include "uImplementation.h"

namespace tessmor {

// {3AD9BF35-6EC8-4271-B017-DAA1066AFD30}
const IID IID_IPropertyBagInternal = {0x3AD9BF35, 0x6EC8, 0x4271, {0xB0, 0x17, 0xDA, 0xA1, 0x06, 0x6A, 0xFD, 0x30}};

namespace {

// The same property in its other string form, or 0 when it has none.
ULONG OtherStringForm(ULONG tag) {
  // Only the type half of the tag changes and the property id stays: 0x3001001E (PT_STRING8)
  // becomes 0x3001001F (PT_UNICODE). The 0 for other types tells get_Item that there is nothing to
  // retry.
  switch (PROP_TYPE(tag)) {
    case PT_UNICODE: return PROP_TAG(PT_STRING8, PROP_ID(tag));
    case PT_STRING8: return PROP_TAG(PT_UNICODE, PROP_ID(tag));
    case PT_MV_UNICODE: return PROP_TAG(PT_MV_STRING8, PROP_ID(tag));
    case PT_MV_STRING8: return PROP_TAG(PT_MV_UNICODE, PROP_ID(tag));
    default: return 0;
  }
}

// Follows VT_VARIANT | VT_BYREF to the VARIANT referred to.
const VARIANT& Deref(const VARIANT& v) {
  // The walk stops at a null inner reference and yields that VARIANT itself. The result refers to
  // the caller's storage, so it must not be cleared here or kept beyond the call.
  const VARIANT* p = &v;
  while (V_VT(p) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(p)) p = V_VARIANTREF(p);
  return *p;
}

// Looks only at the outermost type, so callers pass the value through Deref first. VT_ERROR is how
// automation passes an omitted argument. An empty string, 0 and False are real values and are
// written, not deleted.
bool MeansDelete(const VARIANT& v) {
  switch (V_VT(&v)) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_ERROR:
      return true;
    case VT_DISPATCH:
      return V_DISPATCH(&v) == nullptr;
    case VT_UNKNOWN:
      return V_UNKNOWN(&v) == nullptr;
    default:
      return false;
  }
}

// A VT_I4 result owns no memory, so unlike AsText there is nothing to clear afterwards.
LONG AsLong(const VARIANT& v) {
  VARIANT out;
  ChangeVariant(out, v, VT_I4);
  return V_I4(&out);
}

bool AsBool(const VARIANT& v) {
  VARIANT out;
  ChangeVariant(out, v, VT_BOOL);
  return V_BOOL(&out) != VARIANT_FALSE;
}

// The length comes from SysStringLen, so embedded null characters survive, and a null BSTR gives
// an empty string. The text is copied out before VariantClear frees the BSTR.
std::wstring AsText(const VARIANT& v) {
  VARIANT out;
  ChangeVariant(out, v, VT_BSTR);
  std::wstring text(V_BSTR(&out) ? V_BSTR(&out) : L"", V_BSTR(&out) ? SysStringLen(V_BSTR(&out)) : 0);
  VariantClear(&out);
  return text;
}

}  // namespace

// ---- ProfSect

TProfSect::TProfSect(vcl::TAutoObjectFactory& factory, bool counted) : TMAPIItem(false), TAutoObject(factory, counted) {}

TProfSect::TProfSect(IUnknown* owner, LPPROFSECT section)
    : TMAPIItem(true), TAutoObject(*ProfSectFactory, false), FProfSect(section), FOwner(owner) {}

TProfSect::~TProfSect() {
  // The explicit resets fix the order: the owner is let go before the section, however the members
  // are declared.
  FOwner.Reset();
  FProfSect.Reset();
}

// An object created through the class factory has no section, so each property call fails here
// with an error instead of using a null pointer. The pointer returned is borrowed.
LPPROFSECT TProfSect::Section() {
  if (!FProfSect) throw vcl::EOleException(L"The section object was not opened by the library", E_UNEXPECTED);
  return FProfSect.Get();
}

HRESULT TProfSect::get_MAPIOBJECT(IUnknown** Value) {
  if (Value) *Value = nullptr;
  return SafeCall([&] {
    if (!Value) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    LPPROFSECT section = Section();
    // Section() lends its pointer without counting it, so the caller's reference is added here.
    section->AddRef();
    *Value = section;
  });
}

HRESULT TProfSect::get_Item(LONG PropTag, VARIANT* Value) {
  if (Value) VariantInit(Value);
  return SafeCall([&] {
    if (!Value) throw vcl::EOleException(L"Invalid pointer", E_POINTER);
    // Both entry points are required before anything is allocated, so a property is not fetched
    // when the function to free it is missing.
    NeedEntryPoint(reinterpret_cast<const void*>(pHrGetOneProp));
    NeedEntryPoint(reinterpret_cast<const void*>(pMAPIFreeBuffer));
    MapiBuffer<SPropValue> prop;
    ULONG tag = static_cast<ULONG>(PropTag);
    HRESULT hr = pHrGetOneProp(Section(), tag, prop.Out());
    // A section may hold a string only in the form not asked for. The second result replaces the
    // first, so the test below judges whichever attempt came last.
    if (FAILED(hr) && OtherStringForm(tag)) hr = pHrGetOneProp(Section(), OtherStringForm(tag), prop.Out());
    // A property that cannot be read (missing, or refused) reads as empty.
    if (hr != S_OK || !prop.Get()) return;
    PropValueToVariant(*prop.Get(), *Value);
  });
}

HRESULT TProfSect::put_Item(LONG PropTag, VARIANT Value) {
  return SafeCall([&] {
    const VARIANT& value = Deref(Value);
    const ULONG tag = static_cast<ULONG>(PropTag);
    HRESULT hr;
    if (MeansDelete(value)) {
      // The sized array has the layout of SPropTagArray with room for one tag, which is why the
      // cast below works.
      SizedSPropTagArray(1, tags) = {1, {tag}};
      hr = Section()->DeleteProps(reinterpret_cast<LPSPropTagArray>(&tags), nullptr);
    } else {
      SPropValue prop = {};
      prop.ulPropTag = tag;
      // These stay outside the switch because prop points into them until pHrSetOneProp has
      // returned; declared inside a case they would be gone by then.
      std::string ansi, bytes;
      std::wstring wide;
      switch (PROP_TYPE(tag)) {
        case PT_LONG: prop.Value.l = AsLong(value); break;
        case PT_BOOLEAN: prop.Value.b = AsBool(value) ? 1 : 0; break;
        case PT_STRING8:
          ansi = ExactAnsi(AsText(value), L"text value");
          prop.Value.lpszA = &ansi[0];
          break;
        case PT_UNICODE:
          wide = AsText(value);
          prop.Value.lpszW = &wide[0];
          break;
        case PT_BINARY:
          bytes = HexStrToBin(AsText(value));
          // The size is carried separately, so zero bytes inside the data are kept. For empty data
          // cb is 0 and lpb points at the string's terminator.
          prop.Value.bin.cb = static_cast<ULONG>(bytes.size());
          prop.Value.bin.lpb = reinterpret_cast<LPBYTE>(&bytes[0]);
          break;
        default:
          // Other types, multi-valued strings among them, are refused before the section is
          // touched, although get_Item does ask for them.
          throw vcl::EOleError(L"Unsupported property type");
      }
      NeedEntryPoint(reinterpret_cast<const void*>(pHrSetOneProp));
      hr = pHrSetOneProp(Section(), &prop);
    }
    if (FAILED(hr)) {
      // The fixed text takes 30 characters and the code 8, so 39 with the terminator fit in the
      // 64.
      wchar_t text[64];
      wsprintfW(text, L"Error in ProfSect.Set_Item: 0x%08X", static_cast<unsigned>(hr));
      throw vcl::EOleSysError(text, hr);
    }
  });
}

// ---- PropertyBag

TPropertyBag::TPropertyBag(vcl::TAutoObjectFactory& factory, bool counted)
    : TMAPIItem(true), TAutoObject(factory, counted) {}

TPropertyBag::~TPropertyBag() { FList.clear(); }

// Lets FromInterface recognise this class behind a client's interface pointer. The cast matters:
// the result is a void pointer, so it must already address the right base.
void* TPropertyBag::QueryExtraInterface(REFIID iid) {
  return IsEqualIID(iid, IID_IPropertyBagInternal) ? static_cast<IPropertyBagInternal*>(this) : nullptr;
}

// Tags are neither checked nor merged: a repeated tag gives two entries, in the order added. A
// type or value that cannot be used shows up only in GetProps.
HRESULT TPropertyBag::Add(LONG PropTag, VARIANT Value) {
  return SafeCall([&] {
    auto property = std::make_unique<TProperty>();
    property->PropTag = static_cast<ULONG>(PropTag);
    // A value passed by reference is kept as the value it refers to.
    const VARIANT& value = Deref(Value);
    // VariantCopyInd resolves the remaining reference, such as VT_BSTR | VT_BYREF, so the bag does
    // not point into the client's variables after the call.
    HRESULT hr = (V_VT(&value) & VT_BYREF) ? VariantCopyInd(&property->Value, const_cast<VARIANT*>(&value))
                                            : VariantCopy(&property->Value, const_cast<VARIANT*>(&value));
    if (FAILED(hr)) throw vcl::EOleException(L"Could not copy the value", hr);
    FList.push_back(std::move(property));
  });
}

// The private interface proves that the bag is this library's own object before its C++ members
// are used. The query's reference is dropped on return, so the result is valid only while the
// caller holds the bag.
TPropertyBag* TPropertyBag::FromInterface(TessmorPropertyBag* bag) {
  ComRef<IPropertyBagInternal> internal;
  if (!bag || FAILED(bag->QueryInterface(IID_IPropertyBagInternal, reinterpret_cast<void**>(internal.Out()))) ||
      !internal) {
    throw vcl::EOleException(L"Interface not supported", E_UNEXPECTED);
  }
  return internal->GetBagObject();
}

bool TPropertyBag::GetProps(ULONG& count, MapiBuffer<SPropValue>& props) {
  count = 0;
  if (FList.empty()) return false;
  NeedEntryPoint(reinterpret_cast<const void*>(pMAPIAllocateBuffer));
  NeedEntryPoint(reinterpret_cast<const void*>(pMAPIAllocateMore));
  // One block holds the array, and the strings below are attached to it with pMAPIAllocateMore, so
  // freeing the array frees them too.
  SCODE sc = pMAPIAllocateBuffer(static_cast<ULONG>(sizeof(SPropValue) * FList.size()),
                                 reinterpret_cast<LPVOID*>(props.Out()));
  if (sc != S_OK || !props.Get()) throw vcl::EOleException(L"Out of memory", sc != S_OK ? sc : E_OUTOFMEMORY);
  SPropValue* array = props.Get();
  memset(array, 0, sizeof(SPropValue) * FList.size());
  for (const auto& property : FList) {
    // count is both the index and the number of finished entries; it moves on only once an entry
    // is complete.
    SPropValue& entry = array[count];
    entry.ulPropTag = property->PropTag;
    switch (PROP_TYPE(property->PropTag)) {
      case PT_LONG: entry.Value.l = AsLong(property->Value); break;
      case PT_BOOLEAN: entry.Value.b = AsBool(property->Value) ? 1 : 0; break;
      case PT_STRING8: {
        std::string text = ExactAnsi(AsText(property->Value), L"text value");
        void* copy = nullptr;
        // The text needs its own copy because the local string ends with this case. "abc" takes 4
        // bytes with its terminator.
        sc = pMAPIAllocateMore(static_cast<ULONG>(text.size() + 1), array, &copy);
        if (sc != S_OK || !copy) throw vcl::EOleException(L"Out of memory", E_OUTOFMEMORY);
        memcpy(copy, text.c_str(), text.size() + 1);
        entry.Value.lpszA = static_cast<char*>(copy);
        break;
      }
      case PT_UNICODE: {
        std::wstring text = AsText(property->Value);
        void* copy = nullptr;
        // Sizes are in bytes and a wchar_t has two here: "abc" takes 2 * 3 + 2 = 8.
        sc = pMAPIAllocateMore(static_cast<ULONG>(2 * text.size() + 2), array, &copy);
        if (sc != S_OK || !copy) throw vcl::EOleException(L"Out of memory", E_OUTOFMEMORY);
        memcpy(copy, text.c_str(), 2 * text.size() + 2);
        entry.Value.lpszW = static_cast<wchar_t*>(copy);
        break;
      }
      default:
        throw vcl::EOleError(L"TPropertyBag.GetProps - Unsupported property type");
    }
    ++count;
  }
  return true;
}

// A null bag is allowed and means no properties. The result of GetProps can be ignored because an
// empty bag also leaves count at 0.
void BagProps::From(TessmorPropertyBag* bag) {
  count = 0;
  if (!bag) return;
  TPropertyBag::FromInterface(bag)->GetProps(count, props);
}

}  // namespace tessmor
