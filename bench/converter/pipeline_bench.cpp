// Throughput of the item export without the engine: writes each generated item's text file
// and exported message as the engine would, converts it through the output target, and
// compares with the floor that file I/O sets: the same per-item file operations as the
// conversion (the item text file and the message opened, read and closed, the message bytes
// appended to one open output file; the report of a complete item is not read), without the
// conversion.
//   pipeline_bench DEST [ITEMS]
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "OutputFileWriter.h"
#include "OutputPaths.h"

using namespace pipeline;

namespace {
double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

void WriteBytes(const std::wstring& path, const void* data, DWORD size) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, data, size, &done, nullptr);
  CloseHandle(h);
}

// Opens, reads and closes a file as the conversion reads its inputs; empty when it is absent.
std::string ReadBytes(const std::wstring& path) {
  std::string bytes;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(h, &size) && size.QuadPart > 0) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD done = 0;
    if (!ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &done, nullptr)) done = 0;
    bytes.resize(done);
  }
  CloseHandle(h);
  return bytes;
}

// What the engine leaves for item i: its text file and its exported message.
void WriteEngineFiles(const std::wstring& scratch, int i, const std::string& eml) {
  wchar_t text[512];
  int n = swprintf(text, 512,
                   L"ITEM TYPE - EMAIL\r\nCreation Date : 3/5/2012 10:%02d:00 AM\r\nRead Status :  READ\r\n"
                   L"From : Sender %d <s%d@example.com>\r\nTo : r%d@example.com\r\nCC : \r\nBcc : \r\nSubject : Item %d\r\n"
                   L"Body : generated",
                   i % 60, i, i % 97, i % 89, i);
  WriteBytes(scratch + L"11comtextjj.t", text, n * 2);
  WriteBytes(scratch + L"item.eml", eml.data(), static_cast<DWORD>(eml.size()));
}

std::string Message(int index) {
  char header[512];
  snprintf(header, sizeof header,
           "From: Sender %d <s%d@example.com>\r\nTo: r%d@example.com\r\nSubject: Item %d\r\n"
           "Date: Mon, 05 Mar 2012 10:00:00 +0000\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n",
           index, index % 97, index % 89, index);
  std::string eml = header;
  int lines = 16 + (index * 7919) % 240;
  for (int i = 0; i < lines; ++i)
    eml += (i % 50 == 7) ? "From a line that must be quoted in the mbox file.\r\n"
                         : "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod.\r\n";
  return eml;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pipeline_bench DEST [ITEMS]\n");
    return 2;
  }
  std::wstring dest = argv[1];
  if (dest.back() != L'\\') dest += L'\\';
  int items = argc > 2 ? _wtoi(argv[2]) : 20000;
  std::wstring scratch = dest + L"scratch\\";
  CreateFolderTree(scratch);
  COutputFileWriter writer;
  writer.SetDestination(dest + L"out");
  writer.SetTempFolder(scratch);
  writer.SetOutputFolder(L"Bench\\Mailbox\\", false);

  LARGE_INTEGER start, handed;
  double handOver = 0;
  long long bytes = 0;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < items; ++i) {
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    std::string eml = Message(i);
    bytes += eml.size();
    WriteEngineFiles(scratch, i, eml);
    QueryPerformanceCounter(&b);
    handOver += Seconds(a, b);
    if (writer.ExportItem(scratch + L"item.eml", L"") != ExportResult::Written) {
      std::fprintf(stderr, "item %d failed: %ls\n", i, writer.LastError().c_str());
      return 1;
    }
  }
  QueryPerformanceCounter(&handed);
  double total = Seconds(start, handed);
  double exportTime = total - handOver;

  // The floor: per item the conversion's file operations without the conversion. The engine's
  // files are written before each item, outside the time, as above.
  HANDLE floorFile = CreateFileW((dest + L"floor.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  double floor = 0;
  long long floorBytes = 0;
  for (int i = 0; i < items; ++i) {
    WriteEngineFiles(scratch, i, Message(i));
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    std::string text = ReadBytes(scratch + L"11comtextjj.t");
    std::string eml = ReadBytes(scratch + L"item.eml");
    DWORD done = 0;
    WriteFile(floorFile, eml.data(), static_cast<DWORD>(eml.size()), &done, nullptr);
    QueryPerformanceCounter(&b);
    floor += Seconds(a, b);
    floorBytes += static_cast<long long>(text.size()) + done;
  }
  CloseHandle(floorFile);
  if (floorBytes < bytes) {
    std::fprintf(stderr, "the floor did not read and write every item\n");
    return 1;
  }

  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  std::printf("items: %d, message bytes: %.1f MB\n", items, bytes / 1048576.0);
  std::printf("engine-side files (item text + message): %.2f s\n", handOver);
  std::printf("conversion (read, convert, append): %.2f s = %.0f items/s, %.1f MB/s\n", exportTime, items / exportTime,
              bytes / 1048576.0 / exportTime);
  std::printf("floor (the same file operations per item, no conversion): %.3f s; conversion/floor ratio %.1f\n", floor,
              exportTime / floor);
  std::printf("peak memory: %.1f MB\n", counters.PeakWorkingSetSize / 1048576.0);
  return 0;
}
