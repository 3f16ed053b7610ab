// The compound-file check that guards the platform's structured storage,
// on arbitrary files: it must end, and never read outside the data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "biff/CompoundFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string problem;
  jet::CheckCompoundFile(data, size, u"Workbook", problem);
  jet::CheckCompoundFile(data, size, u"Book", problem);
  return 0;
}
