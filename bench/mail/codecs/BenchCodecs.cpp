// Throughput of the mail codecs beside reference implementations run in the
// same process: MB/s of input, and the ratio ours / reference. Base64 is
// compared with OpenSSL (EVP_EncodeBlock/EVP_DecodeBlock: unbroken text) and
// GMime (lines of 76), quoted-printable with GMime's encoder and decoder.
//   bench_mail_codecs [megabytes of sample data, default 8]
#include "../BenchTiming.h"
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/MailDeflate.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"
#include "core/XmlParser.h"

#include <libxml/parser.h>
#include <zlib.h>

#include <openssl/evp.h>
#ifdef GW_BENCH_GMIME
#include <gmime/gmime.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Times the codecs against reference libraries on generated data that is the same in every run.
// Each section runs our code and then the reference through seconds(), and hands both times to
// report() or reportRates(). The lambdas leave the output of their last run in shared buffers,
// which the checks then compare and the decode sections read as input, so encoding must come
// before decoding. A mismatch prints a line starting with "!!" but does not stop the run or change
// the exit code.
double seconds(const std::function<void()>& fn)
{
    // Best of several runs of at least a fifth of a second each.
    return bestSecondsPerCall(fn, 0.2);
}

// Takes seconds per call, not rates; a reference of 0 means there is none. Both sides handle the
// same number of bytes, so the ratio of rates is the inverse ratio of times: 8 MB in 0.010 s
// against 0.020 s prints 800, 400 and 2.00.
void report(const char* name, size_t bytes, double ours, double reference, const char* refName)
{
    double mb = (double)bytes / (1024.0 * 1024.0);
    if (reference > 0)
        printf("%-22s %9.1f MB/s   %-22s %9.1f MB/s   ours/ref %.2f\n", name, mb / ours, refName, mb / reference,
               reference / ours);
    else
        printf("%-22s %9.1f MB/s   (no in-process reference)\n", name, mb / ours);
}

// As report(), where the two read inputs of different sizes (the ratio is of the rates).
void reportRates(const char* name, size_t ourBytes, double ours, size_t refBytes, double reference, const char* refName)
{
    // With different input sizes the times alone cannot be compared. 8 MB in 0.020 s is 400 MB/s,
    // 7.75 MB in 0.025 s is 310 MB/s, and the ratio is 1.29.
    double a = (double)ourBytes / (1024.0 * 1024.0) / ours, b = (double)refBytes / (1024.0 * 1024.0) / reference;
    printf("%-22s %9.1f MB/s   %-22s %9.1f MB/s   ours/ref %.2f\n", name, a, refName, b, a / b);
}

// Mail-like text: words of a small vocabulary with some accented ones,
// punctuation and CR LF lines of varying length (compresses about 3:1).
std::string sampleMail(size_t n)
{
    // The lone "=" and the accented words are there for quoted-printable too, which has to escape
    // them.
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
        // The low bits of such a generator repeat after short periods, so they are dropped before
        // the value picks a word.
        unsigned r = seed >> 8;
        s += words[r % count];
        column += 6;
        // A word counts as 6 columns whatever its length, and the limit varies from 40 to 76. A
        // line therefore has 7 words (42) at the least and 13 (78) at the most.
        if (column > 40 + (int)(r % 37)) {
            s += (r & 0x100) ? "\r\n" : ".\r\n";
            column = 0;
        } else {
            s += ' ';
        }
    }
    // Cuts the overshoot to get exactly n bytes, which may split a character or a CR LF pair at
    // the very end.
    s.resize(n);
    return s;
}

std::string binary(size_t n)
{
    std::string s(n, '\0');
    unsigned seed = 7;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525 + 1013904223;
        // The top byte is the best mixed one of the generator. Seed 7 gives 1025555898 in the
        // first step, so the first byte is 0x3D.
        s[i] = (char)(seed >> 24);
    }
    return s;
}

// OpenSSL's base64 works on unbroken text only (no line breaks, no white space).
void opensslBase64Encode(const std::string& in, std::string& out)
{
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock writes but leaves out of its result. 4 bytes need 8 + 1; the second resize
    // drops the NUL.
    out.resize(4 * ((in.size() + 2) / 3) + 1);
    int n = EVP_EncodeBlock((unsigned char*)&out[0], (const unsigned char*)in.data(), (int)in.size());
    out.resize((size_t)n);
}

void opensslBase64Decode(const std::string& in, std::string& out)
{
    out.resize(in.size() / 4 * 3 + 3);
    int n = EVP_DecodeBlock((unsigned char*)&out[0], (const unsigned char*)in.data(), (int)in.size());
    // EVP_DecodeBlock counts the pad characters' bytes as output.
    size_t pad = in.size() >= 2 && in[in.size() - 1] == '=' ? (in[in.size() - 2] == '=' ? 2 : 1) : 0;
    // For "YQ==" the call reports 3 bytes and pad is 2, which leaves the single byte "a". A
    // negative result means invalid input and gives an empty string.
    out.resize(n < 0 ? 0 : (size_t)n - pad);
}

#ifdef GW_BENCH_GMIME
// GMime's encoders and decoders as its filters run them (lines of 76 ended by LF).
void gmimeBase64Encode(const std::string& in, std::string& out)
{
    // Room for the 4/3 growth, one LF per 57 input bytes (57 bytes make a line of 76 characters),
    // and some slack for padding and the last line.
    out.resize(in.size() * 4 / 3 + in.size() / 57 + 16);
    int state = 0;
    guint32 save = 0;
    // The close variant also writes the bytes held back in save and the padding; a plain step
    // would leave an incomplete group unwritten.
    size_t n = g_mime_encoding_base64_encode_close((const unsigned char*)in.data(), in.size(),
                                                   (unsigned char*)&out[0], &state, &save);
    out.resize(n);
}

void gmimeBase64Decode(const std::string& in, std::string& out)
{
    out.resize(in.size() / 4 * 3 + 3);
    int state = 0;
    guint32 save = 0;
    out.resize(g_mime_encoding_base64_decode_step((const unsigned char*)in.data(), in.size(), (unsigned char*)&out[0],
                                                  &state, &save));
}

void gmimeQpEncode(const std::string& in, std::string& out)
{
    // In the worst case each byte becomes three characters (=XX); the second term leaves room for
    // soft line breaks.
    out.resize(in.size() * 3 + in.size() / 24 + 16);
    // GMime's quoted-printable encoder starts from state -1, unlike its decoder and the base64
    // functions, which start from 0.
    int state = -1;
    guint32 save = 0;
    out.resize(g_mime_encoding_quoted_encode_close((const unsigned char*)in.data(), in.size(),
                                                   (unsigned char*)&out[0], &state, &save));
}

void gmimeQpDecode(const std::string& in, std::string& out)
{
    out.resize(in.size() + 3);
    int state = 0;
    guint32 save = 0;
    out.resize(g_mime_encoding_quoted_decode_step((const unsigned char*)in.data(), in.size(), (unsigned char*)&out[0],
                                                  &state, &save));
}
#endif

std::vector<unsigned char> rawDeflate(const std::string& data)
{
    z_stream zs;
    memset(&zs, 0, sizeof(zs));
    // Negative window bits select raw deflate data without the zlib header and checksum.
    // zlibInflate() has to use the same -15 to read it.
    deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialized stream. With that much room a single deflate call with
    // Z_FINISH can complete the data.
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
    // The caller must know the unpacked size, because the single inflate call with Z_FINISH needs
    // room for the whole output.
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
    // Adds whole items until n is reached, so the closing tag always follows a complete element.
    // Entities, attributes, CDATA and UTF-8 text give the parser varied work.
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
    // An argument of 0, or one that is not a number, falls back to the default size.
    if (megabytes == 0)
        megabytes = 8;
    const size_t n = megabytes * 1024 * 1024;
    const std::string bin = binary(n);
    const std::string text = sampleMail(n);
#ifdef GW_BENCH_GMIME
    g_mime_init();
#endif
    ContentCoding cc;
    printf("mail codecs, %zu MB samples (MB/s of input)\n", megabytes);

    // Base64, unbroken: OpenSSL's block functions.
    StringBuffer enc;
    std::string refEnc, refDec;
    double ours = seconds([&] {
        enc.clear();
        encodeBase64NoCrlf(bin.data(), (unsigned)bin.size(), enc);
    });
    double ref = seconds([&] { opensslBase64Encode(bin, refEnc); });
    // Both encoders write unbroken text with the same alphabet, so their outputs can be compared
    // directly.
    if (refEnc != enc.getString())
        printf("!! base64 encodings differ from OpenSSL's\n");
    report("base64 encode", bin.size(), ours, ref, "OpenSSL EncodeBlock");
    DataBuffer dec;
    ours = seconds([&] { ContentCoding::decodeBase64ToDb(enc.getString(), (unsigned)enc.getSize(), dec); });
    ref = seconds([&] { opensslBase64Decode(refEnc, refDec); });
    // The sizes are compared first, so memcmp runs only when both buffers hold the same number of
    // bytes.
    if (dec.getSize() != bin.size() || memcmp(dec.getData(), bin.data(), bin.size()) != 0 || refDec != bin)
        printf("!! base64 decoding differs\n");
    // The rate is of the encoded text read, about a third larger than the binary data: 8 MB of
    // bytes come in as about 10.7 MB of base64.
    report("base64 decode", (size_t)enc.getSize(), ours, ref, "OpenSSL DecodeBlock");

    // Base64 in lines, as bodies carry it (ours CR LF, GMime's LF).
    enc.clear();
    cc.encodeBase64(bin.data(), (unsigned)bin.size(), enc);
    ours = seconds([&] {
        enc.clear();
        cc.encodeBase64(bin.data(), (unsigned)bin.size(), enc);
    });
#ifdef GW_BENCH_GMIME
    std::string gmimeEnc, gmimeDec;
    ref = seconds([&] { gmimeBase64Encode(bin, gmimeEnc); });
    report("base64 encode, lines", bin.size(), ours, ref, "GMime base64 filter");
#else
    report("base64 encode, lines", bin.size(), ours, 0, "");
#endif
    ours = seconds([&] { ContentCoding::decodeBase64ToDb(enc.getString(), (unsigned)enc.getSize(), dec); });
    if (dec.getSize() != bin.size() || memcmp(dec.getData(), bin.data(), bin.size()) != 0)
        printf("!! base64 decoding of lines differs\n");
#ifdef GW_BENCH_GMIME
    ref = seconds([&] { gmimeBase64Decode(gmimeEnc, gmimeDec); });
    if (gmimeDec != bin)
        printf("!! GMime's base64 decoding differs\n");
    report("base64 decode, lines", (size_t)enc.getSize(), ours, ref, "GMime base64 filter");
#else
    report("base64 decode, lines", (size_t)enc.getSize(), ours, 0, "");
#endif

    // Quoted-printable (text-like mail body).
    StringBuffer qp;
    ours = seconds([&] {
        qp.clear();
        cc.encodeQuotedPrintable(text.data(), (unsigned)text.size(), qp);
    });
#ifdef GW_BENCH_GMIME
    // GMime's encoder takes text with LF line ends (it writes CR LF as LF): it gets the same
    // text in that form, and the rates are of each one's own input.
    std::string textLf;
    // Drops a CR only where an LF follows, so "a\r\nb" becomes "a\nb" and a lone CR stays.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            textLf += text[i];
    std::string gmimeQp, gmimeText;
    ref = seconds([&] { gmimeQpEncode(textLf, gmimeQp); });
    reportRates("quoted-printable enc", text.size(), ours, textLf.size(), ref, "GMime QP filter");
#else
    report("quoted-printable enc", text.size(), ours, 0, "");
#endif
    ours = seconds([&] { ContentCoding::decodeQuotedPrintableToDb(qp.getString(), (unsigned)qp.getSize(), dec); });
    // The decoder read the output of our own encoder, so this checks the pair together, not the
    // encoded form itself.
    if (dec.getSize() != text.size() || memcmp(dec.getData(), text.data(), text.size()) != 0)
        printf("!! quoted-printable round trip differs\n");
#ifdef GW_BENCH_GMIME
    // Each decoder reads its own encoder's text (the same body, nearly the same length).
    ref = seconds([&] { gmimeQpDecode(gmimeQp, gmimeText); });
    if (gmimeText != textLf)
        printf("!! GMime's quoted-printable round trip differs\n");
    reportRates("quoted-printable dec", (size_t)qp.getSize(), ours, gmimeQp.size(), ref, "GMime QP filter");
#else
    report("quoted-printable dec", (size_t)qp.getSize(), ours, 0, "");
#endif

    // Inflate: MB/s of decompressed output.
    std::vector<unsigned char> packed = rawDeflate(text);
    // A copy of the same packed bytes in the type inflateBuffer takes; both inflaters read
    // identical data.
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
    // Counted by the unpacked size, unlike the codec rows above, which count what was read.
    report("inflate (output)", text.size(), ours, ref, "zlib inflate");

    // XML reading into a tree.
    const std::string xml = sampleXml(n / 2);
    StringBuffer xmlSb;
    xmlSb.appendN(xml.data(), (int)xml.size());
    // The parser hands over the tree through root and the caller deletes it. Freeing is timed on
    // both sides, here and with xmlFreeDoc below.
    ours = seconds([&] {
        TreeNode* root = nullptr;
        parseXmlSb(xmlSb, nullptr, nullptr, &root, true);
        delete root;
    });
    ref = seconds([&] {
        // The name serves as the document's base address and in messages; no such file is opened.
        // XML_PARSE_NONET rules out network access while parsing.
        xmlDocPtr doc = xmlReadMemory(xml.data(), (int)xml.size(), "bench.xml", nullptr, XML_PARSE_NONET);
        xmlFreeDoc(doc);
    });
    report("XML parse to tree", xml.size(), ours, ref, "libxml2 xmlReadMemory");
    return 0;
}
