// SHA-1 and SHA-256 block functions on the processor's SHA instructions, chosen
// at run time; Sha1 and Sha2 fall back to their portable rounds where these
// are absent (or switched off, which the tests do to check both paths).
#pragma once
#include <cstddef>
#include <cstdint>

namespace ShaHardware {

// True when the processor has the SHA extensions (and the SSSE3/SSE4.1 they
// are used with) and they are allowed.
bool usable();
bool available();
// On by default.
void setAllowed(bool on);

// Process whole 64-byte blocks; state as the portable code keeps it.
void sha1Blocks(uint32_t state[5], const unsigned char* data, size_t blocks);
void sha256Blocks(uint32_t state[8], const unsigned char* data, size_t blocks);

}  // namespace ShaHardware
