// dump FILE: the header facts, the fields, then every record tab-separated;
// deleted records are marked with "*".
#include <cstdio>

#include "admin_commands.h"
#include "platform/dbf/dbf.h"

namespace bjadi::tools {
namespace {
// Memo text may hold tabs and line breaks; keep one record per line.
std::string escaped(const std::string& v) {
  // Builds the escaped copy character by character, so the output is at least as long as the
  // input, and an empty value stays empty.
  std::string out;
  for (char c : v) {
    // Backslashes are doubled as well, so a value holding a backslash followed by t prints
    // differently from an escaped tab and each line can be read back unambiguously.
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}
}  // namespace

int runDump(const std::vector<std::string>& args) {
  // Exactly one argument, the table file, is accepted; anything else prints usage and exits 2.
  if (args.size() != 1) {
    std::fputs("usage: bjadi-admin dump FILE\n", stderr);
    return 2;
  }
  const std::filesystem::path path = args[0];
  auto h = readRawHeader(path);
  // The header is read before any session is opened; a file shorter than its first 12 bytes stops
  // here with an error that main turns into exit 1.
  if (!h) throw dbf::Error(path, "cannot be read as a table");
  std::printf("file\t%s\nversion\t0x%02X\nupdated\t%04d-%02d-%02d\nrecords\t%u\nheader length\t%u\n"
              "record length\t%u\n",
              path.string().c_str(), h->version, h->year, h->month, h->day, h->recordCount, h->headerLength,
              h->recordLength);
  dbf::Session s;
  // With the deleted filter off, go() also reaches deleted records, so the "*" column can show
  // them.
  s.setDeletedFilter(false);
  // Any status other than Opened is reported with the exclusive-hold message.
  if (s.use(path.string(), false, "DUMP") != dbf::Session::OpenStatus::Opened)
    throw dbf::Error(path, "is held exclusively by another process");
  auto& a = s.current();
  for (const auto& f : a.fields())
    std::printf("field\t%s\t%c\t%u\t%u\n", f.name.c_str(), f.type, unsigned(f.width), unsigned(f.decimals));
  const uint32_t n = a.recCount();
  // Records are numbered from 1 to recCount; an empty table prints only the header and field
  // lines.
  for (uint32_t r = 1; r <= n; ++r) {
    a.go(r);
    // Live records get an empty mark, so every record line has the same number of tab-separated
    // columns.
    std::printf("%u\t%s", r, a.deleted() ? "*" : "");
    for (const auto& f : a.fields()) std::printf("\t%s", escaped(a.str(f.name)).c_str());
    std::printf("\n");
  }
  return 0;
}

}  // namespace bjadi::tools
