// Bulk loading of an NTX tree: sorted entries written as packed pages,
// bottom-up, in one sequential pass.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/dbf/ntx_file.h"
#include "platform/dbf/ntx_layout.h"

namespace bjadi::dbf::ntx {

struct BuiltTree {
  uint32_t root = 0;  // file offset of the root page
  uint64_t end = 0;   // file size after the last page
};

// Writes the item pages of a tree holding `sorted` (strictly ascending by key
// then record number) from offset kPageSize on; the header is the caller's.
// Pages are filled to about four fifths, leaves all at one depth, and every
// page but the root holds at least header.halfPage keys.
BuiltTree writeTree(int fd, const Header& header, std::span<const NtxEntry> sorted,
                    const std::filesystem::path& file);

}  // namespace bjadi::dbf::ntx
