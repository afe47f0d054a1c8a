#include "store/stock/save_plan.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "base/dates.h"
#include "store/stock/area_tools.h"
#include "store/stock/balance_change.h"
#include "store/stock/movement_rows.h"

namespace bjadi::store {
namespace fs = std::filesystem;

using detail::blank;
using detail::trimRight;

dbf::Area& SaveAreas::byRole(char role) {
  switch (role) {
    case 'I':
      if (!headers) throw std::logic_error("the save has no header table");
      return *headers;
    case 'K': return ledger;
    case 'S': return stock;
    case 'M': return master;
    default:
      for (auto& [r, area] : others)
        if (r == role && area) return *area;
      throw std::logic_error(std::string("the save has no table of role ") + role);
  }
}

namespace {

// ---- text ---------------------------------------------------------------

std::string pct(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c <= ' ' || c >= 0x7F || c == '%' || c == '=') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out.empty() ? "%" : out;  // a lone % stands for the empty text
}

std::string unpct(std::string_view s) {
  if (s == "%") return {};
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += char(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string encodeField(const std::string& name, const FieldValue& value) {
  struct {
    std::string operator()(const std::string& s) const { return "S" + pct(s); }
    std::string operator()(double d) const { return "N" + number(d); }
    std::string operator()(const Date& d) const { return "D" + pct(d.dtos()); }
    std::string operator()(bool b) const { return b ? "LT" : "LF"; }
  } encode;
  return pct(name) + "=" + std::visit(encode, value);
}

std::pair<std::string, FieldValue> decodeField(const std::string& token) {
  const size_t eq = token.find('=');
  if (eq == std::string::npos || eq + 1 >= token.size()) throw std::invalid_argument("field");
  const std::string name = unpct(token.substr(0, eq));
  const char type = token[eq + 1];
  const std::string text = token.substr(eq + 2);
  switch (type) {
    case 'S': return {name, unpct(text)};
    case 'N': return {name, std::stod(text)};
    case 'D': return {name, Date::fromDtos(unpct(text))};
    case 'L': return {name, text == "T"};
    default: throw std::invalid_argument("field type");
  }
}

std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

std::string relativeTo(const fs::path& file, const fs::path& dir) {
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(fs::absolute(file), ec);
  const fs::path b = fs::weakly_canonical(fs::absolute(dir), ec);
  const fs::path rel = a.lexically_relative(b);
  return (rel.empty() ? a : rel).generic_string();
}

fs::path fromJournal(const std::string& token, const fs::path& dir) {
  const fs::path p = unpct(token);
  return p.is_absolute() ? p : (dir / p).lexically_normal();
}

// ---- the steps ----------------------------------------------------------

bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }

std::string seenText(const detail::ChangeSeen& s) {
  switch (s.kind) {
    case detail::ChangeSeen::Kind::Adds: return "A " + number(s.before);
    case detail::ChangeSeen::Kind::Creates: return "B " + std::to_string(s.countBefore);
    default: return "C";
  }
}

void doStep(const SaveStep& step, SaveAreas& areas, const std::function<void(const std::string&)>& note) {
  switch (step.kind) {
    case SaveStep::Kind::Write: {
      dbf::Area& area = areas.byRole(step.role);
      note("-");
      area.go(step.recno);
      lockFresh(area);
      if (step.mark == '*') area.markDeleted();
      if (step.mark == '_' && area.deleted()) area.recall();
      writeFields(area, step.fields);
      area.unlock();
      return;
    }
    case SaveStep::Kind::Append: {
      dbf::Area& area = areas.byRole(step.role);
      note("B " + std::to_string(area.recCount()));
      detail::appendLocked(area);
      writeFields(area, step.fields);
      area.unlock();
      return;
    }
    case SaveStep::Kind::Balance:
      detail::changeBalance(areas.stock, step.gudang, step.kode, step.delta,
                            [&](const detail::ChangeSeen& s) { note(seenText(s)); });
      return;
    case SaveStep::Kind::ItemTotal:
      detail::changeItemTotal(areas.master, step.kode, step.delta,
                              [&](const detail::ChangeSeen& s) { note(seenText(s)); });
      return;
    case SaveStep::Kind::AddToField: {
      dbf::Area& area = areas.byRole(step.role);
      UseOrder order(area, step.order);
      if (!seekLive(area, step.key)) {
        note("C");
        return;
      }
      lockFresh(area);
      const double before = area.num(step.field);
      note("A " + number(before));
      area.replace(step.field, before + step.delta);
      area.unlock();
      return;
    }
  }
}

// True when the field holds the value as a write of it stores it (text cut
// to the width, numbers rounded to the decimals).
bool sameValue(dbf::Area& area, const std::string& field, const FieldValue& value) {
  struct {
    dbf::Area& area;
    const std::string& field;
    bool operator()(const std::string& s) const { return area.str(field) == padToField(area, field, s); }
    bool operator()(double d) const {
      const int i = area.fieldIndex(field);
      const int decimals = i >= 0 ? area.fields()[size_t(i)].decimals : 0;
      return std::fabs(area.num(field) - d) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
    }
    bool operator()(const Date& d) const { return area.date(field) == d; }
    bool operator()(bool b) const { return area.logical(field) == b; }
  } same{area, field};
  return std::visit(same, value);
}

// A record the append made, or began: the writer fills the fields in the
// plan's order and the file has each at once, so a writer that died part
// way leaves every field either still blank or already as planned.
bool appendedHere(dbf::Area& area, const FieldList& fields) {
  if (area.deleted()) return false;
  for (const auto& [name, value] : fields)
    if (!blank(area.str(name)) && !sameValue(area, name, value)) return false;
  return true;
}

// The first record past `count` that the step's append made (or began).
bool findAppended(dbf::Area& area, dbf::Session& session, uint32_t count,
                  const std::function<bool(dbf::Area&)>& ours) {
  detail::ShowDeleted show(session);
  const uint32_t n = area.recCount();
  for (uint32_t r = count + 1; r <= n; ++r) {
    area.go(r);
    if (ours(area)) return true;
  }
  return false;
}

std::optional<std::string> finishChange(dbf::Area& area, const std::string& field, const std::string& what,
                                        double before, double delta, const std::string& document) {
  lockFresh(area);
  const double now = area.num(field);
  std::optional<std::string> problem;
  if (near(now, before))
    area.replace(field, now + delta);
  else if (!near(now, before + delta))
    problem = document + ": " + what + " berisi " + number(now) + ", jurnal mencatat " + number(before) +
              " sebelum ditambah " + number(delta) + "; tidak diubah, periksa dengan bjadi-admin check";
  area.unlock();
  return problem;
}

}  // namespace

// ---- planning -----------------------------------------------------------

namespace {

// The steps of saving one document; its effects on the balances go to `change`.
void planDocument(SavePlan& plan, BalanceChanges& change, SaveAreas& areas, const MovementDocument& doc) {
  if (doc.writeHeader) {
    dbf::Area& headers = areas.byRole('I');
    UseOrder order(headers, "FORM+INVOICE");
    const std::string key =
        padToField(headers, "FORM", doc.form) + padToField(headers, "INVOICE", doc.invoice);
    SaveStep step;
    step.role = 'I';
    if (seekLive(headers, key)) {
      step.kind = SaveStep::Kind::Write;
      step.recno = headers.recno();
    } else {
      step.kind = SaveStep::Kind::Append;
      step.fields = {{"FORM", doc.form}, {"INVOICE", doc.invoice}};
      step.identifying = 2;
      step.fields.insert(step.fields.end(), doc.newHeaderFields.begin(), doc.newHeaderFields.end());
    }
    step.fields.insert(step.fields.end(), doc.header.begin(), doc.header.end());
    plan.steps.push_back(std::move(step));
  }

  auto effect = [&](const std::string& gudang, const std::string& kode, double pieces) {
    change[{trimRight(gudang), trimRight(kode)}] += pieces;
  };
  auto rowFields = [&](const MovementLine& line, size_t position) {
    FieldList f = {{"FORM", doc.form}, {"INVOICE", doc.invoice}};
    if (doc.writeUrutan) {
      char buf[24];  // room for any size_t
      std::snprintf(buf, sizeof buf, "%3zu", position);
      f.emplace_back("URUTAN", std::string(buf));
    }
    f.insert(f.end(), {{"KODE", line.kode}, {"GUDANG", line.gudang}, {"MASUK", line.masuk}, {doc.outField, line.keluar}});
    f.insert(f.end(), doc.rowFields.begin(), doc.rowFields.end());
    f.insert(f.end(), line.fields.begin(), line.fields.end());
    return f;
  };

  const std::vector<detail::StoredRow> stored = detail::storedRows(areas.session, areas.ledger, doc.form, doc.invoice, doc.outField);
  const size_t paired = detail::pairedLineCount(doc);
  for (size_t k = 0; k < stored.size(); ++k) {
    const detail::StoredRow& row = stored[k];
    SaveStep step;
    step.kind = SaveStep::Kind::Write;
    step.role = 'K';
    step.recno = row.recno;
    if (k < paired) {
      // A deleted row's effect was taken back when it was deleted.
      if (!row.deleted) effect(row.gudang, row.kode, row.keluar - row.masuk);
      effect(doc.lines[k].gudang, doc.lines[k].kode, doc.lines[k].masuk - doc.lines[k].keluar);
      step.mark = row.deleted ? '_' : '-';
      step.fields = rowFields(doc.lines[k], k + 1);
    } else if (!row.deleted) {
      effect(row.gudang, row.kode, row.keluar - row.masuk);
      step.mark = '*';
    } else {
      continue;
    }
    plan.steps.push_back(std::move(step));
  }
  for (size_t i = std::min(stored.size(), paired); i < doc.lines.size(); ++i) {
    const MovementLine& line = doc.lines[i];
    if (!detail::savesNewRow(line)) continue;
    SaveStep step;
    step.kind = SaveStep::Kind::Append;
    step.role = 'K';
    step.fields = rowFields(line, i + 1);
    step.identifying = doc.writeUrutan ? 3 : 2;
    step.fields.insert(step.fields.begin() + long(step.identifying), {"AUDIT", base::today()});
    step.fields.insert(step.fields.end(), line.newRowFields.begin(), line.newRowFields.end());
    plan.steps.push_back(std::move(step));
    effect(line.gudang, line.kode, line.masuk - line.keluar);
  }
}

}  // namespace

SavePlan planMovements(SaveAreas& areas, const std::vector<MovementDocument>& docs) {
  SavePlan plan;
  bool headers = false;
  for (const MovementDocument& doc : docs) {
    if (!plan.document.empty()) plan.document += " + ";
    plan.document += trimRight(doc.form) + " " + trimRight(doc.invoice);
    headers |= doc.writeHeader;
  }
  if (headers && areas.headers) addTable(plan, 'I', *areas.headers);
  addTable(plan, 'K', areas.ledger);
  addTable(plan, 'S', areas.stock);
  addTable(plan, 'M', areas.master);
  BalanceChanges change;
  for (const MovementDocument& doc : docs) planDocument(plan, change, areas, doc);
  addBalanceSteps(plan, change);
  return plan;
}

SavePlan planMovement(SaveAreas& areas, const MovementDocument& doc) { return planMovements(areas, {doc}); }

SaveStep addToFieldStep(char role, std::string order, std::string key, std::string field, double delta) {
  SaveStep step;
  step.kind = SaveStep::Kind::AddToField;
  step.role = role;
  step.order = std::move(order);
  step.key = std::move(key);
  step.field = std::move(field);
  step.delta = delta;
  return step;
}

void addTable(SavePlan& plan, char role, dbf::Area& area) {
  SavePlan::Table t{role, area.path(), {}};
  for (int n = 1; n <= area.indexCount(); ++n) t.indexes.push_back(area.indexPath(n));
  plan.tables.push_back(std::move(t));
}

void addBalanceSteps(SavePlan& plan, const BalanceChanges& changes) {
  std::map<std::string, double> totals;
  for (const auto& [pair, delta] : changes) {
    if (delta == 0) continue;
    SaveStep step;
    step.kind = SaveStep::Kind::Balance;
    step.gudang = pair.first;
    step.kode = pair.second;
    step.delta = delta;
    plan.steps.push_back(step);
    totals[pair.second] += delta;
  }
  for (const auto& [kode, delta] : totals) {
    if (delta == 0) continue;
    SaveStep step;
    step.kind = SaveStep::Kind::ItemTotal;
    step.kode = kode;
    step.delta = delta;
    plan.steps.push_back(step);
  }
}

// ---- the journal's text -------------------------------------------------

std::string encodePlan(const SavePlan& plan, const fs::path& dir) {
  // Version 2 marks a plan that writes tables of further roles, so that a
  // program knowing only the first four never takes one for another.
  // Version 3 the same for a plan with a NILAI step.
  bool further = false, field = false;
  for (const auto& t : plan.tables) further |= std::string_view("IKSM").find(t.role) == std::string_view::npos;
  for (const SaveStep& s : plan.steps) field |= s.kind == SaveStep::Kind::AddToField;
  const char* version = field ? "3" : further ? "2" : "1";
  std::string out = std::string("BJADI SIMPAN ") + version + "\nDOKUMEN " + pct(plan.document) + "\n";
  for (const auto& t : plan.tables) {
    out += std::string("TABEL ") + t.role + " " + pct(relativeTo(t.dbf, dir));
    for (const auto& ix : t.indexes) out += " " + pct(relativeTo(ix, dir));
    out += "\n";
  }
  for (const SaveStep& s : plan.steps) {
    switch (s.kind) {
      case SaveStep::Kind::Write:
        out += std::string("TULIS ") + s.role + " " + std::to_string(s.recno) + " " + s.mark;
        break;
      case SaveStep::Kind::Append:
        out += std::string("TAMBAH ") + s.role + " " + std::to_string(s.identifying);
        break;
      case SaveStep::Kind::Balance:
        out += "SALDO " + pct(s.gudang) + " " + pct(s.kode) + " " + number(s.delta);
        break;
      case SaveStep::Kind::ItemTotal:
        out += "TOTAL " + pct(s.kode) + " " + number(s.delta);
        break;
      case SaveStep::Kind::AddToField:
        out += std::string("NILAI ") + s.role + " " + pct(s.order) + " " + pct(s.field) + " " + number(s.delta) + " " +
               pct(s.key);
        break;
    }
    for (const auto& [name, value] : s.fields) out += " " + encodeField(name, value);
    out += "\n";
  }
  out += "AKHIR " + std::to_string(plan.steps.size()) + "\n";
  return out;
}

namespace {
constexpr int kLatestVersion = 3;
}

bool journalOfLaterVersion(const std::string& text) {
  const std::vector<std::string> t = tokens(text.substr(0, text.find('\n')));
  if (t.size() != 3 || t[0] != "BJADI" || t[1] != "SIMPAN" || t[2].find_first_not_of("0123456789") != std::string::npos)
    return false;
  return t[2].size() > 1 || t[2][0] - '0' > kLatestVersion;
}

std::string stepNote(size_t step, const std::string& seen) { return "LANGKAH " + std::to_string(step) + " " + seen; }

std::optional<JournalState> decodeJournal(const std::string& text, const fs::path& dir) {
  JournalState state;
  bool complete = false;
  size_t at = 0;
  bool first = true;
  for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) {
    const std::vector<std::string> t = tokens(text.substr(at, nl - at));
    try {
      if (first) {
        if (t.size() != 3 || t[0] != "BJADI" || t[1] != "SIMPAN" || (t[2] != "1" && t[2] != "2" && t[2] != "3"))
          return std::nullopt;
        first = false;
        continue;
      }
      if (t.empty()) continue;
      if (!complete) {
        SaveStep s;
        size_t fieldsFrom = 0;
        if (t[0] == "DOKUMEN" && t.size() == 2) {
          state.plan.document = unpct(t[1]);
          continue;
        } else if (t[0] == "TABEL" && t.size() >= 3) {
          SavePlan::Table table{t[1].at(0), fromJournal(t[2], dir), {}};
          for (size_t i = 3; i < t.size(); ++i) table.indexes.push_back(fromJournal(t[i], dir));
          state.plan.tables.push_back(std::move(table));
          continue;
        } else if (t[0] == "TULIS" && t.size() >= 4) {
          s.kind = SaveStep::Kind::Write;
          s.role = t[1].at(0);
          s.recno = uint32_t(std::stoul(t[2]));
          s.mark = t[3].at(0);
          fieldsFrom = 4;
        } else if (t[0] == "TAMBAH" && t.size() >= 3) {
          s.kind = SaveStep::Kind::Append;
          s.role = t[1].at(0);
          s.identifying = std::stoul(t[2]);
          fieldsFrom = 3;
        } else if (t[0] == "SALDO" && t.size() == 4) {
          s.kind = SaveStep::Kind::Balance;
          s.gudang = unpct(t[1]);
          s.kode = unpct(t[2]);
          s.delta = std::stod(t[3]);
          fieldsFrom = 4;
        } else if (t[0] == "TOTAL" && t.size() == 3) {
          s.kind = SaveStep::Kind::ItemTotal;
          s.kode = unpct(t[1]);
          s.delta = std::stod(t[2]);
          fieldsFrom = 3;
        } else if (t[0] == "NILAI" && t.size() == 6) {
          s = addToFieldStep(t[1].at(0), unpct(t[2]), unpct(t[5]), unpct(t[3]), std::stod(t[4]));
          fieldsFrom = 6;
        } else if (t[0] == "AKHIR" && t.size() == 2) {
          if (std::stoul(t[1]) != state.plan.steps.size()) return std::nullopt;
          complete = true;
          continue;
        } else {
          return std::nullopt;
        }
        for (size_t i = fieldsFrom; i < t.size(); ++i) s.fields.push_back(decodeField(t[i]));
        state.plan.steps.push_back(std::move(s));
      } else if (t[0] == "LANGKAH" && t.size() >= 3) {
        const size_t step = std::stoul(t[1]);
        if (step >= state.plan.steps.size()) continue;
        state.begun = step;
        state.seen = t[2];
        for (size_t i = 3; i < t.size(); ++i) state.seen += " " + t[i];
      }
    } catch (const std::exception&) {
      if (!complete) return std::nullopt;  // a note cut short is no note
    }
  }
  if (!complete) return std::nullopt;
  return state;
}

// ---- carrying it out ----------------------------------------------------

void runSteps(const SavePlan& plan, SaveAreas& areas, size_t from,
              const std::function<void(size_t, const std::string&)>& note) {
  for (size_t i = from; i < plan.steps.size(); ++i)
    doStep(plan.steps[i], areas, [&](const std::string& seen) { note(i, seen); });
}

std::optional<std::string> finishStep(const SavePlan& plan, size_t index, const std::string& seen,
                                      SaveAreas& areas) {
  const SaveStep& step = plan.steps.at(index);
  const auto nothing = [](const std::string&) {};
  const std::vector<std::string> t = tokens(seen);
  const char kind = t.empty() ? '-' : t[0][0];
  const double value = t.size() > 1 ? std::stod(t[1]) : 0;
  switch (step.kind) {
    case SaveStep::Kind::Write:
      doStep(step, areas, nothing);
      return std::nullopt;
    case SaveStep::Kind::Append: {
      dbf::Area& area = areas.byRole(step.role);
      if (kind == 'B' && findAppended(area, areas.session, uint32_t(value),
                                      [&](dbf::Area& a) { return appendedHere(a, step.fields); })) {
        lockFresh(area);
        writeFields(area, step.fields);
        area.ensureIndexed();
        area.unlock();
      } else {
        doStep(step, areas, nothing);
      }
      return std::nullopt;
    }
    case SaveStep::Kind::Balance: {
      dbf::Area& stock = areas.stock;
      UseOrder order(stock, "GUDANG+KODE");
      const std::string key =
          padToField(stock, "GUDANG", step.gudang) + padToField(stock, "KODE", step.kode);
      const std::string what = "saldo " + step.kode + " gudang " + step.gudang;
      if (kind == 'A') {
        if (!seekLive(stock, key)) return plan.document + ": " + what + " hilang; tidak diubah";
        return finishChange(stock, "JUMLAH", what, value, step.delta, plan.document);
      }
      if (seekLive(stock, key)) {  // made and indexed
        lockFresh(stock);
        stock.ensureIndexed();
        stock.unlock();
        return std::nullopt;
      }
      const FieldList planned = {{"KODE", step.kode}, {"GUDANG", step.gudang}, {"JUMLAH", step.delta}};
      auto ours = [&](dbf::Area& a) { return appendedHere(a, planned); };
      if (kind == 'B' && findAppended(stock, areas.session, uint32_t(value), ours)) {
        lockFresh(stock);
        stock.replace("KODE", step.kode);
        stock.replace("GUDANG", step.gudang);
        stock.replace("JUMLAH", step.delta);
        stock.ensureIndexed();
        stock.unlock();
      } else {
        doStep(step, areas, nothing);
      }
      return std::nullopt;
    }
    case SaveStep::Kind::ItemTotal: {
      if (kind != 'A') return std::nullopt;  // the item had no master record
      dbf::Area& master = areas.master;
      UseOrder order(master, "KODE");
      if (!seekLive(master, padToField(master, "KODE", step.kode)))
        return plan.document + ": jumlah barang " + step.kode + " hilang dari MASTBRJ; tidak diubah";
      return finishChange(master, "JUMLAH", "jumlah barang " + step.kode, value, step.delta, plan.document);
    }
    case SaveStep::Kind::AddToField: {
      if (kind != 'A') return std::nullopt;  // there was no such record
      dbf::Area& area = areas.byRole(step.role);
      UseOrder order(area, step.order);
      const std::string what = step.field + " " + trimRight(step.key);
      if (!seekLive(area, step.key)) return plan.document + ": " + what + " hilang; tidak diubah";
      return finishChange(area, step.field, what, value, step.delta, plan.document);
    }
  }
  return std::nullopt;
}

}  // namespace bjadi::store
