// The lenient XML reader: structure, text runs, references, instructions,
// malformed input, nesting limits and files in several encodings.
#include "core/DataBuffer.h"
#include "core/ParseEngine.h"
#include "core/ProgressMonitor.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"
#include "core/XmlParser.h"
#include "RecordingLog.h"
#include "XmlTestTree.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <memory>
#include <vector>
#include <string>

namespace {

RootPtr parse(const std::string& text, bool trim = false, RecordingLog* log = nullptr)
{
    StringBuffer sb(text.c_str());
    TreeNode* root = nullptr;
    EXPECT_TRUE(parseXmlSb(sb, log, nullptr, &root, trim));
    return RootPtr(root);
}

std::string attr(TreeNode* node, const char* name)
{
    StringBuffer v;
    return node && node->getAttributeValue(name, v) ? std::string(v.getString()) : std::string("<none>");
}

TEST(XmlParser, StructureAndLeniency)
{
    RootPtr mismatched = parse("<a>text</b>");
    ASSERT_TRUE(mismatched);
    EXPECT_STREQ("a", mismatched->getTag());
    EXPECT_STREQ("text", mismatched->getContentPtr());

    RootPtr unclosed = parse("<a><b>t");
    ASSERT_TRUE(unclosed);
    EXPECT_STREQ("a", unclosed->getTag());
    ASSERT_EQ(1, unclosed->getNumChildren());
    EXPECT_STREQ("t", unclosed->getChild(0)->getContentPtr());

    RootPtr two = parse("<first/><second>2</second>");
    ASSERT_TRUE(two);
    EXPECT_STREQ("second", two->getTag());

    RootPtr laterUnfinished = parse("<done/><open><x>");
    ASSERT_TRUE(laterUnfinished);
    EXPECT_STREQ("done", laterUnfinished->getTag());

    EXPECT_EQ(nullptr, parse("just text, no elements").get());
    EXPECT_EQ(nullptr, parse("").get());
    StringBuffer sb("<a/>");
    EXPECT_FALSE(parseXmlSb(sb, nullptr, nullptr, nullptr, false));

    RecordingLog log;
    RootPtr badClose = parse("<a><b>x</b <c/></a>", false, &log);
    ASSERT_TRUE(badClose);
    EXPECT_TRUE(log.hasError("Error in closing tag"));
    EXPECT_EQ("b", log.value("error_tag"));
}

TEST(XmlParser, TextRuns)
{
    struct Case {
        const char* text;
        bool trim;
        const char* content;
    } cases[] = {
        {"<a> x  y </a>", true, "x  y"},
        {"<a> x  y </a>", false, " x  y "},
        {"<a>x<b/>y</a>", true, "x y"},
        {"<a>1 &lt; 2 &amp;&amp; 3 &gt; 2</a>", true, "1 < 2 && 3 > 2"},
        // Each reference is decoded once, also when later runs join the content.
        {"<a>&amp;lt;<b/>more</a>", true, "&lt; more"},
        {"<a>&quot;&apos;&#233;&#x20AC;&#65;</a>", true, "\"'\xC3\xA9\xE2\x82\xAC" "A"},
        {"<a>&unknown; &#xD800; &#0; & alone</a>", true, "&unknown; &#xD800; &#0; & alone"},
        {"<a><![CDATA[<raw> &amp;]]></a>", true, "<raw> &amp;"},
        {"<a><![CDATA[one]]><![CDATA[two]]></a>", true, "onetwo"},
        {"<a><![CDATA[x]]>after</a>", true, "x after"},
        {"<a><![CDATA[never closed", true, "never closed"},
    };
    for (const Case& c : cases) {
        RootPtr root = parse(c.text, c.trim);
        ASSERT_TRUE(root) << c.text;
        EXPECT_STREQ(c.content, root->getContentPtr()) << c.text;
    }
    EXPECT_TRUE(parse("<a><![CDATA[x]]></a>")->isCdata());
}

TEST(XmlParser, Attributes)
{
    RootPtr root = parse("<e a=\"1\" b='two words' c=\"x &amp;lt; y\" 9d=\"n\" f=\"&#233;\" e=bare/>");
    ASSERT_TRUE(root);
    EXPECT_EQ("1", attr(root.get(), "a"));
    EXPECT_EQ("two words", attr(root.get(), "b"));
    EXPECT_EQ("x &lt; y", attr(root.get(), "c"));
    EXPECT_EQ("n", attr(root.get(), "A9d"));
    // Unquoted, a value runs on to the next quote character, here to the end of the text.
    EXPECT_EQ("bare/>", attr(root.get(), "e"));
    EXPECT_EQ("\xC3\xA9", attr(root.get(), "f"));
    EXPECT_EQ(0, root->getNumChildren());

    // An unquoted value runs on to the next quote character of the text, tags included.
    RootPtr unquoted = parse("<r><a x=1>text</a><b y=\"2\"/></r>");
    ASSERT_TRUE(unquoted);
    ASSERT_EQ(1, unquoted->getNumChildren());
    EXPECT_EQ("1>text</a><b y=", attr(unquoted->getChild(0), "x"));
    EXPECT_EQ("", attr(unquoted->getChild(0), "A2"));
    EXPECT_STREQ("", unquoted->getChild(0)->getContentPtr());
}

TEST(XmlParser, DeclarationReader)
{
    // In the XML declaration an unquoted value ends only at white space or a quote.
    EXPECT_FALSE(parse("<?xml standalone=yes?><r/>"));
    RootPtr spaced = parse("<?xml standalone=yes ?><r/>");
    ASSERT_TRUE(spaced);
    EXPECT_EQ("yes", attr(spaced->getDocument()->m_declaration, "standalone"));

    // The declaration is "<?xml" and a blank; with a TAB it is kept as another instruction.
    RootPtr tabbed = parse("<?xml\tversion=\"1.0\"?><r/>");
    ASSERT_TRUE(tabbed);
    EXPECT_EQ(nullptr, tabbed->getDocument()->m_declaration);
    ASSERT_TRUE(tabbed->getDocument()->m_otherInstructions);
    EXPECT_STREQ("<?xml\tversion=\"1.0\"?>\n", tabbed->getDocument()->m_otherInstructions->getString());
}

TEST(XmlParser, InstructionsDoctypeAndComments)
{
    const std::string doc = "<?xml version=\"1.0\" encoding='utf-8' standalone=\"yes\"?>\n"
                            "<?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\"?>\n"
                            "<?app do this?>\n"
                            "<!DOCTYPE r [ <!ELEMENT r (#PCDATA)> <!ENTITY e \"<x>\"> ]>\n"
                            "<!-- a comment with <tags> -->\n"
                            "<r>v<!-- inner --></r>";
    RootPtr root = parse(doc, true);
    ASSERT_TRUE(root);
    TreeInfo* info = root->getDocument();
    ASSERT_TRUE(info->m_declaration);
    EXPECT_EQ("utf-8", attr(info->m_declaration, "encoding"));
    ASSERT_EQ(1, info->m_styleSheets.getSize());
    ASSERT_TRUE(info->m_docType);
    EXPECT_STREQ("<!DOCTYPE r [ <!ELEMENT r (#PCDATA)> <!ENTITY e \"<x>\"> ]>\n", info->m_docType->getString());
    ASSERT_TRUE(info->m_otherInstructions);
    EXPECT_STREQ("<?app do this?>\n", info->m_otherInstructions->getString());
    EXPECT_STREQ("v", root->getContentPtr());
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"
              "<?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\" ?>\r\n"
              "<!DOCTYPE r [ <!ELEMENT r (#PCDATA)> <!ENTITY e \"<x>\"> ]>\n\r\n"
              "<?app do this?>\n\r\n"
              "\r\n<r>v</r>\r\n",
              xml(root.get()));

    RecordingLog log;
    RootPtr cut = parse("<first/><second><x/><!-- never closed <third/>", false, &log);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(log.hasError("Unclosed comment"));
    EXPECT_STREQ("first", cut->getTag());

    RecordingLog dtdLog;
    RootPtr noDtdEnd = parse("<!DOCTYPE r [ <!ELEMENT r>", false, &dtdLog);
    EXPECT_FALSE(noDtdEnd);
    EXPECT_TRUE(dtdLog.hasError("Failed to parse DTD"));

    // An instruction without its "?>" is passed over without a word in the log.
    RecordingLog piLog;
    RootPtr openInstruction = parse("<r>v</r><?app never closed", false, &piLog);
    ASSERT_TRUE(openInstruction);
    EXPECT_STREQ("r", openInstruction->getTag());
    EXPECT_EQ("", piLog.text());
}

TEST(XmlParser, ScannerPositionAndProgress)
{
    const std::string text = "<a><b>1</b><c>2</c></a>";
    ParseEngine scanner;
    scanner.setString(("prefix " + text).c_str());
    scanner.setPosition(7);
    struct Sink : ProgressEventSink {
        void percentDone(int percent, bool&) override { m_percents.push_back(percent); }
        void heartbeat(bool&) override {}
        std::vector<int> m_percents;
    } sink;
    ProgressMonitor monitor(&sink);
    TreeNode* root = nullptr;
    ASSERT_TRUE(parseXmlTree(scanner, nullptr, &monitor, &root, true));
    RootPtr owned(root);
    ASSERT_TRUE(root);
    EXPECT_EQ(2, root->getNumChildren());
    EXPECT_EQ((int64_t)text.size(), monitor.getTotal());
    // Closing tags report how far the text has been read.
    ASSERT_FALSE(sink.m_percents.empty());
    EXPECT_GT(sink.m_percents.front(), 0);
    EXPECT_LT(sink.m_percents.front(), 100);
    EXPECT_EQ(text.size(), (size_t)monitor.getDone());
    EXPECT_TRUE(scanner.atEnd());
}

TEST(XmlParser, DeepNestingIsReadWhole)
{
    const int levels = 1500;
    std::string deep;
    for (int i = 0; i < levels; ++i)
        deep += "<n>";
    RecordingLog log;
    RootPtr root = parse(deep, false, &log);
    ASSERT_TRUE(root);
    EXPECT_EQ("", log.text());
    int depth = 1;
    for (TreeNode* n = root.get(); n->getNumChildren() > 0; n = n->getChild(0))
        ++depth;
    EXPECT_EQ(levels, depth);
}

TEST(XmlParser, SerializedTreesReadBackTheSame)
{
    const std::string doc = "<?xml version=\"1.0\"?><root a=\"&lt;&amp;&quot;'\"><item id=\"1\">caf\xC3\xA9 &amp; bar</item>"
                            "<item id=\"2\"><![CDATA[x]]>y]]></item><empty/><q>'\"&lt;&gt;</q></root>";
    RootPtr first = parse(doc, true);
    ASSERT_TRUE(first);
    std::string once = xml(first.get());
    RootPtr second = parse(once, true);
    ASSERT_TRUE(second);
    EXPECT_EQ(once, xml(second.get()));
    EXPECT_EQ("<&\"'", attr(second.get(), "a"));

    // Found by fuzzing: a tag cleaned down to "!x" was written as "<!x", which reads back as a declaration.
    RootPtr bang = parse("<[!x k='1'>t</[!x>", true);
    ASSERT_TRUE(bang);
    EXPECT_STREQ("x", bang->getTag());
    RootPtr bangAgain = parse(xml(bang.get()), true);
    ASSERT_TRUE(bangAgain);
    EXPECT_EQ(xml(bang.get()), xml(bangAgain.get()));
    EXPECT_STREQ("'\"<>", second->getChild(3)->getContentPtr());
}

// Inputs the fuzzer found (its seeds now), each with what its text gave before: what the writer
// writes reads back to the same text (trimmed, as the layout adds white space between elements),
// the fuzzer's own check.
TEST(XmlParser, InputsFoundByFuzzingReadBackTheSame)
{
    const char* const seeds[] = {
        // A DOCTYPE cut off by the end of the text was written open: read again, it took in
        // what was written after it (instructions, the document element).
        "unclosed-doctype-after-instruction",
        "unclosed-doctype-after-elements",
        "unclosed-doctype-with-subset",
        // An attribute name cleaned down to "-" was written as "-", which reads back as "A-".
        "attribute-name-cleaned-to-dash-among-instructions",
    };
    for (const char* name : seeds) {
        SCOPED_TRACE(name);
        std::string text;
        FILE* f = fopen((std::string(GW_XML_SEEDS) + name).c_str(), "rb");
        ASSERT_TRUE(f);
        char chunk[4096];
        for (size_t n; (n = fread(chunk, 1, sizeof(chunk), f)) > 0;)
            text.append(chunk, n);
        fclose(f);
        ASSERT_FALSE(text.empty());
        // As the fuzzer reads it: trimmed when the first byte is odd.
        RootPtr first = parse(text, (text[0] & 1) != 0);
        ASSERT_TRUE(first);
        const std::string once = xml(first.get());
        RootPtr second = parse(once, true);
        ASSERT_TRUE(second);
        const std::string twice = xml(second.get());
        RootPtr third = parse(twice, true);
        ASSERT_TRUE(third);
        EXPECT_EQ(twice, xml(third.get()));
    }

    // The document type keeps what was read; only its writing is closed.
    RootPtr open = parse("<r><!DOCTYPE r [ <!ENTITY");
    ASSERT_TRUE(open);
    ASSERT_TRUE(open->getDocument()->m_docType);
    EXPECT_STREQ("<!DOCTYPE r [ <!ENTITY\n", open->getDocument()->m_docType->getString());
    EXPECT_EQ("<!DOCTYPE r [ <!ENTITY>>\n\r\n\r\n<r />\r\n", xml(open.get()));

    // The name the seed attribute-name-cleaned-to-dash holds.
    RootPtr dash = parse("<dc )-] 9=\"n\"/>");
    ASSERT_TRUE(dash);
    EXPECT_EQ("", attr(dash.get(), "A-"));
    EXPECT_EQ("n", attr(dash.get(), "A9"));
}

// Files are read from the working directory and removed again.
class XmlFile : public ::testing::Test {
protected:
    void write(const std::string& bytes)
    {
        FILE* f = fopen(m_path, "wb");
        ASSERT_TRUE(f);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    void TearDown() override { remove(m_path); }
    RootPtr load()
    {
        TreeNode* root = nullptr;
        EXPECT_TRUE(parseXmlFile(m_path, nullptr, nullptr, &root, true));
        return RootPtr(root);
    }
    static std::string utf16(const std::string& ascii, bool bigEndian)
    {
        std::string out;
        for (char c : ascii) {
            out += bigEndian ? '\0' : c;
            out += bigEndian ? c : '\0';
        }
        return out;
    }
    const char* m_path = "mailcodecs_xml_test.xml";
};

TEST_F(XmlFile, EncodingsAreBroughtToUtf8)
{
    const std::string body = "<?xml version=\"1.0\" encoding=\"utf-16\"?><r a=\"v\">hi</r>";
    struct Case {
        const char* name;
        std::string bytes;
        std::string content;
        std::string encoding;
    } cases[] = {
        {"utf-16le bom", "\xFF\xFE" + utf16(body, false), "hi", "utf-8"},
        {"utf-16be bom", "\xFE\xFF" + utf16(body, true), "hi", "utf-8"},
        {"utf-8 bom", "\xEF\xBB\xBF<?xml version=\"1.0\"?><r>caf\xC3\xA9</r>", "caf\xC3\xA9", "<none>"},
        {"latin-1 declared", "<?xml version='1.0' encoding = \"ISO-8859-1\" ?><r>caf\xE9</r>", "caf\xC3\xA9",
         "ISO-8859-1"},
        {"windows-1252 declared", "<?xml version=\"1.0\" encoding='windows-1252'?><r>\x80 5</r>", "\xE2\x82\xAC 5",
         "windows-1252"},
        {"unknown charset kept as is", "<?xml version=\"1.0\" encoding=\"x-nonsense\"?><r>\xE9</r>", "\xE9",
         "x-nonsense"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.bytes);
        RootPtr root = load();
        ASSERT_TRUE(root);
        EXPECT_EQ(c.content, std::string(root->getContentPtr()));
        EXPECT_EQ(c.encoding, attr(root->getDocument()->m_declaration, "encoding"));
    }
}

TEST_F(XmlFile, Utf16WithoutByteOrderMarkIsNotConverted)
{
    // Its bytes stay as they are: the 0 byte after the first '<' ends the text, so no element.
    write(utf16("<?xml version=\"1.0\" encoding=\"utf-16\"?><r>hi</r>", false));
    EXPECT_FALSE(load());
}

TEST_F(XmlFile, MissingFileFails)
{
    TreeNode* root = nullptr;
    EXPECT_FALSE(parseXmlFile("no-such-dir/none.xml", nullptr, nullptr, &root, true));
    EXPECT_EQ(nullptr, root);
    DataBuffer empty;
    EXPECT_FALSE(normalizeXmlToUtf8(empty));
}

} // namespace
