// The production department's SQL server, read only: connect, run a read
// statement with bound values, walk its rows, read a column by name.
//
// Every value that comes from a screen or a table reaches the server as a
// bound parameter of a prepared statement, never pasted into the text.
// A failure (server down, user refused, database or table missing, the
// connection dropped half-way) throws sql::Error with a message naming what
// failed; the caller shows it and writes nothing.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::sql {

// The four installation settings. `server` is a host name ("db.pabrik",
// "db.pabrik:3307") or the path of the server's local socket ("/run/...").
struct Settings {
  std::string server, user, password, database;
  unsigned timeoutSeconds = 10;  // connecting, and each read or write on the wire
};

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The alert every production screen shows when the server cannot be reached.
inline constexpr const char* kConnectionFailed = "MySql Connection Failed";

using Param = std::variant<std::string, double, Date>;

// A read statement's rows, fetched whole. Rows are counted from 1.
class Result {
 public:
  std::size_t rowCount() const { return rows_.size(); }
  bool hasColumn(std::string_view name) const { return column(name) >= 0; }
  // The column of row n (1-based) by name, without regard to letter case;
  // NULL reads as "", 0 and the empty date. An unknown column or a row out
  // of range throws Error.
  std::string text(std::size_t row, std::string_view name) const;
  double number(std::size_t row, std::string_view name) const;
  Date date(std::size_t row, std::string_view name) const;

  std::vector<std::string> names;
  std::vector<std::vector<std::optional<std::string>>> rows_;

 private:
  int column(std::string_view name) const;
  const std::optional<std::string>& cell(std::size_t row, std::string_view name) const;
};

class Connection {
 public:
  // Connects and selects the database; throws Error naming what failed.
  explicit Connection(const Settings& settings);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs a read statement; each "?" takes the next parameter.
  Result query(std::string_view statement, const std::vector<Param>& params = {});
  // Runs a script of our own (a schema and its rows; no value from outside
  // reaches it): its statements, each ended by ";" outside quotes, one
  // after another; "--" comment lines are skipped. Throws Error naming the
  // statement that failed; what ran before it stays.
  void runScript(std::string_view script);
  void close();
  bool open() const { return handle_ != nullptr; }

 private:
  struct Handle;
  Handle* handle_ = nullptr;
};

// CONECTOMYSQL: the open connection, or nothing with `problem` set.
std::unique_ptr<Connection> CONECTOMYSQL(const Settings& settings, std::string* problem = nullptr);

// The statements of a script as runScript sees them, trimmed, without
// their ";".
std::vector<std::string> scriptStatements(std::string_view script);

// TANGGALTOSTRING: "yyyy-mm-dd"; "1900/01/01" for the empty date.
std::string TANGGALTOSTRING(const Date& date);
// A date column's text ("yyyy-mm-dd", with or without a time) as a Date;
// the empty date for anything else.
Date dateFromSql(std::string_view text);

}  // namespace bjadi::sql
