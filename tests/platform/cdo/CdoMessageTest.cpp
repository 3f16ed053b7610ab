// Composes messages through CDO.Message by ProgID and late binding, as the
// engine does, and writes them with a manifest of what was set; the Python
// checker (check_cdo_output.py) then reads each message with the email package.
// Behaviour that only the COM side can see is checked here.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "DispatchCalls.h"

using namespace cdotest;

namespace {

// Gives the output folder with a trailing backslash, so callers append a bare file name. Each call
// looks the folder up afresh and creates it if needed.
std::wstring OutDir() {
  wchar_t buf[MAX_PATH] = {};
  // A result of 0 means the variable is unset or empty; the temp folder then serves instead.
  if (GetEnvironmentVariableW(L"CDO_TEST_OUT", buf, MAX_PATH) == 0) {
    GetTempPathW(MAX_PATH, buf);
    wcscat(buf, L"cdo-test-out");
  }
  std::wstring dir = buf;
  // The result is ignored because an existing folder is fine. Only the last level is created, so
  // the parent of a folder named in CDO_TEST_OUT must exist.
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir + L"\\";
}

// Replaces any earlier file. ASSERT_NE returns from this helper only: the test is marked as
// failed, but the caller runs on.
void WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  // Empty content still leaves a file of length zero, which RefusesWhatIsNotAMessage needs for
  // empty.eml.
  if (!bytes.empty()) WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  CloseHandle(f);
}

std::string ReadBytes(const std::wstring& path) {
  std::string out;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return out;
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof(buf), &got, nullptr) && got) out.append(buf, got);
  CloseHandle(f);
  return out;
}

std::string Json(const std::wstring& s) {
  std::string out = "\"";
  for (wchar_t c : s) {
    if (c == L'"' || c == L'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      // Seven bytes are used: backslash, u, four hex digits for a 16-bit wchar_t and the
      // terminating null.
      char buf[8];
      snprintf(buf, sizeof(buf), "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

struct Attachment {
  std::wstring fileName;  // created in the output folder with `content`
  std::string content;
};

// The six strings are initialised by position, so their order here must match the rows in Cases.
// With null expectations the manifest gets no "expect" entry.
struct Case {
  const wchar_t* name;
  std::wstring from, to, cc, bcc, subject, body;
  bool html;
  std::vector<Attachment> attachments;
  const char* expectations;  // JSON object merged into the manifest: what the reader must see
};

// The caller owns the returned reference. EXPECT_NE does not stop the test, so null can come back
// when creation fails.
IDispatch* NewMessage() {
  IDispatch* m = Create(L"CDO.Message");
  EXPECT_NE(m, nullptr) << "CDO.Message is not registered";
  return m;
}

// Sets the fields in the engine's order and saves the message through GetStream/SaveToFile.
HRESULT Compose(IDispatch* msg, const Case& c, const std::wstring& dir, const std::wstring& emlPath) {
  HRESULT hr = S_OK;
  if (SUCCEEDED(hr)) hr = PutText(msg, L"From", c.from);
  if (SUCCEEDED(hr)) hr = PutText(msg, L"Subject", c.subject);
  if (SUCCEEDED(hr)) hr = PutText(msg, L"BCC", c.bcc);
  if (SUCCEEDED(hr)) hr = PutText(msg, L"CC", c.cc);
  if (SUCCEEDED(hr)) hr = PutText(msg, L"To", c.to);
  if (SUCCEEDED(hr)) hr = PutText(msg, c.html ? L"HTMLBody" : L"TextBody", c.body);
  for (const Attachment& a : c.attachments) {
    if (FAILED(hr)) break;
    std::wstring path = dir + a.fileName;
    WriteBytes(path, a.content);
    VARIANT args[3] = {Text(path), Text(L""), Text(L"")};
    VARIANT part;
    hr = Invoke(msg, L"AddAttachment", DISPATCH_METHOD, args, 3, &part);
    // Text allocated these strings and Invoke leaves them to its caller, so they are freed whether
    // or not the call succeeded.
    for (VARIANT& v : args) VariantClear(&v);
    VariantClear(&part);
  }
  if (FAILED(hr)) return hr;
  VARIANT stream;
  hr = Invoke(msg, L"GetStream", DISPATCH_METHOD, nullptr, 0, &stream);
  if (FAILED(hr)) return hr;
  if (stream.vt != VT_DISPATCH || !stream.pdispVal) return E_FAIL;
  // Option 2 overwrites an existing file, unlike option 1.
  VARIANT args[2] = {Text(emlPath), Long(2)};
  hr = Invoke(stream.pdispVal, L"SaveToFile", DISPATCH_METHOD, args, 2, nullptr);
  // Only the path owns memory; args[1] holds a plain number. Clearing stream releases its
  // interface.
  VariantClear(&args[0]);
  VariantClear(&stream);
  return hr;
}

// Builds 273 bytes that a text conversion would damage: each byte value once, then 0x1A, a blank
// line and a line that looks like a MIME boundary.
std::string BinaryContent() {
  std::string b;
  for (int i = 0; i < 256; ++i) b += static_cast<char>(i);
  b += std::string("\x1A\r\n\r\n--boundary\r\n", 17);
  return b;
}

const char kInnerMessage[] =
    "From: Inner Sender <inner@example.org>\r\n"
    "To: outer@example.com\r\n"
    "Subject: Inner plan\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/plain; charset=us-ascii\r\n"
    "\r\n"
    "Inner body line.\r\n";

// LoadsMessageFromStreamAndReadsSubject picks the unicode case by its index 1, so that row has to
// stay second.
std::vector<Case> Cases() {
  // A mail line may hold 998 characters at most, so 1500 in a row cannot go out as one unencoded
  // line.
  std::wstring longLine(1500, L'x');
  return {
      {L"plain", L"Ann Smith<ann@example.com>", L"bob@example.com;carol@example.com;", L"dave@example.com;",
       L"eve@example.com;", L"Quarterly report", L"Line one\r\nLine two\r\n\r\nLast line", false, {},
       R"({"from": [["Ann Smith", "ann@example.com"]],
           "to": [["", "bob@example.com"], ["", "carol@example.com"]],
           "cc": [["", "dave@example.com"]], "bcc": [["", "eve@example.com"]],
           "subject": "Quarterly report", "body_type": "text/plain",
           "body": "Line one\nLine two\n\nLast line", "attachments": []})"},
      {L"unicode", L"J\u00fcrgen M\u00fcller<jm@example.de>", L"\u6771\u4eac Office <tokyo@example.jp>", L"", L"",
       L"Gr\u00fc\u00dfe \u2013 \u6771\u4eac Plan? with a rather long subject line that must be folded somewhere",
       L"Gr\u00fc\u00dfe aus M\u00fcnchen\r\n" + longLine + L"\r\n= sign and trailing blank \r\nEnd", false, {},
       nullptr},
      {L"html", L"web@example.com", L"reader@example.com", L"", L"", L"HTML body",
       L"<html><body>\r\n<p>Hello</p>\r\n<p>Zeile \u00fc</p>\r\n</body></html>", true, {}, nullptr},
      {L"attachments", L"sender@example.com", L"rcpt@example.com", L"", L"", L"With files", L"See attached.", false,
       {{L"notes.txt", "first line\r\nsecond line\r\n"},
        {L"binary.dat", BinaryContent()},
        {L"Bericht \u00fc.pdf", "%PDF-1.4 fake"},
        {L"inner.eml", kInnerMessage}},
       nullptr},
      {L"injection", L"a@example.com", L"b@example.com", L"", L"", L"Evil\r\nBcc: victim@example.com\r\nX: y",
       L"body", false, {}, nullptr},
      {L"quoted", L"\"Smith, Ann\" <ann@example.com>", L"\"Smith, Ann\" <ann@example.com>;Bob <bob@example.com>",
       L"", L"", L"", L"", false, {}, nullptr},
  };
}

class CdoMessageTest : public ::testing::Test {
 protected:
  // SUCCEEDED also accepts S_FALSE, the result when COM is already initialised on this thread;
  // that call too must be paired with CoUninitialize.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
};

// Writes every case and its manifest for the Python checker.
TEST_F(CdoMessageTest, ComposesEveryCase) {
  std::wstring dir = OutDir();
  for (const Case& c : Cases()) {
    IDispatch* msg = NewMessage();
    ASSERT_NE(msg, nullptr);
    std::wstring eml = dir + c.name + L".eml";
    // Without this, a message left by an earlier run could pass for this one's when Compose fails.
    DeleteFileW(eml.c_str());
    EXPECT_TRUE(SUCCEEDED(Compose(msg, c, dir, eml))) << "case " << c.name;
    msg->Release();
    std::string manifest = "{\"eml\": " + Json(std::wstring(c.name) + L".eml") + ", \"input\": {";
    manifest += "\"from\": " + Json(c.from) + ", \"to\": " + Json(c.to) + ", \"cc\": " + Json(c.cc) +
                ", \"bcc\": " + Json(c.bcc) + ", \"subject\": " + Json(c.subject) + ", \"body\": " + Json(c.body) +
                ", \"html\": " + (c.html ? "true" : "false") + ", \"attachments\": [";
    for (size_t i = 0; i < c.attachments.size(); ++i)
      manifest += (i ? ", " : "") + Json(c.attachments[i].fileName);
    manifest += "]}";
    // Pasted in as it stands, not through Json, so the expectations must already be valid JSON.
    if (c.expectations) manifest += ", \"expect\": " + std::string(c.expectations);
    manifest += "}\n";
    std::string path(dir.begin(), dir.end());
    // Binary mode keeps "\n" as one byte. The temporary stream flushes and closes at the end of
    // the statement.
    std::ofstream(std::wstring(dir + c.name + L".json").c_str(), std::ios::binary) << manifest;
  }
}

TEST_F(CdoMessageTest, MissingAttachmentFailsAndIsNotAdded) {
  IDispatch* msg = NewMessage();
  ASSERT_NE(msg, nullptr);
  VARIANT args[3] = {Text(L"C:\\no-such-folder\\missing.pdf"), Text(L""), Text(L"")};
  VARIANT part;
  HRESULT hr = Invoke(msg, L"AddAttachment", DISPATCH_METHOD, args, 3, &part);
  for (VARIANT& v : args) VariantClear(&v);
  EXPECT_TRUE(FAILED(hr));
  // The message itself stays usable and carries no attachment.
  Case c{L"missing", L"a@example.com", L"b@example.com", L"", L"", L"Still fine", L"body", false, {}, nullptr};
  std::wstring eml = OutDir() + L"after-missing.eml";
  // Composes on the same object that refused the attachment, to show that the failure left no
  // trace in it.
  ASSERT_TRUE(SUCCEEDED(Compose(msg, c, OutDir(), eml)));
  msg->Release();
  std::string mime = ReadBytes(eml);
  EXPECT_EQ(mime.find("missing.pdf"), std::string::npos);
  // One text body without attachments needs no multipart structure, so the word would give away a
  // leftover part.
  EXPECT_EQ(mime.find("multipart"), std::string::npos);
}

// Loads a file through ADODB.Stream and the message's data source, as the engine reads an attached message.
IDispatch* OpenEml(const std::wstring& path, HRESULT* openResult) {
  IDispatch* stream = Create(L"ADODB.Stream");
  EXPECT_NE(stream, nullptr);
  if (!stream) return nullptr;
  VARIANT openArgs[3];
  VariantInit(&openArgs[0]);
  // An error variant with this code is how Automation passes an omitted optional argument.
  openArgs[0].vt = VT_ERROR;
  openArgs[0].scode = DISP_E_PARAMNOTFOUND;
  openArgs[1] = Long(0);
  openArgs[2] = Long(-1);
  HRESULT hr = Invoke(stream, L"Open", DISPATCH_METHOD, openArgs, 3, nullptr);
  VARIANT file = Text(path);
  if (SUCCEEDED(hr)) hr = Invoke(stream, L"LoadFromFile", DISPATCH_METHOD, &file, 1, nullptr);
  VariantClear(&file);
  // Created even if the stream failed, so callers have a message to release whatever openResult
  // says.
  IDispatch* msg = NewMessage();
  VARIANT source;
  if (SUCCEEDED(hr)) hr = Invoke(msg, L"DataSource", DISPATCH_PROPERTYGET, nullptr, 0, &source);
  if (SUCCEEDED(hr)) {
    VARIANT args[2] = {Object(stream), Text(L"_Stream")};
    hr = Invoke(source.pdispVal, L"OpenObject", DISPATCH_METHOD, args, 2, nullptr);
    // args[0] is not cleared: Object adds no reference, and clearing it would use up the one
    // released below.
    VariantClear(&args[1]);
    VariantClear(&source);
  }
  stream->Release();
  *openResult = hr;
  return msg;
}

TEST_F(CdoMessageTest, LoadsMessageFromStreamAndReadsSubject) {
  std::wstring dir = OutDir();
  Case c = Cases()[1];
  IDispatch* msg = NewMessage();
  std::wstring eml = dir + L"roundtrip.eml";
  ASSERT_TRUE(SUCCEEDED(Compose(msg, c, dir, eml)));
  msg->Release();

  HRESULT hr = E_FAIL;
  IDispatch* loaded = OpenEml(eml, &hr);
  ASSERT_TRUE(SUCCEEDED(hr));
  EXPECT_EQ(GetText(loaded, L"Subject"), c.subject);
  // The name and the address come back with a space between them, though the input had none.
  EXPECT_EQ(GetText(loaded, L"From"), L"J\u00fcrgen M\u00fcller <jm@example.de>");

  // Unchanged, it writes back exactly the bytes it was loaded from.
  VARIANT stream;
  ASSERT_TRUE(SUCCEEDED(Invoke(loaded, L"GetStream", DISPATCH_METHOD, nullptr, 0, &stream)));
  std::wstring copy = dir + L"roundtrip-copy.eml";
  VARIANT args[2] = {Text(copy), Long(2)};
  EXPECT_TRUE(SUCCEEDED(Invoke(stream.pdispVal, L"SaveToFile", DISPATCH_METHOD, args, 2, nullptr)));
  // Option 1 does not replace an existing file.
  args[1] = Long(1);
  EXPECT_TRUE(FAILED(Invoke(stream.pdispVal, L"SaveToFile", DISPATCH_METHOD, args, 2, nullptr)));
  VariantClear(&args[0]);
  VariantClear(&stream);
  loaded->Release();
  EXPECT_EQ(ReadBytes(copy), ReadBytes(eml));
}

TEST_F(CdoMessageTest, RefusesWhatIsNotAMessage) {
  std::wstring dir = OutDir();
  // junk.eml needs the explicit length 10: its first byte is zero, so a plain literal would end
  // there and give a second empty file.
  struct { const wchar_t* name; std::string content; } files[] = {
      {L"empty.eml", ""}, {L"junk.eml", std::string("\x00\x01\x02 binary", 10)}, {L"text.eml", "no header here\r\n"}};
  for (const auto& f : files) {
    WriteBytes(dir + f.name, f.content);
    HRESULT hr = S_OK;
    IDispatch* msg = OpenEml(dir + f.name, &hr);
    EXPECT_TRUE(FAILED(hr)) << "accepted " << std::string(f.content);
    if (msg) msg->Release();
  }
  // A missing file already fails in LoadFromFile, so OpenObject is not reached.
  HRESULT hr = S_OK;
  IDispatch* msg = OpenEml(dir + L"no-such-file.eml", &hr);
  EXPECT_TRUE(FAILED(hr));
  if (msg) msg->Release();
}

}  // namespace
