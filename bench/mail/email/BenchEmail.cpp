// Loads and saves a generated corpus through the e-mail object the way the
// converter does (load .eml, set headers and bodies, save), beside the raw
// figures of the MIME part tree and of the e-mail model in memory.
// Usage: bench_email [messages] [rounds] [work folder]
#include "../BenchCorpus.h"
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/MailFile.h"
#include "core/StringBuffer.h"
#include "mime/DateTime.h"
#include "mime/Email2.h"
#include "mime/MimeMessage2.h"
#include "mime/MkEmail.h"

#include <chrono>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

struct Rng : CorpusRng {
    // A constant seed, so the corpus doesn't depend on the time or the machine's state.
    Rng() : CorpusRng(0x2545F4914F6CDD1Dull) {}
};

// UTF-8 text, six plain words and four with other characters. The last literal is split because a
// hex escape takes in every hex digit that follows, and the e would become part of \x9F.
const char* const kWords[] = {"migration", "mailbox", "folder", "report", "meeting", "budget",
                              "caf\xC3\xA9", "r\xC3\xA9sum\xC3\xA9", "\xE4\xB8\xAD\xE6\x96\x87", "Gr\xC3\xBC\xC3\x9F" "e"};

std::string words(Rng& r, int bytes)
{
    // The 10 is the number of entries in kWords and must change with it.
    return corpusWords(r, bytes, kWords, 10, 60);
}

std::string encode(const std::string& bytes, bool base64)
{
    return base64 ? corpusBase64(bytes) : corpusQp(bytes);
}

// Messages like those the engine exports: plain, alternative, with attachments
// and now and then a forwarded message.
std::string makeMessage(Rng& r, int i)
{
    // The number goes into addresses, Message-ID and boundaries. Message 5 has the boundaries o5
    // and a5, so its delimiter lines are --o5 and --a5.
    std::string id = std::to_string(i);
    std::string m = "From: \"Sender " + id + "\" <sender" + id + "@example.com>\r\n"
                    "To: \"Doe, John\" <john@example.com>, team@example.org\r\n"
                    "Subject: =?utf-8?Q?R=C3=A9union_" + id + "?=\r\n"
                    "Date: Wed, 03 Aug 2011 10:15:00 +0200\r\nMessage-ID: <m" + id + "@example.com>\r\n"
                    "MIME-Version: 1.0\r\n";
    // Picks the shape: below 3 a single text part, 3 to 6 one attachment, from 7 on two, and 9 a
    // forwarded message as well.
    int kind = r.range(0, 9);
    if (kind < 3)
        return m + "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
               encode(words(r, r.range(500, 6000)), false);
    m += "Content-Type: multipart/mixed; boundary=\"o" + id + "\"\r\n\r\n--o" + id + "\r\n";
    m += "Content-Type: multipart/alternative; boundary=\"a" + id + "\"\r\n\r\n--a" + id + "\r\n";
    // Kept in a variable because the plain and the HTML alternative carry the same text.
    std::string body = words(r, r.range(400, 5000));
    m += "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
         encode(body, false) + "\r\n--a" + id + "\r\n";
    // A delimiter has to begin a line. None is started here before --a, so this relies on the
    // base64 text ending with a line break; the quoted-printable part above adds its own.
    m += "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
         encode("<html><body><p>" + body + "</p></body></html>", true) + "--a" + id + "--\r\n";
    int attachments = kind < 7 ? 1 : 2;
    for (int a = 0; a < attachments; ++a) {
        // Random bytes, so the attachments are binary data and not repeated text.
        std::string bin((size_t)r.range(2000, 60000), '\0');
        for (char& c : bin)
            c = (char)r.next();
        m += "--o" + id + "\r\nContent-Type: application/octet-stream; name=\"f" + std::to_string(a) +
             ".bin\"\r\nContent-Disposition: attachment; filename=\"f" + std::to_string(a) +
             ".bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + encode(bin, true);
    }
    // The forwarded message has a header of its own, ended by its own blank line, so the parser
    // meets a message nested in a part.
    if (kind == 9)
        m += "--o" + id + "\r\nContent-Type: message/rfc822\r\n\r\nSubject: fwd\r\nContent-Type: text/plain\r\n\r\n" +
             words(r, 800) + "\r\n";
    // The two trailing hyphens close the outer multipart; the inner one was closed right after its
    // HTML part.
    return m + "--o" + id + "--\r\n";
}

// Measures up to the moment of the call. As an argument of report() it is evaluated before
// anything is printed, so the output isn't timed.
double seconds(std::chrono::steady_clock::time_point a)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// The caller passes totals over all rounds, both messages and bytes, since s covers all of them
// too. MB means 1e6 bytes.
void report(const char* what, int messages, double bytes, double s)
{
    printf("%-34s %8.0f messages/s %8.1f MB/s\n", what, messages / s, bytes / s / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    int count = argc > 1 ? atoi(argv[1]) : 300;
    int rounds = argc > 2 ? atoi(argv[2]) : 3;
    std::string dir = argc > 3 ? argv[3] : ".";
    Rng r;
    std::vector<std::string> corpus;
    double total = 0;
    for (int i = 0; i < count; ++i) {
        corpus.push_back(makeMessage(r, i));
        total += corpus.back().size();
    }
    // All files are written before the first clock starts, so creating the corpus is in none of
    // the figures.
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back(dir + "/bench_email_" + std::to_string(i) + ".eml");
        FILE* f = fopen(paths.back().c_str(), "wb");
        if (!f) {
            fprintf(stderr, "cannot write %s\n", paths.back().c_str());
            return 1;
        }
        fwrite(corpus[i].data(), 1, corpus[i].size(), f);
        fclose(f);
    }
    printf("corpus: %d messages, %.1f MB, %d rounds\n", count, total / 1e6, rounds);
    LogNull log;

    auto t = std::chrono::steady_clock::now();
    for (int k = 0; k < rounds; ++k)
        for (const std::string& m : corpus) {
            // A new tree for each message, so building and destroying it are both timed. The input
            // is already in memory and no file is read.
            MimeMessage2 tree;
            tree.LoadMimeComplete2(m.data(), (unsigned)m.size(), false, log, false, false);
        }
    report("MIME part tree: parse", count * rounds, total * rounds, seconds(t));

    t = std::chrono::steady_clock::now();
    size_t written = 0;  // keeps the writes observable
    for (int k = 0; k < rounds; ++k)
        for (const std::string& m : corpus) {
            DataBuffer b;
            b.append(m.data(), (unsigned)m.size());
            // Returns an object that this loop owns and deletes below; its release falls within
            // the timed section.
            Email2* e = Email2::createFromMimeBytes(b, true, log);
            StringBuffer out;
            e->AssembleMime(e, out, nullptr, nullptr, nullptr, log, 0, false, false);
            written += (size_t)out.getSize();
            delete e;
        }
    // The rate counts the bytes read, not those written, so that it can be set beside the other
    // rows. The next line gives the output, summed over all rounds.
    report("Email2: load + write in memory", count * rounds, total * rounds, seconds(t));
    printf("  (%.1f MB written)\n", written / 1e6);

    t = std::chrono::steady_clock::now();
    for (int k = 0; k < rounds; ++k)
        for (const std::string& p : paths) {
            // Includes reading the file. The row after it adds the edits and the save, so the
            // difference between the two is roughly their cost.
            MkEmail e;
            e.LoadEml(p.c_str());
        }
    report("MkEmail: LoadEml only", count * rounds, total * rounds, seconds(t));

    SystemTimeValue when;
    when.m_year = 2011;
    when.m_month = 8;
    when.m_day = 3;
    t = std::chrono::steady_clock::now();
    // Counts loads and saves separately: 300 messages in 3 rounds can add up to 1800.
    int failures = 0;
    for (int k = 0; k < rounds; ++k)
        for (const std::string& p : paths) {
            MkEmail e;
            // Set before any text is handed over, as the literals below are UTF-8: \xE2\x80\x94 is
            // a dash and \xC3\xA9 an accented e.
            e.put_Utf8(true);
            failures += !e.LoadEml(p.c_str());
            e.put_Charset("utf-8");
            e.put_Body("The item's own text \xE2\x80\x94 replaced by the converter.");
            e.put_LocalDateValue(when);
            e.put_From("\"Sender\" <sender@example.com>");
            e.AddTo("", "john@example.com");
            e.put_Subject("Subject \xC3\xA9");
            // Saves under another name, so the next round loads the original message again and not
            // the edited one.
            failures += !e.SaveEml((p + ".out").c_str());
        }
    report("MkEmail: LoadEml + edits + SaveEml", count * rounds, total * rounds, seconds(t));
    // Removes both the corpus and the saved copies, after the last clock has been read.
    for (const std::string& p : paths) {
        deleteFileUtf8(p.c_str(), nullptr);
        deleteFileUtf8((p + ".out").c_str(), nullptr);
    }
    if (failures)
        fprintf(stderr, "%d loads or saves failed\n", failures);
    // A failed load or save makes the whole run fail, since its speed would be that of work not
    // done.
    return failures ? 1 : 0;
}
