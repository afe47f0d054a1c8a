// The keys of an index being built: fixed-width keys stored side by side,
// each with its record number, sorted in place without one allocation per
// key. Building the six indexes of a large ledger is mostly this sort.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/ntx_file.h"

namespace bjadi::dbf {

class NtxKeys {
 public:
  explicit NtxKeys(uint16_t keySize);
  NtxKeys(uint16_t keySize, const std::vector<NtxEntry>& entries);

  void reserve(size_t n) { slots_.reserve(n * stride_); }
  // `key` must be keySize bytes (throws std::invalid_argument otherwise).
  void add(std::string_view key, uint32_t recno);

  uint16_t keySize() const { return keySize_; }
  size_t size() const { return slots_.size() / stride_; }
  std::string_view key(size_t i) const { return std::string_view(slots_).substr(i * stride_, keySize_); }
  uint32_t recno(size_t i) const;

  // Orders by key, then record number, and drops repeated entries; with
  // `unique`, only the lowest record number of each key stays.
  void sort(bool unique);

 private:
  uint16_t keySize_;
  size_t stride_;      // key, zero padding, record number (big-endian), a multiple of 8
  std::string slots_;  // so that comparing whole slots orders by key, then record
};

}  // namespace bjadi::dbf
