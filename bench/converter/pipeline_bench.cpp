// Throughput of the item export without the engine: writes each generated item's text file
// and exported message as the engine would, converts it through the output target, and
// compares with the floor that disk I/O sets (the same message bytes copied into one file).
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

  LARGE_INTEGER start, handed, end;
  double handOver = 0;
  long long bytes = 0;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < items; ++i) {
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    wchar_t text[512];
    int n = swprintf(text, 512,
                     L"ITEM TYPE - EMAIL\r\nCreation Date : 3/5/2012 10:%02d:00 AM\r\nRead Status :  READ\r\n"
                     L"From : Sender %d <s%d@example.com>\r\nTo : r%d@example.com\r\nCC : \r\nBcc : \r\nSubject : Item %d\r\n"
                     L"Body : generated",
                     i % 60, i, i % 97, i % 89, i);
    WriteBytes(scratch + L"11comtextjj.t", text, n * 2);
    std::string eml = Message(i);
    bytes += eml.size();
    WriteBytes(scratch + L"item.eml", eml.data(), static_cast<DWORD>(eml.size()));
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

  // The floor: the same message bytes appended into one file.
  HANDLE floorFile = CreateFileW((dest + L"floor.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  LARGE_INTEGER floorStart;
  QueryPerformanceCounter(&floorStart);
  for (int i = 0; i < items; ++i) {
    std::string eml = Message(i);
    DWORD done = 0;
    WriteFile(floorFile, eml.data(), static_cast<DWORD>(eml.size()), &done, nullptr);
  }
  CloseHandle(floorFile);
  QueryPerformanceCounter(&end);
  double floor = Seconds(floorStart, end);

  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  std::printf("items: %d, message bytes: %.1f MB\n", items, bytes / 1048576.0);
  std::printf("engine-side files (item text + message): %.2f s\n", handOver);
  std::printf("conversion (read, convert, append): %.2f s = %.0f items/s, %.1f MB/s\n", exportTime, items / exportTime,
              bytes / 1048576.0 / exportTime);
  std::printf("floor (same bytes into one file): %.3f s; conversion/floor ratio %.1f\n", floor, exportTime / floor);
  std::printf("peak memory: %.1f MB\n", counters.PeakWorkingSetSize / 1048576.0);
  return 0;
}
