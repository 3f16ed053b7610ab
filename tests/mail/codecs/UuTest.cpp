// uudecoding of one file and of every file in a text.
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/StringBuffer.h"
#include "core/Uu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Straightforward uuencoder for building test texts (the library has none).
std::string uuencode(const std::string& data, const std::string& beginLine, const char* eol = "\n")
{
    std::string out = beginLine + eol;
    // Values become printable by adding 32; zero is written as a backquote, so no line contains a
    // blank that could get lost at its end.
    auto ch = [](unsigned v) { return (char)(v ? v + 32 : '`'); };
    // Each line carries up to 45 bytes behind a length character. A full line starts with "M" (45
    // + 32 = 77), and binary(100) gives lines of 45, 45 and 10 bytes.
    for (size_t pos = 0; pos < data.size(); pos += 45) {
        size_t n = std::min<size_t>(45, data.size() - pos);
        out += ch((unsigned)n);
        for (size_t i = 0; i < n; i += 3) {
            // Unused bytes of a short last group stay zero and are encoded all the same; the
            // length character tells the decoder how many bytes count.
            unsigned char b[3] = {0, 0, 0};
            for (size_t k = 0; k < 3 && i + k < n; ++k)
                b[k] = (unsigned char)data[pos + i + k];
            // Three bytes become four six-bit values. "Cat" (67, 97, 116) gives 16, 54, 5 and 52,
            // written as "0V%T", the data line the tests below spell out by hand.
            out += ch(b[0] >> 2);
            out += ch(((b[0] & 3) << 4) | (b[1] >> 4));
            out += ch(((b[1] & 15) << 2) | (b[2] >> 6));
            out += ch(b[2] & 63);
        }
        out += eol;
    }
    // A zero-length line closes the data before "end"; empty data gives just the begin line and
    // these two.
    out += std::string("`") + eol + "end" + eol;
    return out;
}

// Repeatable bytes that step by 37 modulo 256; as 37 is odd, the first 256 are all different.
// Index 145 holds a zero byte (145 * 37 + 11 = 21 * 256), so longer data such as binary(200) must
// be compared by size, not as a C string.
std::string binary(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += (char)(i * 37 + 11);
    return s;
}

TEST(Uudecode, SingleFile)
{
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        std::string data;
        std::string fileName;
    } cases[] = {
        {"known line", "begin 644 cat.txt\n#0V%T\n`\nend\n", true, "Cat", "cat.txt"},
        {"text around it, CRLF", "Hello\r\n\r\n" + uuencode(binary(100), "begin 600 a b.bin", "\r\n") + "bye\r\n", true,
         binary(100), "a b.bin"},
        {"tab after the mode", uuencode("xyz", "BEGIN 644\tmy file.txt"), true, "xyz", "my file.txt"},
        {"full 45-byte line", uuencode(binary(45), "begin 644 f"), true, binary(45), "f"},
        {"no end lines", "begin 644 g\n#0V%T\n", true, "Cat", "g"},
        {"end without a zero line", "begin 644 h\n#0V%T\nend\nmore\n", true, "Cat", "h"},
        {"no name", uuencode("x", "begin 644"), false, "", ""},
        {"no mode", uuencode("x", "begin abc"), false, "", ""},
        {"no begin line", "nothing to see\n", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Uu uu;
        DataBuffer out;
        StringBuffer text(c.text.c_str());
        EXPECT_EQ(c.ok, uu.uudecodeSb(text, out));
        // Compared for the failing cases too: a refused text must leave the output empty.
        EXPECT_EQ(c.data, std::string((const char*)out.getData(), out.getSize()));
        if (c.ok) {
            EXPECT_STREQ(c.fileName.c_str(), uu.getFileName().getString());
        }
    }
}

TEST(Uudecode, EveryFileOnce)
{
    // Two mentions of "begin" here give no file: the one inside the intro sentence and "begin
    // nonsense", which has no mode. "begin 644" without a name does count and gives an empty name,
    // although uudecodeSb refuses that line.
    std::string text = "intro mentions begin here\n" + uuencode("first file", "begin 644 one.txt") + "between\n" +
                       uuencode(binary(200), "begin 755 two.bin") + "begin nonsense\n" +
                       uuencode("nameless", "begin 644") + "tail\n";
    DataBuffer db;
    db.append(text.data(), (unsigned)text.size());
    ExtPtrArray files, names;
    files.setOwnsObjects(true);
    names.setOwnsObjects(true);
    Uu uu;
    ASSERT_EQ(3, uu.uudecodeFiles(db, files, names));
    ASSERT_EQ(3, files.getSize());
    ASSERT_EQ(3, names.getSize());
    const std::string expected[3][2] = {{"first file", "one.txt"}, {binary(200), "two.bin"}, {"nameless", ""}};
    for (int i = 0; i < 3; ++i) {
        DataBuffer* f = files.elementAtAs<DataBuffer>(i);
        EXPECT_EQ(expected[i][0], std::string((const char*)f->getData(), f->getSize()));
        EXPECT_STREQ(expected[i][1].c_str(), names.elementAtAs<StringBuffer>(i)->getString());
    }
    // The caller's text is left as it was.
    EXPECT_EQ(text.size(), db.getSize());

    // The name the object keeps is the one its last single-file decode found.
    Uu single;
    DataBuffer one;
    StringBuffer oneText("begin 644 kept.txt\n#0V%T\n`\nend\n");
    ASSERT_TRUE(single.uudecodeSb(oneText, one));
    ExtPtrArray moreFiles, moreNames;
    moreFiles.setOwnsObjects(true);
    moreNames.setOwnsObjects(true);
    ASSERT_EQ(3, single.uudecodeFiles(db, moreFiles, moreNames));
    EXPECT_STREQ("kept.txt", single.getFileName().getString());

    DataBuffer none;
    none.append("no files\n", 9);
    // Finding nothing returns 0 and leaves the arrays alone, still holding the three files from
    // the first call.
    EXPECT_EQ(0, uu.uudecodeFiles(none, files, names));
    EXPECT_EQ(3, files.getSize());
}

// A lower-case "begin" is needed to start the search, but from there a begin line in any case is
// accepted. So "BEGIN" alone yields nothing, while the same line after "see begin below" is
// decoded.
TEST(Uudecode, FilesFromEveryExactBegin)
{
    struct File {
        std::string name;
        std::string data;
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<File> files;
    } cases[] = {
        {"upper case only", uuencode("x", "BEGIN 644 up.txt"), {}},
        {"upper case after an exact one", uuencode("a", "begin 644 a.txt") + uuencode("b", "Begin 644 b.txt"),
         {{"a.txt", "a"}}},
        {"upper case before the exact one",
         uuencode("a", "BEGIN 644 a.txt") + "see begin below\n" + uuencode("b", "begin 644 b.txt"),
         {{"b.txt", "b"}}},
        {"upper case reached from an exact one in the text", "see begin below\n" + uuencode("c", "BEGIN 644 c.txt"),
         {{"c.txt", "c"}}},
        // The first file has no ending line: it ends at the second begin line,
        // and the second file is still found.
        {"begin line after an unended file", "begin 644 a.txt\n#86)C\nbegin 644 b.txt\n#86)D\n`\nend\n",
         {{"a.txt", "abc"}, {"b.txt", "abd"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataBuffer db;
        db.append(c.text.data(), (unsigned)c.text.size());
        ExtPtrArray files, names;
        files.setOwnsObjects(true);
        names.setOwnsObjects(true);
        Uu uu;
        ASSERT_EQ((int)c.files.size(), uu.uudecodeFiles(db, files, names));
        for (size_t i = 0; i < c.files.size(); ++i) {
            EXPECT_STREQ(c.files[i].name.c_str(), names.elementAtAs<StringBuffer>((int)i)->getString());
            DataBuffer* f = files.elementAtAs<DataBuffer>((int)i);
            EXPECT_EQ(c.files[i].data, std::string((const char*)f->getData(), f->getSize()));
        }
    }
}

} // namespace
