// The installed CUPS destinations and print jobs of ready-made PDF pages.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bjadi::print {

struct PrinterList {
  std::vector<std::string> names;  // "queue" or "queue/instance"
  int defaultIndex = -1;           // -1 when there is no default
};

PrinterList installedPrinters();

// True when the destination is known to the server and accepts jobs.
bool printerAvailable(const std::string& name);

struct JobOptions {
  std::string title;
  int copies = 1;
  bool landscape = false;
  std::string media = "na_legal_8.5x14in";
};

// Submits one PDF file as one job. Returns the job id, 0 on failure with
// the server's reason in `error`.
int printPdf(const std::string& printer, const std::filesystem::path& pdf, const JobOptions& options,
             std::string& error);

}  // namespace bjadi::print
