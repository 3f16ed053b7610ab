// Writing a tree back as XML text.
#include "core/ExtPtrArray.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <new>
#include <string.h>

namespace {

// Limits only the leading spaces, to 200 a line; elements may nest deeper.
const int kMaxIndentDepth = 50;

void indent(StringBuffer& out, int depth)
{
    if (depth > kMaxIndentDepth)
        depth = kMaxIndentDepth;
    if (depth > 0)
        out.appendCharN(' ', 4 * depth);
}

void appendEscapedContent(const char* text, int n, StringBuffer& out)
{
    char chunk[1024];
    int used = 0;
    for (int i = 0; i < n; ++i) {
        // The longest escape has 6 bytes. A chunk is flushed once used passes 1016, so an escape
        // ends at byte 1022 at most.
        if (used > (int)sizeof(chunk) - 8) {
            out.appendN(chunk, used);
            used = 0;
        }
        const char* esc;
        switch (text[i]) {
        case '"': esc = "&quot;"; break;
        case '&': esc = "&amp;"; break;
        case '\'': esc = "&apos;"; break;
        case '<': esc = "&lt;"; break;
        case '>': esc = "&gt;"; break;
        // This continue belongs to the for loop and skips the escape copy below.
        default: chunk[used++] = text[i]; continue;
        }
        size_t len = strlen(esc);
        memcpy(chunk + used, esc, len);
        used += (int)len;
    }
    if (used)
        out.appendN(chunk, used);
}

// A CDATA section cannot hold "]]>": the text is split there across two
// sections so that every byte survives.
void appendCdata(const char* text, int n, StringBuffer& out)
{
    out.append("<![CDATA[");
    int start = 0;
    for (int i = 0; i + 2 < n; ++i) {
        if (text[i] == ']' && text[i + 1] == ']' && text[i + 2] == '>') {
            // The cut falls after the two brackets. For "a]]>b" the match is at i = 1: "a]]"
            // closes the first section and start becomes 3, so the second section holds ">b".
            out.appendN(text + start, i + 2 - start);
            out.append("]]><![CDATA[");
            start = i + 2;
            i += 1;
        }
    }
    out.appendN(text + start, n - start);
    out.append("]]>");
}

// The document type as read. One that ran to the end of its text (its '>' missing) is closed
// before its line feed: written open, it would take in everything after it, the document
// element too, when the text is read again.
void appendDocType(const StringBuffer& docType, StringBuffer& out)
{
    // Counts angle brackets not yet closed; a stray closing one at level zero is ignored. A text
    // with an unfinished declaration inside an unfinished document type ends with 2 open and gets
    // two closing brackets.
    int open = 0;
    const char* text = docType.getString();
    const int n = docType.getSize();
    for (int i = 0; i < n; ++i) {
        if (text[i] == '<')
            ++open;
        else if (text[i] == '>' && open > 0)
            --open;
    }
    if (open == 0) {
        out.appendSb(docType);
        return;
    }
    const int body = n > 0 && text[n - 1] == '\n' ? n - 1 : n;
    out.appendN(text, body);
    out.appendCharN('>', open);
    out.appendN(text + body, n - body);
}

// An element needs a name to be readable, and the opening and closing tags both come through here,
// so they agree.
const char* tagOrNothing(const char* tag)
{
    return tag && *tag ? tag : "nothing";
}

} // namespace

// The caller must have checked that m_doc is set and live.
void TreeNode::writePreamble(StringBuffer& out)
{
    TreeInfo* doc = m_doc;
    if (doc->m_declaration) {
        TreeNode* decl = doc->m_declaration;
        out.append("<?xml");
        if (decl->m_attributes) {
            StringBuffer standalone;
            if (decl->getAttributeValue("standalone", standalone)) {
                // XML requires standalone to come after version and encoding, so it is taken out
                // and added again at the end. Writing thus changes the order kept in the tree.
                decl->removeAttribute("standalone");
                decl->addAttribute("standalone", standalone.getString());
            }
            decl->m_attributes->serialize(out);
        }
        out.append(" ?>\r\n");
    }
    for (int i = 0; i < doc->m_styleSheets.getSize(); ++i) {
        TreeNode* sheet = static_cast<TreeNode*>(doc->m_styleSheets.elementAt(i));
        if (!sheet || !sheet->m_attributes)
            continue;
        out.append("<?xml-stylesheet");
        sheet->m_attributes->serialize(out);
        out.append(" ?>\r\n");
    }
    if (doc->m_docType && doc->m_docType->getSize() > 0) {
        appendDocType(*doc->m_docType, out);
        out.append("\r\n");
    }
    if (doc->m_otherInstructions && doc->m_otherInstructions->getSize() > 0) {
        out.appendSb(*doc->m_otherInstructions);
        out.append("\r\n");
    }
}

// Writes a node without children completely and returns false. On true the children and then
// writeClosing are still up to the caller.
bool TreeNode::writeOpening(StringBuffer& out, int position, int depth)
{
    // Only the document element brings the preamble, so writing an inner node gives just its own
    // subtree.
    if (m_doc && m_doc->isLive() && m_doc->m_root == this)
        writePreamble(out);
    // A parent's opening tag ends without a line break, so its first child supplies one.
    if (position == 0)
        out.append("\r\n");
    indent(out, depth);
    out.appendChar('<');
    out.append(tagOrNothing(getTag()));
    if (m_attributes)
        m_attributes->serialize(out);
    bool hasText = m_content && m_content->getSize() > 0;
    // The short form depends on there being no child list at all; a node with an empty list gets
    // an opening and a closing tag.
    if (!hasText && !m_children) {
        out.append(" />\r\n");
        return false;
    }
    out.appendChar('>');
    if (hasText) {
        if (m_cdata)
            appendCdata(m_content->getString(), m_content->getSize(), out);
        else
            appendEscapedContent(m_content->getString(), m_content->getSize(), out);
    }
    if (m_children)
        return true;
    // Text that ends in a line feed leaves the closing tag on a line of its own, where it is
    // indented; otherwise it follows the text directly with no spaces.
    writeClosing(out, out.lastChar() == '\n' ? depth : 0);
    return false;
}

void TreeNode::writeClosing(StringBuffer& out, int depth) const
{
    indent(out, depth);
    out.append("</");
    out.append(tagOrNothing(getTag()));
    out.append(">\r\n");
}

// A node without a live document writes nothing. Each frame holds an open element, its depth and
// the index of its next child.
void TreeNode::createXml(StringBuffer& out, int position, int depth)
{
    if (!isLive() || !m_doc || !m_doc->isLive())
        return;
    if (!writeOpening(out, position, depth))
        return;
    // Depth-first over the children with an explicit stack: no recursion.
    struct Frame {
        TreeNode* m_node;
        int m_depth;
        int m_next;
    };
    Frame inlineFrames[64];
    Frame* frames = inlineFrames;
    int capacity = 64;
    int top = 0;
    frames[0].m_node = this;
    frames[0].m_depth = depth;
    frames[0].m_next = 0;
    while (top >= 0) {
        Frame& f = frames[top];
        TreeNode* child = f.m_next < f.m_node->getNumChildren() ? f.m_node->getChild(f.m_next) : nullptr;
        // The end is judged by the index, not by a null child, because a null or dead entry is
        // merely skipped.
        if (f.m_next >= f.m_node->getNumChildren()) {
            f.m_node->writeClosing(out, f.m_depth);
            --top;
            continue;
        }
        // The index moves on before the child is handled, so the parent resumes at the next
        // sibling when the child's frame is gone.
        int index = f.m_next++;
        if (!child || !child->isLive())
            continue;
        int childDepth = f.m_depth + 1;
        if (!child->writeOpening(out, index, childDepth))
            continue;
        // Growth doubles the stack, first from 64 to 128 frames. It leaves f pointing into the old
        // array, so f must not be used below this point.
        if (top + 1 == capacity) {
            Frame* bigger = new (std::nothrow) Frame[(size_t)capacity * 2];
            if (!bigger)
                break;
            memcpy(bigger, frames, sizeof(Frame) * (size_t)capacity);
            if (frames != inlineFrames)
                delete[] frames;
            frames = bigger;
            capacity *= 2;
        }
        ++top;
        frames[top].m_node = child;
        frames[top].m_depth = childDepth;
        frames[top].m_next = 0;
    }
    if (frames != inlineFrames)
        delete[] frames;
}
