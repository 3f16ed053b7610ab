// Properties: a neutral, comparable and archivable form of an appointment's
// and a recurrence rule's values, so that an occurrence can be compared with
// its pattern value by value and only the differences kept.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDateTime.h"
#include "classlib/OleVariant.h"

enum {
    DARA_PROP_START = 0,
    DARA_PROP_FINISH = 1,
    DARA_PROP_DESCRIPTION = 2,
    DARA_PROP_CLR_BACKGROUND = 3,
    DARA_PROP_CLR_DURATION = 4,
    DARA_PROP_CLR_FOREGROUND = 5,
    DARA_PROP_IMAGES = 6,
    DARA_PROP_ALLDAY = 7,
    DARA_PROP_RULE_DATE_START = 100,
    DARA_PROP_RULE_TIME_START = 101,
    DARA_PROP_RULE_TIME_FINISH = 102,
    DARA_PROP_RULE_LIMIT_TYPE = 103,
    DARA_PROP_RULE_LIMIT_COUNT = 104,
    DARA_PROP_RULE_LIMIT_DATE = 105,
    DARA_PROP_RULE_1 = 106,
    DARA_PROP_RULE_2 = 107,
    DARA_PROP_RULE_3 = 108,
    DARA_PROP_RULE_4 = 109,
    DARA_PROP_RULE_5 = 110,
    DARA_PROP_RULE_6 = 111,
};

class CDARAAppointmentBaseProperty : public CObject {
    DECLARE_SERIAL(CDARAAppointmentBaseProperty)
public:
    CDARAAppointmentBaseProperty() = default;
    virtual BOOL IsValid() const { return FALSE; }
    virtual CDARAAppointmentBaseProperty& CopyFrom(const CDARAAppointmentBaseProperty&) { return *this; }
    virtual BOOL IsEqual(const CDARAAppointmentBaseProperty& other) const { return this == &other; }
    virtual BOOL IsNotEqual(const CDARAAppointmentBaseProperty& other) const { return !IsEqual(other); }
    // A new property of this one's class holding a copy of its value; null
    // when the class cannot be created. The caller owns it.
    CDARAAppointmentBaseProperty* CreateCopy() const;
};

// One value held as a VARIANT. The getters convert; a value that cannot be
// converted answers the type's zero value and clears *pOk instead of
// throwing, so a hostile or mistyped property cannot raise during a paint.
class CDARAAppointmentProperty : public CDARAAppointmentBaseProperty {
    DECLARE_SERIAL(CDARAAppointmentProperty)
public:
    CDARAAppointmentProperty() = default;
    explicit CDARAAppointmentProperty(const COleDateTime& value);
    explicit CDARAAppointmentProperty(double value);
    explicit CDARAAppointmentProperty(bool value);
    explicit CDARAAppointmentProperty(LPCWSTR value);
    explicit CDARAAppointmentProperty(const CString& value) : CDARAAppointmentProperty(static_cast<LPCWSTR>(value)) {}
    explicit CDARAAppointmentProperty(int value);

    BOOL IsValid() const override { return m_Value.vt != VT_EMPTY; }
    CDARAAppointmentBaseProperty& CopyFrom(const CDARAAppointmentBaseProperty& other) override;
    BOOL IsEqual(const CDARAAppointmentBaseProperty& other) const override;
    void Serialize(CArchive& ar) override;

    COleDateTime GetDate(BOOL* pOk = nullptr) const;
    int GetInt(BOOL* pOk = nullptr) const;
    BOOL GetBool(BOOL* pOk = nullptr) const;
    CString GetString(BOOL* pOk = nullptr) const;
    // Whether the value converts to the given type.
    BOOL ConvertsTo(VARTYPE type) const;
    const VARIANT& GetValue() const { return m_Value; }

protected:
    BOOL Convert(VARTYPE type, COleVariant& out) const;
    COleVariant m_Value;
};

class CDARAAppointmentPropertyImages : public CDARAAppointmentBaseProperty {
    DECLARE_SERIAL(CDARAAppointmentPropertyImages)
public:
    CDARAAppointmentPropertyImages() = default;
    explicit CDARAAppointmentPropertyImages(const CList<int, int>& images);

    BOOL IsValid() const override { return TRUE; }
    CDARAAppointmentBaseProperty& CopyFrom(const CDARAAppointmentBaseProperty& other) override;
    BOOL IsEqual(const CDARAAppointmentBaseProperty& other) const override;
    void Serialize(CArchive& ar) override;
    void GetImages(CList<int, int>& images) const;

protected:
    CList<int, int> m_Images;
};

// Properties by ID; the list owns them.
class CDARAAppointmentPropertyList : public CObject {
    DECLARE_SERIAL(CDARAAppointmentPropertyList)
public:
    CDARAAppointmentPropertyList();
    ~CDARAAppointmentPropertyList() override { RemoveAll(); }
    CDARAAppointmentPropertyList(const CDARAAppointmentPropertyList&) = delete;
    CDARAAppointmentPropertyList& operator=(const CDARAAppointmentPropertyList&) = delete;

    // FALSE when the ID is taken: the property then stays with the caller.
    BOOL Add(UINT id, CDARAAppointmentBaseProperty* property);
    // Deletes the property under the ID; FALSE when there is none.
    BOOL Remove(UINT id);
    void RemoveAll();
    INT_PTR GetCount() const { return m_Map.GetCount(); }
    BOOL PropertyExists(UINT id) const;
    CDARAAppointmentBaseProperty* Get(UINT id) const;
    // A value property of the given ID, or null (also for another class).
    CDARAAppointmentProperty* GetValue(UINT id) const;
    POSITION GetStartPosition() const { return m_Map.GetStartPosition(); }
    void GetNextProperty(POSITION& pos, UINT& id, CDARAAppointmentBaseProperty*& property) const;
    CDARAAppointmentBaseProperty*& operator[](UINT id) { return m_Map[id]; }

    void CopyFrom(const CDARAAppointmentPropertyList& other);
    virtual BOOL IsEqual(const CDARAAppointmentPropertyList& other) const;
    virtual BOOL IsNotEqual(const CDARAAppointmentPropertyList& other) const { return !IsEqual(other); }
    void Serialize(CArchive& ar) override;

protected:
    CMap<UINT, UINT, CDARAAppointmentBaseProperty*, CDARAAppointmentBaseProperty*> m_Map;
};
