// The XML element tree: elements (TreeNode) with one text content each,
// attributes in insertion order, children, and the document (TreeInfo) that
// holds the declaration, style-sheet instructions, other instructions and
// the document type. The document element owns its TreeInfo.
#pragma once

#include "core/ExtPtrArray.h"
#include "core/MailObject.h"

class StringBuffer;
class DataBuffer;
class StringPair;
class ExtIntArray;
class TreeNode;

const unsigned char kTreeLiveMagic = 0xCE;
const unsigned char kTreeDeadMagic = 0x31;

// One document. Not owned by anyone but its root node.
class TreeInfo : public MailObject {
public:
    TreeInfo();
    ~TreeInfo() override;
    TreeInfo(const TreeInfo&) = delete;
    TreeInfo& operator=(const TreeInfo&) = delete;

    bool isLive() const { return m_magic == kTreeLiveMagic; }

    unsigned char m_magic;
    TreeNode* m_root;                   // the document element (not owned)
    TreeNode* m_declaration;            // owned; tagged "xml", may be null
    ExtPtrArray m_styleSheets;          // owned TreeNodes tagged "xml-stylesheet"
    StringBuffer* m_otherInstructions;  // owned, may be null; each followed by "\n"
    StringBuffer* m_docType;            // owned, may be null; each followed by "\n"
    int m_refCount;                     // references held by cursors on nodes of this document
};

// Attribute list: names and values back to back in one text, with their lengths.
class AttributeSet {
public:
    AttributeSet();
    virtual ~AttributeSet();
    AttributeSet(const AttributeSet&) = delete;
    AttributeSet& operator=(const AttributeSet&) = delete;

    bool isValid() const { return m_lengths && m_text; }
    int getCount() const;
    // Appends a pair (never replaces); false when memory runs out.
    bool add(const char* name, int nameLength, const char* value, int valueLength);
    // Name and value of attribute i; false when out of range.
    bool getAt(int i, StringBuffer* name, StringBuffer* value) const;
    // Index of the first attribute of that name (exact comparison), or -1.
    int find(const char* name) const;
    bool hasNameValue(const char* name, const char* value) const;
    void removeAt(int i);
    // " name="value"" for each attribute, values escaped.
    void serialize(StringBuffer& out) const;
    static void appendEscapedValue(const char* value, int n, StringBuffer& out);

private:
    // Offset of attribute i's name in the text.
    int offsetOf(int i) const;

    ExtIntArray* m_lengths;  // name length, value length, per attribute
    StringBuffer* m_text;
};

class TreeNode : public MailObject {
public:
    TreeNode(const char* tag, const char* content);
    ~TreeNode() override;
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    bool isLive() const { return m_magic == kTreeLiveMagic; }

    // Creating and linking.
    static TreeNode* createRoot(const char* tag);
    static TreeNode* createChild(TreeNode* parent, const char* tag);
    bool appendChild(TreeNode* child);
    void setTag(const char* tag);
    void addAttribute(const char* name, const char* value);
    void removeAttribute(const char* name);
    void setContent(const char* text);
    void setCdata(bool on) { m_cdata = on; }
    bool isCdata() const { return m_cdata; }
    // Replaces the declared encoding of the document (creating a declaration when missing).
    void setDeclEncoding(const char* encoding);

    // Reading.
    const char* getTag() const;
    const char* getContentPtr() const;
    int getContentLength() const;
    int getContentInt() const;
    bool hasContent() const;
    StringBuffer* getOrCreateContent();
    int getNumChildren() const;
    TreeNode* getChild(int i) const;
    TreeNode* getFirstChild() const { return getChild(0); }
    TreeNode* getParent() const { return m_parent; }
    TreeNode* getNextSibling() const { return m_next; }
    TreeNode* getPrevSibling() const { return m_prev; }
    TreeNode* getRoot() const;
    TreeInfo* getDocument() const { return m_doc; }
    bool hasChildList() const { return m_children != nullptr; }
    int getNumAttributes() const;
    bool getAttributeAt(int i, StringBuffer& name, StringBuffer& value) const;
    bool getAttributeValue(const char* name, StringBuffer& out) const;
    bool hasAttrWithValue(const char* name, const char* value) const;
    bool hasAttrPair(const StringPair& pair) const;
    bool attrMatches(const char* name, const char* pattern) const;
    TreeNode* findChildWithTag(const char* tag, const StringPair* pair) const;
    TreeNode* getNthChildWithTag(int n, const char* tag) const;
    TreeNode* getNthChildWithContent(int n, const char* text) const;

    // Breadth-first searches of the subtree (this node included). With a
    // non-null after, nodes up to and including after are skipped.
    TreeNode* searchAllForTag(TreeNode* after, const char* tag);
    TreeNode* searchForTag(TreeNode* after, const char* tag, const char* attrName, const char* pattern);
    TreeNode* searchForContent(TreeNode* after, const char* tag, const char* pattern);
    // Appends the base64-decoded content of every node (or a data part for
    // nodes marked src="ext"), in breadth-first order.
    void collectBase64Content(DataBuffer& out, ExtPtrArray* parts);

    // References held by cursors.
    bool addTreeRef();
    bool releaseTreeRef();
    int getTreeRefCount() const;
    void releaseRoot();

    // Appends the XML text of this node and its subtree. position is the
    // node's index among its siblings, depth its nesting level.
    void createXml(StringBuffer& out, int position, int depth);

private:
    enum SearchKind { kByTag, kByTagAndAttr, kByTagAndContent };
    TreeNode* search(TreeNode* after, SearchKind kind, const char* tag, const char* attrName, const char* pattern);
    bool matches(SearchKind kind, const char* tag, const char* attrName, const char* pattern) const;
    // Serializer steps for one node; returns true when children follow.
    bool writeOpening(StringBuffer& out, int position, int depth);
    void writeClosing(StringBuffer& out, int depth) const;
    void writePreamble(StringBuffer& out);

    TreeInfo* m_doc;
    StringBuffer* m_tag;
    AttributeSet* m_attributes;
    StringBuffer* m_content;
    int m_refCount;
    bool m_cdata;
    ExtPtrArray* m_children;
    TreeNode* m_parent;
    TreeNode* m_next;
    TreeNode* m_prev;
    unsigned char m_magic;
};
