// Throughput of the class library's data paths: archives into memory,
// collections growing and hashing (the 17-bucket default the grid and the
// toolkits keep, against a table sized for the data).
//   classlib_bench [COUNT]
#include "classlib/Afx.h"
#include "bench/BenchClock.h"

#include <cstdio>
#include <cstdlib>

int wmain(int argc, wchar_t** argv)
{
    const int count = argc > 1 ? _wtoi(argv[1]) : 50000;
    CMemFile file;
    CString text(L"cell text of an ordinary length");
    // The lambda includes building and closing the archive, so the store time covers the buffering
    // as well as the copying.
    double store = BenchTime([&] {
        CArchive ar(&file, CArchive::store);
        for (int i = 0; i < count; ++i)
            ar << static_cast<DWORD>(i) << text;
        // Close flushes what the archive still buffers into the file; without it GetLength below
        // could miss the last values.
        ar.Close();
    });
    double megabytes = double(file.GetLength()) / (1024.0 * 1024.0);
    // Storing left the position at the end, and loading reads from the current position.
    file.SeekToBegin();
    long long check = 0;
    double load = BenchTime([&] {
        CArchive ar(&file, CArchive::load);
        DWORD value;
        CString read;
        for (int i = 0; i < count; ++i) {
            ar >> value >> read;
            check += value + read.GetLength();
        }
    });
    std::printf("archive: %d values and strings, %.1f MB; store %.3f s (%.0f MB/s), load %.3f s (%.0f MB/s)\n", count,
                megabytes, store, megabytes / store, load, megabytes / load);

    CArray<int, int> array;
    double grow = BenchTime([&] {
        // The array gets no size in advance, so the time includes its reallocations.
        for (int i = 0; i < count * 5; ++i)
            array.Add(i);
    });
    std::printf("CArray: %d adds in %.3f s\n", count * 5, grow);

    for (UINT buckets : { 17u, 0u }) {
        CMap<UINT, UINT, int, int> map;
        // 0 stands for a table sized for the data: 50000 * 1.3 = 65000, made odd as 65001. An odd
        // count shares no factor with the keys' step of 16.
        map.InitHashTable(buckets ? buckets : static_cast<UINT>(count * 1.3) | 1);
        double insert = BenchTime([&] {
            for (int i = 0; i < count; ++i)
                map[static_cast<UINT>(i) * 16u] = i;
        });
        int found = 0;
        double lookup = BenchTime([&] {
            int value;
            // Lookup's results are summed, so the printed number of lookups counts the keys found.
            for (int i = 0; i < count; ++i)
                found += map.Lookup(static_cast<UINT>(i) * 16u, value);
        });
        std::printf("CMap, %u buckets: %d inserts %.3f s, %d lookups %.3f s\n", map.GetHashTableSize(), count, insert,
                    found, lookup);
    }
    // Each string read adds its length, so the sum stays 0 when nothing was loaded, as with a
    // COUNT of 0.
    return check == 0 ? 1 : 0;
}
