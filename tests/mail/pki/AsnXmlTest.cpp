// The XML form of ASN.1 and the XML object's path language over it: a
// certificate rendered as XML and queried with MailPath, escaping of
// hostile strings, and DER that must not render at all.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PkiTestHelp.h"
#include "core/XString.h"
#include "mime/ClsXml.h"
#include "pki/Asn1.h"
#include "pki/AsnItem.h"
#include "pki/AsnXml.h"
#include "core/ContentCoding.h"
#include "core/ExtPtrArray.h"

namespace {

std::string utf8(XString& x) { return x.getUtf8(); }

std::unique_ptr<ClsXml> certificateXml()
{
    DataBuffer der;
    EXPECT_TRUE(loadFixture("alice.der", der));
    StringBuffer xml;
    Logger log;
    EXPECT_TRUE(derToXml(der, xml, log)) << logText(log);
    std::unique_ptr<ClsXml> x(new ClsXml);
    EXPECT_TRUE(x->LoadXml(xml.getString(), true));
    return x;
}

TEST(AsnXml, PathsWalkACertificate)
{
    auto x = certificateXml();
    ASSERT_TRUE(x->tagEquals("sequence"));
    struct {
        const char* path;
        bool ok;
        const char* result;
    } cases[] = {
        // Breadth-first: the issuer's CN comes before the subject's.
        {"sequence|/C/oid,2.5.4.3|..|utf8|*", true, "Test Mail CA"},
        {"sequence|sequence[1]|set|sequence|oid|*", true, "2.5.4.3"},
        {"sequence|sequence[3]|/C/oid,2.5.4.3|..|utf8|*", true, "Alice M\xC3\xBCller"},
        {"sequence|int|*", true, "00A1B2C3D4"},
        {"sequence|/C/oid,1.2.840.113549.1.9.*|..|ia5|*", true, "alice@example.com"},
        {"sequence|contextSpecific|(tag)", true, "0"},
        {"sequence|contextSpecific|(nosuch)", false, ""},
        {"/T/bits|..|sequence[1]|oid|*", true, "1.2.840.113549.1.1.11"},
        {"sequence|sequence[9]|*", false, ""},
        {"/A/contextSpecific,tag|*", false, ""},
        {"sequence|", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        XString out;
        EXPECT_EQ(x->MailPath(c.path, out), c.ok);
        EXPECT_EQ(utf8(out), c.result);
        // Paths without "$" leave the cursor where it was.
        EXPECT_TRUE(x->tagEquals("sequence"));
        EXPECT_EQ(x->get_NumChildren(), 3);
    }
    XString out;
    x->MailPath("/A/contextSpecific,tag|*", out);
    StringBuffer log;
    x->callLog().getLogText(log);
    EXPECT_NE(std::string(log.getString()).find("InvalidCmd"), std::string::npos) << log.getString();

    // "$" moves the cursor.
    ASSERT_TRUE(x->MailPath("sequence|sequence[3]|$", out));
    EXPECT_EQ(x->get_NumChildren(), 3); // the subject Name's three RDNs
    x->moveToRoot();
    EXPECT_EQ(x->get_NumChildren(), 3);
}

TEST(AsnXml, CursorsShareTheirDocument)
{
    std::unique_ptr<ClsXml> fresh(new ClsXml);
    EXPECT_TRUE(fresh->tagEquals("unnamed"));
    EXPECT_EQ(fresh->get_NumChildren(), 0);

    auto x = certificateXml();
    std::unique_ptr<ClsXml> child(x->getChild(0));
    ASSERT_TRUE(child);
    x.reset(); // the document lives on in the other cursor
    EXPECT_TRUE(child->tagEquals("sequence"));
    EXPECT_TRUE(child->moveToParent());
    EXPECT_EQ(child->get_NumChildren(), 3);
    std::unique_ptr<ClsXml> copy(child->copyCursor());
    child.reset();
    XString out;
    EXPECT_TRUE(copy->MailPath("sequence|int|*", out));
}

TEST(AsnXml, StringsAreEscapedAndBadDerDoesNotRender)
{
    // A UTF8String that tries to smuggle an element into the XML.
    const std::string evil = "</utf8><octets src=\"ext\">0</octets><utf8>&x";
    DataBuffer der;
    der.appendChar(0x30);
    der.appendChar((unsigned char)(evil.size() + 2));
    der.appendChar(0x0C);
    der.appendChar((unsigned char)evil.size());
    der.append(evil.data(), (unsigned)evil.size());
    StringBuffer xml;
    LogNull log;
    ASSERT_TRUE(derToXml(der, xml, log));
    ClsXml x;
    ASSERT_TRUE(x.LoadXml(xml.getString(), true));
    EXPECT_EQ(x.get_NumChildren(), 1);
    XString out;
    ASSERT_TRUE(x.MailPath("utf8|*", out));
    EXPECT_EQ(utf8(out), evil);
    EXPECT_FALSE(x.MailPath("octets|*", out));

    // Truncated or nested beyond the cap: no tree, no XML. (A complete
    // certificate followed by other bytes renders the certificate: the form
    // holds the first item and what it contains.)
    DataBuffer cut, trailing, deep;
    loadFixture("alice.der", cut);
    trailing.appendBuffer(cut);
    trailing.appendChar(0x05);
    {
        StringBuffer one;
        EXPECT_TRUE(derToXml(trailing, one, log));
        ClsXml cert;
        ASSERT_TRUE(cert.LoadXml(one.getString(), true));
        EXPECT_EQ(cert.get_NumChildren(), 3); // tbsCertificate, algorithm, signature: no NULL beside them
    }
    cut.shorten(10);
    for (int i = 0; i < 200; ++i) {
        deep.appendChar(0x30);
        deep.appendChar(0x80);
    }
    deep.appendCharN(0, 400);
    for (DataBuffer* bad : {&cut, &deep}) {
        StringBuffer none;
        EXPECT_FALSE(derToXml(*bad, none, log));
        EXPECT_TRUE(none.isEmpty());
    }
    // BER with indefinite lengths and a constructed OCTET STRING is read.
    const unsigned char ber[] = {0x30, 0x80, 0x24, 0x80, 0x04, 0x02, 'a', 'b', 0x04, 0x01, 'c', 0x00, 0x00, 0x00, 0x00};
    std::unique_ptr<Asn1> tree(Asn1::decode(ber, sizeof ber, log));
    ASSERT_TRUE(tree);
    DataBuffer octets;
    ASSERT_TRUE(tree->child(0)->getOctets(octets));
    EXPECT_TRUE(octets.equalsBytes("abc", 3));
}

} // namespace

namespace {

DataBuffer* hexBytes(const char* hex)
{
    DataBuffer* b = new DataBuffer;
    StringBuffer h(hex);
    h.removeCharOccurances(' ');
    h.decodeHexInto(*b);
    return b;
}

} // namespace

// The renderings the form fixes, item by item.
TEST(AsnXml, ItemsRenderAsTheFormSays)
{
    struct {
        const char* der;
        bool ok;
        const char* xml; // the whole text, or a message of the log on failure
    } cases[] = {
        {"05 00", true, "<null />"},
        {"01 01 FF", true, "<bool>1</bool>"},
        {"01 01 01", true, "<bool>0</bool>"},
        {"02 00", false, "Invalid ASN.1 - cannot decode integer."},
        {"02 02 00 80", true, "<int>0080</int>"},
        {"03 01 00", false, "Invalid ASN.1 - cannot decode bit string."},
        {"03 02 07 80", true, "<bits n=\"1\">80</bits>"},
        {"03 02 04 FF", true, "<bits n=\"4\">F0</bits>"},
        {"06 03 2A 86 48", true, "<oid>1.2.840</oid>"},
        {"06 03 88 37 03", true, "<oid>2.999.3</oid>"},
        {"0D 02 05 81", true, "<relativeOid>5</relativeOid>"},
        {"24 80 04 02 41 42 04 01 43 00 00", true, "<octets>QUJD\r\n</octets>"},
        {"A0 03 02 01 05", true, "<contextSpecific tag=\"0\" constructed=\"1\"><int>05</int></contextSpecific>"},
        {"80 02 01 02", true, "<contextSpecific tag=\"0\" constructed=\"0\">AQI=\r\n</contextSpecific>"},
        {"81 00", true, "<contextSpecific tag=\"1\" constructed=\"0\" />"},
        {"5F 21 01 41", true, "<application tag=\"33\" constructed=\"0\">QQ==\r\n</application>"},
        {"18 01 41", true, "<universal tag=\"24\" constructed=\"0\">QQ==\r\n</universal>"},
        {"0C 04 F0 9F 98 80", true, "<utf8>\xEF\x98\x80</utf8>"},
        {"0C 00", false, "Invalid ASN.1 - cannot decode UTF-8 string."},
        {"13 03 61 3C 62", true, "<printable>a&lt;b</printable>"},
        {"31 00", true, "<set></set>"},
        // Several top-level items (the first primitive) share one sequence.
        {"05 00 02 01 07", true, "<sequence><null /><int>07</int></sequence>"},
        {"9F 81 80 80 80 00 00", false, "cannot parse BER tag > 4 octets"},
        {"04 85 01 02 03 04 05", false, "ASN.1 length should not be more than 4 bytes in definite long-form."},
        {"30 05 02 01 01", false, "ASN data length exceeds remaining number of bytes available."},
        {"", false, "Failed to decode DER -- number of bytes in DER is zero."},
    };
    // Quietly the text is written as the DER is read; verbosely through the
    // item tree. Both routes must say the same.
    for (bool verbose : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.der);
            SCOPED_TRACE(verbose ? "verbose" : "quiet");
            std::unique_ptr<DataBuffer> der(hexBytes(c.der));
            StringBuffer xml;
            Logger log;
            EXPECT_EQ(AsnItem::derToXml(*der, true, xml, nullptr, log, verbose), c.ok) << logText(log);
            if (c.ok) {
                EXPECT_STREQ(xml.getString(), c.xml);
            } else {
                EXPECT_NE(logText(log).find(c.xml), std::string::npos) << logText(log);
                // Nothing rendered, or a tree cut short: either way no text.
                std::string t = logText(log);
                if (der->getSize())
                    EXPECT_TRUE(t.find("DER contains no ASN.1 nodes.") != std::string::npos ||
                                t.find("The DER is cut short or malformed.") != std::string::npos)
                        << t;
                EXPECT_STREQ(xml.getString(), "");
            }
        }
    // Content shorter than stated, with nothing decoded before it: no nodes at all.
    for (bool verbose : {false, true}) {
        std::unique_ptr<DataBuffer> cut(hexBytes("30 05 02 01 01"));
        StringBuffer none;
        Logger cutLog;
        EXPECT_FALSE(AsnItem::derToXml(*cut, true, none, nullptr, cutLog, verbose));
        EXPECT_NE(logText(cutLog).find("DER contains no ASN.1 nodes."), std::string::npos) << logText(cutLog);
    }
    // Five lines of explanation for a length of more than four octets.
    std::unique_ptr<DataBuffer> der(hexBytes("04 85 01 02 03 04 05"));
    StringBuffer xml;
    Logger log;
    AsnItem::derToXml(*der, true, xml, nullptr, log, false);
    EXPECT_NE(logText(log).find("as ASN.1, and this error occurs..."), std::string::npos);
}

TEST(AsnXml, LongOctetsGoToTheExternalList)
{
    for (unsigned size : {200u, 256u, 257u, 300u}) {
        SCOPED_TRACE(size);
        DataBuffer der;
        der.appendChar(0x04);
        der.appendChar(0x82);
        der.appendChar((unsigned char)(size >> 8));
        der.appendChar((unsigned char)size);
        for (unsigned i = 0; i < size; ++i)
            der.appendChar((unsigned char)i);
        ExtPtrArray ext;
        ext.setOwnsObjects(true);
        StringBuffer xml;
        Logger log;
        ASSERT_TRUE(AsnItem::derToXml(der, true, xml, &ext, log, false));
        if (size > 256) {
            EXPECT_STREQ(xml.getString(), "<octets src=\"ext\">0</octets>");
            ASSERT_EQ(ext.getSize(), 1);
            EXPECT_TRUE(ext.elementAtAs<DataBuffer>(0)->equalsBytes(der.getData() + 4, size));
        } else {
            EXPECT_EQ(ext.getSize(), 0);
            // Base64 in lines of 80 characters, each ended by CR LF.
            std::string t = xml.getString();
            EXPECT_EQ(t.find("\r\n"), 8u + 80u) << t;
        }
    }
}

// A tree cut short is a failure, not the part that was read: no text stays,
// and a long OCTET STRING inside the cut element leaves no blob behind.
TEST(AsnXml, AnElementCutShortFailsWithNoTextAndNoBlob)
{
    DataBuffer der;
    const unsigned char head[] = {0x05, 0x00, 0x30, 0x82, 0x01, 0x35, 0x04, 0x82, 0x01, 0x2C};
    der.append(head, sizeof head);
    for (int i = 0; i < 300; ++i)
        der.appendChar((unsigned char)i);
    const unsigned char cut[] = {0x30, 0x05, 0x02, 0x01, 0x01}; // states 5 bytes, holds 3
    der.append(cut, sizeof cut);
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        ExtPtrArray ext;
        ext.setOwnsObjects(true);
        StringBuffer xml;
        Logger log;
        EXPECT_FALSE(AsnItem::derToXml(der, true, xml, &ext, log, verbose)) << xml.getString();
        EXPECT_STREQ(xml.getString(), "");
        EXPECT_EQ(ext.getSize(), 0);
        EXPECT_NE(logText(log).find("ASN data length exceeds remaining number of bytes available."), std::string::npos);
    }
}

// DER of openssl's files, rendered, read back by an XML reader alone and
// encoded again, is the DER that went in, byte for byte.
TEST(AsnXml, FormRoundTripsThroughTheDerEncoder)
{
    for (const char* name : {"alice.der", "bob.der", "ca.der", "alice-key.der", "alice.p12", "alice-legacy.p12",
                             "two-signers.p7s", "certs.p7b", "key-pbes2-aes256.p8"}) {
        SCOPED_TRACE(name);
        DataBuffer der;
        ASSERT_TRUE(loadFixture(name, der));
        ExtPtrArray ext;
        ext.setOwnsObjects(true);
        StringBuffer xml;
        Logger log;
        ASSERT_TRUE(AsnItem::derToXml(der, true, xml, &ext, log, false)) << logText(log);
        ClsXml x;
        ASSERT_TRUE(x.LoadXml(xml.getString(), false));
        std::unique_ptr<Asn1> tree(asnXmlToTree(x, &ext));
        ASSERT_TRUE(tree);
        DataBuffer again;
        ASSERT_TRUE(tree->encode(again, false, log)) << logText(log);
        EXPECT_TRUE(again.equals(der));
    }
}

// An identifier with an arc beyond 32 bits is named and left out: wrapped,
// it would read as another identifier (2^32 + 1 as 1).
TEST(AsnXml, IdentifiersThatCannotBeReadAreNamed)
{
    struct {
        const char* name;
        std::initializer_list<unsigned char> bytes;
        const char* message;
    } cases[] = {
        {"OID arc of 2^32 + 1", {0x30, 0x08, 0x06, 0x06, 0x2A, 0x90, 0x80, 0x80, 0x80, 0x01},
         "Invalid ASN.1 - cannot decode OID."},
        {"relative OID arc of 2^32 + 1", {0x30, 0x07, 0x0D, 0x05, 0x90, 0x80, 0x80, 0x80, 0x01},
         "Invalid ASN.1 - cannot decode Relative OID."},
    };
    for (const auto& c : cases) {
        for (bool verbose : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (verbose ? " (verbose)" : ""));
            DataBuffer der;
            for (unsigned char b : c.bytes)
                der.appendChar(b);
            StringBuffer xml;
            Logger log;
            AsnItem::derToXml(der, true, xml, nullptr, log, verbose);
            EXPECT_NE(logText(log).find(c.message), std::string::npos) << logText(log);
            EXPECT_EQ(std::string(xml.getString()).find("oid>"), std::string::npos) << xml.getString();
            EXPECT_EQ(std::string(xml.getString()).find("Oid>"), std::string::npos) << xml.getString();
        }
    }
    // The largest arc that fits still reads: 2.4294967215 (0xFFFFFFFF - 80).
    DataBuffer big;
    for (unsigned char b : {0x06, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F})
        big.appendChar(b);
    StringBuffer xml;
    Logger log;
    ASSERT_TRUE(AsnItem::derToXml(big, true, xml, nullptr, log, false)) << logText(log);
    EXPECT_STREQ(xml.getString(), "<oid>2.4294967215</oid>");
}
