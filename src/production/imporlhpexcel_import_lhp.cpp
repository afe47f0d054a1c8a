// IMPORLHPEXCEL: result-note realisations booked from a workbook
// (lhp_import.h).
#include "access/guard.h"
#include "base/runstate.h"
#include "base/value.h"
#include "entry/entry_tables.h"
#include "platform/console/console.h"
#include "platform/sheet/sheet_reader.h"
#include "production/lhp_import.h"
#include "production/production.h"
#include "production/production_db.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::production {

namespace {

// Needs the "EDP" clearance at level 3 with a forced sign-in, then opens branch P's document
// tables where the notes are booked.
bool openImportTables() {
  access::Clearance c = access::SCREENGUARD("EDP", "3", access::GuardMode::AlwaysSignIn);
  if (!c.allowed) return false;
  return entry::openDocumentTables('P');
}

// The file the operator names; nothing on Esc or an empty name.
std::optional<std::filesystem::path> askFile() {
  auto& con = console::screen();
  con.clearScreen();
  const std::string colour(con.pick("W+/bg", "W/w"));
  ui::CENTER(1, "IMPOR LHP SO DARI EXCEL", colour);
  con.say(3, 1, "EXCELL FILE NAME :", colour);
  // The name buffer holds 100 characters, and the field shows 50 of them at a time ("@S50").
  std::string name(100, ' ');
  std::vector<ui::GetField> fields = {{3, 20, &name, "@S50", std::string(con.pick("Gr+/bg,W+/r+", "W+/w,W/n")), {}, {}, 100}};
  if (ui::READ(fields) == key::ESC || base::trim(name).empty()) return std::nullopt;
  return std::filesystem::path(base::trim(name));
}

}  // namespace

void IMPORLHPEXCEL() {
  // The production database is opened first because every note number is checked against its php_h
  // table while the sheet is read.
  std::unique_ptr<sql::Connection> db = openProduction();
  if (!db) return;
  if (!openImportTables()) {
    entry::closeTables();
    return;
  }
  const std::optional<std::filesystem::path> file = askFile();
  std::error_code ec;
  // A missing file is reported here and then leads to the same exit as Esc or a "Tidak" answer
  // below.
  if (file && !std::filesystem::is_regular_file(*file, ec)) ui::PESAN(file->string() + " tidak ketemu", "gr+/r");
  if (!file || !std::filesystem::is_regular_file(*file, ec) ||
      ui::ALERT("TRANSFER LHP DARI EXCEL", {"Ya", "Tidak"}) != 1) {
    entry::closeTables();
    return;
  }
  try {
    // A note number counts as known when php_h holds at least one row with it.
    const ImportPlan plan = readLhpImport(*file, [&](const std::string& number) {
      return db->query("SELECT nomor FROM php_h WHERE nomor = ?", {number}).rowCount() > 0;
    });
    int booked = 0;
    for (const ImportNote& note : plan.notes) {
      console::screen().say(24, 0, base::pad(note.number, 79));
      // Only notes whose save gives back a number are counted as booked.
      if (bookImportedNote(note, base::trim(base::state().MNIK))) ++booked;
    }
    std::string summary = std::to_string(booked) + " LHP diimpor";
    // At most three problems are shown, each cut to 70 characters and joined with ";". With 5
    // problems, 3 are listed and the summary ends with "... 2 LHP lain tidak diimpor".
    for (size_t i = 0; i < plan.problems.size() && i < 3; ++i) summary += ";" + plan.problems[i].substr(0, 70);
    if (plan.problems.size() > 3) summary += ";... " + std::to_string(plan.problems.size() - 3) + " LHP lain tidak diimpor";
    ui::ALERT(summary);
  } catch (const sheet::SheetError& e) {
    ui::PESAN(e.what(), "gr+/r");
  } catch (const sql::Error& e) {
    showSqlFailure(e.what());
  }
  // Reached after success and after either caught error alike, so the tables are always closed
  // here.
  entry::closeTables();
}

}  // namespace bjadi::production
