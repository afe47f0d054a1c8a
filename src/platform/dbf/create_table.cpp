/*
 * Writes a new table holding zero records: a header for the given fields dated today, then the
 * end-of-data byte, truncating any existing file. When the header's version byte marks memo
 * fields, an empty memo file is also created beside it.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dbf/dbf_header.h"
#include "platform/dbf/memo_file.h"
#include "platform/dbf/table_file.h"

namespace bjadi::dbf {

void createTable(const std::filesystem::path& dbfPath, const std::vector<Field>& fields) {
  std::vector<uint8_t> bytes = encodeTableHeader(fields, 0, today(), dbfPath);
  bytes.push_back(kEndOfData);
  int fd = ::open(dbfPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw Error(dbfPath, std::string("gagal membuat: ") + strerror(errno));
  bool ok = writeFully(fd, bytes.data(), bytes.size(), 0);
  ::close(fd);
  if (!ok) throw Error(dbfPath, "gagal menulis tabel baru");
  if (bytes[0] == kVersionWithMemo) {
    std::filesystem::path dbt = dbfPath;
    std::string ext = dbfPath.extension().string();
    // Only the last extension character sets the case: "STOCK.DBF" gets "STOCK.DBT", "stock.dbf"
    // gets "stock.dbt".
    bool upper = !ext.empty() && std::isupper(static_cast<unsigned char>(ext.back()));
    dbt.replace_extension(upper ? ".DBT" : ".dbt");
    MemoFile::create(dbt);
  }
}

}  // namespace bjadi::dbf
