/*
 * Builds, links, edits and frees the XML element tree. createRoot pairs a node with a new
 * TreeInfo, and appendChild passes that document pointer to the nodes it links in, discarding the
 * TreeInfo of a root that becomes a child. Deleting the document element deletes its TreeInfo as
 * well. Cursor references are counted twice, on the node and in its document, and the two counts
 * move together. The magic byte is tested before a document or a listed child is relied on.
 */
#include "core/TreeNode.h"

#include "core/StringBuffer.h"
#include "core/StringPair.h"
#include "core/TextSearch.h"

#include <new>
#include <string.h>

TreeInfo::TreeInfo()
    : m_magic(kTreeLiveMagic), m_root(nullptr), m_declaration(nullptr), m_otherInstructions(nullptr),
      m_docType(nullptr), m_refCount(0)
{
}

TreeInfo::~TreeInfo()
{
    m_magic = kTreeDeadMagic;
    delete m_declaration;
    m_declaration = nullptr;
    m_styleSheets.removeAllObjects();
    delete m_otherInstructions;
    m_otherInstructions = nullptr;
    delete m_docType;
    m_docType = nullptr;
    // The root is only forgotten here: it is the root's destructor that deletes this object, and
    // appendChild also does so while the former root lives on.
    m_root = nullptr;
}

TreeNode::TreeNode(const char* tag, const char* content)
    : m_doc(nullptr), m_tag(nullptr), m_attributes(nullptr), m_content(nullptr), m_refCount(0), m_cdata(false),
      m_children(nullptr), m_parent(nullptr), m_next(nullptr), m_prev(nullptr), m_magic(kTreeLiveMagic)
{
    // An empty tag or content allocates nothing; the getters return "" for a null buffer.
    if (tag && *tag)
        setTag(tag);
    if (content && *content)
        m_content = new (std::nothrow) StringBuffer(content);
}

TreeNode::~TreeNode()
{
    m_magic = kTreeDeadMagic;
    // The subtree is torn down with an explicit stack so that a deep tree
    // cannot exhaust the call stack.
    if (m_children) {
        ExtPtrArray pending;
        for (int i = 0; i < m_children->getSize(); ++i) {
            TreeNode* child = static_cast<TreeNode*>(m_children->elementAt(i));
            if (child && child->isLive())
                pending.appendPtr(child);
        }
        // Each list is emptied once its nodes are on the stack. A node therefore reaches its own
        // delete with no children listed, and its destructor does not descend again.
        m_children->removeAllNoDelete();
        while (pending.getSize() > 0) {
            TreeNode* node = static_cast<TreeNode*>(pending.removeLast());
            if (node->m_children) {
                for (int i = 0; i < node->m_children->getSize(); ++i) {
                    TreeNode* child = static_cast<TreeNode*>(node->m_children->elementAt(i));
                    if (child && child->isLive())
                        pending.appendPtr(child);
                }
                node->m_children->removeAllNoDelete();
            }
            delete node;
        }
    }
    delete m_children;
    m_children = nullptr;
    delete m_tag;
    m_tag = nullptr;
    delete m_content;
    m_content = nullptr;
    delete m_attributes;
    m_attributes = nullptr;
    m_next = m_prev = nullptr;
    m_refCount = 0;
    // Only the document element takes the TreeInfo with it. The declaration node that ~TreeInfo
    // deletes has no document of its own, so its destructor does not come back here.
    if (m_doc && m_doc->isLive() && m_doc->m_root == this)
        delete m_doc;
    m_doc = nullptr;
}

TreeNode* TreeNode::createRoot(const char* tag)
{
    TreeNode* node = new (std::nothrow) TreeNode(tag, nullptr);
    if (!node)
        return nullptr;
    TreeInfo* doc = new (std::nothrow) TreeInfo();
    if (!doc) {
        // The node has no document yet, so deleting it frees just the node.
        delete node;
        return nullptr;
    }
    doc->m_root = node;
    node->m_doc = doc;
    return node;
}

TreeNode* TreeNode::createChild(TreeNode* parent, const char* tag)
{
    // Without a parent the new node becomes the root of a document of its own.
    if (!parent)
        return createRoot(tag);
    TreeNode* node = new (std::nothrow) TreeNode(tag, nullptr);
    if (!node)
        return nullptr;
    if (!parent->appendChild(node)) {
        delete node;
        return nullptr;
    }
    return node;
}

// On true the child belongs to this tree and is freed with it; on false the caller still owns it,
// which is why createChild deletes the node then.
bool TreeNode::appendChild(TreeNode* child)
{
    if (!child || !child->isLive() || child == this)
        return false;
    if (child->m_parent && child->m_parent != this)
        return false;
    // A child that shares this document is already in the tree, possibly as an ancestor of this
    // node, so linking it again would make a duplicate or a cycle.
    if (child->m_doc && child->m_doc == m_doc)
        return false;
    // A node may not become a child inside its own subtree. Ancestors share
    // this node's document, so only nodes outside any document need the walk.
    if ((!m_doc || !child->m_doc) && child->getNumChildren() > 0) {
        for (TreeNode* up = this; up; up = up->m_parent)
            if (up == child)
                return false;
    }

    int carriedRefs = 0;
    if (child->m_doc && child->m_doc->isLive()) {
        // Cursor references move with the subtree: a root whose document counts 3, appended to a
        // document counting 2, leaves 5. The old TreeInfo goes, and with it the child's
        // declaration, style sheets and document type.
        carriedRefs = child->m_doc->m_refCount;
        if (child->m_doc->m_root == child)
            delete child->m_doc;
    }
    child->m_doc = nullptr;

    if (!m_children) {
        int capacity = 5;
        // The previous sibling's child count serves as the first capacity, since neighbouring
        // elements such as table rows often have the same shape.
        if (m_prev && m_prev->m_children && m_prev->m_children->getSize() > 0)
            capacity = m_prev->m_children->getSize();
        m_children = new (std::nothrow) ExtPtrArray(capacity, 5);
        if (!m_children)
            return false;
    }
    // The last child must be read before the append, while it is still the previous sibling of the
    // new one.
    TreeNode* last = static_cast<TreeNode*>(m_children->lastElement());
    if (!m_children->appendPtr(child))
        return false;
    if (last)
        last->m_next = child;
    child->m_prev = last;
    child->m_next = nullptr;
    child->m_parent = this;

    // Move the child's subtree into this document (a new leaf, as the
    // reader makes them, needs no walk).
    if (!child->m_children || child->m_children->getSize() == 0) {
        child->m_doc = m_doc;
        if (m_doc)
            m_doc->m_refCount += carriedRefs;
        return true;
    }
    // Every descendant still points to the document the child came from, which may have just been
    // deleted, so each one needs the new pointer.
    ExtPtrArray stack;
    stack.appendPtr(child);
    while (stack.getSize() > 0) {
        TreeNode* node = static_cast<TreeNode*>(stack.removeLast());
        node->m_doc = m_doc;
        for (int i = 0; node->m_children && i < node->m_children->getSize(); ++i)
            stack.appendPtr(node->m_children->elementAt(i));
    }
    if (m_doc)
        m_doc->m_refCount += carriedRefs;
    return true;
}

void TreeNode::setTag(const char* tag)
{
    if (!m_tag) {
        if (!tag)
            return;
        m_tag = new (std::nothrow) StringBuffer(tag);
        if (!m_tag)
            return;
    } else {
        m_tag->setString(tag ? tag : "");
    }
    // Cleaning comes first, so that an exclamation mark brought to the front by dropped characters
    // is removed too: "!!note" ends as "note".
    m_tag->keepNameChars();
    // A tag written as "<!..." would read back as a declaration, not an element.
    int bangs = 0;
    while (m_tag->charAt(bangs) == '!')
        ++bangs;
    if (bangs)
        m_tag->removeChunk(0, bangs);
}

namespace {
inline bool isNameChar(unsigned char c)
{
    // Bytes from 0x80 up pass unexamined, which keeps UTF-8 sequences whole. The parameter is
    // unsigned because a signed char would never reach that range.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80 || c == '.' ||
           c == '-' || c == '_' || c == ':' || c == '!';
}
} // namespace

// Appends the attribute even when the name is already present; use removeAttribute first to
// replace a value. A null value is stored as an empty one, and a name with no usable character
// adds nothing.
void TreeNode::addAttribute(const char* name, const char* value)
{
    if (!name || !*name)
        return;
    // The cleaned name: only name characters, with an "A" before a leading digit, '-' or '.'.
    size_t length = strlen(name);
    char small[128];
    char* heap = nullptr;
    char* clean = small;
    // Two extra bytes cover the place of the "A" and one spare, so names of up to 126 bytes need
    // no heap.
    if (length + 2 > sizeof(small)) {
        heap = new (std::nothrow) char[length + 2];
        if (!heap)
            return;
        clean = heap;
    }
    // The "A" is decided on the cleaned name: one cleaned down to "-x" would be written as "-x"
    // and read back as "A-x".
    int used = 1;  // clean[0] is the place of the "A"
    for (size_t i = 0; i < length; ++i)
        if (isNameChar((unsigned char)name[i]))
            clean[used++] = name[i];
    const char first = used > 1 ? clean[1] : 0;
    const char* stored = clean + 1;
    // For "1 st" the loop leaves "1st" from clean[1] and used at 4; the "A" fills clean[0] and
    // "A1st" is stored with length 4. For "id" used drops from 3 to 2 and the text starts at
    // clean[1].
    if ((first >= '0' && first <= '9') || first == '-' || first == '.') {
        clean[0] = 'A';
        stored = clean;
    } else {
        --used;
    }
    if (used > 0 && !m_attributes)
        m_attributes = new (std::nothrow) AttributeSet();
    if (used > 0 && m_attributes)
        m_attributes->add(stored, used, value, value ? (int)strlen(value) : 0);
    delete[] heap;
}

void TreeNode::removeAttribute(const char* name)
{
    if (!m_attributes || !name)
        return;
    // Adding never replaces, so one name can occur several times; each pass removes the first one
    // left, up to 101 in one call.
    for (int removed = 0; removed < 101; ++removed) {
        int i = m_attributes->find(name);
        if (i < 0)
            return;
        m_attributes->removeAt(i);
    }
}

// Null or empty text clears the content but keeps its buffer for later use.
void TreeNode::setContent(const char* text)
{
    if (!text || !*text) {
        if (m_content)
            m_content->clear();
        return;
    }
    StringBuffer* content = getOrCreateContent();
    if (content)
        content->setString(text);
}

// Does nothing for a node without a live document. The new encoding lands at the end of the
// attribute list, behind any standalone; writePreamble restores the order when writing.
void TreeNode::setDeclEncoding(const char* encoding)
{
    if (!m_doc || !m_doc->isLive() || !encoding)
        return;
    if (!m_doc->m_declaration) {
        m_doc->m_declaration = new (std::nothrow) TreeNode("xml", nullptr);
        if (!m_doc->m_declaration)
            return;
        m_doc->m_declaration->addAttribute("version", "1.0");
    }
    m_doc->m_declaration->removeAttribute("encoding");
    m_doc->m_declaration->addAttribute("encoding", encoding);
}

const char* TreeNode::getTag() const
{
    return m_tag ? m_tag->getString() : "";
}

const char* TreeNode::getContentPtr() const
{
    return m_content ? m_content->getString() : "";
}

int TreeNode::getContentLength() const
{
    return m_content ? m_content->getSize() : 0;
}

int TreeNode::getContentInt() const
{
    return m_content ? m_content->intValue() : 0;
}

bool TreeNode::hasContent() const
{
    return m_content && m_content->getSize() > 0;
}

// Returns null when the buffer cannot be allocated, so callers must test the result.
StringBuffer* TreeNode::getOrCreateContent()
{
    if (!m_content)
        m_content = new (std::nothrow) StringBuffer(120);
    return m_content;
}

int TreeNode::getNumChildren() const
{
    return m_children ? m_children->getSize() : 0;
}

TreeNode* TreeNode::getChild(int i) const
{
    return m_children ? static_cast<TreeNode*>(m_children->elementAt(i)) : nullptr;
}

TreeNode* TreeNode::getRoot() const
{
    return m_doc && m_doc->isLive() ? m_doc->m_root : nullptr;
}

int TreeNode::getNumAttributes() const
{
    return m_attributes ? m_attributes->getCount() : 0;
}

bool TreeNode::getAttributeAt(int i, StringBuffer& name, StringBuffer& value) const
{
    return m_attributes && m_attributes->getAt(i, &name, &value);
}

// Test the result before using out: it is left as it was when the node has no attribute list, and
// emptied when the list lacks the name.
bool TreeNode::getAttributeValue(const char* name, StringBuffer& out) const
{
    if (!m_attributes)
        return false;
    out.clear();
    int i = m_attributes->find(name);
    return i >= 0 && m_attributes->getAt(i, nullptr, &out);
}

bool TreeNode::hasAttrWithValue(const char* name, const char* value) const
{
    return m_attributes && m_attributes->hasNameValue(name, value);
}

bool TreeNode::hasAttrPair(const StringPair& pair) const
{
    return hasAttrWithValue(pair.getKey(), pair.getValue());
}

bool TreeNode::attrMatches(const char* name, const char* pattern) const
{
    if (!m_attributes || !name || !pattern)
        return false;
    StringBuffer attrName, value;
    for (int i = 0; i < m_attributes->getCount(); ++i) {
        m_attributes->getAt(i, &attrName, &value);
        // A name may be repeated, so the loop goes on past an entry whose value does not fit the
        // pattern.
        if (attrName.equals(name) && wildcardMatch(value.getString(), pattern, true))
            return true;
    }
    return false;
}

namespace {

// The n-th (from 0) live child that matches.
template <class Match>
TreeNode* nthLiveChild(const TreeNode& parent, int n, Match matches)
{
    for (int i = 0; i < parent.getNumChildren(); ++i) {
        TreeNode* child = parent.getChild(i);
        // The countdown runs only when the child is live and matches. With n at 1, the first match
        // lowers it to 0 and the second is returned.
        if (child && child->isLive() && matches(*child) && n-- == 0)
            return child;
    }
    return nullptr;
}

} // namespace

TreeNode* TreeNode::findChildWithTag(const char* tag, const StringPair* pair) const
{
    if (!tag)
        return nullptr;
    return nthLiveChild(*this, 0, [&](const TreeNode& child) {
        // A null pair means the tag alone decides.
        return strcmp(child.getTag(), tag) == 0 && (!pair || child.hasAttrPair(*pair));
    });
}

TreeNode* TreeNode::getNthChildWithTag(int n, const char* tag) const
{
    if (!tag || n < 0)
        return nullptr;
    return nthLiveChild(*this, n, [&](const TreeNode& child) { return strcmp(child.getTag(), tag) == 0; });
}

// A child without content compares as "", so an empty text finds such children.
TreeNode* TreeNode::getNthChildWithContent(int n, const char* text) const
{
    if (!text || n < 0)
        return nullptr;
    return nthLiveChild(*this, n, [&](const TreeNode& child) { return strcmp(child.getContentPtr(), text) == 0; });
}

// The node's own count rises even when false is returned for want of a live document.
bool TreeNode::addTreeRef()
{
    ++m_refCount;
    if (m_doc && m_doc->isLive()) {
        ++m_doc->m_refCount;
        return true;
    }
    return false;
}

// The two counts are lowered independently and neither goes below zero; true means that nothing
// was missing on either side.
bool TreeNode::releaseTreeRef()
{
    bool docOk = true;
    if (m_doc) {
        if (m_doc->isLive() && m_doc->m_refCount >= 1)
            --m_doc->m_refCount;
        else
            docOk = false;
    }
    bool hadRef = m_refCount > 0;
    if (hadRef)
        --m_refCount;
    return docOk && hadRef;
}

// This is the total for the whole document, not the count of this node.
int TreeNode::getTreeRefCount() const
{
    return m_doc && m_doc->isLive() ? m_doc->m_refCount : 0;
}

// Frees the whole tree, this node and the document included, whatever the reference counts say.
// The node must not be used afterwards.
void TreeNode::releaseRoot()
{
    if (m_doc && m_doc->isLive() && m_doc->m_root)
        delete m_doc->m_root;
}
