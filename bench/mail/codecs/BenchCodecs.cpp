// Throughput of the mail codecs beside reference implementations run in the
// same process: MB/s of input, and the ratio ours / reference.
//   bench_mail_codecs [megabytes of sample data, default 8]
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/MailDeflate.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"
#include "core/XmlParser.h"

#include <libxml/parser.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

double seconds(const std::function<void()>& fn)
{
    // Best of several runs of at least a fifth of a second each.
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        int reps = 0;
        auto start = std::chrono::steady_clock::now();
        double elapsed;
        do {
            fn();
            ++reps;
            elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } while (elapsed < 0.2);
        if (elapsed / reps < best)
            best = elapsed / reps;
    }
    return best;
}

void report(const char* name, size_t bytes, double ours, double reference, const char* refName)
{
    double mb = (double)bytes / (1024.0 * 1024.0);
    if (reference > 0)
        printf("%-22s %9.1f MB/s   %-22s %9.1f MB/s   ours/ref %.2f\n", name, mb / ours, refName, mb / reference,
               reference / ours);
    else
        printf("%-22s %9.1f MB/s   (no in-process reference)\n", name, mb / ours);
}

// Mail-like text: words of a small vocabulary with some accented ones,
// punctuation and CR LF lines of varying length (compresses about 3:1).
std::string sampleMail(size_t n)
{
    static const char* words[] = {"the", "meeting", "moved", "to", "Thursday", "at", "10:00", "please", "find",
                                  "attached", "quarterly", "figures", "Gr\xC3\xBC\xC3\x9F" "e", "K\xC3\xB6ln",
                                  "caf\xC3\xA9", "totals", "1,234.56", "EUR", "tax", "19%", "=", "mailbox",
                                  "migration", "GroupWise", "regards,", "Anna", "Bob", "<anna@example.org>", "re:",
                                  "draft", "and", "of", "for", "with", "a", "is", "on", "we", "you", "it"};
    const int count = (int)(sizeof(words) / sizeof(words[0]));
    std::string s;
    unsigned seed = 1;
    int column = 0;
    while (s.size() < n) {
        seed = seed * 1103515245 + 12345;
        unsigned r = seed >> 8;
        s += words[r % count];
        column += 6;
        if (column > 40 + (int)(r % 37)) {
            s += (r & 0x100) ? "\r\n" : ".\r\n";
            column = 0;
        } else {
            s += ' ';
        }
    }
    s.resize(n);
    return s;
}

std::string binary(size_t n)
{
    std::string s(n, '\0');
    unsigned seed = 7;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525 + 1013904223;
        s[i] = (char)(seed >> 24);
    }
    return s;
}

// The straightforward table base64 the issue asks to compare with.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void plainBase64Encode(const std::string& in, std::string& out)
{
    out.clear();
    out.reserve(in.size() * 4 / 3 + in.size() / 38 + 8);
    const unsigned char* p = (const unsigned char*)in.data();
    size_t n = in.size(), i = 0;
    int col = 0;
    for (; i + 3 <= n; i += 3) {
        unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
        if ((col += 4) >= 76) {
            out += "\r\n";
            col = 0;
        }
    }
    if (n - i == 1) {
        unsigned v = p[i] << 16;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (n - i == 2) {
        unsigned v = (p[i] << 16) | (p[i + 1] << 8);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    out += "\r\n";
}

void plainBase64Decode(const std::string& in, std::string& out)
{
    static signed char table[256];
    static bool ready = false;
    if (!ready) {
        memset(table, -1, sizeof(table));
        for (int i = 0; i < 64; ++i)
            table[(unsigned char)kAlphabet[i]] = (signed char)i;
        ready = true;
    }
    out.clear();
    out.reserve(in.size() * 3 / 4);
    unsigned acc = 0;
    int bits = 0;
    for (unsigned char c : in) {
        if (c == '=')
            break;
        int v = table[c];
        if (v < 0)
            continue;
        acc = (acc << 6) | (unsigned)v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += (char)(acc >> bits);
        }
    }
}

std::vector<unsigned char> rawDeflate(const std::string& data)
{
    z_stream zs;
    memset(&zs, 0, sizeof(zs));
    deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> out(deflateBound(&zs, (uLong)data.size()));
    zs.next_in = (Bytef*)data.data();
    zs.avail_in = (uInt)data.size();
    zs.next_out = out.data();
    zs.avail_out = (uInt)out.size();
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

void zlibInflate(const std::vector<unsigned char>& in, std::string& out, size_t expected)
{
    out.resize(expected);
    z_stream zs;
    memset(&zs, 0, sizeof(zs));
    inflateInit2(&zs, -15);
    zs.next_in = (Bytef*)in.data();
    zs.avail_in = (uInt)in.size();
    zs.next_out = (Bytef*)&out[0];
    zs.avail_out = (uInt)out.size();
    inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
}

std::string sampleXml(size_t n)
{
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<mailbox owner=\"anna\">\n";
    int i = 0;
    while (s.size() < n) {
        char item[600];
        snprintf(item, sizeof(item),
                 "  <item id=\"%d\" folder=\"Inbox\" read=\"%s\">\n"
                 "    <from name=\"Anna &amp; Bob\">anna@example.org</from>\n"
                 "    <subject>Figures for Q%d &lt;draft&gt;</subject>\n"
                 "    <date>2026-12-%02d</date>\n"
                 "    <body><![CDATA[Gr\xC3\xBC\xC3\x9F" "e, the totals are attached.]]></body>\n"
                 "  </item>\n",
                 i, i % 2 ? "yes" : "no", i % 4 + 1, i % 28 + 1);
        s += item;
        ++i;
    }
    s += "</mailbox>\n";
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    size_t megabytes = argc > 1 ? (size_t)atoi(argv[1]) : 8;
    if (megabytes == 0)
        megabytes = 8;
    const size_t n = megabytes * 1024 * 1024;
    const std::string bin = binary(n);
    const std::string text = sampleMail(n);
    ContentCoding cc;
    printf("mail codecs, %zu MB samples (MB/s of input)\n", megabytes);

    // Base64.
    StringBuffer enc;
    std::string refEnc;
    double ours = seconds([&] {
        enc.clear();
        cc.encodeBase64(bin.data(), (unsigned)bin.size(), enc);
    });
    double ref = seconds([&] { plainBase64Encode(bin, refEnc); });
    if (refEnc != enc.getString())
        printf("!! base64 encodings differ\n");
    report("base64 encode", bin.size(), ours, ref, "plain table base64");
    DataBuffer dec;
    std::string refDec;
    ours = seconds([&] { ContentCoding::decodeBase64ToDb(enc.getString(), (unsigned)enc.getSize(), dec); });
    ref = seconds([&] { plainBase64Decode(refEnc, refDec); });
    if (dec.getSize() != bin.size() || memcmp(dec.getData(), bin.data(), bin.size()) != 0 || refDec != bin)
        printf("!! base64 decoding differs\n");
    report("base64 decode", (size_t)enc.getSize(), ours, ref, "plain table base64");

    // Quoted-printable (text-like mail body).
    StringBuffer qp;
    ours = seconds([&] {
        qp.clear();
        cc.encodeQuotedPrintable(text.data(), (unsigned)text.size(), qp);
    });
    report("quoted-printable enc", text.size(), ours, 0, "");
    ours = seconds([&] { ContentCoding::decodeQuotedPrintableToDb(qp.getString(), (unsigned)qp.getSize(), dec); });
    if (dec.getSize() != text.size() || memcmp(dec.getData(), text.data(), text.size()) != 0)
        printf("!! quoted-printable round trip differs\n");
    report("quoted-printable dec", (size_t)qp.getSize(), ours, 0, "");

    // Inflate: MB/s of decompressed output.
    std::vector<unsigned char> packed = rawDeflate(text);
    DataBuffer packedDb;
    packedDb.append(packed.data(), (unsigned)packed.size());
    LogNull log;
    std::string zOut;
    ours = seconds([&] {
        dec.clear();
        MailDeflate().inflateBuffer(packedDb, dec, log);
    });
    ref = seconds([&] { zlibInflate(packed, zOut, text.size()); });
    if (dec.getSize() != text.size() || memcmp(dec.getData(), text.data(), text.size()) != 0 || zOut != text)
        printf("!! inflate output differs\n");
    report("inflate (output)", text.size(), ours, ref, "zlib inflate");

    // XML reading into a tree.
    const std::string xml = sampleXml(n / 2);
    StringBuffer xmlSb;
    xmlSb.appendN(xml.data(), (int)xml.size());
    ours = seconds([&] {
        TreeNode* root = nullptr;
        parseXmlSb(xmlSb, nullptr, nullptr, &root, true);
        delete root;
    });
    ref = seconds([&] {
        xmlDocPtr doc = xmlReadMemory(xml.data(), (int)xml.size(), "bench.xml", nullptr, XML_PARSE_NONET);
        xmlFreeDoc(doc);
    });
    report("XML parse to tree", xml.size(), ours, ref, "libxml2 xmlReadMemory");
    return 0;
}
