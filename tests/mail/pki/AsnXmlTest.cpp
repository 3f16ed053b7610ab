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
#include "pki/AsnXml.h"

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

    // Truncated, followed by garbage, or nested beyond the cap: no tree, no XML.
    DataBuffer cut, trailing, deep;
    loadFixture("alice.der", cut);
    trailing.appendBuffer(cut);
    trailing.appendChar(0x05);
    cut.shorten(10);
    for (int i = 0; i < 200; ++i) {
        deep.appendChar(0x30);
        deep.appendChar(0x80);
    }
    deep.appendCharN(0, 400);
    for (DataBuffer* bad : {&cut, &trailing, &deep}) {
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
