// A fresh temporary data directory per test, with helpers to make tables.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "support/processes.h"

namespace bjadi::dbf::test {

class DataDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bjadi-dbf-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    session.setStartDirectory(dir);
  }
  void TearDown() override {
    session.closeAll();
    std::filesystem::remove_all(dir);
  }

  std::vector<uint8_t> bytesOf(const std::filesystem::path& p) const {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& b) const {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  Area& open(const std::string& name, bool exclusive = false, const std::string& alias = {}) {
    EXPECT_EQ(session.use(name, exclusive, alias), Session::OpenStatus::Opened);
    return session.current();
  }
  // Appends one record and sets the given text fields.
  void add(Area& a, std::vector<std::pair<std::string, std::string>> values) {
    ASSERT_TRUE(a.append());
    for (auto& [f, v] : values) a.replace(f, std::string_view(v));
    a.unlock();
  }

  // Starts `body` in a child process with its own session on the directory;
  // its result is the child's exit code (98 when it threw).
  pid_t startChild(const std::function<int(Session&)>& body) {
    return bjadi::testing::startProcess([this, body] {
      Session s;
      s.setStartDirectory(dir);
      return body(s);
    });
  }
  static int finishChild(pid_t pid) { return bjadi::testing::waitProcess(pid); }
  int inChild(const std::function<int(Session&)>& body) { return finishChild(startChild(body)); }

  std::filesystem::path dir;
  Session session;
};

// The fields of a small stock-ledger-like table used by several tests.
inline std::vector<Field> ledgerFields() {
  return {{"KODE", 'C', 10, 0}, {"GUDANG", 'C', 4, 0}, {"TANGGAL", 'D', 8, 0},
          {"JUMLAH", 'N', 12, 2}, {"BATAL", 'L', 1, 0}};
}

}  // namespace bjadi::dbf::test
