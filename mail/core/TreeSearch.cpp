// Breadth-first searches over a subtree and the collection of base64 content.
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"
#include "core/TextSearch.h"
#include "core/TreeNode.h"

#include <new>
#include <string.h>

// Work queue of the searches: nodes are not owned.
class QueuedObject {
public:
    explicit QueuedObject(TreeNode* item) : m_item(item), m_next(nullptr) {}
    virtual ~QueuedObject() {}
    TreeNode* m_item;
    QueuedObject* m_next;
};

// First in, first out. The destructor frees entries left over when a search stops early, but not
// the nodes they point to.
class _mkQueue {
public:
    _mkQueue() : m_head(nullptr), m_tail(nullptr) {}
    virtual ~_mkQueue()
    {
        while (m_head) {
            QueuedObject* next = m_head->m_next;
            delete m_head;
            m_head = next;
        }
    }
    bool push(TreeNode* node)
    {
        QueuedObject* q = new (std::nothrow) QueuedObject(node);
        if (!q)
            return false;
        if (m_tail)
            m_tail->m_next = q;
        else
            m_head = q;
        m_tail = q;
        return true;
    }
    TreeNode* pop()
    {
        if (!m_head)
            return nullptr;
        QueuedObject* q = m_head;
        m_head = q->m_next;
        // Without this reset the next push would write through a pointer to the deleted entry.
        if (!m_head)
            m_tail = nullptr;
        TreeNode* node = q->m_item;
        delete q;
        return node;
    }
    bool isEmpty() const { return m_head == nullptr; }

private:
    QueuedObject* m_head;
    QueuedObject* m_tail;
};

namespace {

// Visits the subtree level by level, left to right; the visitor returns true to stop.
template <class Visitor>
TreeNode* walkBreadthFirst(TreeNode* start, Visitor visit)
{
    // work holds the siblings being visited and parents the visited nodes whose children are still
    // to come. Children are queued one parent at a time, when work runs dry. For a with children b
    // and c, where b holds d and c holds e, the order is a, b, c, d, e.
    _mkQueue work, parents;
    work.push(start);
    for (;;) {
        if (work.isEmpty()) {
            TreeNode* parent = parents.pop();
            if (!parent)
                return nullptr;
            for (int i = 0; i < parent->getNumChildren(); ++i) {
                TreeNode* child = parent->getChild(i);
                if (child && child->isLive())
                    work.push(child);
            }
            // A parent with no live children leaves work empty, so the loop must look at the next
            // parent before popping.
            continue;
        }
        TreeNode* node = work.pop();
        if (visit(node))
            return node;
        if (node->getNumChildren() > 0)
            parents.push(node);
    }
}

} // namespace

// The tag must match exactly, case included, and a null tag or a null pattern where one is needed
// matches nothing.
bool TreeNode::matches(SearchKind kind, const char* tag, const char* attrName, const char* pattern) const
{
    if (!tag || strcmp(getTag(), tag) != 0)
        return false;
    if (kind == kByTagAndAttr)
        return attrMatches(attrName, pattern);
    if (kind == kByTagAndContent)
        return pattern && wildcardMatch(getContentPtr(), pattern, true);
    return true;
}

// Passing the last hit as after gives the next one. Each call walks again from this node, so the
// tree may change between calls, but after must still be in the subtree: otherwise nothing is ever
// matched and the result is null.
TreeNode* TreeNode::search(TreeNode* after, SearchKind kind, const char* tag, const char* attrName,
                           const char* pattern)
{
    if (!isLive())
        return nullptr;
    bool passed = after == nullptr;
    return walkBreadthFirst(this, [&](TreeNode* node) {
        if (!passed) {
            passed = node == after;
            return false;
        }
        return node->matches(kind, tag, attrName, pattern);
    });
}

TreeNode* TreeNode::searchAllForTag(TreeNode* after, const char* tag)
{
    return search(after, kByTag, tag, nullptr, nullptr);
}

TreeNode* TreeNode::searchForTag(TreeNode* after, const char* tag, const char* attrName, const char* pattern)
{
    return search(after, kByTagAndAttr, tag, attrName, pattern);
}

TreeNode* TreeNode::searchForContent(TreeNode* after, const char* tag, const char* pattern)
{
    return search(after, kByTagAndContent, tag, nullptr, pattern);
}

void TreeNode::collectBase64Content(DataBuffer& out, ExtPtrArray* parts)
{
    if (!isLive())
        return;
    walkBreadthFirst(this, [&](TreeNode* node) {
        // With a parts list, content of at most 7 bytes on a marked node is the index of its part.
        // Otherwise the content is decoded as base64.
        if (node->getContentLength() <= 7 && parts && node->hasAttrWithValue("src", "ext")) {
            DataBuffer* part = static_cast<DataBuffer*>(parts->elementAt(node->getContentInt()));
            if (part)
                out.appendBuffer(*part);
        } else if (node->getContentLength() > 0) {
            unsigned count = 0;
            // Each node is decoded on its own, so padding at the end of one does not disturb the
            // next. The array returned is owned here.
            unsigned char* bytes = decodeBase64(node->getContentPtr(), (unsigned)node->getContentLength(), count);
            if (bytes)
                out.append(bytes, count);
            delete[] bytes;
        }
        // Never stopping makes the walk reach the whole subtree; its null result is of no
        // interest.
        return false;
    });
}
