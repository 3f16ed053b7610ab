/*
 * Holds single values and image lists as properties, and keeps them in a list that owns them by
 * ID. A value enters through a typed constructor as a VARIANT and leaves through getters that read
 * a matching type directly and otherwise go through Convert. Copying and comparing are virtual:
 * the list walks its map and calls CreateCopy or IsNotEqual on the entries, and the property's
 * class decides what that means. The archive stores each property as an object with its class, so
 * loading a list rebuilds the same subclasses.
 */
#include "officeui/planner/DARAAppointmentProperty.h"

#include "classlib/Archive.h"
#include "officeui/planner/DARAPlannerMaps.h"

IMPLEMENT_SERIAL(CDARAAppointmentBaseProperty, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CDARAAppointmentProperty, CDARAAppointmentBaseProperty, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CDARAAppointmentPropertyImages, CDARAAppointmentBaseProperty, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CDARAAppointmentPropertyList, CObject, VERSIONABLE_SCHEMA | 1)

CDARAAppointmentBaseProperty* CDARAAppointmentBaseProperty::CreateCopy() const
{
    // The runtime class is that of the actual object, so a copy made through a base pointer still
    // gets the derived class, and the virtual CopyFrom below fills in the matching data.
    CObject* made = GetRuntimeClass()->CreateObject();
    auto* copy = made ? DYNAMIC_DOWNCAST(CDARAAppointmentBaseProperty, made) : nullptr;
    if (!copy) {
        delete made;
        return nullptr;
    }
    copy->CopyFrom(*this);
    return copy;
}

CDARAAppointmentProperty::CDARAAppointmentProperty(const COleDateTime& value)
{
    // Only the day number is kept; the status of the COleDateTime is not carried along.
    m_Value.vt = VT_DATE;
    m_Value.date = value.m_dt;
}

CDARAAppointmentProperty::CDARAAppointmentProperty(double value)
{
    m_Value.vt = VT_R8;
    m_Value.dblVal = value;
}

CDARAAppointmentProperty::CDARAAppointmentProperty(bool value)
{
    m_Value.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1. IsEqual compares the raw 16 bits, so a true stored as 1 would
    // differ from one stored here.
    m_Value.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

// A null pointer is replaced before it reaches COleVariant, so the property holds a string either
// way.
CDARAAppointmentProperty::CDARAAppointmentProperty(LPCWSTR value) : m_Value(value ? value : L"") {}

CDARAAppointmentProperty::CDARAAppointmentProperty(int value)
{
    m_Value.vt = VT_I4;
    m_Value.lVal = value;
}

CDARAAppointmentBaseProperty& CDARAAppointmentProperty::CopyFrom(const CDARAAppointmentBaseProperty& other)
{
    // A property of another class is ignored without notice: the target keeps its old value, and
    // the return value does not tell.
    if (this != &other && other.IsKindOf(RUNTIME_CLASS(CDARAAppointmentProperty)))
        m_Value = static_cast<const CDARAAppointmentProperty&>(other).m_Value;
    return *this;
}

BOOL CDARAAppointmentProperty::IsEqual(const CDARAAppointmentBaseProperty& other) const
{
    if (this == &other)
        return TRUE;
    if (!other.IsKindOf(RUNTIME_CLASS(CDARAAppointmentProperty)))
        return FALSE;
    const VARIANT& a = m_Value;
    const VARIANT& b = static_cast<const CDARAAppointmentProperty&>(other).m_Value;
    // No conversion is tried: the int 1 (VT_I4) and the double 1.0 (VT_R8) are different
    // properties. Both sides must therefore be built with the same constructor to compare as
    // equal.
    if (a.vt != b.vt)
        return FALSE;
    switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return TRUE;
    case VT_BSTR: {
        // A null BSTR and one of length zero count as equal. Byte lengths with memcmp make the
        // test exact, so case matters and embedded null characters are compared too.
        const UINT la = a.bstrVal ? ::SysStringByteLen(a.bstrVal) : 0;
        const UINT lb = b.bstrVal ? ::SysStringByteLen(b.bstrVal) : 0;
        return la == lb && (la == 0 || memcmp(a.bstrVal, b.bstrVal, la) == 0);
    }
    // Signed and unsigned types of one width share the same bytes in the VARIANT union, so one
    // member serves for the whole group.
    case VT_I1: case VT_UI1: return a.bVal == b.bVal;
    case VT_I2: case VT_UI2: case VT_BOOL: return a.iVal == b.iVal;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: return a.lVal == b.lVal;
    case VT_I8: case VT_UI8: case VT_CY: return a.llVal == b.llVal;
    case VT_R4: return a.fltVal == b.fltVal;
    case VT_R8: return a.dblVal == b.dblVal;
    case VT_DATE: return a.date == b.date;
    // Interfaces are equal only when they are the same pointer; the objects behind them are not
    // asked.
    case VT_UNKNOWN: case VT_DISPATCH: return a.punkVal == b.punkVal;
    default:
        // Types this equality does not know are never equal.
        return FALSE;
    }
}

void CDARAAppointmentProperty::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_Value;
    } else {
        // Reading into a local first means that an exception from the archive leaves the old value
        // untouched.
        COleVariant value;
        ar >> value;
        m_Value = value;
    }
}

BOOL CDARAAppointmentProperty::Convert(VARTYPE type, COleVariant& out) const
{
    // VariantChangeType takes a non-const source, hence the cast. The result goes to a separate
    // variant, so m_Value keeps its type and value.
    return SUCCEEDED(::VariantChangeType(&out, const_cast<VARIANT*>(static_cast<const VARIANT*>(&m_Value)), 0, type));
}

BOOL CDARAAppointmentProperty::ConvertsTo(VARTYPE type) const
{
    COleVariant out;
    // VariantChangeType succeeds on VT_EMPTY and gives a zero value, so empty has to be ruled out
    // here. The getters have no such test: GetInt on an empty property answers 0 and sets *pOk to
    // TRUE.
    return m_Value.vt != VT_EMPTY && Convert(type, out);
}

static void SetOk(BOOL* pOk, BOOL ok)
{
    if (pOk)
        *pOk = ok;
}

// The getters read a value of the wanted type directly: occurrences copy
// every property of their pattern, so this is on the path of each query.

COleDateTime CDARAAppointmentProperty::GetDate(BOOL* pOk) const
{
    if (m_Value.vt == VT_DATE || m_Value.vt == VT_R8) {
        SetOk(pOk, TRUE);
        return COleDateTime(m_Value.vt == VT_DATE ? m_Value.date : m_Value.dblVal);
    }
    COleVariant v;
    // Other types go through a day number: an integer 2 becomes 2.0, the date two days after the
    // OLE zero date.
    const BOOL ok = Convert(VT_R8, v);
    SetOk(pOk, ok);
    return ok ? COleDateTime(v.dblVal) : COleDateTime();
}

int CDARAAppointmentProperty::GetInt(BOOL* pOk) const
{
    if (m_Value.vt == VT_I4) {
        SetOk(pOk, TRUE);
        return static_cast<int>(m_Value.lVal);
    }
    COleVariant v;
    // The conversion rounds instead of cutting off, so 2.7 gives 3. A double beyond the int range,
    // such as 3e9, fails and gives 0 with *pOk FALSE.
    const BOOL ok = Convert(VT_I4, v);
    SetOk(pOk, ok);
    return ok ? static_cast<int>(v.lVal) : 0;
}

BOOL CDARAAppointmentProperty::GetBool(BOOL* pOk) const
{
    if (m_Value.vt == VT_BOOL) {
        SetOk(pOk, TRUE);
        return m_Value.boolVal != 0;
    }
    COleVariant v;
    const BOOL ok = Convert(VT_BOOL, v);
    SetOk(pOk, ok);
    return ok && v.boolVal != 0;
}

CString CDARAAppointmentProperty::GetString(BOOL* pOk) const
{
    if (m_Value.vt == VT_BSTR) {
        SetOk(pOk, TRUE);
        // Passing the length keeps text behind an embedded null character; the converted text
        // below is read up to its first null.
        return m_Value.bstrVal ? CString(m_Value.bstrVal, static_cast<int>(::SysStringLen(m_Value.bstrVal))) : CString();
    }
    COleVariant v;
    const BOOL ok = Convert(VT_BSTR, v);
    SetOk(pOk, ok);
    return ok && v.bstrVal ? CString(v.bstrVal) : CString();
}

CDARAAppointmentPropertyImages::CDARAAppointmentPropertyImages(const CList<int, int>& images)
{
    // AddTail takes a non-const list pointer, hence the cast; the indices are appended to the
    // still empty member.
    m_Images.AddTail(const_cast<CList<int, int>*>(&images));
}

CDARAAppointmentBaseProperty& CDARAAppointmentPropertyImages::CopyFrom(const CDARAAppointmentBaseProperty& other)
{
    // The self test is needed for more than speed: GetImages clears its target first, so copying
    // an object onto itself would lose the images.
    if (this != &other && other.IsKindOf(RUNTIME_CLASS(CDARAAppointmentPropertyImages)))
        static_cast<const CDARAAppointmentPropertyImages&>(other).GetImages(m_Images);
    return *this;
}

BOOL CDARAAppointmentPropertyImages::IsEqual(const CDARAAppointmentBaseProperty& other) const
{
    if (this == &other)
        return TRUE;
    if (!other.IsKindOf(RUNTIME_CLASS(CDARAAppointmentPropertyImages)))
        return FALSE;
    // Order counts: the lists 1, 2 and 2, 1 are not equal. With the counts already the same, both
    // positions run out together.
    const auto& o = static_cast<const CDARAAppointmentPropertyImages&>(other).m_Images;
    if (o.GetCount() != m_Images.GetCount())
        return FALSE;
    POSITION a = m_Images.GetHeadPosition(), b = o.GetHeadPosition();
    while (a && b)
        if (m_Images.GetNext(a) != o.GetNext(b))
            return FALSE;
    return TRUE;
}

void CDARAAppointmentPropertyImages::Serialize(CArchive& ar)
{
    // The format is a DWORD count followed by the indices in list order; both branches must keep
    // to it.
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_Images.GetCount());
        for (POSITION pos = m_Images.GetHeadPosition(); pos;)
            ar << m_Images.GetNext(pos);
    } else {
        DWORD count = 0;
        ar >> count;
        // Each index takes four bytes: a count beyond the file is a lie, and
        // reading runs into the end of the archive rather than a huge loop.
        for (DWORD i = 0; i < count; ++i) {
            int index = 0;
            ar >> index;
            m_Images.AddTail(index);
        }
    }
}

void CDARAAppointmentPropertyImages::GetImages(CList<int, int>& images) const
{
    images.RemoveAll();
    for (POSITION pos = m_Images.GetHeadPosition(); pos;)
        images.AddTail(m_Images.GetNext(pos));
}

// The hash table has to be sized while the map is still empty, so this belongs in the constructor.
CDARAAppointmentPropertyList::CDARAAppointmentPropertyList() : m_Map(10) { m_Map.InitHashTable(17); }

BOOL CDARAAppointmentPropertyList::Add(UINT id, CDARAAppointmentBaseProperty* property)
{
    // Refusing a taken ID keeps the stored pointer from being overwritten and leaked. On TRUE the
    // list owns the property and will delete it.
    if (PropertyExists(id))
        return FALSE;
    m_Map[id] = property;
    return TRUE;
}

BOOL CDARAAppointmentPropertyList::Remove(UINT id)
{
    CDARAAppointmentBaseProperty* p = nullptr;
    if (!m_Map.Lookup(id, p))
        return FALSE;
    delete p;
    m_Map.RemoveKey(id);
    return TRUE;
}

void CDARAAppointmentPropertyList::RemoveAll()
{
    DARADeleteMapValues(m_Map);
}

BOOL CDARAAppointmentPropertyList::PropertyExists(UINT id) const
{
    CDARAAppointmentBaseProperty* p = nullptr;
    // This asks for the key, not for a property: an ID whose stored pointer is null exists here,
    // while Get answers null for it.
    return m_Map.Lookup(id, p);
}

CDARAAppointmentBaseProperty* CDARAAppointmentPropertyList::Get(UINT id) const
{
    CDARAAppointmentBaseProperty* p = nullptr;
    m_Map.Lookup(id, p);
    return p;
}

CDARAAppointmentProperty* CDARAAppointmentPropertyList::GetValue(UINT id) const
{
    CDARAAppointmentBaseProperty* p = Get(id);
    return p ? DYNAMIC_DOWNCAST(CDARAAppointmentProperty, p) : nullptr;
}

void CDARAAppointmentPropertyList::GetNextProperty(POSITION& pos, UINT& id, CDARAAppointmentBaseProperty*& property) const
{
    m_Map.GetNextAssoc(pos, id, property);
}

void CDARAAppointmentPropertyList::CopyFrom(const CDARAAppointmentPropertyList& other)
{
    if (this == &other)
        return;
    // Old properties are deleted before the copies go in, which is why copying a list onto itself
    // must return above.
    RemoveAll();
    for (POSITION pos = other.GetStartPosition(); pos;) {
        UINT id;
        CDARAAppointmentBaseProperty* p;
        other.GetNextProperty(pos, id, p);
        // The copy is deep, so neither list depends on the other's lifetime. Null entries and
        // properties that cannot be created are left out, so the copy may hold fewer entries.
        if (CDARAAppointmentBaseProperty* copy = p ? p->CreateCopy() : nullptr)
            m_Map[id] = copy;
    }
}

BOOL CDARAAppointmentPropertyList::IsEqual(const CDARAAppointmentPropertyList& other) const
{
    // Equal counts make one walk enough. With IDs 0 and 1 here and 0 and 2 there, the counts
    // match, but looking up 1 in the other list fails.
    if (GetCount() != other.GetCount())
        return FALSE;
    for (POSITION pos = GetStartPosition(); pos;) {
        UINT id;
        CDARAAppointmentBaseProperty* p;
        GetNextProperty(pos, id, p);
        if (!p)
            continue;
        CDARAAppointmentBaseProperty* q = other.Get(id);
        if (!q || p->IsNotEqual(*q))
            return FALSE;
    }
    return TRUE;
}

void CDARAAppointmentPropertyList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_Map.GetCount());
        for (POSITION pos = GetStartPosition(); pos;) {
            UINT id;
            CDARAAppointmentBaseProperty* p;
            GetNextProperty(pos, id, p);
            ar << static_cast<DWORD>(id);
            // WriteObject records the class as well, and a null pointer can be stored too, so the
            // number of records matches the count written above.
            ar.WriteObject(p);
        }
        return;
    }
    RemoveAll();
    DWORD count = 0;
    ar >> count;
    for (DWORD i = 0; i < count; ++i) {
        DWORD id = 0;
        ar >> id;
        // ReadObject checks the stored class against the one given and throws on a mismatch, which
        // is what allows the static_cast below.
        CObject* read = ar.ReadObject(RUNTIME_CLASS(CDARAAppointmentBaseProperty));
        auto* p = static_cast<CDARAAppointmentBaseProperty*>(read);
        CDARAAppointmentBaseProperty* old = nullptr;
        // The archive returns the same pointer when it meets an object it has already read;
        // without the second test the property about to be stored would be deleted.
        if (m_Map.Lookup(id, old) && old != p)
            delete old;  // read twice: the last one wins, the first is not leaked
        m_Map[id] = p;
    }
}
