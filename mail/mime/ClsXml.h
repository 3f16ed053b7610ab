// The XML API object: a cursor on one element of an XML document held as a
// TreeNode tree. Several cursors may share one document, which lives as
// long as one of them points into it. MailPath walks the tree with a small
// path language ("sequence|/C/oid,2.5.4.3|..|printable|*").
#pragma once

#include "core/MailCritSec.h"
#include "mime/ClsBase.h"

class DataBuffer;
class ExtPtrArray;
class LogBase;
class StringBuffer;
class TreeNode;
class XString;

class ClsXml : public ClsBase, public MailCritSec
{
public:
    ClsXml();
    ~ClsXml() override;
    ClsXml(const ClsXml&) = delete;
    ClsXml& operator=(const ClsXml&) = delete;

    // A new cursor on node (its own empty document when node is not usable); the caller owns it.
    static ClsXml* newCursor(TreeNode* node);
    ClsXml* copyCursor();
    ClsXml* getChild(int i);
    bool clear();

    bool moveToChild(int i);
    bool moveToFirstChild();
    bool moveToNextSibling();
    bool moveToParent();
    void moveToRoot();

    void get_Content(StringBuffer& out);
    int getContentLength();
    int getContentInt();
    bool getContentSb(StringBuffer& out);
    int get_NumChildren();
    bool tagEquals(const char* text);
    bool contentEquals(const char* text);
    bool hasAttrWithValue(const char* name, const char* value);
    bool childContentEquals(const char* tag, const char* text);
    bool getChildContentByTag(const char* tag, StringBuffer& out);
    bool getXml(StringBuffer& out);
    void collectDecodedContent(DataBuffer& out, ExtPtrArray* parts);

    // A text that looks like a short file name ending in ".xml" is loaded as a file.
    bool LoadXml(const char* text, bool trim);
    bool LoadXmlFile(const char* path, bool trim);

    bool MailPath(const char* path, XString& out);
    bool pathCommand(const char* path, XString& out, LogBase& log);

    // Base64 content, optionally AES-decrypted with a password and inflated.
    bool GetBinaryContent(DataBuffer& out, bool inflate, bool decrypt, const char* password);

private:
    bool usable() const;
    void releaseNode();
    void pointAt(TreeNode* node);
    bool moveTo(TreeNode* node);
    TreeNode* step(TreeNode* at, const char* step, LogBase& log);

    [[maybe_unused]] unsigned char m_reserved;  // 0; no operation reads it
    TreeNode* m_node;
};
