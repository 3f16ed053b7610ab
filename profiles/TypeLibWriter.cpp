// Writes Tessmor's type library through ICreateTypeLib2, type by type in the
// order automation clients see: each interface followed by its coclass, the
// enum after the Service coclass. The declarations come from the library the
// IDL compiler made of Tessmor.idl (the one source of the contract); that
// compiler stores an interface where another first refers to it, so its
// order is not the one clients expect.
//   TypeLibWriter <compiled library> <library to write> win32|win64
// The written library is read back and compared with the compiled one,
// member by member; any difference fails the run (and the build).
#include <windows.h>
#include <ole2.h>
#include <oaidl.h>
#include <oleauto.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The order in which the library stores its types.
const wchar_t* const kTypeOrder[] = {
    L"IProfiles",    L"Profiles",    L"IProfile",  L"Profile",   L"IServices",
    L"Services",     L"IService",    L"Service",   L"ServiceConfigureUIEnum",
    L"IPropertyBag", L"PropertyBag", L"IProviders", L"Providers", L"IProvider",
    L"Provider",     L"IProfSect",   L"ProfSect",
};

struct Failure {
  std::wstring what;
  HRESULT hr;
};

void Check(HRESULT hr, const std::wstring& what) {
  if (FAILED(hr)) throw Failure{what, hr};
}

void Require(bool ok, const std::wstring& what) {
  if (!ok) throw Failure{what, E_FAIL};
}

// COM pointers and BSTRs released when they go.
template <class T>
struct Ref {
  T* p = nullptr;
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
  operator T*() const { return p; }
};

struct Text {
  BSTR b = nullptr;
  Text() = default;
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  ~Text() { SysFreeString(b); }
  BSTR* operator&() { return &b; }
  std::wstring str() const { return b ? std::wstring(b, SysStringLen(b)) : std::wstring(); }
};

std::wstring NameOf(ITypeInfo* info, MEMBERID id = MEMBERID_NIL) {
  Text name;
  Check(info->GetDocumentation(id, &name, nullptr, nullptr, nullptr), L"reading a name");
  return name.str();
}

std::wstring DocOf(ITypeInfo* info, MEMBERID id = MEMBERID_NIL) {
  Text doc;
  Check(info->GetDocumentation(id, nullptr, &doc, nullptr, nullptr), L"reading a help string");
  return doc.str();
}

// The type info with that name, or null.
ITypeInfo* FindType(ITypeLib* lib, const std::wstring& name) {
  for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
    ITypeInfo* info = nullptr;
    Check(lib->GetTypeInfo(i, &info), L"reading a type");
    if (NameOf(info) == name) return info;
    info->Release();
  }
  return nullptr;
}

// A dual interface's vtable side (the interface with its own methods); any
// other type is itself.
ITypeInfo* VtableSide(ITypeInfo* info) {
  TYPEATTR* attr = nullptr;
  Check(info->GetTypeAttr(&attr), L"reading type attributes");
  const bool dual = attr->typekind == TKIND_DISPATCH && (attr->wTypeFlags & TYPEFLAG_FDUAL);
  info->ReleaseTypeAttr(attr);
  if (!dual) {
    info->AddRef();
    return info;
  }
  HREFTYPE ref = 0;
  ITypeInfo* vtable = nullptr;
  Check(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref), L"finding a dual interface's vtable");
  Check(info->GetRefTypeInfo(ref, &vtable), L"finding a dual interface's vtable");
  return vtable;
}

class Writer {
 public:
  Writer(ITypeLib* source, ICreateTypeLib2* target, SHORT pointerSize)
      : m_source(source), m_target(target), m_pointerSize(pointerSize) {}

  void Write() {
    TLIBATTR* lib = nullptr;
    Check(m_source->GetLibAttr(&lib), L"reading the library attributes");
    const TLIBATTR attr = *lib;
    m_source->ReleaseTLibAttr(lib);
    Text name, doc, helpFile;
    DWORD helpContext = 0;
    Check(m_source->GetDocumentation(-1, &name, &doc, &helpContext, &helpFile), L"reading the library's name");
    Check(m_target->SetName(name.b), L"naming the library");
    Check(m_target->SetGuid(attr.guid), L"setting the library id");
    Check(m_target->SetVersion(attr.wMajorVerNum, attr.wMinorVerNum), L"setting the library version");
    Check(m_target->SetLcid(attr.lcid), L"setting the library locale");
    Check(m_target->SetLibFlags(attr.wLibFlags), L"setting the library flags");
    if (doc.b) Check(m_target->SetDocString(doc.b), L"setting the library help string");
    if (helpFile.b) Check(m_target->SetHelpFileName(helpFile.b), L"setting the help file");
    Check(m_target->SetHelpContext(helpContext), L"setting the help context");

    Require(m_source->GetTypeInfoCount() == ARRAYSIZE(kTypeOrder),
            L"the compiled library holds another number of types than the order names");
    // Every type is made first, in order: a type may refer to one stored after it.
    for (const wchar_t* typeName : kTypeOrder) {
      ITypeInfo* source = FindType(m_source, typeName);
      Require(source != nullptr, std::wstring(L"the compiled library has no type ") + typeName);
      m_sources[typeName].p = source;
      TYPEATTR* sattr = nullptr;
      Check(source->GetTypeAttr(&sattr), L"reading type attributes");
      // A dual interface is made as an interface; flagged dual it answers as
      // a dispatch interface too.
      const TYPEKIND kind = sattr->typekind == TKIND_DISPATCH && (sattr->wTypeFlags & TYPEFLAG_FDUAL)
                                ? TKIND_INTERFACE
                                : sattr->typekind;
      source->ReleaseTypeAttr(sattr);
      ICreateTypeInfo* made = nullptr;
      Check(m_target->CreateTypeInfo(const_cast<LPOLESTR>(typeName), kind, &made),
            std::wstring(L"making the type ") + typeName);
      m_made[typeName].p = made;
    }
    for (const wchar_t* typeName : kTypeOrder) Fill(typeName);
    Check(m_target->SaveAllChanges(), L"writing the library");
  }

 private:
  // The written type that stands for a source type: one of ours by name,
  // any other (IDispatch, IUnknown of stdole2) itself.
  ITypeInfo* WrittenTypeFor(ITypeInfo* source) {
    const std::wstring name = NameOf(source);
    Ref<ITypeLib> lib;
    UINT index = 0;
    Check(source->GetContainingTypeLib(&lib, &index), L"finding a type's library");
    if (lib.p == m_source) {
      auto made = m_made.find(name);
      Require(made != m_made.end(), L"a type refers to one the order does not name: " + name);
      ITypeInfo* info = nullptr;
      Check(made->second->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(&info)),
            L"reading a written type as a type info");
      return info;
    }
    source->AddRef();
    return source;
  }

  // The reference, in the written type, to what a source reference names.
  HREFTYPE MapRef(ITypeInfo* sourceOwner, ICreateTypeInfo* target, HREFTYPE ref) {
    Ref<ITypeInfo> referred;
    Check(sourceOwner->GetRefTypeInfo(ref, &referred), L"following a type reference");
    Ref<ITypeInfo> writtenType;
    writtenType.p = WrittenTypeFor(referred);
    HREFTYPE mapped = 0;
    Check(target->AddRefTypeInfo(writtenType, &mapped), L"referring to " + NameOf(writtenType));
    return mapped;
  }

  // A deep copy of a type description with its references mapped; the
  // nested descriptions live in m_typeDescs until the type is written.
  TYPEDESC MapTypeDesc(ITypeInfo* sourceOwner, ICreateTypeInfo* target, const TYPEDESC& desc) {
    TYPEDESC copy = desc;
    if (desc.vt == VT_PTR || desc.vt == VT_SAFEARRAY) {
      m_typeDescs.push_back(std::make_unique<TYPEDESC>(MapTypeDesc(sourceOwner, target, *desc.lptdesc)));
      copy.lptdesc = m_typeDescs.back().get();
    } else if (desc.vt == VT_USERDEFINED) {
      copy.hreftype = MapRef(sourceOwner, target, desc.hreftype);
    }
    Require(desc.vt != VT_CARRAY, L"fixed arrays are not copied");
    return copy;
  }

  void Fill(const wchar_t* typeName) {
    ITypeInfo* source = m_sources[typeName];
    ICreateTypeInfo* target = m_made[typeName];
    Ref<ICreateTypeInfo2> target2;
    Check(target->QueryInterface(IID_ICreateTypeInfo2, reinterpret_cast<void**>(&target2)),
          L"reaching ICreateTypeInfo2");
    TYPEATTR* attr = nullptr;
    Check(source->GetTypeAttr(&attr), L"reading type attributes");
    const TYPEATTR sattr = *attr;
    source->ReleaseTypeAttr(attr);
    Check(target->SetGuid(sattr.guid), std::wstring(L"setting the GUID of ") + typeName);
    Check(target->SetVersion(sattr.wMajorVerNum, sattr.wMinorVerNum), L"setting a type's version");
    const std::wstring doc = DocOf(source);
    if (!doc.empty()) Check(target->SetDocString(const_cast<LPOLESTR>(doc.c_str())), L"setting a help string");
    if (sattr.typekind == TKIND_ENUM) {
      Check(target->SetTypeFlags(sattr.wTypeFlags), L"setting type flags");
      Check(target->SetAlignment(sattr.cbAlignment), L"setting an alignment");
      for (UINT i = 0; i < sattr.cVars; ++i) {
        VARDESC* var = nullptr;
        Check(source->GetVarDesc(i, &var), L"reading an enum value");
        const std::wstring name = NameOf(source, var->memid);
        const HRESULT hr = target->AddVarDesc(i, var);
        source->ReleaseVarDesc(var);
        Check(hr, L"adding the enum value " + name);
        Check(target->SetVarName(i, const_cast<LPOLESTR>(name.c_str())), L"naming the enum value " + name);
      }
      return;
    }
    if (sattr.typekind == TKIND_COCLASS) {
      for (UINT i = 0; i < sattr.cImplTypes; ++i) {
        HREFTYPE ref = 0;
        Check(source->GetRefTypeOfImplType(i, &ref), L"reading a coclass's interface");
        Check(target->AddImplType(i, MapRef(source, target, ref)), L"adding a coclass's interface");
        INT flags = 0;
        Check(source->GetImplTypeFlags(i, &flags), L"reading a coclass's interface flags");
        Check(target->SetImplTypeFlags(i, flags), L"setting a coclass's interface flags");
      }
      Check(target->SetTypeFlags(sattr.wTypeFlags), L"setting type flags");
      return;
    }
    Require(sattr.typekind == TKIND_DISPATCH || sattr.typekind == TKIND_INTERFACE,
            std::wstring(L"a type of a kind the writer does not copy: ") + typeName);
    Ref<ITypeInfo> vtable;
    vtable.p = VtableSide(source);
    Check(vtable->GetTypeAttr(&attr), L"reading type attributes");
    const TYPEATTR vattr = *attr;
    vtable->ReleaseTypeAttr(attr);
    // The flags of the vtable side (dual, automation, dispatchable) name its base.
    Check(target->SetTypeFlags(vattr.wTypeFlags), L"setting type flags");
    for (UINT i = 0; i < vattr.cImplTypes; ++i) {
      HREFTYPE ref = 0;
      Check(vtable->GetRefTypeOfImplType(i, &ref), L"reading an interface's base");
      Check(target->AddImplType(i, MapRef(vtable, target, ref)), L"adding an interface's base");
    }
    for (UINT i = 0; i < vattr.cFuncs; ++i) {
      FUNCDESC* func = nullptr;
      Check(vtable->GetFuncDesc(i, &func), L"reading a method");
      const std::wstring where = std::wstring(typeName) + L" method " + std::to_wstring(i);
      FUNCDESC copy = *func;
      // The slot, at the written library's pointer size (loading gives
      // offsets at the size of the process that reads).
      copy.oVft = static_cast<SHORT>(func->oVft / static_cast<SHORT>(sizeof(void*)) * m_pointerSize);
      copy.cScodes = 0;
      copy.lprgscode = nullptr;
      std::vector<ELEMDESC> params(func->lprgelemdescParam, func->lprgelemdescParam + func->cParams);
      for (ELEMDESC& param : params) param.tdesc = MapTypeDesc(vtable, target, param.tdesc);
      copy.lprgelemdescParam = params.empty() ? nullptr : params.data();
      copy.elemdescFunc.tdesc = MapTypeDesc(vtable, target, func->elemdescFunc.tdesc);
      HRESULT hr = target->AddFuncDesc(i, &copy);
      // Names: the method's and its parameters'; a property setter's value
      // parameter stays unnamed.
      std::vector<BSTR> names(static_cast<size_t>(func->cParams) + 1);
      UINT count = 0;
      if (SUCCEEDED(hr))
        hr = vtable->GetNames(func->memid, names.data(), static_cast<UINT>(names.size()), &count);
      const bool setter = (func->invkind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) != 0;
      const UINT wanted = static_cast<UINT>(func->cParams) + (setter ? 0 : 1);
      MEMBERID memid = func->memid;
      vtable->ReleaseFuncDesc(func);
      Check(hr, L"adding " + where);
      for (UINT n = wanted; n < count; ++n) SysFreeString(names[n]);
      hr = count >= wanted ? target->SetFuncAndParamNames(i, names.data(), wanted) : E_FAIL;
      for (UINT n = 0; n < std::min(count, wanted); ++n) SysFreeString(names[n]);
      Check(hr, L"naming " + where);
      const std::wstring funcDoc = DocOf(vtable, memid);
      if (!funcDoc.empty())
        Check(target->SetFuncDocString(i, const_cast<LPOLESTR>(funcDoc.c_str())), L"documenting " + where);
    }
    Check(target->LayOut(), std::wstring(L"laying out ") + typeName);
  }

  ITypeLib* m_source;
  ICreateTypeLib2* m_target;
  SHORT m_pointerSize;
  std::map<std::wstring, Ref<ITypeInfo>> m_sources;
  std::map<std::wstring, Ref<ICreateTypeInfo>> m_made;
  std::vector<std::unique_ptr<TYPEDESC>> m_typeDescs;
};

// Wine's writer starts a 32-bit interface's vtable at the size of its base
// as this 64-bit process knows it (IDispatch: 7 slots of 8 bytes), so the
// vtable size it stores for each interface of a 32-bit library is too large
// by the difference; the slots themselves are given explicitly and are
// right. The size is mended in the file: for each interface, the size the
// compiled library gives (loading does not rescale that field).
void MendVtableSizes(const wchar_t* path, ITypeLib* source) {
  HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  Require(file != INVALID_HANDLE_VALUE, L"opening the written library to mend it");
  std::vector<BYTE> bytes(GetFileSize(file, nullptr));
  DWORD done = 0;
  const BOOL read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  auto at = [&](size_t offset) -> INT32 {
    Require(offset + 4 <= bytes.size(), L"the written library is shorter than its header says");
    INT32 value = 0;
    memcpy(&value, &bytes[offset], 4);
    return value;
  };
  try {
    Require(read && done == bytes.size(), L"reading the written library");
    Require(at(0) == 0x5446534D, L"the written library is not of the MSFT format");
    const size_t typeCount = static_cast<size_t>(at(0x20));
    Require(typeCount == ARRAYSIZE(kTypeOrder), L"the written library holds another number of types");
    // The header (0x54 bytes, 4 more with a help DLL), one offset per type,
    // then the segment directory, whose first entry is the type table.
    const size_t segments = 0x54 + ((at(0x14) & 0x100) ? 4 : 0) + typeCount * 4;
    const size_t table = static_cast<size_t>(at(segments));
    const size_t kTypeRecord = 0x64, kVtableSize = 0x4E;
    for (size_t i = 0; i < typeCount; ++i) {
      Ref<ITypeInfo> type, vtable;
      type.p = FindType(source, kTypeOrder[i]);
      vtable.p = VtableSide(type);
      TYPEATTR* attr = nullptr;
      Check(vtable->GetTypeAttr(&attr), L"reading type attributes");
      const TYPEKIND kind = attr->typekind;
      const WORD size = attr->cbSizeVft;
      vtable->ReleaseTypeAttr(attr);
      const size_t record = table + i * kTypeRecord;
      Require(record + kTypeRecord <= bytes.size(), L"the written library's type table lies outside it");
      // A dual interface is stored as one dispatch record that holds the
      // vtable side's size.
      const int stored = at(record) & 0xF;
      if (kind == TKIND_INTERFACE && (stored == TKIND_INTERFACE || stored == TKIND_DISPATCH))
        memcpy(&bytes[record + kVtableSize], &size, sizeof(size));
    }
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    Require(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                done == bytes.size(),
            L"writing the mended library");
  } catch (...) {
    CloseHandle(file);
    throw;
  }
  CloseHandle(file);
}

// A type description in words, with what the reading side sees: kinds,
// flags, GUIDs, names, DISPIDs, vtable slots (not offsets: the pointer size
// differs between the two kinds of library), parameters with their flags,
// types and defaults. Referenced types appear by name.
class Describer {
 public:
  std::wstring Library(ITypeLib* lib) {
    TLIBATTR* attr = nullptr;
    Check(lib->GetLibAttr(&attr), L"reading the library attributes");
    std::wstring out = L"library " + Guid(attr->guid) + L" " + std::to_wstring(attr->wMajorVerNum) + L"." +
                       std::to_wstring(attr->wMinorVerNum) + L" lcid " + std::to_wstring(attr->lcid) +
                       L" flags " + std::to_wstring(attr->wLibFlags);
    lib->ReleaseTLibAttr(attr);
    Text name, doc, helpFile;
    DWORD helpContext = 0;
    Check(lib->GetDocumentation(-1, &name, &doc, &helpContext, &helpFile), L"reading the library's name");
    return out + L" name " + name.str() + L" doc \"" + doc.str() + L"\" help \"" + helpFile.str() + L"\" " +
           std::to_wstring(helpContext) + L"\n";
  }

  std::wstring Type(ITypeInfo* info) {
    std::wstring out = Attributes(info);
    TYPEATTR* attr = nullptr;
    Check(info->GetTypeAttr(&attr), L"reading type attributes");
    const bool dual = attr->typekind == TKIND_DISPATCH && (attr->wTypeFlags & TYPEFLAG_FDUAL);
    info->ReleaseTypeAttr(attr);
    if (dual) {
      Ref<ITypeInfo> vtable;
      vtable.p = VtableSide(info);
      out += L" vtable side: " + Attributes(vtable) + Members(vtable);
    } else {
      out += Members(info);
    }
    return out;
  }

 private:
  static std::wstring Guid(const GUID& guid) {
    wchar_t text[64] = {};
    StringFromGUID2(guid, text, 64);
    return text;
  }

  std::wstring Attributes(ITypeInfo* info) {
    TYPEATTR* attr = nullptr;
    Check(info->GetTypeAttr(&attr), L"reading type attributes");
    std::wstring out = NameOf(info) + L" kind " + std::to_wstring(attr->typekind) + L" " + Guid(attr->guid) +
                       L" " + std::to_wstring(attr->wMajorVerNum) + L"." + std::to_wstring(attr->wMinorVerNum) +
                       L" flags " + std::to_wstring(attr->wTypeFlags) + L" doc \"" + DocOf(info) + L"\"";
    const UINT impls = attr->cImplTypes;
    if (attr->typekind == TKIND_INTERFACE)
      out += L" vtable size " + std::to_wstring(attr->cbSizeVft);
    info->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < impls; ++i) {
      HREFTYPE ref = 0;
      INT flags = 0;
      Check(info->GetRefTypeOfImplType(i, &ref), L"reading an implemented type");
      Check(info->GetImplTypeFlags(i, &flags), L"reading implemented type flags");
      out += L" implements " + Referred(info, ref) + L" flags " + std::to_wstring(flags);
    }
    return out + L"\n";
  }

  std::wstring Referred(ITypeInfo* owner, HREFTYPE ref) {
    Ref<ITypeInfo> referred;
    Check(owner->GetRefTypeInfo(ref, &referred), L"following a type reference");
    return NameOf(referred);
  }

  std::wstring TypeDesc(ITypeInfo* owner, const TYPEDESC& desc) {
    if (desc.vt == VT_PTR || desc.vt == VT_SAFEARRAY)
      return std::to_wstring(desc.vt) + L"(" + TypeDesc(owner, *desc.lptdesc) + L")";
    if (desc.vt == VT_USERDEFINED) return Referred(owner, desc.hreftype);
    return std::to_wstring(desc.vt);
  }

  static std::wstring Value(const VARIANT& value) {
    VARIANT text;
    VariantInit(&text);
    std::wstring out = L"vt " + std::to_wstring(V_VT(&value));
    if (SUCCEEDED(VariantChangeType(&text, const_cast<VARIANT*>(&value), 0, VT_BSTR)))
      out += L" \"" + std::wstring(V_BSTR(&text), SysStringLen(V_BSTR(&text))) + L"\"";
    VariantClear(&text);
    return out;
  }

  std::wstring Members(ITypeInfo* info) {
    TYPEATTR* attr = nullptr;
    Check(info->GetTypeAttr(&attr), L"reading type attributes");
    const UINT funcs = attr->cFuncs, vars = attr->cVars;
    info->ReleaseTypeAttr(attr);
    std::wstring out;
    for (UINT i = 0; i < vars; ++i) {
      VARDESC* var = nullptr;
      Check(info->GetVarDesc(i, &var), L"reading a variable");
      out += L"  var " + NameOf(info, var->memid) + L" id " + std::to_wstring(var->memid) + L" kind " +
             std::to_wstring(var->varkind) + L" flags " + std::to_wstring(var->wVarFlags) + L" type " +
             TypeDesc(info, var->elemdescVar.tdesc);
      if (var->varkind == VAR_CONST) out += L" = " + Value(*var->lpvarValue);
      info->ReleaseVarDesc(var);
      out += L"\n";
    }
    for (UINT i = 0; i < funcs; ++i) {
      FUNCDESC* func = nullptr;
      Check(info->GetFuncDesc(i, &func), L"reading a method");
      std::vector<BSTR> names(static_cast<size_t>(func->cParams) + 1);
      UINT count = 0;
      Check(info->GetNames(func->memid, names.data(), static_cast<UINT>(names.size()), &count), L"reading names");
      out += L"  func " + (count ? std::wstring(names[0]) : L"?") + L" id " + std::to_wstring(func->memid) +
             L" slot " + std::to_wstring(func->oVft / sizeof(void*)) + L" kind " + std::to_wstring(func->funckind) +
             L" invoke " + std::to_wstring(func->invkind) + L" call " + std::to_wstring(func->callconv) +
             L" flags " + std::to_wstring(func->wFuncFlags) + L" optional " + std::to_wstring(func->cParamsOpt) +
             L" returns " + TypeDesc(info, func->elemdescFunc.tdesc) + L"\n";
      const bool setter = (func->invkind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) != 0;
      for (SHORT p = 0; p < func->cParams; ++p) {
        const ELEMDESC& param = func->lprgelemdescParam[p];
        const bool named = static_cast<UINT>(p) + 1 < count && !(setter && p + 1 == func->cParams);
        out += L"    param " + (named ? std::wstring(names[p + 1]) : std::wstring(L"(unnamed)")) + L" type " +
               TypeDesc(info, param.tdesc) + L" flags " + std::to_wstring(param.paramdesc.wParamFlags);
        if ((param.paramdesc.wParamFlags & PARAMFLAG_FHASDEFAULT) && param.paramdesc.pparamdescex)
          out += L" default " + Value(param.paramdesc.pparamdescex->varDefaultValue);
        out += L"\n";
      }
      for (UINT n = 0; n < count; ++n) SysFreeString(names[n]);
      info->ReleaseFuncDesc(func);
    }
    return out;
  }
};

// The written library must say what the compiled one says, its types in
// the stated order.
void Compare(ITypeLib* source, const wchar_t* path) {
  Ref<ITypeLib> written;
  Check(LoadTypeLibEx(path, REGKIND_NONE, &written), std::wstring(L"reading back ") + path);
  Describer fromSource, fromWritten;
  std::wstring expected = fromSource.Library(source), actual = fromWritten.Library(written);
  Require(written->GetTypeInfoCount() == ARRAYSIZE(kTypeOrder), L"the written library holds another number of types");
  for (UINT i = 0; i < ARRAYSIZE(kTypeOrder); ++i) {
    Ref<ITypeInfo> sourceType, writtenType;
    sourceType.p = FindType(source, kTypeOrder[i]);
    Check(written->GetTypeInfo(i, &writtenType), L"reading a written type");
    expected += fromSource.Type(sourceType);
    actual += fromWritten.Type(writtenType);
  }
  if (expected != actual) {
    fwprintf(stderr, L"TypeLibWriter: the written library differs from the compiled one.\n"
                     L"compiled (in the written order):\n%ls\nwritten:\n%ls\n",
             expected.c_str(), actual.c_str());
    throw Failure{L"comparing the written library", E_FAIL};
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4 || (wcscmp(argv[3], L"win32") != 0 && wcscmp(argv[3], L"win64") != 0)) {
    fwprintf(stderr, L"usage: TypeLibWriter <compiled library> <library to write> win32|win64\n");
    return 2;
  }
  const SYSKIND target = wcscmp(argv[3], L"win32") == 0 ? SYS_WIN32 : SYS_WIN64;
  CoInitialize(nullptr);
  int status = 0;
  try {
    Ref<ITypeLib> source;
    Check(LoadTypeLibEx(argv[1], REGKIND_NONE, &source), std::wstring(L"loading ") + argv[1]);
    DeleteFileW(argv[2]);
    Ref<ICreateTypeLib2> written;
    Check(CreateTypeLib2(target, argv[2], &written), std::wstring(L"creating ") + argv[2]);
    Writer(source, written, target == SYS_WIN64 ? 8 : 4).Write();
    written.p->Release();
    written.p = nullptr;
    if (target == SYS_WIN32) MendVtableSizes(argv[2], source);
    Compare(source, argv[2]);
  } catch (const Failure& failure) {
    fwprintf(stderr, L"TypeLibWriter: %ls failed (0x%08lX)\n", failure.what.c_str(),
             static_cast<unsigned long>(failure.hr));
    status = 1;
  }
  CoUninitialize();
  return status;
}
