// A copy of the demo installation for each test: the admin tool makes the
// installation once per run, each test works on a fresh copy with today's
// date fixed, the program's work areas pointed at it, and reads the files
// back in sessions of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "store/stock/movement_save.h"

namespace bjadi::returns::test {

inline const Date kToday{2026, 12, 10};
// Returns realised in each round of a kill test.
inline constexpr int kReturnsPerRound = 4;

class DemoCopy : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path root() const { return dir / "data"; }
  std::filesystem::path period() const { return root() / "2026-12"; }
  std::filesystem::path salesDir() const { return dir / "d:" / "data" / "sales"; }

  // Every live record of a table (found in the period directory, then the
  // root, or given as a path).
  void eachRow(const std::string& table, const std::function<void(dbf::Area&)>& row) const;
  double balance(const std::string& table, const std::string& kode, const std::string& gudang) const;
  double itemTotal(const std::string& kode) const;
  int count(const std::string& table, const std::function<bool(dbf::Area&)>& which) const;
  // Appends a record of `fields` to the open table `alias`.
  static void appendRecord(const std::string& alias, const store::FieldList& fields);
  // A snapshot of a table's text, to compare before and after an attempt.
  std::string snapshot(const std::string& table) const;
  // bjadi-admin check's stock and returns invariants.
  std::vector<std::string> problems() const;

  // Runs `work` in `n` child processes at once (each with its index); the
  // exit codes in order.
  std::vector<int> inParallel(int n, const std::function<int(int)>& work);
  // In a child of inParallel(2, ...): waits until both children have read
  // what they act on, so that they write at the same moment.
  void meet(int i) const;

  std::filesystem::path dir;
};

}  // namespace bjadi::returns::test
