// Ends as it is told, so that the harness's own test can see what a failed
// run of a Windows program prints (built as a console program, gwexitprobe,
// and as one of the windows subsystem, gwexitprobe_gui):
//   gwexitprobe crash     writes through a null pointer
//   gwexitprobe exit N    ends with exit code N
//   gwexitprobe window    makes a top-level window and ends with 0 if it could
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "crash") == 0) {
        std::fflush(stdout);
        volatile int* nowhere = nullptr;
        *nowhere = 1;
        return 0;
    }
    if (std::strcmp(mode, "exit") == 0 && argc > 2)
        return std::atoi(argv[2]);
    if (std::strcmp(mode, "window") == 0) {
        HWND window = ::CreateWindowExW(0, L"STATIC", L"probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                        nullptr, nullptr, nullptr, nullptr);
        if (!window) {
            std::printf("no window: error %lu\n", ::GetLastError());
            return 1;
        }
        ::DestroyWindow(window);
        return 0;
    }
    std::fprintf(stderr, "usage: gwexitprobe crash | exit N | window\n");
    return 2;
}
