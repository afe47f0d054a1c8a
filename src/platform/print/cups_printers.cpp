/*
 * Lists CUPS destinations, checks whether one accepts jobs, and submits a PDF file to one.
 * destName builds each listed name as "queue" or "queue/instance". printerAvailable and printPdf
 * cut a name at its first slash before asking the server, so the instance part only tells entries
 * apart in the list.
 */
#include "platform/print/cups_printers.h"

#include <cups/cups.h>

namespace bjadi::print {
namespace {

// The instance is added after a slash when the destination has one, e.g. queue "Office" with
// instance "draft" gives "Office/draft".
std::string destName(const cups_dest_t& d) {
  std::string name = d.name;
  if (d.instance) name += std::string("/") + d.instance;
  return name;
}

}  // namespace

PrinterList installedPrinters() {
  PrinterList list;
  cups_dest_t* dests = nullptr;
  int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < n; ++i) {
    // The index is taken before the push, so it points at the name about to be added.
    if (dests[i].is_default) list.defaultIndex = static_cast<int>(list.names.size());
    list.names.push_back(destName(dests[i]));
  }
  // Every name is already held in its own std::string, so the CUPS array can be freed here.
  cupsFreeDests(n, dests);
  return list;
}

bool printerAvailable(const std::string& name) {
  std::string queue = name.substr(0, name.find('/'));
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
  if (!dest) return false;
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  // A missing attribute counts as accepting; only the exact text "false" refuses.
  bool ok = !accepting || std::string(accepting) != "false";
  cupsFreeDests(1, dest);
  return ok;
}

int printPdf(const std::string& printer, const std::filesystem::path& pdf, const JobOptions& options,
             std::string& error) {
  std::string queue = printer.substr(0, printer.find('/'));
  int numOptions = 0;
  cups_option_t* opts = nullptr;
  // Counts below 1 are raised to 1.
  std::string copies = std::to_string(options.copies < 1 ? 1 : options.copies);
  numOptions = cupsAddOption("copies", copies.c_str(), numOptions, &opts);
  numOptions = cupsAddOption("media", options.media.c_str(), numOptions, &opts);
  // The page is drawn in its final orientation already; keep it as it is.
  numOptions = cupsAddOption("fit-to-page", "false", numOptions, &opts);
  int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), pdf.c_str(), options.title.c_str(),
                           numOptions, opts);
  cupsFreeOptions(numOptions, opts);
  // A job id of zero or less means failure, and `error` is set only then, so callers must test the
  // returned id.
  if (job <= 0) error = cupsLastErrorString();
  return job;
}

}  // namespace bjadi::print
