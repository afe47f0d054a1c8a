/*
 * Connects to a MySQL server, runs prepared read statements and our own multi-statement scripts,
 * and hands back rows as text for Result to read by column name. Connection owns a Handle holding
 * the client handle; it is created only after connecting and selecting the database succeed, and
 * close() or the destructor releases it, after which query and runScript throw. query binds every
 * parameter and every result column as a string, fetches the whole result into Result::rows_, and
 * Result's accessors turn a cell into text, a number or a Date. Failures become Error with a
 * message from problemOf or the statement's own error text.
 */
#include "platform/sql/sql.h"

#include <mysql.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace bjadi::sql {

namespace {

// Byte-by-byte comparison folding ASCII letter case; names of different length never match.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Groups the client's connection, access, missing-database, missing-table and dropped-connection
// error numbers under an operator message, with "what: server text" in brackets; any other number
// gives just that text.
std::string problemOf(MYSQL* db, const std::string& what) {
  const unsigned code = mysql_errno(db);
  std::string text = what + ": " + mysql_error(db);
  if (code == 2002 || code == 2003 || code == 2005) return "Server MySql tidak dapat dihubungi (" + text + ")";
  if (code == 1045) return "User MySql ditolak (" + text + ")";
  if (code == 1049 || code == 1044) return "Database MySql tidak ada atau tidak boleh dibaca (" + text + ")";
  if (code == 1146) return "Tabel MySql tidak ada (" + text + ")";
  if (code == 2006 || code == 2013) return "Hubungan ke server MySql terputus (" + text + ")";
  return text;
}

// Closes a prepared statement however the read ends.
struct Statement {
  // Null when mysql_stmt_init failed; the destructor then does nothing.
  MYSQL_STMT* stmt;
  ~Statement() {
    if (stmt) mysql_stmt_close(stmt);
  }
};

}  // namespace

struct Connection::Handle {
  MYSQL* db = nullptr;
};

// A constructor that throws runs no destructor, so each failure path closes the client handle
// itself before throwing.
Connection::Connection(const Settings& s) {
  MYSQL* db = mysql_init(nullptr);
  if (!db) throw Error("MySql: tidak cukup memori");
  // One value serves the connect, read and write timeouts.
  unsigned timeout = s.timeoutSeconds;
  mysql_options(db, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  mysql_options(db, MYSQL_OPT_READ_TIMEOUT, &timeout);
  mysql_options(db, MYSQL_OPT_WRITE_TIMEOUT, &timeout);
  mysql_options(db, MYSQL_SET_CHARSET_NAME, "latin1");
  std::string host = s.server, socket;
  unsigned port = 0;
  // A server starting with "/" is a socket path with host "localhost"; otherwise a trailing ":n"
  // is the port, so "db.pabrik:3307" gives host "db.pabrik" and port 3307. Port 0 and a null host
  // leave the client library's defaults.
  if (!host.empty() && host.front() == '/') {
    socket = host;
    host = "localhost";
  } else if (const size_t colon = host.rfind(':'); colon != std::string::npos) {
    port = unsigned(std::strtoul(host.c_str() + colon + 1, nullptr, 10));
    host.resize(colon);
  }
  if (!mysql_real_connect(db, host.empty() ? nullptr : host.c_str(), s.user.c_str(), s.password.c_str(), nullptr,
                          port, socket.empty() ? nullptr : socket.c_str(), 0)) {
    std::string problem = problemOf(db, "server " + s.server);
    mysql_close(db);
    throw Error(problem);
  }
  if (mysql_select_db(db, s.database.c_str()) != 0) {
    std::string problem = problemOf(db, "database " + s.database);
    mysql_close(db);
    throw Error(problem);
  }
  // handle_ is set only here, so open() is false for any connection that did not fully succeed.
  handle_ = new Handle{db};
}

Connection::~Connection() { close(); }

// Splits on ";" outside single quotes; a doubled quote inside a literal toggles twice, so the
// literal stays quoted.
std::vector<std::string> scriptStatements(std::string_view script) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false, lineStart = true;
  auto finish = [&] {
    const size_t a = current.find_first_not_of(" \t\r\n"), b = current.find_last_not_of(" \t\r\n");
    if (a != std::string::npos) out.push_back(current.substr(a, b - a + 1));
    current.clear();
  };
  for (size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    // "--" counts as a comment only at the start of a line or after leading spaces and tabs, so "a
    // -- b" stays part of the statement.
    if (!quoted && lineStart && script.substr(i, 2) == "--") {
      while (i < script.size() && script[i] != '\n') ++i;
      continue;  // the comment's line end is dropped with it
    }
    // lineStart stays true across leading blanks and becomes true again after each newline.
    lineStart = c == '\n' || (lineStart && (c == ' ' || c == '\t'));
    if (c == '\'') quoted = !quoted;
    if (c == ';' && !quoted) {
      finish();
      continue;
    }
    current += c;
  }
  // Text after the last ";" becomes a final statement; blank pieces are discarded by finish.
  finish();
  return out;
}

void Connection::runScript(std::string_view script) {
  if (!handle_) throw Error("Hubungan ke server MySql sudah ditutup");
  MYSQL* db = handle_->db;
  for (const std::string& statement : scriptStatements(script)) {
    if (mysql_real_query(db, statement.data(), (unsigned long)statement.size()) != 0)
      throw Error(problemOf(db, statement.substr(0, 60)));
    // Any result set a statement produces is stored and freed so the next statement on the
    // connection can run.
    if (MYSQL_RES* rows = mysql_store_result(db)) mysql_free_result(rows);
  }
}

// Safe to call repeatedly; the second call finds handle_ null and returns.
void Connection::close() {
  if (!handle_) return;
  mysql_close(handle_->db);
  delete handle_;
  handle_ = nullptr;
}

Result Connection::query(std::string_view text, const std::vector<Param>& params) {
  if (!handle_) throw Error("Hubungan ke server MySql sudah ditutup");
  MYSQL* db = handle_->db;
  // Statement closes the prepared statement on every exit, including each throw below.
  Statement s{mysql_stmt_init(db)};
  if (!s.stmt) throw Error(problemOf(db, "statement"));
  auto fail = [&](const std::string& what) -> Error {
    const unsigned code = mysql_stmt_errno(s.stmt);
    std::string text = what + ": " + mysql_stmt_error(s.stmt);
    if (code == 1146) return Error("Tabel MySql tidak ada (" + text + ")");
    if (code == 2006 || code == 2013) return Error("Hubungan ke server MySql terputus (" + text + ")");
    return Error(text);
  };
  if (mysql_stmt_prepare(s.stmt, text.data(), (unsigned long)text.size()) != 0) throw fail("MySql");
  // The count is checked before binding because binding reads one entry per placeholder.
  if (mysql_stmt_param_count(s.stmt) != params.size()) throw Error("MySql: jumlah nilai tidak cocok dengan perintah");

  // Every value goes in as text; the server converts it to the column's type.
  std::vector<std::string> values;
  // values is filled completely before the bind array points into its strings, so no buffer moves
  // afterwards.
  values.reserve(params.size());
  for (const Param& p : params) {
    if (const auto* t = std::get_if<std::string>(&p)) {
      values.push_back(*t);
    } else if (const auto* d = std::get_if<Date>(&p)) {
      values.push_back(TANGGALTOSTRING(*d));
    } else {
      char buf[64];
      // "%.17g" prints enough digits for the double to read back as the same value.
      std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(p));
      values.push_back(buf);
    }
  }
  std::vector<MYSQL_BIND> in(params.size());
  std::vector<unsigned long> inLength(params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    std::memset(&in[i], 0, sizeof in[i]);
    inLength[i] = (unsigned long)values[i].size();
    in[i].buffer_type = MYSQL_TYPE_STRING;
    in[i].buffer = values[i].data();
    in[i].buffer_length = inLength[i];
    in[i].length = &inLength[i];
  }
  // With no placeholders nothing is bound.
  if (!in.empty() && mysql_stmt_bind_param(s.stmt, in.data())) throw fail("MySql");
  if (mysql_stmt_execute(s.stmt) != 0) throw fail("MySql");

  Result result;
  MYSQL_RES* meta = mysql_stmt_result_metadata(s.stmt);
  // Statements with no result metadata return a Result with no names and no rows.
  if (!meta) return result;  // a statement without rows
  const unsigned columns = mysql_num_fields(meta);
  MYSQL_FIELD* fields = mysql_fetch_fields(meta);
  for (unsigned c = 0; c < columns; ++c) result.names.emplace_back(fields[c].name);
  mysql_free_result(meta);

  // With this attribute set, storing the result fills each field's max_length, which is why the
  // metadata is fetched again after the store.
  my_bool updateMax = 1;
  mysql_stmt_attr_set(s.stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &updateMax);
  if (mysql_stmt_store_result(s.stmt) != 0) throw fail("MySql");
  meta = mysql_stmt_result_metadata(s.stmt);
  fields = mysql_fetch_fields(meta);
  std::vector<std::vector<char>> buffers(columns);
  std::vector<MYSQL_BIND> out(columns);
  std::vector<unsigned long> outLength(columns);
  std::vector<my_bool> isNull(columns), error(columns);
  for (unsigned c = 0; c < columns; ++c) {
    // Each buffer holds the longest value in its column, at least 64 bytes, plus one; a column
    // whose longest value is 200 bytes gets 201, a 10-byte one gets 65.
    buffers[c].resize(std::max<unsigned long>(fields[c].max_length, 64) + 1);
    std::memset(&out[c], 0, sizeof out[c]);
    out[c].buffer_type = MYSQL_TYPE_STRING;
    out[c].buffer = buffers[c].data();
    out[c].buffer_length = (unsigned long)buffers[c].size();
    out[c].length = &outLength[c];
    out[c].is_null = &isNull[c];
    out[c].error = &error[c];
  }
  mysql_free_result(meta);
  if (columns && mysql_stmt_bind_result(s.stmt, out.data())) throw fail("MySql");
  for (;;) {
    const int r = mysql_stmt_fetch(s.stmt);
    if (r == MYSQL_NO_DATA) break;
    // Only the error return 1 throws; for other returns the row is read from the bound buffers.
    if (r == 1) throw fail("MySql");
    std::vector<std::optional<std::string>> row(columns);
    for (unsigned c = 0; c < columns; ++c)
      if (!isNull[c]) row[c] = std::string(buffers[c].data(), std::min<size_t>(outLength[c], buffers[c].size()));
    result.rows_.push_back(std::move(row));
  }
  return result;
}

// Linear search; with duplicate names the first column wins.
int Result::column(std::string_view name) const {
  for (size_t c = 0; c < names.size(); ++c)
    if (sameName(names[c], name)) return int(c);
  return -1;
}

const std::optional<std::string>& Result::cell(std::size_t row, std::string_view name) const {
  const int c = column(name);
  if (c < 0) throw Error("Kolom MySql " + std::string(name) + " tidak ada");
  // Rows are 1-based, so row 0 throws like a row past the end.
  if (row < 1 || row > rows_.size()) throw Error("Baris MySql " + std::to_string(row) + " tidak ada");
  return rows_[row - 1][size_t(c)];
}

std::string Result::text(std::size_t row, std::string_view name) const {
  const auto& v = cell(row, name);
  return v ? *v : std::string();
}

double Result::number(std::size_t row, std::string_view name) const {
  const auto& v = cell(row, name);
  // Text that does not start with a number reads as 0.
  return v ? std::strtod(v->c_str(), nullptr) : 0.0;
}

Date Result::date(std::size_t row, std::string_view name) const {
  const auto& v = cell(row, name);
  return v ? dateFromSql(*v) : Date{};
}

// Only sql::Error is turned into a null result; other exceptions propagate.
std::unique_ptr<Connection> CONECTOMYSQL(const Settings& settings, std::string* problem) {
  try {
    return std::make_unique<Connection>(settings);
  } catch (const Error& e) {
    if (problem) *problem = e.what();
    return nullptr;
  }
}

}  // namespace bjadi::sql
