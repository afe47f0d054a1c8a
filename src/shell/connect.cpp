#include "shell/connect.h"

#include <sodium.h>
#include <unistd.h>

#include <cctype>

#include "platform/console/console.h"
#include "platform/dbf/dbf.h"
#include "shell/connfile.h"
#include "base/runstate.h"
#include "ui/draw.h"
#include "ui/line_reader.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::shell {
namespace fs = std::filesystem;

std::string ENTERPASWORD(int row, int col, std::string_view colour, bool masked) {
  const uint8_t attr = console::colorAttr(colour);
  console::screen().write(row, col, "-" + std::string(9, ' '), attr);
  return ui::readLineKeys(row, col, attr, {.masked = masked});
}

bool SETCONNECTIONDATA(std::string& server, std::string& user, std::string& password, std::string& directory,
                       const fs::path& startDir) {
  auto& con = console::screen();
  const std::string colour(con.pick("W+/bg", "W/w"));
  con.clearScreen();
  ui::ISHADOW(6, 6, 14, 73, colour, true);
  const char* lines[] = {" Aplikasi Penjualan", "", "    SerVer :", " Direktory :", "      User :", "  Password :", ""};
  for (int i = 0; i < 7; ++i) con.say(7 + i, 7, lines[i], colour);
  server = ENTERPASWORD(9, 20, colour);
  directory = ENTERPASWORD(10, 20, colour);
  user = ENTERPASWORD(11, 20, colour);
  password = ENTERPASWORD(12, 20, colour, true);
  server = base::trim(server);
  directory = base::trim(directory);
  if (server.empty() || directory.empty()) {
    ui::ALERT("setup data connection fail");
    return false;
  }
  user = base::trim(user);
  password = base::trim(password);
  try {
    // The production database's settings are kept as they were.
    const ConnectionFile old = readConnectionFile(startDir / kConnectionFileName);
    writeConnectionFile(startDir / kConnectionFileName, {server, user, password, directory},
                        old.status == ConnectionFile::Status::Ok ? old.sql : SqlConnectionData{});
  } catch (const std::exception& e) {
    ui::ALERT(e.what());
    return false;
  }
  return true;
}

namespace {

// True when the directory holds the SETUP table (names match without case).
bool holdsSetup(const fs::path& root) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(root, ec)) {
    std::string name = e.path().filename().string();
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name == "setup.dbf") return true;
  }
  return false;
}

// Why the data root cannot be used, or "" when it can.
std::string rootProblem(const std::string& directory, const fs::path& root) {
  std::error_code ec;
  if (base::trim(directory).empty()) return "Direktori data belum diisi (Database=)";
  if (!fs::is_directory(root, ec) || (::access(root.c_str(), R_OK | X_OK) == 0 && !holdsSetup(root)))
    return "Direktori data " + root.string() + " tidak ditemukan";
  if (::access(root.c_str(), R_OK | X_OK) != 0) return "Direktori data " + root.string() + " tidak dapat dibaca";
  return {};
}

}  // namespace

bool connectionStep(const fs::path& startDir) {
  auto& con = console::screen();
  auto& s = base::state();
  ConnectionData d;
  ConnectionFile file = readConnectionFile(startDir / kConnectionFileName);
  const SqlConnectionData sqlData = file.sql;
  bool ask = file.status != ConnectionFile::Status::Ok;
  if (file.status == ConnectionFile::Status::Bad) {
    // A connection file that cannot be read may be written again.
    if (ui::ALERT(file.problem + ";Isi ulang data koneksi?", {"Ya", "Tidak"}) != 1) return false;
  } else if (!ask) {
    d = file.data;
    if (file.legacyKey) {
      // Sealed under the passphrase every copy of the program knows: sealed
      // again under this installation's own key. A start directory that
      // cannot be written keeps the old file; it still opens.
      try {
        writeConnectionFile(startDir / kConnectionFileName, d, file.sql);
      } catch (const std::exception&) {
      }
    }
  }
  fs::path root;
  for (;;) {
    if (ask) {
      console::Region saved = con.saveScreen();
      if (!SETCONNECTIONDATA(d.server, d.user, d.password, d.directory, startDir)) {
        con.restore(saved);
        return false;
      }
    }
    sodium_memzero(d.password.data(), d.password.size());
    root = dbf::hostPath(base::trim(d.directory));
    if (root.is_relative()) root = startDir / root;
    const std::string problem = rootProblem(d.directory, root);
    if (problem.empty()) break;
    // The way back to the connection form: it writes the file anew.
    if (ui::ALERT(problem + ";Isi ulang data koneksi?", {"Ya", "Tidak"}) != 1) return false;
    ask = true;
  }
  // Locks and caching this workstation's mount would break: said once here.
  if (const std::string warning = dbf::mountWarning(root); !warning.empty()) ui::ALERT(warning);
  s._SERVER = d.server;
  s._SQLSERVER = sqlData.server;
  s._SQLUSER = sqlData.user;
  s._SQLPASS = sqlData.password;
  s._SQLDB = sqlData.database;
  std::string r = root.string();
  if (r.back() != '/') r += '/';
  s._DRVDATA = r;
  return true;
}

}  // namespace bjadi::shell
