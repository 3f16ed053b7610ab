/*
 * Finds, removes and inserts the charset declaration of an HTML text by searching strings, without
 * building a document tree. Reading and removing share one path: a "<meta" is located, tagEnd
 * finds where it stops, cleanTag brings it into a regular quoted form, and getAttribute picks
 * values from that form. The cleaned form serves only for reading, so tags that stay in the
 * document keep their own spelling. To replace a declaration, remove the old one before adding the
 * new, or the removal would take out both. The methods share no state beyond their arguments.
 */
#include "mime/HtmlHelp.h"

#include "core/LogBase.h"
#include "core/ParseEngine.h"
#include "core/StringBuffer.h"
#include "mime/MimeText.h"

#include <ctype.h>
#include <string.h>

using namespace mimetext;

namespace {

// End of the tag that starts at pos (index of its '>' or npos): the scanner's
// quoted capture, so a quote that is never closed does not carry the tag on
// to the end of the document.
size_t tagEnd(const std::string& s, size_t pos)
{
    // Quoted text is passed over: in <meta content="a>b"> the result is 19, the final '>', and not
    // 16, the one inside the value.
    ParseEngine scan;
    scan.setString(s.c_str() + pos);
    StringBuffer tag;
    scan.captureToCharQuoted('>', tag);
    if (scan.atEnd())
        return std::string::npos;
    return pos + static_cast<size_t>(scan.getPosition());
}

// Puts the tag on one line: CR is dropped and LF becomes a space, so a CRLF inside a value turns
// into a single space.
void finishTag(std::string& out, bool addClose)
{
    if (addClose)
        out.push_back('>');
    removeChar(out, '\r');
    for (char& c : out)
        if (c == '\n')
            c = ' ';
}

// Matches the exact case and does nothing when the text is absent, which is why callers first turn
// an upper-case tag into the lower-case one.
void replaceFirst(std::string& s, const char* find, const char* repl)
{
    size_t at = s.find(find);
    if (at != std::string::npos)
        s.replace(at, strlen(find), repl);
}

struct MetaInfo
{
    std::string httpEquiv, content, charset;
};

// An absent attribute comes back empty, because getAttribute clears v on each call; reusing v
// therefore carries nothing over.
MetaInfo readMeta(HtmlHelp& help, const std::string& tag)
{
    MetaInfo info;
    StringBuffer clean, v;
    help.cleanTag(tag.c_str(), clean, nullptr);
    help.getAttribute(clean, "HTTP-EQUIV", v);
    info.httpEquiv = str(v);
    help.getAttribute(clean, "content", v);
    info.content = str(v);
    help.getAttribute(clean, "CHARSET", v);
    info.charset = str(v);
    return info;
}

}  // namespace

// Rewrites one tag so that each value is quoted and directly follows its '=', the only form
// getAttribute finds. For example <META  charset = utf-8 > becomes <META charset="utf-8">. Text
// without a '<' gives an empty result.
void HtmlHelp::cleanTag(const char* tagText, StringBuffer& outSb, LogBase* log)
{
    outSb.clear();
    if (log)
        log->LogData("cleaning_tag", tagText ? tagText : "");
    ParseEngine scan;
    scan.setString(tagText);
    scan.seekChar('<');
    if (scan.atEnd()) {
        if (log)
            log->LogData("clean_tag_1", "");
        return;
    }
    scan.advance();
    std::string out = "<";
    scan.skipChars(' ', '\t', '\r', '\n');
    StringBuffer element;
    scan.captureUntilInSet(" \t\r\n", element);
    out += str(element);
    scan.skipChars(' ', '\t', '\r', '\n');
    const char* form = "clean_tag_3";
    if (scan.currentChar() == '>') {
        out.push_back('>');
        form = "clean_tag_2";
    } else {
        int count = 0;
        for (;;) {
            // Bounds the work on one tag: after 101 names the rest is dropped and no '>' is added.
            if (count == 101) {
                finishTag(out, false);
                form = "clean_tag_5";
                break;
            }
            // Stray quotes left between attributes would otherwise become part of the next name.
            scan.skipChars('"', '\'', '"', '\'');
            StringBuffer nameSb;
            scan.captureUntilInSet(" \t\n\r>=", nameSb);
            std::string name = str(nameSb);
            // Colons are dropped from names, so xml:lang becomes xmllang.
            removeChar(name, ':');
            scan.skipChars(' ', '\t', '\r', '\n');
            char next = scan.currentChar();
            if (name.empty() && next != '=' && next != '>') {
                // A tag without spaces, such as <br>, was captured whole as the element with its
                // '>', so a second one must not be added.
                out = trimWs(out);
                finishTag(out, out.empty() || out.back() != '>');
                form = "clean_tag_3";
                break;
            }
            out += " " + name;
            ++count;
            // A letter after the name means an attribute without a value, as in "disabled name=x";
            // the next round reads the new name.
            if (isalpha((unsigned char)next))
                continue;
            if (next == '>') {
                out.push_back('>');
                form = "clean_tag_6";
                break;
            }
            if (next != '=') {
                out = trimWs(out);
                finishTag(out, out.empty() || out.back() != '>');
                form = "clean_tag_3";
                break;
            }
            out.push_back('=');
            scan.advance();
            scan.skipChars(' ', '\t', '\r', '\n');
            // Handles escaped quotes such as content=\"text/html\": the backslash before the
            // opening quote is skipped here, and the one before the closing quote is taken off the
            // value's end below.
            if (scan.currentChar() == '\\')
                scan.advance();
            StringBuffer valueSb;
            char quote = scan.currentChar();
            if (quote == '"' || quote == '\'') {
                scan.advance();
                scan.captureToNextChar(quote, valueSb);
                scan.advance();  // the closing quote, when there is one
            } else {
                scan.captureUntilInSet("\r\n >", valueSb);
                // Picks a quote that does not end the value early: a"b is wrapped in single
                // quotes, other values in double ones.
                quote = valueSb.containsChar('"') ? '\'' : '"';
            }
            std::string value = str(valueSb);
            replaceAll(value, "\\\"", "&quot;");
            if (!value.empty() && value.back() == '\\')
                value.pop_back();
            out.push_back(quote);
            out += value;
            out.push_back(quote);
            scan.skipChars(' ', '\t', '\r', '\n');
            if (scan.currentChar() == '>') {
                finishTag(out, true);
                form = "clean_tag_4";
                break;
            }
        }
    }
    assign(outSb, out);
    if (log)
        log->LogData(form, outSb.getString());
}

// Expects the output of cleanTag, since a space around '=' would hide the attribute. The
// double-quoted form is tried first, then the single-quoted one; a missing attribute or closing
// quote leaves outSb empty.
void HtmlHelp::getAttribute(const StringBuffer& tagSb, const char* name, StringBuffer& outSb)
{
    outSb.clear();
    if (!name)
        return;
    std::string tag = str(tagSb);
    std::string n = name;
    char quote = '"';
    size_t at = findNoCase(tag, (n + "=\"").c_str());
    if (at == std::string::npos) {
        quote = '\'';
        at = findNoCase(tag, (n + "='").c_str());
    }
    if (at == std::string::npos)
        return;
    // The 2 covers '=' and the opening quote: in <meta content="x"> the name is at 6, so the value
    // starts at 6 + 7 + 2 = 15.
    size_t start = at + n.size() + 2;
    size_t end = tag.find(quote, start);
    if (end == std::string::npos)
        return;
    std::string v = trimWs(tag.substr(start, end - start));
    for (char& c : v)
        if (c == '\\')
            c = '/';
    assign(outSb, v);
}

// The first http-equiv content-type tag with content decides and ends the search, even if it names
// no charset. Next comes the first plain charset attribute, then the XML declaration. Pass an
// empty outSb: it is left as it was when nothing is declared, and the XML encoding is appended.
void HtmlHelp::getCharset(const StringBuffer& htmlSb, StringBuffer& outSb)
{
    std::string html = str(htmlSb);
    std::string html5Charset;
    size_t pos = 0;
    for (;;) {
        size_t at = findNoCase(html, "<meta", pos);
        if (at == std::string::npos)
            break;
        size_t end = tagEnd(html, at);
        std::string tag = html.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        // Steps past "<meta" only, so the search moves on even if the tag has no end.
        pos = at + 5;
        MetaInfo meta = readMeta(*this, tag);
        if (equalsNoCase(meta.httpEquiv, "content-type") && !meta.content.empty()) {
            size_t cs = findNoCase(meta.content, "CHARSET=");
            outSb.clear();
            if (cs != std::string::npos) {
                // The 8 is the length of "CHARSET=". From "text/html; charset=utf-8; x" this
                // leaves "utf-8; x", which the cut at ';' shortens to "utf-8".
                std::string v = meta.content.substr(cs + 8);
                size_t cut = v.find('"');
                if (cut == std::string::npos)
                    cut = v.find(';');
                if (cut == std::string::npos)
                    cut = v.find(' ');
                if (cut != std::string::npos)
                    v.resize(cut);
                assign(outSb, v);
            } else {
                assign(outSb, meta.charset);
            }
            return;
        }
        // <meta charset="..."> with no http-equiv: used when nothing better is declared.
        if (html5Charset.empty() && meta.httpEquiv.empty() && !meta.charset.empty())
            html5Charset = meta.charset;
    }
    if (!html5Charset.empty()) {
        assign(outSb, html5Charset);
        return;
    }
    if (html.find("<?xml ") != std::string::npos) {
        size_t e = html.find("encoding=\"");
        if (e != std::string::npos) {
            size_t start = e + 10;
            size_t close = html.find('"', start);
            if (close != std::string::npos)
                append(outSb, html.substr(start, close - start));
        }
    }
}

// Copies the text piece by piece, leaving out each http-equiv content-type tag that has content. A
// tag with only a charset attribute stays; getCharset ranks it below the http-equiv form.
void HtmlHelp::removeContentTypeMeta(StringBuffer& htmlSb)
{
    std::string html = str(htmlSb);
    std::string out;
    out.reserve(html.size());
    size_t pos = 0;
    for (;;) {
        size_t at = findNoCase(html, "<meta", pos);
        if (at == std::string::npos)
            break;
        size_t end = tagEnd(html, at);
        size_t stop = end == std::string::npos ? html.size() : end + 1;
        out.append(html, pos, at - pos);
        std::string tag = html.substr(at, stop - at);
        MetaInfo meta = readMeta(*this, tag);
        // Adds the original tag, not its cleaned form, so other meta tags stay byte for byte.
        if (!(equalsNoCase(meta.httpEquiv, "content-type") && !meta.content.empty()))
            out += tag;
        pos = stop;
    }
    out.append(html, pos, std::string::npos);
    assign(htmlSb, out);
}

// Adds only what is missing, so a complete document passes unchanged and a second call does no
// harm. The order matters, as each step anchors on tags the earlier ones put in: "Hi" becomes
// <html>Hi</html>, then gains <head></head> before the text, then <body> after </head>, and
// finally </body> before </html>.
void HtmlHelp::ensureSkeleton(StringBuffer& htmlSb)
{
    std::string h = str(htmlSb);
    if (!containsNoCase(h, "<html"))
        h.insert(0, "<html>");
    if (!containsNoCase(h, "</html>"))
        h += "</html>";
    if (!containsNoCase(h, "<head")) {
        replaceFirst(h, "<HTML>", "<html>");
        replaceFirst(h, "<html>", "<html><head>");
        // With a body present, the head is closed right before it, so whatever stood between
        // <html> and <body> ends up in the head.
        if (containsNoCase(h, "<body")) {
            replaceFirst(h, "<BODY", "<body");
            replaceFirst(h, "<body", "</head><body");
        } else {
            replaceFirst(h, "</HTML>", "</html>");
            replaceFirst(h, "<head>", "<head></head>");
        }
    }
    if (!containsNoCase(h, "<body")) {
        replaceFirst(h, "</HEAD>", "</head>");
        replaceFirst(h, "</head>", "</head><body>");
    }
    if (!containsNoCase(h, "</body>")) {
        replaceFirst(h, "</HTML>", "</html>");
        replaceFirst(h, "</html>", "</body></html>");
    }
    assign(htmlSb, h);
}

// Inserts the tag directly after <head>, ahead of other meta tags there, so getCharset meets it
// first. The 6 is the length of "<head>".
void HtmlHelp::addCharsetMeta(StringBuffer& htmlSb, const char* charset)
{
    ensureSkeleton(htmlSb);
    std::string h = str(htmlSb);
    replaceFirst(h, "<HEAD>", "<head>");
    size_t at = h.find("<head>");
    if (at != std::string::npos) {
        std::string meta = "<META http-equiv=\"Content-Type\" content=\"text/html;charset=";
        meta += charset ? charset : "";
        meta += "\">";
        h.insert(at + 6, meta);
    }
    assign(htmlSb, h);
}
