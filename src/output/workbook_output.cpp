#include "output/workbook_output.h"

#include <system_error>

#include "platform/sheet/opener.h"
#include "output/notice.h"
#include "output/report_dir.h"

namespace bjadi::output {
namespace {

// The message line holds 80 characters: a long directory gives way to the
// end of the path, where the file's own name stands.
std::string fileNameMessage(const std::filesystem::path& file) {
  const std::string label = "File Excel : ";
  std::string name = file.string();
  constexpr size_t kLine = 80;
  if (label.size() + name.size() > kLine) name = "..." + name.substr(name.size() - (kLine - label.size() - 3));
  return label + name;
}

}  // namespace

std::optional<std::filesystem::path> leaveWorkbookOpen(const sheet::Workbook& book, const std::string& stem) {
  // An absolute name: the opener never mistakes it for one of its options.
  std::error_code ec;
  std::filesystem::path file = std::filesystem::absolute(freshReportFile(stem, ".xlsx"), ec);
  if (ec) return std::nullopt;
  std::string error;
  if (!book.save(file, error)) return std::nullopt;
  sheet::openWithOpener(file);
  notice(fileNameMessage(file));
  return file;
}

}  // namespace bjadi::output
