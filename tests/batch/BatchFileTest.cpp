// The batch file codec: the exact bytes, what a read gives back, what cannot be stored, and
// every record read back by gwmbox's own reader field for field.
#include <gtest/gtest.h>

#include <windows.h>

#include "BatchMigrationFile.h"
#include "BatchTestRows.h"
#include "BatchRecord.h"

using namespace BatchMigrationFile;

namespace {

// Columns 5 to 10 and column 13 are left empty, so a record made from this row also exercises the
// empty marker. Tests override single columns by their 0-based index.
CBatchRow OnlineRow(const wchar_t* user) {
  return Row({L"Online", user, L"secret", L"gw.example.org", L"1677", L"", L"", L"", L"", L"", L"",
              L"C:\\out", L"NO", L""});
}

// Each line ends in CR CR LF, the bytes a text-mode write makes of a CR LF pair, so expected
// strings have to carry both carriage returns.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\r\n";
  return out;
}

// Drops the ok flag: a refused row comes back as empty bytes and shows up as a failed comparison
// in the caller.
std::string RecordBytes(const CBatchRow& row) {
  std::vector<CBatchRow> rows{row};
  return Encode(rows).bytes;
}

// Fourteen tag and value pairs make 28 lines, and the closing <END> is the 29th.
TEST(BatchFileEncode, OnlineRecordIsTheDocumentedTwentyNineLines) {
  std::string expected = Lines({"<MODE>", "Online", "<USERID>", "jdoe", "<PASSWORD>", "secret", "<ADDRESS>",
                                "gw.example.org", "<PORT>", "1677", "<CACHING_MAILBOX_PATH>", "<Empty>",
                                "<REMOTE_MAILBOX_PATH>", "<Empty>", "<COMMANDLINE>", "<Empty>", "<REMOTE_USER>",
                                "<Empty>", "<REMOTE_PASSWORD>", "<Empty>", "<REMOTE_DOMAIN>", "<Empty>",
                                "<PSTFILEPATH>", "C:\\out", "<IF_ARCHIVE>", "NO", "<ARCHIVE_PATH>", "<Empty>", "<END>"});
  EXPECT_EQ(RecordBytes(OnlineRow(L"jdoe")), expected);
}

TEST(BatchFileEncode, EmptyListIsZeroBytes) {
  CEncodeResult r = Encode({});
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.bytes.empty());
}

// The mode is replaced only on an exact match in column 0: another letter case or a trailing blank
// leaves it as typed. An empty value and a literal "<Empty>" are stored alike, so the file cannot
// tell them apart.
TEST(BatchFileEncode, OnlyTheModeIsSubstituted) {
  struct Case {
    int column;
    const wchar_t* value;
    const char* stored;
  } cases[] = {
      {0, L"Command Line", "Command Line (for advance migration)"},
      {0, L"command line", "command line"},
      {0, L"Command Line ", "Command Line "},
      {2, L"Command Line", "Command Line"},   // a password is data
      {11, L"Command Line", "Command Line"},  // so is a path
      {5, L"", "<Empty>"},
      {5, L"<Empty>", "<Empty>"},
      {1, L"\u00e9t\u00e9", "\xe9t\xe9"},
  };
  for (const Case& c : cases) {
    CBatchRow row = OnlineRow(L"u");
    row[c.column] = c.value;
    std::string bytes = RecordBytes(row);
    std::string tag;
    for (const wchar_t* t = kTags[c.column]; *t; ++t) tag += static_cast<char>(*t);
    // Tag and value are searched as one piece, which ties the value to its column. The line end
    // after the value matters too: without it "Command Line" would also match the start of the
    // longer stored mode.
    std::string pair = tag + "\r\r\n" + c.stored + "\r\r\n";
    EXPECT_NE(bytes.find(pair), std::string::npos) << "column " << c.column << " value " << c.stored;
  }
}

TEST(BatchFileEncode, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const wchar_t* value;
  } cases[] = {{L"line\r\nbreak"}, {L"lf\nonly"}, {L"cr\ronly"}, {L"\u20ac100"}, {L"x\x1Ay"}};
  // A CR or LF would break the line structure, the euro sign has no Latin-1 byte, and 0x1A ends
  // the file when it is read back.
  for (const Case& c : cases) {
    std::vector<CBatchRow> rows{OnlineRow(L"a"), OnlineRow(L"b")};
    // The first row is good and the second is bad, so the result must name row 1, column 9, both
    // 0-based, and must drop the record already encodable before it.
    rows[1][9] = c.value;
    CEncodeResult r = Encode(rows);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.bytes.empty());  // nothing half-made to write
    EXPECT_EQ(r.badRow, 1);
    EXPECT_EQ(r.badColumn, 9);
    EXPECT_FALSE(r.reason.empty());
  }
  // U+00FF is the last character that fits in one Latin-1 byte; an empty reason means the text can
  // be stored.
  EXPECT_TRUE(CheckStorable(L"\u00ff plain Latin-1 \u00e0").empty());
}

TEST(BatchFileDecode, KeepsFileOrderAndRoundTrips) {
  std::vector<CBatchRow> rows{OnlineRow(L"A"), OnlineRow(L"B"), OnlineRow(L"C")};
  rows[1][12] = L"YES";
  rows[1][13] = L"D:\\archive\\b";
  std::string bytes = Encode(rows).bytes;
  CDecodeResult back = Decode(bytes);
  ASSERT_TRUE(back.ok);
  ASSERT_EQ(back.rows.size(), 3u);
  EXPECT_EQ(back.rows[0][1], L"A");
  EXPECT_EQ(back.rows[2][1], L"C");
  EXPECT_EQ(back.rows[1][13], L"D:\\archive\\b");
  EXPECT_EQ(back.rows[0][5], L"<Empty>");  // the marker stays text
  // Saved again, the file is the same bytes: the order does not flip.
  EXPECT_EQ(Encode(back.rows).bytes, bytes);
}

TEST(BatchFileDecode, LineEndsAndFirstLine) {
  struct Case {
    std::string bytes;
    bool ok;
    size_t rows;
    const wchar_t* mode;
  } cases[] = {
      {"", true, 0, L""},
      {"<MODE>\r\nOnline\r\n", true, 1, L"Online"},
      {"<MODE>\nOnline\n", true, 1, L"Online"},
      {"<MODE>\r\r\nOn\rline\r\r\n", true, 1, L"Online"},
      {"<MODE>extra\r\r\nOnline\r\r\n", true, 1, L"Online"},
      {" <MODE>\r\r\nOnline\r\r\n", false, 0, L""},
      {"<mode>\r\r\nOnline\r\r\n", false, 0, L""},
      {"<MODE>\r\r\nOnline", true, 1, L"Online"},              // no line end at the very end
      {"<MODE>\r\r\nOnline\r\r\n\x1A<MODE>\r\r\nX\r\r\n", true, 1, L"Online"},  // 0x1A ends the file
      {"<MODE>\r\r\n\xe9\r\r\n", true, 1, L"\u00e9"},
  };
  // Lines end at LF and a CR is dropped wherever it stands, so "On\rline" reads as "Online". The
  // first line has to begin with <MODE> in exactly that spelling, though text after it is ignored.
  // An empty file is a valid list of no rows.
  for (const Case& c : cases) {
    CDecodeResult r = Decode(c.bytes);
    EXPECT_EQ(r.ok, c.ok) << c.bytes;
    if (!c.ok) continue;
    ASSERT_EQ(r.rows.size(), c.rows) << c.bytes;
    if (c.rows) {
      EXPECT_EQ(r.rows[0][0], c.mode);
    }
  }
}

TEST(BatchFileDecode, RecordCutOffAtTheEndKeepsWhatItHas) {
  std::string bytes = RecordBytes(OnlineRow(L"first"));
  std::string second = RecordBytes(OnlineRow(L"second"));
  // Up to and including the value line of field 5.
  size_t cut = 0;
  // Each pass moves just past the next LF; ten lines are five tag and value pairs, fields 0 to 4.
  for (int lines = 0; lines < 10; ++lines) cut = second.find('\n', cut) + 1;
  CDecodeResult r = Decode(bytes + second.substr(0, cut));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[1][1], L"second");
  EXPECT_EQ(r.rows[1][4], L"1677");
  for (int c = 5; c < kBatchFieldCount; ++c) EXPECT_TRUE(r.rows[1][c].empty()) << c;
  // The cut is reported: the record's first line and the fields it has.
  EXPECT_EQ(r.cutOffLine, 30);
  EXPECT_EQ(r.cutOffFields, 5);
  // Whole records, with or without the last "<END>", are not cut off.
  EXPECT_EQ(Decode(bytes + second).cutOffLine, 0);
  // The 8 bytes removed are "<END>" and its CR CR LF.
  std::string noEnd = (bytes + second).substr(0, bytes.size() + second.size() - 8);
  CDecodeResult whole = Decode(noEnd);
  EXPECT_EQ(whole.cutOffLine, 0);
  EXPECT_EQ(whole.rows.size(), 2u);
}

// Two copies are needed, because a missing <END> is accepted after the last record. Here the
// second <MODE> stands where the first record's <END> belongs, and that makes the file invalid.
TEST(BatchFileDecode, MissingEndLineIsAnInvalidFile) {
  std::string one = RecordBytes(OnlineRow(L"a"));
  std::string withoutEnd = one.substr(0, one.size() - std::string("<END>\r\r\n").size());
  EXPECT_FALSE(Decode(withoutEnd + withoutEnd).ok);
}

// gwmbox reads what gwbatch writes: every field of every record, in order.
TEST(BatchFileAgainstGwmbox, ReaderSeesEveryRecordAsWritten) {
  // The rows cover the four modes, and the last one also has the mode's text as its password and a
  // non-ASCII path.
  std::vector<CBatchRow> rows = {
      OnlineRow(L"jdoe"),
      Row({L"Caching Mailbox Path", L"asmith", L"pw", L"", L"", L"C:\\cache\\asmith", L"", L"", L"dom\\asmith",
           L"netpw", L"server1", L"C:\\out\\asmith", L"YES", L"C:\\archive\\asmith"}),
      Row({L"Remote Mailbox Path", L"", L"", L"", L"", L"", L"\\\\server\\share\\mail", L"", L"", L"", L"",
           L"C:\\out\\r", L"NO", L""}),
      Row({L"Command Line", L"cl", L"Command Line", L"", L"", L"", L"", L"/ph-x /@u-cl", L"", L"", L"",
           L"C:\\out\\J\u00fcrgen", L"NO", L""}),
  };
  CEncodeResult encoded = Encode(rows);
  ASSERT_TRUE(encoded.ok);
  CBatchFileResult read = ReadBatchRecords(encoded.bytes);
  EXPECT_TRUE(read.message.empty()) << std::string(read.message.begin(), read.message.end());
  ASSERT_EQ(read.records.size(), rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    const CBatchRecord& got = read.records[r];
    // The getters are listed in column order, so index c means the same field here as in the
    // source row.
    std::wstring fields[kBatchFieldCount] = {
        got.GetMode(), got.GetUserId(), got.GetPassword(), got.GetAddress(), got.GetPort(),
        got.GetCachingPath(), got.GetRemotePath(), got.GetCommandLine(), got.GetRemoteUser(),
        got.GetRemotePassword(), got.GetComputerName(), got.GetDestinationPath(), got.GetSaveArchive(),
        got.GetArchivePath()};
    for (int c = 0; c < kBatchFieldCount; ++c) {
      // The reader hands back the stored text, so the expected value needs the same two changes
      // the encoder makes: the marker for an empty field and the longer label for the command line
      // mode.
      std::wstring expected = EmptyToMarker(rows[r][c]);
      if (c == 0 && expected == kCommandLineMode) expected = kCommandLineModeStored;
      EXPECT_EQ(fields[c], expected) << "record " << r << " field " << c;
    }
  }
  // And what gwbatch reads back is what gwmbox saw.
  CDecodeResult back = Decode(encoded.bytes);
  ASSERT_TRUE(back.ok);
  // Decoding does not turn the stored label back into the short mode name.
  EXPECT_EQ(back.rows[3][0], kCommandLineModeStored);
  EXPECT_EQ(back.rows[3][2], L"Command Line");
}

class BatchFileOnDisk : public ::testing::Test {
 protected:
  // The name is fixed, so a file left by an aborted run is deleted before each test. GetTempPathW
  // returns a path ending in a backslash, which is why the name is appended directly.
  void SetUp() override {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    m_path = std::wstring(dir) + L"gwbatch_file_test.gwbat";
    DeleteFileW(m_path.c_str());
  }
  void TearDown() override { DeleteFileW(m_path.c_str()); }
  std::wstring m_path;
};

TEST_F(BatchFileOnDisk, ReplaceWritesAndLeavesNoTemporary) {
  std::string bytes = RecordBytes(OnlineRow(L"disk"));
  // The first call creates the file and the second replaces an existing one, so both paths are
  // taken.
  ASSERT_TRUE(ReplaceFileBytes(m_path, "old contents"));
  ASSERT_TRUE(ReplaceFileBytes(m_path, bytes));
  std::string back;
  ASSERT_TRUE(ReadAllBytes(m_path, back));
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(GetFileAttributesW((m_path + L".saving").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(BatchFileOnDisk, FailedWriteKeepsTheOldFile) {
  ASSERT_TRUE(ReplaceFileBytes(m_path, "old contents"));
  // A folder where the temporary file would go makes the write fail.
  std::wstring blocker = m_path + L".saving";
  ASSERT_TRUE(CreateDirectoryW(blocker.c_str(), nullptr));
  EXPECT_FALSE(ReplaceFileBytes(m_path, "new contents"));
  // The folder goes before the next ASSERT can leave the test, since TearDown deletes only m_path;
  // a leftover would make CreateDirectoryW fail in the next run.
  RemoveDirectoryW(blocker.c_str());
  std::string back;
  ASSERT_TRUE(ReadAllBytes(m_path, back));
  EXPECT_EQ(back, "old contents");
  EXPECT_FALSE(ReadAllBytes(m_path + L".missing", back));
  EXPECT_FALSE(ReplaceFileBytes(L"Z:\\no\\such\\folder\\x.gwbat", "x"));
}

}  // namespace
