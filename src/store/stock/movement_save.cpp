#include "store/stock/movement_save.h"

#include <cstdio>
#include <map>
#include <type_traits>

#include "common/dates.h"
#include "store/access.h"
#include "store/stock/area_tools.h"
#include "store/stock/stock.h"

namespace bjadi::store {

void writeFields(dbf::Area& area, const FieldList& fields) {
  for (const auto& [name, value] : fields)
    std::visit([&](const auto& v) { area.replace(name, v); }, value);
}

std::string shortageMessage(std::string_view kode) {
  return "Sisa stock barang " + std::string(kode) + " minus....";
}

namespace {

// Shows deleted records for the scope and puts the filter back afterwards,
// also when a write fails half way.
class ShowDeleted {
 public:
  explicit ShowDeleted(dbf::Session& s) : session_(s), previous_(s.deletedFilter()) {
    session_.setDeletedFilter(false);
  }
  ~ShowDeleted() { session_.setDeletedFilter(previous_); }
  ShowDeleted(const ShowDeleted&) = delete;
  ShowDeleted& operator=(const ShowDeleted&) = delete;

 private:
  dbf::Session& session_;
  bool previous_;
};

struct StoredRow {
  uint32_t recno = 0;
  bool deleted = false;
  std::string kode, gudang;
  double masuk = 0, keluar = 0;
};

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Every stored row of the document in FORM+INVOICE order, deleted ones included.
std::vector<StoredRow> storedRows(dbf::Session& session, const std::string& form,
                                  const std::string& invoice) {
  std::vector<StoredRow> rows;
  ShowDeleted show(session);
  dbf::Area& kartu = session.select("Kartu");
  detail::UseOrder order(kartu, "FORM+INVOICE");
  const std::string key =
      detail::padToField(kartu, "FORM", form) + detail::padToField(kartu, "INVOICE", invoice);
  if (!kartu.seek(key)) return rows;
  for (; !kartu.eof() && kartu.currentKey().compare(0, key.size(), key) == 0; kartu.skip(1))
    rows.push_back({kartu.recno(), kartu.deleted(), trimRight(kartu.str("KODE")),
                    trimRight(kartu.str("GUDANG")), kartu.num("MASUK"), kartu.num("KELUAR")});
  return rows;
}

std::size_t pairedLineCount(const MovementDocument& doc) {
  if (doc.lines.empty()) return 0;
  return doc.lastLineIsEntryRow ? doc.lines.size() - 1 : doc.lines.size();
}

bool savesNewRow(const MovementLine& line) {
  return !blank(line.kode) && (line.keluar != 0 || line.masuk != 0);
}

double balanceOf(dbf::Session& session, const std::string& gudang, const std::string& kode) {
  dbf::Area& stock = session.select("Stock");
  detail::UseOrder order(stock, "GUDANG+KODE");
  const std::string key =
      detail::padToField(stock, "GUDANG", gudang) + detail::padToField(stock, "KODE", kode);
  return detail::seekLive(stock, key) ? stock.num("JUMLAH") : 0;
}

// The first line whose warehouse and item would end below zero, if any.
const MovementLine* firstShortage(dbf::Session& session, const MovementDocument& doc,
                                  const std::vector<StoredRow>& stored) {
  using Key = std::pair<std::string, std::string>;  // warehouse, item
  std::map<Key, double> change;  // what this save does to each balance
  for (const StoredRow& row : stored)
    if (!row.deleted) change[{row.gudang, row.kode}] -= row.masuk - row.keluar;
  const std::size_t paired = pairedLineCount(doc);
  std::vector<const MovementLine*> saved;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    const MovementLine& line = doc.lines[i];
    if (blank(line.kode) || (i >= paired && !savesNewRow(line))) continue;
    change[{trimRight(line.gudang), trimRight(line.kode)}] += line.masuk - line.keluar;
    saved.push_back(&line);
  }
  for (const MovementLine* line : saved) {
    const Key key{trimRight(line->gudang), trimRight(line->kode)};
    if (balanceOf(session, key.first, key.second) + change[key] < 0 && !LOLOS(line->kode)) return line;
  }
  return nullptr;
}

void writeHeader(dbf::Session& session, const MovementDocument& doc) {
  dbf::Area& headers = session.select("Invoice");
  detail::UseOrder order(headers, "FORM+INVOICE");
  const std::string key =
      detail::padToField(headers, "FORM", doc.form) + detail::padToField(headers, "INVOICE", doc.invoice);
  if (detail::seekLive(headers, key)) {
    detail::lockFresh(headers);
  } else {
    session.select("Invoice");
    APP_REC();
    headers.replace("FORM", doc.form);
    headers.replace("INVOICE", doc.invoice);
    writeFields(headers, doc.newHeaderFields);
  }
  writeFields(headers, doc.header);
  headers.unlock();
}

std::string urutan(std::size_t position) {
  char buf[24];  // room for any size_t
  std::snprintf(buf, sizeof buf, "%3zu", position);
  return buf;
}

void writeRow(dbf::Area& kartu, const MovementDocument& doc, const MovementLine& line,
              std::size_t position) {
  kartu.replace("FORM", doc.form);
  kartu.replace("INVOICE", doc.invoice);
  kartu.replace("KODE", line.kode);
  kartu.replace("GUDANG", line.gudang);
  kartu.replace("MASUK", line.masuk);
  kartu.replace("KELUAR", line.keluar);
  if (doc.writeUrutan) kartu.replace("URUTAN", urutan(position));
  writeFields(kartu, doc.rowFields);
  writeFields(kartu, line.fields);
}

void apply(const MovementLine& line) { UPDATESTOCK(line.gudang, line.kode, line.keluar, line.masuk); }
// A stored row's effect taken back: in and out swapped.
void takeBack(const StoredRow& row) { UPDATESTOCK(row.gudang, row.kode, row.masuk, row.keluar); }

void replayRows(dbf::Session& session, const MovementDocument& doc) {
  const std::vector<StoredRow> stored = storedRows(session, doc.form, doc.invoice);
  ShowDeleted show(session);
  dbf::Area& kartu = session.select("Kartu");
  const std::size_t paired = pairedLineCount(doc);
  std::size_t k = 0;
  for (; k < stored.size(); ++k) {
    const StoredRow& row = stored[k];
    if (k < paired) {
      // A deleted row's effect was taken back when it was deleted.
      if (!row.deleted) takeBack(row);
      apply(doc.lines[k]);
      kartu.go(row.recno);
      detail::lockFresh(kartu);
      if (kartu.deleted()) kartu.recall();
      writeRow(kartu, doc, doc.lines[k], k + 1);
      kartu.unlock();
    } else if (!row.deleted) {
      takeBack(row);
      kartu.go(row.recno);
      detail::lockFresh(kartu);
      kartu.markDeleted();
      kartu.unlock();
    }
  }
  for (std::size_t i = std::min(stored.size(), paired); i < doc.lines.size(); ++i) {
    const MovementLine& line = doc.lines[i];
    if (!savesNewRow(line)) continue;
    session.select("Kartu");
    APP_REC();
    kartu.replace("AUDIT", common::today());
    writeRow(kartu, doc, line, i + 1);
    writeFields(kartu, line.newRowFields);
    kartu.unlock();
    apply(line);
  }
}

}  // namespace

std::optional<std::string> saveMovement(MovementDocument doc, const MovementSaveHooks& hooks) {
  dbf::Session& session = db();
  detail::KeepCurrentArea keep(session);
  if (doc.checkAvailability) {
    const std::vector<StoredRow> stored =
        blank(doc.invoice) ? std::vector<StoredRow>{} : storedRows(session, doc.form, doc.invoice);
    if (const MovementLine* line = firstShortage(session, doc, stored)) {
      if (hooks.refuse) hooks.refuse(shortageMessage(line->kode));
      return std::nullopt;
    }
  }
  if (blank(doc.invoice) && hooks.assignNumber) doc.invoice = hooks.assignNumber();
  if (blank(doc.invoice)) return std::nullopt;
  if (doc.writeHeader) writeHeader(session, doc);
  replayRows(session, doc);
  return doc.invoice;
}

}  // namespace bjadi::store
