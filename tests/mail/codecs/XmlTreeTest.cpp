// The XML element tree: building, attributes, searches, references and the serializer.
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/StringBuffer.h"
#include "core/StringPair.h"
#include "core/TreeNode.h"
#include "XmlTestTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The expected strings fix the layout exactly: CRLF line ends, one CRLF before the document
// element, four blanks per level, and " />" for an element with neither content nor children. An
// element with content only stays on one line.
TEST(XmlTree, SerializerLayout)
{
    RootPtr lone(TreeNode::createRoot("a"));
    EXPECT_EQ("\r\n<a />\r\n", xml(lone.get()));

    RootPtr text(TreeNode::createRoot("a"));
    // All five characters with predefined XML entities are escaped in content, both kinds of
    // quotes included.
    text->setContent("x<y & \"q\" 'p' >");
    EXPECT_EQ("\r\n<a>x&lt;y &amp; &quot;q&quot; &apos;p&apos; &gt;</a>\r\n", xml(text.get()));

    RootPtr parent(TreeNode::createRoot("a"));
    TreeNode::createChild(parent.get(), "b");
    EXPECT_EQ("\r\n<a>\r\n    <b />\r\n</a>\r\n", xml(parent.get()));

    RootPtr mixed(TreeNode::createRoot("r"));
    TreeNode* c1 = TreeNode::createChild(mixed.get(), "c");
    c1->setContent("one");
    TreeNode* c2 = TreeNode::createChild(mixed.get(), "d");
    c2->addAttribute("k", "v");
    TreeNode::createChild(c2, "e")->setContent("deep");
    EXPECT_EQ("\r\n<r>\r\n    <c>one</c>\r\n    <d k=\"v\">\r\n        <e>deep</e>\r\n    </d>\r\n</r>\r\n",
              xml(mixed.get()));

    // An empty tag could not be read back as XML, so the writer puts "nothing" in its place.
    RootPtr untagged(TreeNode::createRoot(""));
    EXPECT_EQ("\r\n<nothing />\r\n", xml(untagged.get()));
}

TEST(XmlTree, IndentationStopsAtDepthFifty)
{
    RootPtr root(TreeNode::createRoot("n"));
    TreeNode* node = root.get();
    for (int i = 0; i < 60; ++i)
        node = TreeNode::createChild(node, "n");
    StringBuffer out;
    // Only the innermost node is written, with its real depth of 60 passed in. At four blanks per
    // level that would be 240, but the indentation is capped at 50 levels, hence the 200 blanks
    // expected.
    node->createXml(out, 1, 60);
    EXPECT_EQ(std::string(200, ' ') + "<n />\r\n", std::string(out.getString()));
}

TEST(XmlTree, DeclarationPreambleAndCdata)
{
    RootPtr root(TreeNode::createRoot("doc"));
    TreeInfo* doc = root->getDocument();
    doc->m_declaration = new TreeNode("xml", nullptr);
    // Added out of order on purpose of the check below: the writer must put version, encoding and
    // standalone in the order XML requires, whatever the order they were added in.
    doc->m_declaration->addAttribute("standalone", "yes");
    doc->m_declaration->addAttribute("version", "1.0");
    doc->m_declaration->addAttribute("encoding", "utf-8");
    TreeNode* sheet = new TreeNode("xml-stylesheet", nullptr);
    sheet->addAttribute("href", "s.xsl");
    doc->m_styleSheets.appendPtr(sheet);
    // The text is written as it stands and followed by a CRLF, so its own line feed shows up as
    // "\n\r\n" in the expected output.
    doc->m_docType = new StringBuffer("<!DOCTYPE doc>\n");
    // "]]>" would end a CDATA section early. The writer splits it over two sections, "a]]" and
    // ">b", which join to the same text when read.
    root->setContent("a]]>b");
    root->setCdata(true);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"
              "<?xml-stylesheet href=\"s.xsl\" ?>\r\n"
              "<!DOCTYPE doc>\n\r\n"
              "\r\n<doc><![CDATA[a]]]]><![CDATA[>b]]></doc>\r\n",
              xml(root.get()));

    RootPtr bare(TreeNode::createRoot("x"));
    // There is no declaration yet, so setting the encoding has to create one, with version 1.0
    // filled in.
    bare->setDeclEncoding("utf-8");
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n\r\n<x />\r\n", xml(bare.get()));
}

TEST(XmlTree, Attributes)
{
    RootPtr n(TreeNode::createRoot("e"));
    // Names are cleaned when added: a leading digit gets an "A" in front ("A1st"), a blank is
    // dropped ("ab"), and an attribute with an empty name is not stored. Duplicates are kept,
    // which makes the count below five: A1st, ab, k, k and v.
    n->addAttribute("1st", "digit");
    n->addAttribute("a b", "blank");
    n->addAttribute("k", "first");
    n->addAttribute("k", "second");
    n->addAttribute("", "ignored");
    n->addAttribute("v", "a&b \"q\" <t> &#233; &#x41;");
    StringBuffer value;
    EXPECT_TRUE(n->getAttributeValue("A1st", value));
    EXPECT_STREQ("digit", value.getString());
    EXPECT_TRUE(n->getAttributeValue("ab", value));
    EXPECT_STREQ("blank", value.getString());
    EXPECT_TRUE(n->getAttributeValue("k", value));
    EXPECT_STREQ("first", value.getString());
    // A plain lookup returns the first "k", while this test looks at the duplicates as well. Names
    // and patterns are both case-sensitive.
    EXPECT_TRUE(n->hasAttrWithValue("k", "second"));
    EXPECT_FALSE(n->hasAttrWithValue("K", "second"));
    EXPECT_TRUE(n->attrMatches("k", "sec*"));
    EXPECT_FALSE(n->attrMatches("k", "SEC*"));
    StringPair pair("k", "first");
    EXPECT_TRUE(n->hasAttrPair(pair));
    EXPECT_EQ(5, n->getNumAttributes());
    // Values are always escaped, references included: they hold text.
    EXPECT_EQ("\r\n<e A1st=\"digit\" ab=\"blank\" k=\"first\" k=\"second\" "
              "v=\"a&amp;b &quot;q&quot; &lt;t&gt; &amp;#233; &amp;#x41;\" />\r\n",
              xml(n.get()));
    // Removes both attributes named "k", taking the count from five to three.
    n->removeAttribute("k");
    EXPECT_FALSE(n->getAttributeValue("k", value));
    EXPECT_EQ(3, n->getNumAttributes());
    // A failed lookup must leave the caller's buffer unchanged, so a default put there beforehand
    // survives.
    StringBuffer untouched("same");
    RootPtr none(TreeNode::createRoot("z"));
    EXPECT_FALSE(none->getAttributeValue("k", untouched));
    EXPECT_STREQ("same", untouched.getString());
}

// Tree a(b(d, e), c(f)) with each node's tag "n" and its letter as content.
RootPtr letterTree(std::vector<TreeNode*>& nodes)
{
    RootPtr a(TreeNode::createRoot("n"));
    a->setContent("a");
    TreeNode* b = TreeNode::createChild(a.get(), "n");
    b->setContent("b");
    TreeNode* c = TreeNode::createChild(a.get(), "n");
    c->setContent("c");
    TreeNode* d = TreeNode::createChild(b, "n");
    d->setContent("d");
    // This node is tagged "m", unlike the others, so searches for "n" pass over it.
    TreeNode* e = TreeNode::createChild(b, "m");
    e->setContent("e");
    e->addAttribute("id", "e-1");
    TreeNode* f = TreeNode::createChild(c, "n");
    f->setContent("f");
    // Stored level by level, so indexes 0 to 5 are a to f, the order the searches follow. The
    // pointers are valid only while the caller keeps the returned root.
    nodes = {a.get(), b, c, d, e, f};
    return a;
}

TEST(XmlTree, SearchesGoLevelByLevel)
{
    std::vector<TreeNode*> nodes;
    RootPtr a = letterTree(nodes);
    std::string order;
    // Null starts the search at the root itself, and passing the last hit resumes after it. The
    // result lacks "e" because of its tag.
    for (TreeNode* hit = a->searchAllForTag(nullptr, "n"); hit; hit = a->searchAllForTag(hit, "n"))
        order += hit->getContentPtr();
    EXPECT_EQ("abcdf", order);
    EXPECT_EQ(nodes[4], a->searchForTag(nullptr, "m", "id", "e-*"));
    EXPECT_EQ(nullptr, a->searchForTag(nullptr, "m", "id", "x*"));
    EXPECT_EQ(nodes[5], a->searchForContent(nullptr, "n", "f"));
    EXPECT_EQ(nodes[3], a->searchForContent(nodes[1], "n", "d"));
    // The search goes forward only: b comes before d in level order, so starting from d does not
    // find it.
    EXPECT_EQ(nullptr, a->searchForContent(nodes[3], "n", "b"));
    EXPECT_EQ(nullptr, a->searchForContent(nullptr, "n", nullptr));
    EXPECT_EQ(nullptr, a->searchAllForTag(nodes[5], "n"));
    // Sibling links and child lookups.
    EXPECT_EQ(nodes[2], nodes[1]->getNextSibling());
    EXPECT_EQ(nodes[1], nodes[2]->getPrevSibling());
    EXPECT_EQ(a.get(), nodes[5]->getRoot());
    EXPECT_EQ(nodes[3], nodes[1]->findChildWithTag("n", nullptr));
    StringPair id("id", "e-1");
    EXPECT_EQ(nodes[4], nodes[1]->findChildWithTag("m", &id));
    // The index is zero-based and counts direct children only: b is 0 and c is 1, while d and f
    // are not counted, so index 2 finds nothing.
    EXPECT_EQ(nodes[2], a->getNthChildWithTag(1, "n"));
    EXPECT_EQ(nullptr, a->getNthChildWithTag(2, "n"));
    EXPECT_EQ(nodes[2], a->getNthChildWithContent(0, "c"));
}

TEST(XmlTree, AppendChildMovesSubtreesBetweenDocuments)
{
    RootPtr a(TreeNode::createRoot("a"));
    TreeNode* b = TreeNode::createChild(a.get(), "b");
    EXPECT_FALSE(a->appendChild(b));  // already in this document
    EXPECT_EQ(1, a->getNumChildren());

    // A raw pointer, because appendChild below makes this tree part of a's tree, which then
    // deletes it; a RootPtr would delete it a second time.
    TreeNode* other = TreeNode::createRoot("other");
    TreeNode* inner = TreeNode::createChild(other, "inner");
    // References are counted for the whole document, so one taken on the inner node shows at its
    // root. When the tree moves, the count moves too: a's 0 becomes 1.
    inner->addTreeRef();
    EXPECT_EQ(1, other->getTreeRefCount());
    ASSERT_TRUE(b->appendChild(other));
    EXPECT_EQ(a->getDocument(), other->getDocument());
    EXPECT_EQ(a->getDocument(), inner->getDocument());
    EXPECT_EQ(a.get(), inner->getRoot());
    EXPECT_EQ(1, a->getTreeRefCount());
    EXPECT_FALSE(inner->appendChild(a.get()));  // no cycles
    EXPECT_TRUE(inner->releaseTreeRef());
    EXPECT_EQ(0, a->getTreeRefCount());
    // With the count back at 0 there is nothing left to release, and the call reports that.
    EXPECT_FALSE(inner->releaseTreeRef());
    EXPECT_EQ("\r\n<a>\r\n    <b>\r\n        <other>\r\n            <inner />\r\n        </other>\r\n    </b>\r\n</a>\r\n",
              xml(a.get()));
}

TEST(XmlTree, ReleaseRootDestroysTheTree)
{
    // Held by a raw pointer since releaseRoot, called on the child, deletes the whole tree;
    // neither pointer may be used afterwards.
    TreeNode* root = TreeNode::createRoot("r");
    TreeNode* child = TreeNode::createChild(root, "c");
    EXPECT_TRUE(child->addTreeRef());
    EXPECT_TRUE(child->releaseTreeRef());
    EXPECT_EQ(0, child->getTreeRefCount());
    child->releaseRoot();  // destroys root, its document and child; nothing may leak (ASan checks)
}

TEST(XmlTree, VeryDeepTreesSerializeAndDie)
{
    TreeNode* root = TreeNode::createRoot("d");
    TreeNode* node = root;
    const int depth = 10000;
    for (int i = 0; i < depth; ++i)
        node = TreeNode::createChild(node, "d");
    node->setContent("leaf");
    StringBuffer out;
    root->createXml(out, 0, 0);
    std::string text(out.getString(), (size_t)out.getSize());
    EXPECT_NE(std::string::npos, text.find("<d>leaf</d>"));
    size_t closes = 0;
    for (size_t pos = text.find("</d>"); pos != std::string::npos; pos = text.find("</d>", pos + 1))
        ++closes;
    // Every element has a child or content, so none is self-closed: 10000 nested ones plus the
    // root give 10001 closing tags.
    EXPECT_EQ((size_t)depth + 1, closes);
    delete root;
}

TEST(XmlTree, CollectBase64Content)
{
    RootPtr r(TreeNode::createRoot("r"));
    r->setContent("SGVs");  // Hel
    TreeNode::createChild(r.get(), "a")->setContent("bG8s");  // lo,
    TreeNode* ext = TreeNode::createChild(r.get(), "b");
    // With src="ext" the content is not base64 but a zero-based index into the parts, so "1" picks
    // " world" and "zero" must not appear. Pieces are joined in document order: "Hel", "lo,", "
    // world", "!".
    ext->setContent("1");
    ext->addAttribute("src", "ext");
    TreeNode::createChild(TreeNode::createChild(r.get(), "c"), "d")->setContent("IQ==");  // !
    DataBuffer part0, part1;
    part0.append("zero", 4);
    part1.append(" world", 6);
    ExtPtrArray parts;
    parts.appendPtr(&part0);
    parts.appendPtr(&part1);
    DataBuffer out;
    r->collectBase64Content(out, &parts);
    EXPECT_EQ("Hello, world!", std::string((const char*)out.getData(), out.getSize()));
    // The parts live on the stack, so the array is emptied without deleting them.
    parts.removeAllNoDelete();
}

} // namespace
