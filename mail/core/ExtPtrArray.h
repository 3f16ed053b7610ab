// Growable arrays: object pointers (owning only on request) and int32 values.
#pragma once
#include "core/MailObject.h"

class ExtPtrArray {
public:
    ExtPtrArray();
    ExtPtrArray(int capacity, int growth);
    virtual ~ExtPtrArray();

    // Copies are ruled out because two arrays would free the same block.
    ExtPtrArray(const ExtPtrArray&) = delete;
    ExtPtrArray& operator=(const ExtPtrArray&) = delete;

    // An owning array deletes its items when it is destroyed.
    void setOwnsObjects(bool owns) { m_ownsObjects = owns; }
    bool ownsObjects() const { return m_ownsObjects; }

    int getSize() const { return m_count; }
    int getCapacity() const { return m_capacity; }
    int getGrowthStep() const { return m_growth; }

    // Items are anything with a virtual destructor, typically MailObject descendants.
    template <class T> T* elementAtAs(int i) const { return static_cast<T*>(elementAt(i)); }
    MailObject* elementAt(int i) const;
    MailObject* lastElement() const;

    bool appendPtr(MailObject* p);
    void insertAt(int i, MailObject* p);
    void setAt(int i, MailObject* p);
    // Hands the item to the caller undeleted, even from an owning array; null for a bad index.
    MailObject* removeAt(int i);
    MailObject* removeLast();
    // Forgets the items but keeps the slots for reuse.
    void removeAllNoDelete();
    void removeAllObjects();

private:
    bool growByOne();
    void ensureSlots();

    // Slots to add at the next enlargement, raised after each one until it reaches its cap.
    int m_growth;
    int m_capacity;
    int m_count;
    // Null after default construction; entries from m_count on may hold stale pointers.
    MailObject** m_slots;
    // Consulted by the destructor; removals and overwrites ignore it.
    bool m_ownsObjects;
};

class ExtIntArray {
public:
    ExtIntArray(int capacity, int growth);
    virtual ~ExtIntArray();

    ExtIntArray(const ExtIntArray&) = delete;
    ExtIntArray& operator=(const ExtIntArray&) = delete;

    int getSize() const { return m_count; }
    int getCapacity() const { return m_capacity; }
    int elementAt(int i) const;
    bool append(int value);
    void removeAt(int i);

private:
    int m_growth;
    int m_capacity;
    int m_count;
    int* m_values;
};
