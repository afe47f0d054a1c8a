// Shared bits of the NTX tests: a scratch directory, raw file access and a
// model of the index as a sorted set.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/ntx_file.h"

namespace bjadi::dbf::test {

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("bjadi-ntx-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path file(const std::string& name) const { return dir_ / name; }

  std::filesystem::path dir_;
};

inline std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline uint16_t get16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }
inline uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
}
inline void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b.at(at) = uint8_t(v);
  b.at(at + 1) = uint8_t(v >> 8);
}
inline void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = uint8_t(v >> (8 * i));
}

// A key of `size` bytes: the text, blank-padded as a character field is.
inline std::string padded(const std::string& text, size_t size) {
  std::string k = text.substr(0, size);
  k.resize(size, ' ');
  return k;
}

// The index as it should be: entries ordered by key bytes, then record number.
using Model = std::set<std::pair<std::string, uint32_t>>;

inline std::vector<NtxEntry> entriesOf(const Model& m) {
  std::vector<NtxEntry> v;
  for (const auto& [k, r] : m) v.push_back({k, r});
  return v;
}

inline std::optional<NtxEntry> entryAt(const Model& m, Model::const_iterator it) {
  if (it == m.end()) return std::nullopt;
  return NtxEntry{it->first, it->second};
}

}  // namespace bjadi::dbf::test
