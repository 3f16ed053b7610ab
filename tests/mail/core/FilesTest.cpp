/*
 * Runs the file functions and classes against real files in the working folder: whole-file writes
 * and loads, handles, attributes, path handling and OutputFile. Most tests create a file under a
 * TempFile name, write it, close the writer and read the content back through DataBuffer. Failures
 * are checked twice, by the return value and by the text left in a Logger; passing a null log is
 * accepted throughout. Several expectations, such as error codes and path prefixes, follow Windows
 * rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataBuffer.h"
#include "core/Logger.h"
#include "core/MailFile.h"
#include "core/Output.h"
#include "core/StringBuffer.h"
#include "core/XString.h"
#include "../BufferText.h"

namespace {

// A file name in the test's working folder, removed at the end of the scope.
struct TempFile {
    // Deleting first clears a leftover from an interrupted run, so a test starts without the file.
    explicit TempFile(const char* name) : m_name(name) { deleteFileUtf8(name, nullptr); }
    ~TempFile() { deleteFileUtf8(m_name.c_str(), nullptr); }
    const char* name() const { return m_name.c_str(); }
    std::string m_name;
};
}  // namespace

// XString is not copyable; build names in place.
#define XNAME(var, text) \
    XString var;         \
    var.setFromUtf8(text)

TEST(Files, WriteLoadRoundTripWithZeroTail) {
    TempFile f("mailcore_files_ten.bin");
    XNAME(name, f.name());
    ASSERT_TRUE(writeWholeFile(name, "0123456789", 10, nullptr));
    DataBuffer db;
    ASSERT_TRUE(db.loadFileUtf8(f.name(), nullptr));
    EXPECT_EQ(db.getSize(), 10u);
    // The loader keeps four zero bytes after the content. They are part of the capacity but not of
    // the size, so 10 bytes need room for at least 14.
    ASSERT_GE(db.getCapacity(), 14u);
    for (unsigned i = 10; i < 14; ++i) EXPECT_EQ(db.getData()[i], 0) << i;
    DataBuffer ansi;
    ASSERT_TRUE(ansi.loadFileAnsi(f.name(), nullptr));
    EXPECT_TRUE(ansi.equals(db));
}

TEST(Files, EmptyAndMissingFiles) {
    TempFile f("mailcore_files_empty.bin");
    XNAME(name, f.name());
    // Null data is fine with length 0 and still creates the file, which the attribute query
    // confirms.
    ASSERT_TRUE(writeWholeFile(name, nullptr, 0, nullptr));
    unsigned attrs = 0;
    EXPECT_TRUE(getFileAttributes(name, &attrs, nullptr));
    DataBuffer db;
    db.append("old", 3);
    // Loading an empty file is a success and discards the old content.
    EXPECT_TRUE(db.loadFileUtf8(f.name(), nullptr));
    EXPECT_EQ(db.getSize(), 0u);
    Logger log;
    EXPECT_FALSE(db.loadFileUtf8("mailcore_no_such_file.bin", &log));
    EXPECT_NE(logText(log).find("Failed to open file"), std::string::npos);
    EXPECT_TRUE(deleteFileUtf8("mailcore_no_such_file.bin", nullptr));  // missing is not an error
    XNAME(empty, "");
    // An empty name fails up front, unlike the missing file above, whose deletion counts as
    // success.
    EXPECT_FALSE(writeWholeFile(empty, "x", 1, nullptr));
    Logger attrLog;
    EXPECT_FALSE(getFileAttributes(empty, &attrs, &attrLog));
    EXPECT_NE(logText(attrLog).find("GetAttributes: filename is empty"), std::string::npos);
}

TEST(Files, NonAnsiNameGoesThroughTheWideCall) {
    // U+4E2D is not in code page 1252, so the name is opened with the wide functions.
    const char* name = "mailcore_files_\xE4\xB8\xAD.txt";
    TempFile f(name);
    XNAME(x, name);
    EXPECT_FALSE(x.isAnsiRepresentable());
    ASSERT_TRUE(writeWholeFile(x, "wide", 4, nullptr));
    DataBuffer db;
    ASSERT_TRUE(db.loadFileUtf8(name, nullptr));
    EXPECT_TRUE(db.equalsBytes("wide", 4));
    DataBuffer w;
    // Loading by the UTF-16 name must reach the same file as the UTF-8 name.
    ASSERT_TRUE(w.loadFileWide(x.getUtf16(), nullptr));
    EXPECT_TRUE(w.equals(db));
}

TEST(Files, HandleReadsToTheEnd) {
    TempFile f("mailcore_files_read.bin");
    XNAME(name, f.name());
    ASSERT_TRUE(writeWholeFile(name, "abcdef", 6, nullptr));
    MailHandle h;
    ASSERT_TRUE(openForReadHandle(name, h, nullptr));
    char buf[4];
    unsigned got = 0;
    // Starts as true so that the first read has to clear it.
    bool eof = true;
    ASSERT_TRUE(h.read(buf, 4, &got, &eof, nullptr));
    EXPECT_EQ(got, 4u);
    EXPECT_FALSE(eof);
    ASSERT_TRUE(h.read(buf, 4, &got, &eof, nullptr));
    // Six bytes through a four-byte buffer arrive as 4, then 2, then 0. The end is tested on the
    // read that returns nothing, so a loop should not take a short count for the end.
    EXPECT_EQ(got, 2u);
    ASSERT_TRUE(h.read(buf, 4, &got, &eof, nullptr));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(eof);
    Logger log;
    EXPECT_FALSE(h.read(nullptr, 4, &got, &eof, &log));
    EXPECT_NE(logText(log).find("NULL buf or bufSize"), std::string::npos);
    // The size is asked for after reading to the end, so it must not depend on the position.
    EXPECT_EQ(h.getFileSize32(nullptr), 6u);
    EXPECT_EQ(h.getFileSize64(nullptr), 6);
    ASSERT_TRUE(h.seekTo(1, nullptr));
    ASSERT_TRUE(h.read(buf, 2, &got, &eof, nullptr));
    EXPECT_EQ(std::string(buf, 2), "bc");
    h.close();
    EXPECT_FALSE(h.isOpen());
    // Once closed, the handle refuses to seek or write; write names the reason itself, while read
    // logs the system's error code.
    EXPECT_FALSE(h.seekTo(0, nullptr));
    Logger wlog;
    EXPECT_FALSE(h.write("x", 1, nullptr, &wlog));
    EXPECT_NE(logText(wlog).find("Failed to write because file is not open."), std::string::npos);
    // Reading a closed handle reports the system's error code.
    Logger rlog;
    EXPECT_FALSE(h.read(buf, 4, &got, &eof, &rlog));
    EXPECT_NE(logText(rlog).find("windowsErrorCode"), std::string::npos) << logText(rlog);
}

TEST(Files, WriteFailuresAreReportedBySystemCall) {
    TempFile f("mailcore_files_nullwrite.bin");
    XNAME(name, f.name());
    MailHandle* h = createFileForWrite(name, nullptr);
    ASSERT_NE(h, nullptr);
    Logger log;
    // A non-zero start value shows that a failed write resets the count to 0.
    int64_t written = 7;
    EXPECT_FALSE(h->write(nullptr, 4, &written, &log));
    EXPECT_EQ(written, 0);
    EXPECT_NE(logText(log).find("WriteFileError"), std::string::npos) << logText(log);
    // createFileForWrite returns a heap object that the caller must delete.
    delete h;
}

TEST(Files, DeletingAMissingFileSucceedsAndLogsTheFailedCall) {
    Logger log;
    // The result says the file is gone, which is what the caller wanted, while the log still keeps
    // the failed system call. Code 2 is the Windows error for a file not found.
    EXPECT_TRUE(deleteFileUtf8("mailcore_no_such_file_to_delete.bin", &log));
    std::string t = logText(log);
    EXPECT_NE(t.find("failedToDeleteFilepath: mailcore_no_such_file_to_delete.bin"), std::string::npos) << t;
    EXPECT_NE(t.find("windowsErrorCode: 2"), std::string::npos) << t;
}

TEST(Files, LargeWriteGoesOutInChunks) {
    TempFile f("mailcore_files_large.bin");
    XNAME(name, f.name());
    std::vector<unsigned char> data(25000000);
    // The pattern repeats every 256 bytes, so a chunk written at a wrong offset shows up unless
    // the shift is a multiple of 256.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    MailHandle* h = createFileForWrite(name, nullptr);
    ASSERT_NE(h, nullptr);
    int64_t written = 0;
    ASSERT_TRUE(h->write(data.data(), static_cast<int64_t>(data.size()), &written, nullptr));
    EXPECT_EQ(written, 25000000);
    // The writer goes before the load, so the file is read back with no handle of this test still
    // open.
    delete h;
    DataBuffer db;
    ASSERT_TRUE(db.loadFileUtf8(f.name(), nullptr));
    ASSERT_EQ(db.getSize(), 25000000u);
    EXPECT_TRUE(db.equalsBytes(data.data(), 25000000u));
}

TEST(Files, FilesOf4GBOrMoreAreRefusedByTheLoaders) {
    TempFile f("mailcore_files_huge.bin");
    XNAME(name, f.name());
    MailHandle* h = createFileForWrite(name, nullptr);
    ASSERT_NE(h, nullptr);
    // A sparse file just over 4 GB: seek past the end and write one byte.
    ASSERT_TRUE(h->seekTo(0x100000000LL + 16, nullptr));
    ASSERT_TRUE(h->write("x", 1, nullptr, nullptr));
    EXPECT_EQ(h->getFileSize64(nullptr), 0x100000000LL + 17);
    // The size is 2^32 + 17, and its low 32 bits are 17. A loader that relied on this call would
    // take the file for a tiny one, hence the check on the full size below.
    EXPECT_EQ(h->getFileSize32(nullptr), 17u);  // the size without its high part
    delete h;
    // Path 0 loads by the ANSI name and path 1 by the wide name, so both must refuse the file and
    // log its true size, 4294967296 + 17.
    for (int path = 0; path < 2; ++path) {
        DataBuffer db;
        Logger log;
        bool ok = path == 0 ? db.loadFileAnsi(f.name(), &log) : db.loadFileWide(name.getUtf16(), &log);
        EXPECT_FALSE(ok) << path;
        EXPECT_EQ(db.getSize(), 0u);
        EXPECT_NE(logText(log).find("Out of memory for data buffer"), std::string::npos) << logText(log);
        EXPECT_NE(logText(log).find("fileSize: 4294967313"), std::string::npos) << logText(log);
    }
}

TEST(Files, PathNames) {
    XNAME(path, "dir/sub/a.txt");
    XString part;
    getFileNamePart(path, part);
    EXPECT_STREQ(part.getUtf8(), "a.txt");
    XNAME(bare, "a.txt");
    // With no separator the whole string is the file name, so nothing remains.
    removeFileNamePart(bare);
    EXPECT_TRUE(bare.isEmpty());
    XString full;
    getFullPath(path, full);
    removeFileNamePart(full);
    // The folder part keeps its trailing separator, so a file name can be added directly.
    EXPECT_TRUE(full.endsWithUtf8("sub\\") || full.endsWithUtf8("sub/")) << full.getUtf8();
    XString cwd;
    getCurrentDirectory(cwd);
    EXPECT_FALSE(cwd.isEmpty());
    XString longForm;
    toLongPathForm(path, longForm);
    EXPECT_TRUE(longForm.beginsWithUtf8("\\\\?\\")) << longForm.getUtf8();
#ifdef _WIN32
    // In a long-path form a network share trades its two leading backslashes for the UNC prefix.
    XNAME(unc, "\\\\srv\\share\\x.eml");
    toLongPathForm(unc, longForm);
    EXPECT_STREQ(longForm.getUtf8(), "\\\\?\\UNC\\srv\\share\\x.eml");
    // A name that already has the prefix must not get a second one.
    XNAME(already, "\\\\?\\C:\\x.eml");
    toLongPathForm(already, longForm);
    EXPECT_STREQ(longForm.getUtf8(), "\\\\?\\C:\\x.eml");
    XNAME(winPath, "C:\\dir\\a.txt");
    removeFileNamePart(winPath);
    EXPECT_STREQ(winPath.getUtf8(), "C:\\dir\\");
#endif
}

TEST(Files, MakeValidWindowsFilename) {
    // The colon after a drive letter stays, while the one in "a:b.txt" becomes an underscore. A
    // name that begins with a colon is left unchanged, and so is a question mark. A null message
    // means the log is not looked at.
    struct Case { const char* in; const char* out; const char* message; } cases[] = {
        {"C:\\dir\\a:b.txt", "C:\\dir\\a_b.txt", "The : character is not allowed in Windows filenames.."},
        {"C:\\x.txt", "C:\\x.txt", nullptr},
        {"longprefix:a:b", "longprefix_a_b", "The : character is not allowed in Windows filenames."},
        {":odd:name", ":odd:name", nullptr},
        {"a|b*c<d>e\"f?g", "a_b_c_d_e_f?g", "The double-quote character is not allowed in Windows filenames."},
    };
    for (const auto& c : cases) {
        XNAME(x, c.in);
        Logger log;
        makeValidWindowsFilename(x, &log);
        EXPECT_STREQ(x.getUtf8(), c.out) << c.in;
        if (c.message) {
            EXPECT_NE(logText(log).find(c.message), std::string::npos) << logText(log);
        }
    }
}

TEST(Files, ReadOnlyFileIsMadeWritable) {
    TempFile f("mailcore_files_ro.txt");
    XNAME(name, f.name());
    ASSERT_TRUE(writeWholeFile(name, "v1", 2, nullptr));
    // 0x1 is the Windows read-only attribute.
    ASSERT_TRUE(setFileAttributes(name, 0x1));
    unsigned attrs = 0;
    ASSERT_TRUE(getFileAttributes(name, &attrs, nullptr));
    EXPECT_TRUE(attrs & 0x1);
    // Overwriting has to lift the read-only attribute first, or the open for writing would be
    // denied.
    ASSERT_TRUE(writeWholeFile(name, "v2!", 3, nullptr));
    DataBuffer db;
    ASSERT_TRUE(db.loadFileUtf8(f.name(), nullptr));
    EXPECT_TRUE(db.equalsBytes("v2!", 3));
}

TEST(Files, ExclusiveOpenIsRetriedThenReported) {
    TempFile f("mailcore_files_locked.txt");
    XNAME(name, f.name());
    MailHandle holder;
    // TempFile has removed the file, so this open also has to create it; true asks for exclusive
    // use.
    ASSERT_TRUE(openReadWriteHandle(name, true, holder, nullptr));
    Logger log;
    MailHandle second;
    EXPECT_FALSE(openForReadHandle(name, second, &log));
    std::string t = logText(log);
    // The number in the message may be 2 or 3, so the test accepts either.
    EXPECT_TRUE(t.find("Failed to open file (2)") != std::string::npos ||
                t.find("Failed to open file (3)") != std::string::npos) << t;
    // The lock ends with the close, after which the same open must succeed.
    holder.close();
    EXPECT_TRUE(openForReadHandle(name, second, nullptr));
}

TEST(OutputFileTest, WritesSeeksResetsAndDescribes) {
    TempFile f("mailcore_output_file.txt");
    OutputFile out;
    ASSERT_TRUE(out.openForWrite(f.name(), nullptr));
    StringBuffer d;
    out.describe(d);
    EXPECT_EQ(std::string(d.getString()), std::string("file: ") + f.name());
    // An element size of 0 writes nothing, whatever the count.
    EXPECT_EQ(out.write("abc", 0, 3, nullptr, nullptr), 0u);
    EXPECT_EQ(out.write("abc", 1, 3, nullptr, nullptr), 3u);
    EXPECT_TRUE(out.writeSb(StringBuffer("def"), nullptr, nullptr));
    EXPECT_EQ(out.getPosition(), 6);
    ASSERT_TRUE(out.seek(1, nullptr));
    EXPECT_EQ(out.write("X", 1, 1, nullptr, nullptr), 1u);
    // The single-byte overwrite left the position at 2; going to the end gives 6 again, which
    // shows that the file did not get longer.
    ASSERT_TRUE(out.seekToEnd(nullptr));
    EXPECT_EQ(out.getPosition(), 6);
    out.close();
    DataBuffer db;
    ASSERT_TRUE(db.loadFileUtf8(f.name(), nullptr));
    EXPECT_TRUE(db.equalsBytes("aXcdef", 6));
    OutputFile again;
    ASSERT_TRUE(again.openForWrite(f.name(), nullptr));
    again.write("12345", 1, 5, nullptr, nullptr);
    // Reset must drop the five bytes already written as well as rewind, since the file is expected
    // to be empty afterwards.
    ASSERT_TRUE(again.reset(nullptr));
    EXPECT_EQ(again.getPosition(), 0);
    again.close();
    ASSERT_TRUE(db.loadFileUtf8(f.name(), nullptr));
    EXPECT_EQ(db.getSize(), 0u);
}

TEST(Files, NamesOf260CharactersOrMoreUseTheLongPathForm) {
    // "./" repeated makes a name longer than 260 characters that still names
    // a file in the working folder.
    std::string longName;
    // 140 times two characters plus the 23 of the file name makes 303, past the limit of 260.
    for (int i = 0; i < 140; ++i) longName += "./";
    longName += "mailcore_files_long.txt";
    ASSERT_GT(longName.size(), 260u);
    XNAME(name, longName.c_str());
    XString longForm;
    toLongPathForm(name, longForm);
    EXPECT_TRUE(longForm.beginsWithUtf8("\\\\?\\"));
    EXPECT_FALSE(longForm.containsSubstringUtf8("./"));  // the full path is normalised
    ASSERT_TRUE(writeWholeFile(name, "long", 4, nullptr));
    DataBuffer db;
    // Loading by the short name proves that the long name reached the same file.
    ASSERT_TRUE(db.loadFileUtf8("mailcore_files_long.txt", nullptr));
    EXPECT_TRUE(db.equalsBytes("long", 4));
    // No TempFile guards this test, so the file is removed here.
    EXPECT_TRUE(deleteFile(name, nullptr));
    EXPECT_TRUE(deleteFile(name, nullptr));  // already gone: still success
    unsigned attrs = 0;
    // The failed query confirms that the file is really gone, which the two successful deletes
    // alone would not show.
    EXPECT_FALSE(getFileAttributes(name, &attrs, nullptr));
}
