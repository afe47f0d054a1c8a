/*
 * Finds a company in GENERAL and fills its record from the rows keyed by the company prefix, a
 * 4-character id and an element digit. A "?" in the id first lists the companies and lets the
 * operator choose one; the first four characters of the chosen entry become the id. A local
 * destructor puts the previous colour back on every return.
 */
#include "lookups/choice_list.h"
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/draw.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::lookups {

namespace {

const std::string kCompanyPrefix = std::string(1, static_cast<char>(178)) + "CODE";

// The company list: one entry per company, its id, two blanks and its name.
std::vector<std::string> companyEntries(dbf::Area& general) {
  std::vector<std::string> entries;
  // An absent prefix gives an empty list, which the caller treats like Esc.
  if (!general.seek(kCompanyPrefix)) return entries;
  for (; !general.eof(); general.skip(1)) {
    const std::string key = general.str("SETUP");
    if (key.compare(0, kCompanyPrefix.size(), kCompanyPrefix) != 0) break;
    const std::string trimmedKey = base::rtrim(key);
    // Only the row whose key ends in "2", the name element, makes an entry, so each company is
    // listed once.
    if (trimmedKey.empty() || trimmedKey.back() != '2') continue;
    // The id is the four characters after the 5-character prefix; a shorter key gives whatever
    // follows position 5.
    const std::string id = key.size() >= 9 ? key.substr(5, 4) : key.substr(std::min<std::size_t>(5, key.size()));
    entries.push_back(id + "  " + general.str("KET").substr(0, 30));
  }
  return entries;
}

// Element n of the record from each row chr(178)+"CODE"+id+n.
bool loadCompany(dbf::Area& general, const std::string& key, std::vector<std::string>& record) {
  if (!store::seekLive(general, key)) return false;
  std::size_t taken = 0;
  // At most record.size() rows are read, counted whether or not they fill an element.
  for (; !general.eof() && taken < record.size(); general.skip(1), ++taken) {
    const std::string rowKey = base::rtrim(general.str("SETUP"));
    if (rowKey.compare(0, key.size(), key) != 0) break;
    const char digit = rowKey.empty() ? ' ' : rowKey.back();
    // The key's last digit picks the element: a row ending in "3" fills record[2]; a 0, a
    // non-digit or a digit beyond the record's size is skipped.
    const std::size_t n = digit >= '1' && digit <= '9' ? static_cast<std::size_t>(digit - '0') : 0;
    if (n == 0 || n > record.size()) continue;
    std::string value = base::trim(general.str("KET"));
    // A shorter value is padded with blanks to the previous content's length.
    if (value.size() < record[n - 1].size()) value.resize(record[n - 1].size(), ' ');
    record[n - 1] = value;
  }
  return true;
}

}  // namespace

bool CID(std::string& id, std::vector<std::string>& record, const CompanyView& view) {
  console::Console& con = console::screen();
  dbf::Session& session = store::db();
  store::KeepCurrentArea keep(session);
  const console::Region saved = con.saveScreen();
  const std::string previousColour = con.setColor(view.boxColour);
  struct RestoreColour {
    console::Console& con;
    const std::string& colour;
    ~RestoreColour() { con.setColor(colour); }
  } restoreColour{con, previousColour};

  // A blank id returns before any table is touched, and it is accepted only when showAll is set.
  if (base::trim(id).empty()) return view.showAll;
  dbf::Area& general = session.select("GENERAL");
  store::UseOrder byKey(general, "SETUP");

  if (id.find('?') != std::string::npos) {
    const std::vector<std::string> entries = companyEntries(general);
    if (entries.empty()) {
      con.restore(saved);
      return false;
    }
    ui::ISHADOW(7, 27, 18, 66, view.boxColour, true, false);
    con.say(8, 28, "ID  Nama Perusahaan");
    con.say(9, 28, std::string(38, static_cast<char>(196)));
    const int chosen = detail::chooseFromList(10, 28, 17, 65, entries);
    if (chosen < 0) {
      con.restore(saved);
      return false;
    }
    id = entries[static_cast<std::size_t>(chosen)].substr(0, 4);
  }

  std::string code = id.substr(0, std::min<std::size_t>(id.size(), 4));
  code.resize(4, ' ');
  if (!loadCompany(general, kCompanyPrefix + code, record) && !view.showAll) {
    ui::PESAN("Kode Perusahaan Belum terdaftar", "gr+/r");
    con.restore(saved);
    return false;
  }
  con.restore(saved);
  if (view.showAll)
    for (std::size_t i = 0; i < record.size(); ++i)
      con.say(4 + static_cast<int>(i), 26, record[i], view.listColour);
  if (view.row >= 0 && record.size() >= 2) con.say(view.row, view.col, base::trim(record[1]), view.nameColour);
  return true;
}

}  // namespace bjadi::lookups
