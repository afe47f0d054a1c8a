/*
 * Saves a workbook in the report directory under a time-stamped name that no existing file uses,
 * opens it with the system opener, and tells the operator the path.
 */
#include "report/workbook_output.h"

#include <ctime>
#include <system_error>

#include "platform/sheet/opener.h"
#include "report/notice.h"
#include "report/report_dir.h"

namespace bjadi::report {

std::optional<std::filesystem::path> leaveWorkbookOpen(const sheet::Workbook& book, const std::string& stem) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const auto dir = reportDirectory();
  std::filesystem::path file;
  std::error_code ec;
  // When a file with the same stamp already exists, the loop tries the suffixes -2, -3 and so on
  // until a name is free.
  for (int n = 1;; ++n) {
    file = dir / (stem + "-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".xlsx");
    if (!std::filesystem::exists(file, ec)) break;
  }
  std::string error;
  // When saving fails, the function returns nullopt without opening the file or showing a notice.
  if (!book.save(file, error)) return std::nullopt;
  sheet::openWithOpener(file);
  notice("File Excel : " + file.string());
  return file;
}

}  // namespace bjadi::report
