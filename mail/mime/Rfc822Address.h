// One mailbox of an address header field (display name and address), and the
// forgiving parser of address lists.
#pragma once

#include "core/MailObject.h"
#include "core/StringBuffer.h"

class ExtPtrArray;

class Rfc822ParseHelp
{
public:
    virtual ~Rfc822ParseHelp() {}
};

class Rfc822Address : public Rfc822ParseHelp, public MailObject
{
public:
    Rfc822Address(const char* name, const char* address);
    explicit Rfc822Address(const char* text);
    ~Rfc822Address() override;

    // A new object for one mailbox text, or null when nothing valid is in it.
    static Rfc822Address* parseOne(const StringBuffer& text);

    const char* getAddress() const { return m_address.getString(); }
    void appendAddress(StringBuffer& out) const { out.appendSb(m_address); }
    StringBuffer* getAddressBuffer() { return &m_address; }
    const char* getName() const { return m_name.getString(); }
    void setName(const char* text) { m_name.setString(text); }
    void appendDecodedName(StringBuffer& out) const;
    void emitDecoded(StringBuffer& out) const;
    void emitRaw(StringBuffer& out) const;
    bool isValid() const { return m_valid; }

    bool m_valid;
    StringBuffer m_name;
    StringBuffer m_address;

private:
    void parse(const char* text);
    void finishName();
};

// Appends the empty groups ("Undisclosed recipients:;") of an address list,
// which name no mailbox but belong in the field all the same.
void appendEmptyGroups(const char* text, StringBuffer& out);

// Parses a comma-separated list (groups "name: a, b;" included) into list:
// Rfc822Address objects when asObjects, else StringBuffers with the addresses.
// Returns the number of valid addresses found, duplicates dropped by dedupe included.
int parseAddressList(const char* text, bool asObjects, ExtPtrArray& list, bool dedupe);
