// The charset that an HTML document declares in its meta tag, and the
// changes made when an HTML body is stored in a new charset.
#pragma once

class StringBuffer;
class LogBase;

class HtmlHelp
{
public:
    HtmlHelp() {}
    virtual ~HtmlHelp() {}

    void getCharset(const StringBuffer& html, StringBuffer& out);
    void removeContentTypeMeta(StringBuffer& html);
    void ensureSkeleton(StringBuffer& html);
    void addCharsetMeta(StringBuffer& html, const char* charset);
    void getAttribute(const StringBuffer& tag, const char* name, StringBuffer& out);
    void cleanTag(const char* tag, StringBuffer& out, LogBase* log);
};
