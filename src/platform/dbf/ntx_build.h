// Bulk loading of an NTX tree: sorted entries written as packed pages,
// bottom-up, in one sequential pass.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/dbf/ntx_keys.h"
#include "platform/dbf/ntx_layout.h"

namespace bjadi::dbf::ntx {

struct BuiltTree {
  uint32_t root = 0;  // file offset of the root page
  uint64_t end = 0;   // file size after the last page
};

// Writes the item pages of a tree holding `sorted` (sorted, see NtxKeys) from
// offset kPageSize on; the header is the caller's.
// Pages are filled to about four fifths, leaves all at one depth, and every
// page but the root holds at least header.halfPage keys.
BuiltTree writeTree(int fd, const Header& header, const NtxKeys& sorted,
                    const std::filesystem::path& file);

}  // namespace bjadi::dbf::ntx
