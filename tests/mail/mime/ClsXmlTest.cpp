// The XML API object's file loading and binary content, as its call log and results show them.
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"
#include "mime/ClsXml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string logOf(ClsXml& x)
{
    StringBuffer text;
    x.callLog().getLogText(text);
    return text.getString();
}

} // namespace

// LoadXmlFile logs its own context, the file name and its outcome, without the frame values of
// the other API calls.
TEST(ClsXml, LoadXmlFileLogsItsContextFileNameAndOutcome)
{
    const char* path = "clsxml_load_test.xml";
    FILE* f = fopen(path, "wb");
    ASSERT_TRUE(f);
    fputs("<root><a>1</a></root>", f);
    fclose(f);
    ClsXml x;
    ASSERT_TRUE(x.LoadXml(path, false));  // a short name ending in .xml is loaded as a file
    EXPECT_TRUE(x.tagEquals("root"));
    std::string log = logOf(x);
    EXPECT_NE(log.find("LoadXmlFile"), std::string::npos) << log;
    EXPECT_NE(log.find(path), std::string::npos) << log;
    EXPECT_NE(log.find("Success."), std::string::npos) << log;
    EXPECT_EQ(log.find("DllDate"), std::string::npos) << log;
    remove(path);

    EXPECT_FALSE(x.LoadXmlFile("no_such_file_here.xml", false));
    log = logOf(x);
    EXPECT_NE(log.find("Failed."), std::string::npos) << log;
    EXPECT_TRUE(x.tagEquals("root"));  // the cursor stays where it was
}

// Binary content: deflated bytes come back inflated; content that does not inflate is no success.
TEST(ClsXml, BinaryContentReportsAFailedStep)
{
    struct Case {
        const char* xml;
        bool inflate;
        bool ok;
        const char* bytes;  // the content when ok
    } cases[] = {
        {"<r>aGVsbG8=</r>", false, true, "hello"},
        {"<r>y0jNyclXyEAnAQ==</r>", true, true, "hello hello hello hello"},
        {"<r>aGVsbG8=</r>", true, false, nullptr},  // "hello" is no deflated data
        {"<r></r>", true, true, ""},               // no content: nothing to do
    };
    for (const auto& c : cases) {
        ClsXml x;
        ASSERT_TRUE(x.LoadXml(c.xml, false)) << c.xml;
        DataBuffer out;
        EXPECT_EQ(x.GetBinaryContent(out, c.inflate, false, nullptr), c.ok) << c.xml;
        if (c.ok) {
            EXPECT_EQ(std::string((const char*)out.getData(), out.getSize()), c.bytes) << c.xml;
        }
    }
}
