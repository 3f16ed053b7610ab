// Parses and re-renders a generated corpus of messages with our MIME tree and,
// on the same bytes in the same run, with GMime; prints messages/s, MB/s and
// the ratio. Usage: bench_mime [messages] [rounds] [ours|gmime]; naming one
// side runs only that side (for a profiler).
#include "charset/EncodingConvert.h"
#include "charset/MkCharset.h"
#include "../BenchCorpus.h"
#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "mime/MimeMessage2.h"

#include <gmime/gmime.h>

#include <chrono>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <string>
#include <vector>

namespace {

// Deterministic generator so that every run measures the same corpus.
struct Rng : CorpusRng
{
    // A constant seed is what makes the corpus repeat from run to run.
    Rng() : CorpusRng(0x9E3779B97F4A7C15ull) {}
};

// The order matters: the first six words are plain ASCII, and text() uses just those when it may
// not produce Latin-1. The accented words are single ISO-8859-1 bytes, not UTF-8.
const char* const kWords[] = {"migration", "mailbox",  "folder",  "report", "meeting", "budget", "caf\xe9",
                              "r\xe9sum\xe9", "Gr\xfc\xdf" "e", "schedule", "invoice", "draft", "review", "the",
                              "and",       "of",       "project", "update"};

std::string text(Rng& r, int bytes, bool latin1)
{
    // 18 is the whole list and 6 its ASCII head; both must follow any change to kWords.
    return corpusWords(r, bytes, kWords, latin1 ? 18 : 6, 66);
}

std::string base64(const std::string& bytes)
{
    return corpusBase64(bytes);
}

std::string qp(const std::string& bytes)
{
    return corpusQp(bytes);
}

std::string makeMessage(Rng& r, int index)
{
    std::string m;
    m += "Return-Path: <sender" + std::to_string(index) + "@example.com>\r\n";
    // The remainder gives seven relay names, mx0 to mx6. The line breaks followed by a tab are
    // folded headers, which a parser has to join again.
    m += "Received: from mx" + std::to_string(index % 7) +
         ".example.com (mx.example.com [192.0.2.1])\r\n\tby mail.example.org with ESMTP id A" +
         std::to_string(index) + ";\r\n\tSat, 12 Dec 2026 05:00:00 +0000\r\n";
    // This name is an encoded word in UTF-8, while the one in To and the subject use ISO-8859-1,
    // so header decoding meets both charsets.
    m += "From: =?utf-8?Q?J=C3=BCrgen_M=C3=BCller?= <juergen" + std::to_string(index) + "@example.de>\r\n";
    m += "To: \"Doe, John\" <john@example.com>, team@example.org,\r\n\t=?iso-8859-1?Q?Fran=E7ois?= "
         "<francois@example.fr>\r\n";
    // ASCII words only, as raw Latin-1 bytes don't belong in a header; cut so that the subject
    // stays short.
    m += "Subject: =?iso-8859-1?Q?R=E9union_" + std::to_string(index) + "?= about the " +
         text(r, 30, false).substr(0, 30) + "\r\n";
    m += "Date: Wed, 03 Aug 2011 10:15:00 +0200\r\n";
    m += "Message-ID: <msg" + std::to_string(index) + "@example.de>\r\nMIME-Version: 1.0\r\n";
    // Below 3 the message is a single text part; from 3 on it is a multipart with attachments,
    // more of them from 7 on, and 9 makes the first one large.
    int kind = r.range(0, 9);
    if (kind < 3) {
        m += "Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
        m += qp(text(r, r.range(500, 8000), true));
        return m;
    }
    m += "Content-Type: multipart/mixed; boundary=\"outer" + std::to_string(index) + "\"\r\n\r\n";
    // Text ahead of the first delimiter is a preamble and belongs to no part.
    m += "This is a multi-part message in MIME format.\r\n";
    m += "--outer" + std::to_string(index) + "\r\n";
    m += "Content-Type: multipart/alternative; boundary=\"alt" + std::to_string(index) + "\"\r\n\r\n";
    m += "--alt" + std::to_string(index) + "\r\nContent-Type: text/plain; charset=iso-8859-1\r\n"
         "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    std::string body = text(r, r.range(400, 6000), true);
    m += qp(body) + "\r\n";
    m += "--alt" + std::to_string(index) + "\r\nContent-Type: text/html; charset=utf-8\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\n";
    // This part is declared as UTF-8, so it is built from the ASCII words, which are the same
    // bytes in both charsets. It is a text of its own, asked for at the length of the plain one.
    std::string html = "<html><body><p>" + text(r, (int)body.size(), false) + "</p></body></html>";
    m += base64(html);
    m += "--alt" + std::to_string(index) + "--\r\n";
    // One attachment for kinds 3 to 6, two or three from 7 on.
    int attachments = kind < 7 ? 1 : r.range(2, 3);
    for (int a = 0; a < attachments; ++a) {
        // Only the first attachment of kind 9 is drawn from the large range, so big bodies appear
        // now and then without ruling the corpus.
        int size = kind == 9 && a == 0 ? r.range(100000, 400000) : r.range(2000, 40000);
        std::string bin(size, '\0');
        for (char& c : bin)
            c = (char)r.next();
        m += "--outer" + std::to_string(index) + "\r\n";
        m += "Content-Type: application/octet-stream; name=\"file" + std::to_string(a) + ".bin\"\r\n";
        // The extended parameter form with a charset and percent escapes: r%C3%A9sum%C3%A90.bin
        // stands for an accented résumé0.bin. The plain name above differs from it.
        m += "Content-Disposition: attachment;\r\n\tfilename*=utf-8''r%C3%A9sum%C3%A9" + std::to_string(a) +
             ".bin\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        m += base64(bin);
    }
    m += "--outer" + std::to_string(index) + "--\r\n";
    return m;
}

// Writes a part back as MIME text: its header, then its sub-parts between
// delimiters or its body encoded again in its charset and transfer encoding.
// Everything goes straight into out, as the library's own writer does.
void renderPart(MimeMessage2& m, StringBuffer& out, LogBase& log)
{
    m.assembleHeader(out, log, false);
    // The first line break ends the last header line, the second makes the blank line that
    // separates header and body.
    out.appendN("\r\n\r\n", 4);
    // A part with sub-parts is written as a container only and returns before the body code below.
    if (m.getNumParts()) {
        const StringBuffer& b = m.m_boundary;
        for (int i = 0; i < m.getNumParts(); ++i) {
            out.appendN("--", 2);
            out.appendSb(b);
            out.appendN("\r\n", 2);
            // Calls itself for each sub-part, so nested multiparts come out in order, each with
            // the boundary of its own part.
            renderPart(*m.getPart(i), out, log);
            // This line break belongs to the delimiter that follows, not to the part, and makes
            // sure that the delimiter begins a line.
            out.appendN("\r\n", 2);
        }
        out.appendN("--", 2);
        out.appendSb(b);
        out.appendN("--\r\n", 4);
        return;
    }
    DataBuffer* body = m.getBody();
    // Declared out here and not in the branch below, because bytes may point to it until the
    // encoding at the end is done.
    DataBuffer converted;
    const DataBuffer* bytes = body;
    int cp = (int)m.getCharset().m_codePage;
    // 65001 is the code page number of UTF-8, the form the conversion below starts from. Text in
    // UTF-8 or without a charset needs no conversion, and other types are left alone because a
    // charset conversion would damage binary data. In an ISO-8859-1 part the bytes C3 A9 become
    // E9, which quoted-printable writes as =E9.
    if (cp && cp != 65001 && m.m_contentType.beginsWith("text")) {
        EncodingConvert conv;
        conv.convert(65001, cp, body->getData(), body->getSize(), converted);
        bytes = &converted;
    }
    ContentCoding coding;
    // The comparison ignores case, as transfer encoding names do. Anything but these two, such as
    // 7bit or an empty value, is written out unencoded.
    if (m.m_encoding.equalsIgnoreCase("base64"))
        coding.encodeBase64(bytes->getData(), bytes->getSize(), out);
    else if (m.m_encoding.equalsIgnoreCase("quoted-printable"))
        coding.encodeQuotedPrintable(bytes->getData(), bytes->getSize(), out);
    else
        out.appendN((const char*)bytes->getData(), (int)bytes->getSize());
}

void decodeLeaf(GMimeObject*, GMimeObject* part, gpointer data)
{
    // GMime calls this for containers too; only a GMimePart has content to decode.
    if (!GMIME_IS_PART(part))
        return;
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(part));
    // Writing the wrapper to a stream is what undoes the transfer encoding. Without this step
    // GMime would not have to decode the bodies, and the comparison would be uneven.
    if (content)
        g_mime_data_wrapper_write_to_stream(content, static_cast<GMimeStream*>(data));
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    // Earlier point first; the steady clock doesn't jump when the system time is changed.
    return std::chrono::duration<double>(b - a).count();
}

// The thread's own processor time: on a shared machine the wall clock also
// counts the time other processes held the core.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    int count = argc > 1 ? atoi(argv[1]) : 3000;
    int rounds = argc > 2 ? atoi(argv[2]) : 3;
    // Without a third argument this is empty and matches neither name, so both sides run. So does
    // any word other than ours or gmime.
    const char* only = argc > 3 ? argv[3] : "";
    bool runOurs = strcmp(only, "gmime") != 0;
    bool runGmime = strcmp(only, "ours") != 0;
    Rng rng;
    std::vector<std::string> corpus;
    size_t total = 0;
    for (int i = 0; i < count; ++i) {
        corpus.push_back(makeMessage(rng, i));
        total += corpus.back().size();
    }
    printf("corpus: %d messages, %.1f MB\n", count, total / 1e6);

    // Has to come before any other GMime call, and stays outside the timing. The shutdown at the
    // end is its counterpart.
    g_mime_init();
    // Start values above any real round, so the first round replaces them.
    double bestOurs = 1e9, bestGmime = 1e9, cpuOurs = 1e9, cpuGmime = 1e9;
    size_t oursOut = 0, gmimeOut = 0;
    for (int round = 0; round < rounds; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        double c0 = cpuSeconds();
        // Set back in each round, so the printed output size is that of one pass over the corpus,
        // like the total it is compared with.
        oursOut = 0;
        for (const std::string& text : corpus) {
            if (!runOurs)
                break;
            LogNull log;
            // Log, tree and output are new for each message, so creating and freeing them is
            // timed, as it is for the GMime objects below.
            MimeMessage2 m;
            m.LoadMimeComplete2(text.data(), (unsigned)text.size(), false, log, false, false);
            StringBuffer out;
            // Reserves about the size of the input in advance, since the rendered message should
            // come out near it, and so spares the buffer most of its growth.
            out.expectNumBytes((int)text.size() + 1024);
            renderPart(m, out, log);
            oursOut += (size_t)out.getSize();
        }
        // Ends our interval and begins that of GMime, so no time between the two is lost or
        // counted twice.
        auto t1 = std::chrono::steady_clock::now();
        double c1 = cpuSeconds();
        gmimeOut = 0;
        for (const std::string& text : corpus) {
            if (!runGmime)
                break;
            GMimeStream* stream = g_mime_stream_mem_new_with_buffer(text.data(), text.size());
            GMimeParser* parser = g_mime_parser_new_with_stream(stream);
            GMimeMessage* msg = g_mime_parser_construct_message(parser, nullptr);
            // The parser returns null when it can't build a message; such an input adds nothing to
            // the output size.
            if (msg) {
                // This stream throws the data away, so the decoding is paid for but no storage of
                // the result.
                GMimeStream* sink = g_mime_stream_null_new();
                g_mime_message_foreach(msg, decodeLeaf, sink);
                g_object_unref(sink);
                // The caller owns the returned string and frees it with g_free; strlen gives its
                // size for the report.
                char* out = g_mime_object_to_string(GMIME_OBJECT(msg), nullptr);
                gmimeOut += strlen(out);
                g_free(out);
                g_object_unref(msg);
            }
            g_object_unref(parser);
            g_object_unref(stream);
        }
        auto t2 = std::chrono::steady_clock::now();
        double c2 = cpuSeconds();
        // The best round counts, as it is the least disturbed. Each of the four minima is taken on
        // its own, so they may stem from different rounds.
        cpuOurs = std::min(cpuOurs, c1 - c0);
        cpuGmime = std::min(cpuGmime, c2 - c1);
        bestOurs = std::min(bestOurs, seconds(t0, t1));
        bestGmime = std::min(bestGmime, seconds(t1, t2));
    }
    // One round handles count messages and total bytes, so both are divided by the time of the
    // single best round. The bytes are those of the input.
    printf("ours : %8.0f messages/s %7.1f MB/s (parse, decode to UTF-8, re-render; %.1f MB written)\n",
           count / bestOurs, total / 1e6 / bestOurs, oursOut / 1e6);
    printf("gmime: %8.0f messages/s %7.1f MB/s (parse, decode, re-render; %.1f MB written)\n", count / bestGmime,
           total / 1e6 / bestGmime, gmimeOut / 1e6);
    // Divides times, not rates, so GMime stands on top: 1.0 s for GMime and 0.5 s for ours print
    // 2.00, and above 1 ours is faster.
    printf("ratio ours/gmime: %.2f\n", bestGmime / bestOurs);
    printf("processor time: ours %.1f MB/s, gmime %.1f MB/s, ratio %.2f\n", total / 1e6 / cpuOurs,
           total / 1e6 / cpuGmime, cpuGmime / cpuOurs);
    g_mime_shutdown();
    return 0;
}
