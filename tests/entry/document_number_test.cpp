// Document numbers on real tables, with real processes: two workstations
// that open a new document on the same proposed number and save at once end
// with two whole documents, and a save that failed half way (the disk full)
// and is retried is saved once. One table of cases for every kind of
// numbered document.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "counting/tag_grid.h"
#include "counting/tag_store.h"
#include "entry/document_number.h"
#include "entry/numbering.h"
#include "movements/kv3_save.h"
#include "movements/npbjr_common.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/console/keys.h"
#include "returns/not_loaded.h"
#include "stock_fixture.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/table_files.h"
#include "store/stock/area_tools.h"
#include "store/stock/work_area.h"
#include "store/stock/consistency_check.h"
#include "store/stock/save_journal.h"
#include "support/processes.h"

namespace bjadi::test {
namespace {

namespace fs = std::filesystem;
using namespace entry;

using Save = std::function<std::optional<std::string>(double pieces)>;
using bjadi::testing::startProcess;
using bjadi::testing::waitProcess;

// Each line of a document on file: its number and pieces.
using OnFile = std::multimap<std::string, double>;

// One numbered document kind in the case table. Both tests run every entry of kinds() through the
// same prepare, open and onFile steps.
struct Kind {
  const char* name;
  // The table a save appends its lines to (the write the full disk refuses).
  bool inRoot;
  const char* growing;
  std::function<void(StockData&)> prepare;
  // Opens the form as a workstation does (a proposed number is read here);
  // the save of that form, with a line of `pieces` and one of 1.
  std::function<Save()> open;
  // Every line of this kind on file.
  std::function<OnFile(const StockData&)> onFile;
  // False for kinds whose saves write no stock ledger; the tests then skip the header count and
  // the stock consistency check.
  bool movesStock = true;
  // The FORM value that headers() counts. It is read only when movesStock is true.
  const char* headerForm = "";
};

// Matches directory entries by their upper-cased name, so kstock.dbf is found for KSTOCK. The
// table must therefore be given in upper case. When nothing matches, the upper-case path is
// returned even though it may not exist.
fs::path fileIn(const fs::path& dir, const std::string& table) {
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (name == table + ".DBF") return e.path();
  }
  return dir / (table + ".DBF");
}

// Every live record of a table read in a session of its own.
void eachRecord(const fs::path& file, const std::function<void(dbf::Area&)>& read) {
  // A fresh session of its own with deleted records filtered out, so only live records reach read.
  dbf::Session s;
  s.setDeletedFilter(true);
  s.use(file.string(), false, "peek");
  dbf::Area& a = s.select("peek");
  for (a.goTop(); !a.eof(); a.skip()) read(a);
}

std::function<OnFile(const StockData&)> ledgerLines(std::string form, std::string field = "KELUAR") {
  // Keys each ledger line of one FORM by its trimmed INVOICE number, taking the quantity from
  // field. Damaged goods pass C_QTY instead of KELUAR.
  return [form, field](const StockData& d) {
    OnFile out;
    eachRecord(fileIn(d.period(), "KSTOCK"), [&](dbf::Area& a) {
      if (base::trim(a.str("FORM")) == form) out.emplace(base::trim(a.str("INVOICE")), a.num(field));
    });
    return out;
  };
}

// Every document of a movement kind has its header.
int headers(const StockData& d, const std::string& form) {
  int n = 0;
  // The comparison adds 0 or 1 for each header record.
  eachRecord(fileIn(d.period(), "INVOICE"), [&](dbf::Area& a) { n += base::trim(a.str("FORM")) == form; });
  return n;
}

// The lines every case saves: `pieces` of A100 and one of B200, each made
// by `line` from its number, code and quantity.
Lines twoLines(double pieces, const std::function<Line(int n, const std::string& code, double qty)>& line) {
  Lines lines;
  for (auto [code, qty] : {std::pair<const char*, double>{"A100", pieces}, {"B200", 1}})
    lines.push_back(line(int(lines.size()) + 1, code, qty));
  return lines;
}

// Keeps one DocumentNumber alive across calls through the shared pointer. startNew takes the
// proposal read at open time, and after() is given each save's result, so a second call of the
// same Save sees whatever state the first call left.
Save journalled(std::function<std::optional<std::string>(DocumentNumber&, double)> save, std::string proposed) {
  auto number = std::make_shared<DocumentNumber>();
  number->startNew(std::move(proposed));
  return [number, save](double pieces) {
    auto saved = save(*number, pieces);
    number->after(saved);
    return saved;
  };
}

// Records of no document that make a table longer than its index files, so
// that the full disk refuses a record and not an index page.
constexpr int kFillers = 40;
// Number written in filler records. The onFile readers of tag and register lines drop records
// carrying it, so only document lines are counted.
constexpr const char* kFiller = "ISIAN";

std::vector<Kind> kinds() {
  std::vector<Kind> k;
  // Transfer: SETUP gets a CABANG row with prefix MTS-P and counter 41, and the number comes from
  // the branch counter. That is why the proposal passed to journalled is empty.
  k.push_back({"transfer", false, "KSTOCK",
               [](StockData& d) { d.addSetupRow("CABANG", "MTS-P" + std::string(24, ' ') + "41"); },
               [] {
                 return journalled(
                     [](DocumentNumber& n, double pieces) {
                       store::MovementDocument doc = transfer("", {outLine("A100", pieces), outLine("B200", 1)});
                       store::MovementSaveHooks hooks;
                       NumberRules rules = movementNumbering({"MTSAG"});
                       useBranchCounter(rules, store::db().select("SETUP"), "");
                       n.hook(hooks, rules);
                       return store::saveMovement(std::move(doc), hooks);
                     },
                     "");
               },
               ledgerLines("MTSAG"), true, "MTSAG"});
  // Internal transfer saves both sides from the fixed proposal KV-0000007, numbered under MTSAG
  // and MTSGD. Each line sets both code and quantity pairs, and a blank third line follows the
  // two.
  k.push_back({"internal transfer", false, "KSTOCK", [](StockData&) {},
               [] {
                 return journalled(
                     [](DocumentNumber& n, double pieces) {
                       using namespace movements::kv3;
                       Header h;
                       h.number = n.number();
                       h.date = {2026, 1, 15};
                       h.source = "G01";
                       h.destination = "G02";
                       Lines lines = twoLines(pieces, [](int n, const std::string& code, double qty) {
                         Line l = blankLine(n);
                         setAt(l, KODE, code);
                         setAt(l, QTY, qty);
                         setAt(l, KODE2, code);
                         setAt(l, QTY2, qty);
                         return l;
                       });
                       lines.push_back(blankLine(3));
                       store::MovementSaveHooks hooks;
                       n.hook(hooks, movementNumbering({"MTSAG", "MTSGD"}));
                       return saveBothSides(h, lines, "PST001", "1234", hooks);
                     },
                     "KV-0000007");
               },
               ledgerLines("MTSAG"), true, "MTSAG"});
  // Damaged goods: SETUP gets NPBJRWIP with 4. The same counter key and 10 go both to the proposal
  // and to the save's plain counter, and the ledger is read under PRODR with C_QTY.
  k.push_back({"damaged goods", false, "KSTOCK", [](StockData& d) { d.addSetupRow("NPBJRWIP", "4"); },
               [] {
                 return journalled(
                     [](DocumentNumber& n, double pieces) {
                       using namespace movements::npbjr;
                       Header h;
                       h.number = n.number();
                       h.date = {2026, 1, 15};
                       h.warehouse = "G01";
                       Lines lines = twoLines(pieces, [](int n, const std::string& code, double qty) {
                         Line l = blankLine(n);
                         setAt(l, KODE, code);
                         setAt(l, QTY, qty);
                         setAt(l, PCS, qty);
                         return l;
                       });
                       lines.push_back(blankLine(3));
                       store::MovementSaveHooks hooks;
                       NumberRules rules = movementNumbering({std::string(FORM)});
                       usePlainCounter(rules, store::db().select("SETUP"), std::string(COUNTER_KEY), 10);
                       n.hook(hooks, rules);
                       return store::saveMovement(noteDocument(h, lines, "1234", "PST001"), hooks);
                     },
                     plainCounterProposal(store::db().select("SETUP"), movements::npbjr::COUNTER_KEY, 10));
               },
               ledgerLines("PRODR", "C_QTY"), true, "PRODR"});
  k.push_back({"return to production", false, "KSTOCK", [](StockData&) {},
               [] {
                 return journalled(
                     [](DocumentNumber& n, double pieces) {
                       // The number is handed to transfer directly. The form becomes PROD-, and
                       // both the availability check and writeUrutan are off.
                       store::MovementDocument doc = transfer(n.number(), {outLine("A100", pieces), outLine("B200", 1)});
                       doc.form = "PROD-";
                       doc.checkAvailability = false;
                       doc.writeUrutan = false;
                       store::MovementSaveHooks hooks;
                       n.hook(hooks, movementNumbering({"PROD-"}));
                       return store::saveMovement(std::move(doc), hooks);
                     },
                     "RP-0000001");
               },
               ledgerLines("PROD-"), true, "PROD-"});
  k.push_back({"count tag", false, "TAG_O",
               [](StockData& d) {
                 store::createCatalogueTable(d.period(), store::familyTable(store::Family::CountTags, ' '));
                 // Creates the count tag table and pads it with kFillers filler records, so that
                 // TAG_O is the table the size limit falls on.
                 for (int i = 0; i < kFillers; ++i) d.append(d.period(), "TAG_O", {{"NOMOR", std::string(kFiller)}});
               },
               [] {
                 const store::TableDef& def = store::familyTable(store::Family::CountTags, ' ');
                 // Opens the tag table as Tag1, throwing if it cannot, and attaches every index
                 // its definition lists before the last tag is read.
                 if (!store::BUKAFILE(def.name, false, 5, "Tag1")) throw std::runtime_error("Tag1");
                 for (const auto& ix : def.indexes) store::db().current().attachIndex(ix.file);
                 auto number = std::make_shared<DocumentNumber>();
                 const auto last = counting::lastTag();
                 // The proposal is the tag after the last one on file, or the one derived from an
                 // empty string when the table holds no tag.
                 number->startNew(counting::nextTagNumber(last ? last->nomor : ""));
                 // Unlike journalled, success is taken from SAVING's bool and the number from
                 // saved(). The DocumentNumber itself is passed to SAVING, not given to after().
                 return Save([number](double pieces) -> std::optional<std::string> {
                   using namespace counting;
                   Lines lines = twoLines(pieces, [](int n, const std::string& code, double qty) {
                     Line l = blankTagLine(n, "G01", "L1");
                     setAt(l, KODE, code);
                     setAt(l, QTY, qty);
                     return l;
                   });
                   std::string next;
                   if (!SAVING(lines, number->number(), Date{2026, 1, 15}, next, "1234", *number)) return std::nullopt;
                   return number->saved();
                 });
               },
               [](const StockData& d) {
                 OnFile out;
                 eachRecord(fileIn(d.period(), "TAG_O"),
                            [&](dbf::Area& a) {
                              if (base::trim(a.str("NOMOR")) != kFiller) out.emplace(base::trim(a.str("NOMOR")), a.num("JUMLAH"));
                            });
                 return out;
               },
               false});
  k.push_back({"goods-not-loaded register", true, "EXPED7",
               [](StockData& d) {
                 d.addSetupRow(std::string(returns::kRegisterCounter), "         1");
                 // The delivery note the registers name shipped both items (the
                 // ledger stays even: as much came in as it took out).
                 for (const char* kode : {"A100", "B200"})
                   for (auto [form, masuk, keluar] : {std::tuple{"JUAL+", 0.0, 100.0}, std::tuple{"SALDO", 100.0, 0.0}})
                     d.append(d.period(), "KSTOCK",
                              {{"FORM", std::string(form)}, {"INVOICE", std::string("SJ-0000101")},
                               {"KODE", std::string(kode)}, {"GUDANG", std::string("G01")},
                               {"TANGGAL", Date{2026, 1, 2}}, {"MASUK", masuk}, {"KELUAR", keluar}});
                 // Fillers go into the root's EXPED7, the table this kind grows.
                 for (int i = 0; i < kFillers; ++i) d.append(d.root(), "EXPED7", {{"NOMOR", std::string(kFiller)}});
               },
               [] {
                 dbf::Area& exped = store::db().select("EXPED7");
                 // Orders EXPED7 by its NOMOR index before the register is loaded.
                 exped.setOrder(store::detail::orderWithKey(exped, "NOMOR"));
                 // The register is loaded once at open. Each call of Save replaces its lines, so a
                 // retry saves the same register object again.
                 auto reg = std::make_shared<returns::Register>(returns::loadRegister("", {2026, 1, 15}));
                 return Save([reg](double pieces) {
                   reg->lines = twoLines(pieces, [](int n, const std::string& code, double qty) {
                     Line l = returns::registerBlankLine(n);
                     setAt(l, returns::RSJ, base::pad("SJ-0000101", 20));
                     setAt(l, returns::RKODE, base::pad(code, 10));
                     setAt(l, returns::RQTY, qty);
                     setAt(l, returns::RFORM, std::string("JUAL+"));
                     return l;
                   });
                   reg->lines.push_back(returns::registerBlankLine(3));
                   return returns::saveRegister(*reg);
                 });
               },
               [](const StockData& d) {
                 OnFile out;
                 eachRecord(fileIn(d.root(), "EXPED7"),
                            [&](dbf::Area& a) {
                              if (base::trim(a.str("NOMOR")) != kFiller) out.emplace(base::trim(a.str("NOMOR")), a.num("QUANTITY"));
                            });
                 return out;
               },
               false});
  return k;
}

// The installation of a case: two items with stock in G01, the ledger
// long enough that a document's plan fits below the size limit of the
// full-disk case, and what the kind needs.
void prepare(StockData& data, const Kind& kind) {
  data.addOpeningStock("G01", "A100", 1000);
  data.addOpeningStock("G01", "B200", 1000);
  // 24 one-piece items in G09 only lengthen the ledger; the test documents never name them.
  for (int i = 0; i < 24; ++i) data.addOpeningStock("G09", "Z" + std::to_string(100 + i), 1);
  kind.prepare(data);
}

// A workstation: the console answers Enter to every question.
void workstation(StockData& data) {
  // Once the typed keys run out, the headless console answers Enter, so any question a save asks
  // gets a reply.
  console::useHeadless().setExhaustedKey(key::ENTER);
  data.openWorkAreas();
}

std::string readFile(const fs::path& p) {
  // Returns only the first line, the number a child wrote. A missing file gives an empty string.
  std::ifstream in(p);
  std::string s;
  std::getline(in, s);
  return s;
}

std::vector<std::string> problems(const StockData& data, const Kind& kind) {
  // Stock consistency is checked only for kinds that move stock.
  return kind.movesStock ? store::checkStockConsistency(data.root()) : std::vector<std::string>{};
}

TEST(DocumentNumbers, TwoWorkstationsSavingOnOneProposedNumberSaveTwoWholeDocuments) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    StockData data;
    prepare(data, kind);
    // The gate holds each child after open() until letGo(2), so both have read the same proposal
    // before either saves.
    bjadi::testing::StartingGate gate;
    std::vector<pid_t> kids;
    for (int i = 0; i < 2; ++i) {
      kids.push_back(startProcess([&, i] {
        workstation(data);
        Save save = kind.open();
        // A child that the gate does not release exits with 3.
        if (!gate.arrive()) return 3;
        // Pieces 5 and 6 tell the two documents apart on file.
        const auto saved = save(5 + i);
        // The child is a separate process, so its saved number reaches the test through a file in
        // the root.
        std::ofstream(data.root() / ("saved" + std::to_string(i))) << (saved ? *saved : "") << "\n";
        return saved ? 0 : 2;
      }));
    }
    // Both have read the proposal before either saves.
    ASSERT_TRUE(gate.letGo(2));
    for (pid_t pid : kids) EXPECT_EQ(waitProcess(pid), 0);

    const std::string first = readFile(data.root() / "saved0"), second = readFile(data.root() / "saved1");
    // Distinct numbers mean one workstation ended on a number other than the shared proposal.
    EXPECT_NE(base::trim(first), base::trim(second));
    const OnFile lines = kind.onFile(data);
    for (int i = 0; i < 2; ++i) {
      const std::string number = base::trim(i == 0 ? first : second);
      std::multiset<double> pieces;
      for (auto [it, end] = lines.equal_range(number); it != end; ++it) pieces.insert(it->second);
      // Each number holds exactly its own line of 5+i pieces and one line of 1. Together with the
      // size check of 4, nothing extra was written.
      EXPECT_EQ(pieces, (std::multiset<double>{1.0, 5.0 + i})) << number;
    }
    EXPECT_EQ(lines.size(), 4u);
    if (kind.movesStock) {
      EXPECT_EQ(headers(data, kind.headerForm), 2);
    }
    EXPECT_EQ(problems(data, kind), std::vector<std::string>{});
  }
}

// The record length of a table, from its header.
uint64_t recordLength(const fs::path& dbf) {
  std::ifstream in(dbf, std::ios::binary);
  unsigned char h[12] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  // Bytes 10 and 11 hold the record length in little-endian order: 0x2C and 0x01 give 44 + 256 =
  // 300.
  return uint64_t(h[10]) | uint64_t(h[11]) << 8;
}

TEST(DocumentNumbers, ASaveTheDiskRefusedHalfWayIsSavedOnceWhenRetried) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    StockData data;
    prepare(data, kind);
    const fs::path growing = fileIn(kind.inRoot ? data.root() : data.period(), kind.growing);
    const pid_t pid = startProcess([&] {
      workstation(data);
      Save save = kind.open();
      // The first line's record fits, the second's does not: a full disk.
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit {};
      getrlimit(RLIMIT_FSIZE, &limit);
      // The old soft limit is kept so that it can be restored before the retry.
      const rlim_t unlimited = limit.rlim_cur;
      // The limit admits the current file plus one record and one byte, so the first appended
      // record fits and the second crosses the limit. With SIGXFSZ ignored, that write fails with
      // an error instead of ending the process.
      limit.rlim_cur = fs::file_size(growing) + recordLength(growing) + 1;
      setrlimit(RLIMIT_FSIZE, &limit);
      bool failed = false;
      try {
        save(7);
      } catch (const std::exception&) {
        failed = true;
      }
      limit.rlim_cur = unlimited;
      setrlimit(RLIMIT_FSIZE, &limit);
      // Exit 4 means the limited save did not throw, so the full disk was never reached.
      if (!failed) return 4;
      // Exit 5 means a stock-moving kind left no pending save journal after the failure, the
      // journal the retry depends on.
      if (kind.movesStock && !store::saveJournalPending(data.root())) return 5;
      const auto saved = save(7);  // F10 again
      std::ofstream(data.root() / "saved") << (saved ? *saved : "") << "\n";
      return saved ? 0 : 2;
    });
    ASSERT_EQ(waitProcess(pid), 0);
    const std::string number = base::trim(readFile(data.root() / "saved"));
    const OnFile lines = kind.onFile(data);
    std::multiset<double> pieces;
    for (const auto& [n, q] : lines) {
      // Every line on file carries the retried number, so the failed attempt left no lines under
      // another number.
      EXPECT_EQ(n, number);
      pieces.insert(q);
    }
    // A single copy of the document: one line of 7 and one of 1.
    EXPECT_EQ(pieces, (std::multiset<double>{1.0, 7.0}));
    EXPECT_EQ(problems(data, kind), std::vector<std::string>{});
    if (kind.movesStock) {
      // Stock fell by 7 only once, despite the two attempts.
      EXPECT_EQ(data.balance("G01", "A100"), 1000 - 7);
      EXPECT_EQ(headers(data, kind.headerForm), 1);
    }
  }
}

}  // namespace
}  // namespace bjadi::test
