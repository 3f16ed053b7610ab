// CRC of a memory source, through the library's CRC-32 codec.
#include "core/DataSource.h"
#include "core/ZipCRC.h"

uint32_t dataSourceCrc32(const void* data, unsigned size) { return ZipCRC::calcCrc32(data, size, nullptr); }
