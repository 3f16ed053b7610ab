// Loads each input message of the round-trip table, edits it through the
// public e-mail interface the way the converter does, and saves it, for a
// checker that reads the results with an independent MIME reader.
//   email_roundtrip INDIR OUTDIR
// Inputs are INDIR/<case>.eml; some cases also read INDIR/<case>.txt (UTF-8
// text to set). Results are OUTDIR/<case>.eml.
#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "mime/ClsEmail.h"
#include "mime/DateTime.h"
#include "mime/Email2.h"
#include "mime/MkEmail.h"

#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>

namespace {

std::string g_in, g_out;

std::string path(const std::string& dir, const char* name, const char* ext)
{
    std::string p = dir;
    if (!p.empty() && p.back() != '/' && p.back() != '\\')
        p += (p.find('\\') != std::string::npos ? '\\' : '/');
    return p + name + ext;
}

std::string readText(const char* name)
{
    DataBuffer b;
    if (!b.loadFileUtf8(path(g_in, name, ".txt").c_str(), nullptr))
        return std::string();
    return std::string((const char*)b.getData(), b.getSize());
}

void headersLikeTheConverter(MkEmail& e)
{
    SystemTimeValue when;
    when.m_year = 2011;
    when.m_month = 8;
    when.m_day = 3;
    when.m_dayOfWeek = 3;
    when.m_hour = 14;
    when.m_minute = 5;
    e.put_LocalDateValue(when);
    e.AddHeaderField("Received", "from by with mapi; Wed, 03 Aug 2011 14:05:00 +0000");
    e.put_Utf8(true);
    e.put_Charset("utf-8");
    e.put_From("\"Doe, J\xC3\xA1ne\" <jane@example.com>");
    e.AddTo("", "Bob <bob@example.com>");
    e.AddMultipleCC("c1@example.com; \"Carl Two\" <c2@example.com>");
    e.AddMultipleBcc("hidden@example.com");
    e.put_Subject("Quarterly figures \xE2\x80\x93 r\xC3\xA9sum\xC3\xA9");
}

typedef void (*Edit)(MkEmail&, const char* name);

struct Case {
    const char* name;
    Edit edit;
};

const char kHtml[] = "<html><head></head><body><p>Caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87</p></body></html>";

const Case kCases[] = {
    // The converter's edits of a mail item: body, headers, recipients.
    {"plain_converter", [](MkEmail& e, const char*) {
         e.put_Utf8(true);
         e.put_Charset("utf-8");
         e.put_Body("Hello J\xC3\xA1ne,\r\nthe figures \xE2\x82\xAC 12.\r\n");
         headersLikeTheConverter(e);
     }},
    // A plain message grows an HTML alternative.
    {"plain_plus_html", [](MkEmail& e, const char*) {
         e.put_Utf8(true);
         e.put_Charset("utf-8");
         e.put_Body("Caf\xC3\xA9 plain");
         e.SetMbHtmlBody("utf-8", kHtml, (unsigned)strlen(kHtml));
     }},
    // A message with an attachment gets both bodies; the attachment stays.
    {"mixed_attachment", [](MkEmail& e, const char*) {
         e.put_Utf8(true);
         e.put_Charset("utf-8");
         e.put_Body("See attached \xE2\x80\x94 thanks");
         e.SetMbHtmlBody("utf-8", kHtml, (unsigned)strlen(kHtml));
         headersLikeTheConverter(e);
     }},
    // Attached messages stay inside the message.
    {"attached_kept", [](MkEmail& e, const char*) { headersLikeTheConverter(e); }},
    {"attached_removed", [](MkEmail& e, const char*) { e.RemoveAttachedMessages(); }},
    // Fields set and removed: a later set moves the field to the end.
    {"field_order", [](MkEmail& e, const char*) {
         e.AddHeaderField("X-First", "1");
         e.AddHeaderField("Subject", "new subject");
         e.AddHeaderField("X-First", "2");
         e.AddHeaderField("X-Gone", "");
     }},
    // A message exported with both bodies gets both replaced in place.
    {"alternative_replaced", [](MkEmail& e, const char*) {
         e.put_Utf8(true);
         e.put_Charset("utf-8");
         e.put_Body("New plain \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
         e.SetMbHtmlBody("utf-8", kHtml, (unsigned)strlen(kHtml));
     }},
    // An HTML body with an inline picture: the picture stays with the HTML.
    {"related_html", [](MkEmail& e, const char*) {
         e.put_Utf8(true);
         e.put_Charset("utf-8");
         e.put_Body("Plain beside the picture");
         e.SetMbHtmlBody("utf-8", kHtml, (unsigned)strlen(kHtml));
     }},
    // Fields the converter sets anew: quoted display names, groups, long encoded subjects.
    {"names_rebuilt", [](MkEmail& e, const char*) {
         e.put_Utf8(true);
         e.put_From("\"Doe, John \\\"JD\\\"\" <jd@example.com>");
         e.AddTo("Bob", "bob@example.com");
         e.AddMultipleCC("\"Smith, Anne (Sales)\" <anne@example.com>");
         e.put_Subject("Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen: eine sehr lange Betreffzeile, die \xC3\xBC"
                       "ber mehrere Zeilen gefaltet werden muss \xE2\x80\x93 \xE4\xB8\xAD\xE6\x96\x87 "
                       "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87 und noch mehr Text am Ende");
         e.AddHeaderField("X-Tspecials", "multipart/mixed; boundary=\"Boundary_(ID_x/y+z)\"; name=\"a.bmp,69c\"; "
                          "id=\"x@y\"; empty=\"\"");
     }},
    // A lone attachment becomes a message with an empty body plus the attachment.
    {"single_attachment", [](MkEmail& e, const char*) { e.put_Subject("wrapped"); }},
};

// A signed message read by the loader with its unwrap flag clear: the writer's handling of
// the signed content shows, which a load that unwraps would replace by that content.
MkEmail* loadSignedAsItIs(const char* name)
{
    DataBuffer bytes;
    if (!bytes.loadFileUtf8(path(g_in, name, ".eml").c_str(), nullptr))
        return nullptr;
    LogNull log;
    Email2* email = Email2::createFromMimeBytes(bytes, true, log, nullptr);
    return email ? new MkEmail(new ClsEmail(email), true) : nullptr;
}

int runCase(const char* name, Edit edit)
{
    bool asItIs = strncmp(name, "sig_", 4) == 0 || strncmp(name, "sigc_", 5) == 0;
    std::unique_ptr<MkEmail> loaded(asItIs ? loadSignedAsItIs(name) : new MkEmail);
    if (!loaded || (!asItIs && !loaded->LoadEml(path(g_in, name, ".eml").c_str()))) {
        fprintf(stderr, "%s: load failed\n", name);
        return 1;
    }
    MkEmail& e = *loaded;
    e.put_Utf8(true);
    edit(e, name);
    if (!e.SaveEml(path(g_out, name, ".eml").c_str())) {
        fprintf(stderr, "%s: save failed\n", name);
        return 1;
    }
    return 0;
}

// Messages in other charsets: the subject is set from the text file, the
// body must keep its text; "body_" cases also replace the body.
int runCharsetCase(const char* name)
{
    std::string text = readText(name);
    MkEmail e;
    e.put_Utf8(true);
    if (!e.LoadEml(path(g_in, name, ".eml").c_str()))
        return 1;
    e.put_Subject(text.c_str());
    if (strncmp(name, "csbody_", 7) == 0)
        e.put_Body(text.c_str());
    return e.SaveEml(path(g_out, name, ".eml").c_str()) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: email_roundtrip INDIR OUTDIR case...\n");
        return 2;
    }
    g_in = argv[1];
    g_out = argv[2];
    int failures = 0;
    for (int i = 3; i < argc; ++i) {
        const char* name = argv[i];
        bool found = false;
        for (const Case& c : kCases)
            if (strcmp(c.name, name) == 0) {
                failures += runCase(name, c.edit);
                found = true;
            }
        if (!found && (strncmp(name, "fid_", 4) == 0 || strncmp(name, "sig_", 4) == 0)) {
            failures += runCase(name, [](MkEmail&, const char*) {});
            found = true;
        }
        if (!found && (strncmp(name, "fidc_", 5) == 0 || strncmp(name, "sigc_", 5) == 0)) {
            failures += runCase(name, [](MkEmail& e, const char*) { headersLikeTheConverter(e); });
            found = true;
        }
        if (!found && (strncmp(name, "cs_", 3) == 0 || strncmp(name, "csbody_", 7) == 0)) {
            failures += runCharsetCase(name);
            found = true;
        }
        if (!found) {
            fprintf(stderr, "%s: unknown case\n", name);
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
