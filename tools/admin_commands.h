// The subcommands of bjadi-admin; each returns the process exit code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bjadi::tools {

int runInit(const std::vector<std::string>& args);
int runReindex(const std::vector<std::string>& args);
int runCheck(const std::vector<std::string>& args);
int runDump(const std::vector<std::string>& args);
int runRegenerate(const std::vector<std::string>& args);
int runReport(const std::vector<std::string>& args);

// The facts of a DBF header as they stand in the file.
struct RawHeader {
  uint8_t version = 0;
  int year = 0, month = 0, day = 0;  // last update
  uint32_t recordCount = 0;
  uint16_t headerLength = 0, recordLength = 0;
  uintmax_t fileSize = 0;
};
std::optional<RawHeader> readRawHeader(const std::filesystem::path& dbfPath);

// Every *.dbf below dir (the data root and its period directories), sorted.
std::vector<std::filesystem::path> tableFiles(const std::filesystem::path& dir);

}  // namespace bjadi::tools
