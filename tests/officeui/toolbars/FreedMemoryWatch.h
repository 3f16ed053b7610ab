// Catches writes to freed objects. While a watch lives, memory given back
// through operator delete is filled with a pattern and kept instead of
// freed; the watch then tells how many of those blocks were written to
// since. The global operator new and delete of a test program that compiles
// FreedMemoryWatch.cpp are replaced for this: add it to one test program's
// sources only, never to a library.
#pragma once

#include <cstddef>

namespace uitest {

class FreedMemoryWatch {
public:
    FreedMemoryWatch();
    ~FreedMemoryWatch();  // frees what it kept
    FreedMemoryWatch(const FreedMemoryWatch&) = delete;
    FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

    // Blocks freed while watching whose pattern has changed since.
    std::size_t Overwritten() const;
    // Blocks freed while watching.
    std::size_t Kept() const;
};

}  // namespace uitest
