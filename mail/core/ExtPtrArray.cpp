/*
 * Holds pointers and ints in heap blocks that are replaced by larger ones as items arrive.
 * Whatever lengthens the pointer array goes through growByOne, which raises m_count first and
 * leaves its caller to fill the new slot. A failed allocation keeps the old block and its items.
 * Single removals from the pointer array close the gap and hand the pointer back; only
 * removeAllObjects deletes items, and the destructor calls it when the array owns them.
 */
#include "core/ExtPtrArray.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
const int kDefaultGrowth = 5;
const int kMaxPtrGrowth = 100000;
const int kMaxIntGrowth = 500000;
// Keeps a block's byte size within int range: with 8-byte pointers the limit is 268435455 slots.
const int kMaxSlots = 0x7FFFFFFF / static_cast<int>(sizeof(void*));

MailObject** allocSlots(int n) {
    if (n <= 0 || n > kMaxSlots) return nullptr;
    return static_cast<MailObject**>(calloc(static_cast<size_t>(n), sizeof(MailObject*)));
}
}  // namespace

ExtPtrArray::ExtPtrArray()
    : m_growth(kDefaultGrowth), m_capacity(0), m_count(0), m_slots(nullptr), m_ownsObjects(false) {}

ExtPtrArray::ExtPtrArray(int capacity, int growth)
    : m_growth(growth < 1 ? kDefaultGrowth : growth), m_capacity(0), m_count(0), m_slots(nullptr),
      m_ownsObjects(false) {
    if (capacity < 1) capacity = kDefaultGrowth;
    m_slots = allocSlots(capacity);
    if (m_slots) m_capacity = capacity;
}

ExtPtrArray::~ExtPtrArray() {
    if (m_ownsObjects) removeAllObjects();
    free(m_slots);
    m_slots = nullptr;
    m_growth = m_capacity = m_count = 0;
}

MailObject* ExtPtrArray::elementAt(int i) const {
    if (!m_slots || i < 0 || i >= m_count) return nullptr;
    return m_slots[i];
}

MailObject* ExtPtrArray::lastElement() const { return m_count > 0 ? elementAt(m_count - 1) : nullptr; }

// A default-constructed array allocates nothing until its first growth; a failure here leaves the
// capacity at 0.
void ExtPtrArray::ensureSlots() {
    if (m_slots) return;
    m_slots = allocSlots(kDefaultGrowth);
    m_capacity = m_slots ? kDefaultGrowth : 0;
}

bool ExtPtrArray::growByOne() {
    // When the first five slots cannot be had, the enlargement below tries again.
    ensureSlots();
    if (m_count >= kMaxSlots - 1) return false;
    int n = m_count + 1;
    if (n <= m_capacity) {
        m_count = n;
        return true;
    }
    // Added in 64 bits because capacity plus step can exceed an int.
    long long newCap = static_cast<long long>(m_capacity) + m_growth;
    // A step of 1 only just fits the new item, so one spare slot is added: capacity 4 gives 5,
    // then 6.
    if (newCap <= n) newCap = static_cast<long long>(n) + 1;
    if (newCap > kMaxSlots) newCap = kMaxSlots;
    MailObject** slots = allocSlots(static_cast<int>(newCap));
    if (!slots) return false;
    if (m_count > 0) memcpy(slots, m_slots, static_cast<size_t>(m_count) * sizeof(MailObject*));
    free(m_slots);
    m_slots = slots;
    m_capacity = static_cast<int>(newCap);
    // The step follows the capacity, so blocks double (5, 10, 20, 40 slots) until the step reaches
    // 100000 and growth turns linear.
    if (m_growth < kMaxPtrGrowth) m_growth = m_capacity < kMaxPtrGrowth ? m_capacity : kMaxPtrGrowth;
    m_count = n;
    return true;
}

bool ExtPtrArray::appendPtr(MailObject* p) {
    if (!growByOne()) return false;
    m_slots[m_count - 1] = p;
    return true;
}

void ExtPtrArray::insertAt(int i, MailObject* p) {
    if (i < 0) i = 0;
    if (i > m_count) i = m_count;
    if (!growByOne()) return;
    // m_count already includes the new slot: inserting at 1 among three items makes it 4, so two
    // items move.
    int moved = m_count - 1 - i;
    if (moved > 0) memmove(m_slots + i + 1, m_slots + i, static_cast<size_t>(moved) * sizeof(MailObject*));
    m_slots[i] = p;
}

// Pads with nulls up to i: index 4 on two items appends three. A pointer already at i is
// overwritten, not deleted.
void ExtPtrArray::setAt(int i, MailObject* p) {
    if (i < 0) return;
    while (m_count <= i) {
        if (!appendPtr(nullptr)) return;
    }
    m_slots[i] = p;
}

MailObject* ExtPtrArray::removeAt(int i) {
    if (!m_slots || m_count == 0 || i < 0 || i >= m_count) return nullptr;
    MailObject* item = m_slots[i];
    int moved = m_count - 1 - i;
    if (moved > 0) memmove(m_slots + i, m_slots + i + 1, static_cast<size_t>(moved) * sizeof(MailObject*));
    --m_count;
    return item;
}

MailObject* ExtPtrArray::removeLast() { return m_count > 0 ? removeAt(m_count - 1) : nullptr; }

void ExtPtrArray::removeAllNoDelete() { m_count = 0; }

void ExtPtrArray::removeAllObjects() {
    for (int i = 0; i < m_count; ++i) {
        if (m_slots[i]) {
            MailObject* item = m_slots[i];
            // Cleared first, so a destructor that looks back into the array finds null here.
            m_slots[i] = nullptr;
            delete item;
        }
    }
    m_count = 0;
}

ExtIntArray::ExtIntArray(int capacity, int growth)
    : m_growth(growth), m_capacity(0), m_count(0), m_values(nullptr) {
    if (capacity < 1) capacity = 2;
    m_values = static_cast<int*>(malloc(static_cast<size_t>(capacity) * sizeof(int)));
    if (m_values) m_capacity = capacity;
}

ExtIntArray::~ExtIntArray() {
    free(m_values);
    m_values = nullptr;
    m_capacity = m_count = 0;
}

// An index out of range reads as 0, the same as a stored 0.
int ExtIntArray::elementAt(int i) const {
    if (i < 0 || i >= m_count || !m_values) return 0;
    return m_values[i];
}

bool ExtIntArray::append(int value) {
    if (m_count + 1 > m_capacity) {
        long long newCap = static_cast<long long>(m_capacity) + m_growth;
        // Covers a step of zero or less: with capacity 2 and step 0 the third value gets 3 slots,
        // and the step becomes 3.
        if (newCap < m_count + 1) newCap = m_count + 1;
        if (newCap > 0x7FFFFFFF / static_cast<long long>(sizeof(int))) return false;
        int* values = static_cast<int*>(malloc(static_cast<size_t>(newCap) * sizeof(int)));
        if (!values) return false;
        if (m_count > 0) memcpy(values, m_values, static_cast<size_t>(m_count) * sizeof(int));
        free(m_values);
        m_values = values;
        m_capacity = static_cast<int>(newCap);
        if (m_growth < kMaxIntGrowth) m_growth = m_capacity < kMaxIntGrowth ? m_capacity : kMaxIntGrowth;
    }
    m_values[m_count++] = value;
    return true;
}

void ExtIntArray::removeAt(int i) {
    if (i < 0 || i >= m_count) return;
    int moved = m_count - 1 - i;
    if (moved > 0) memmove(m_values + i, m_values + i + 1, static_cast<size_t>(moved) * sizeof(int));
    --m_count;
}
