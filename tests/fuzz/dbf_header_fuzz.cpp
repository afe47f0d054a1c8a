// Parses a table header made from the input, against the input's own size
// and against a larger file. Damage must end in dbf::Error.
#include <cstdint>
#include <span>

#include "platform/dbf/dbf.h"
#include "platform/dbf/dbf_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  for (uint64_t fileSize : {uint64_t(size), uint64_t(size) + (1u << 20)}) {
    try {
      const bjadi::dbf::TableHeader h = bjadi::dbf::parseTableHeader(bytes, fileSize, "fuzz.dbf");
      (void)h.dataEnd();
      (void)h.hasMemoFields();
    } catch (const bjadi::dbf::Error&) {
    }
  }
  return 0;
}
