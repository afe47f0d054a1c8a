// "Cetak Data": the count results in five layouts (per tag, per warehouse,
// per location, summary per warehouse, summary per item).
#include <cmath>
#include <functional>

#include "counting/count_access.h"
#include "counting/count_tables.h"
#include "counting/counting.h"
#include "platform/console/console.h"
#include "output/cetlapor.h"
#include "reports/paged_report.h"
#include "base/rights_in_force.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::counting {

// CNH: the item's price in the class ("0" HARGA, "1" HARGA1, "2" HARGA2,
// any other HARGA4); MASTBRJ is left on the item.
double CNH(std::string_view kode, char priceClass) {
  dbf::Area& master = store::db().select("MASTBRJ");
  store::UseOrder order(master, "KODE");
  // An unknown item prices at 0, which makes its value 0 in every layout.
  if (!master.seek(store::padToField(master, "KODE", kode))) return 0;
  switch (priceClass) {
    case '0': return master.num("HARGA");
    case '1': return master.num("HARGA1");
    case '2': return master.num("HARGA2");
    default: return master.num("HARGA4");
  }
}

namespace {

using reports::fit;
using base::TRANSFORM;

// The order matches the ALERT choices 1 to 5, since OP2 converts with choice - 1.
enum class Layout { PerTag, PerWarehouse, PerLocation, SummaryPerWarehouse, SummaryGlobal };

struct Item {
  std::string nama;
  double dos = 0, pak = 0;
};
Item itemOf(std::string_view kode) {
  dbf::Area& master = store::db().select("MASTBRJ");
  store::UseOrder order(master, "KODE");
  // An unknown item gets a blank twenty-character name and zero dos and pak. Its summary line then
  // shows no boxes or packs.
  if (!master.seek(store::padToField(master, "KODE", kode))) return {std::string(20, ' ')};
  return {master.str("NAMA"), master.num("DOS"), master.num("PAK")};
}

// Running totals of boxes, packs, pieces and value, used for a page, the whole listing or one
// group.
struct Sums {
  double box = 0, pak = 0, qty = 0, value = 0;
  void add(double b, double p, double q, double v) {
    box += b;
    pak += p;
    qty += q;
    value += v;
  }
};

struct Filters {
  // Blank-padded to the widths of the filter fields; once trimmed, a blank filter matches
  // everything.
  std::string kode = std::string(10, ' '), gudang = std::string(4, ' ');
  std::string fromTag = std::string(10, ' '), toTag = std::string(10, ' ');
};

// Pages of at most 50 body lines; each page repeats the six heading lines
// and ends with the last heading line as a closing rule and a footer.
class Listing {
 public:
  Listing(reports::PageSink& sink, std::vector<std::string> heading, std::function<void(Listing&)> footer)
      : sink_(sink), heading_(std::move(heading)), footer_(std::move(footer)) {}
  void line(const std::string& text) {
    // A page is opened before the first line and after every 50 body lines. The 51st line closes
    // page 1 with its footer and repeats the heading on page 2.
    if (!open_ || body_ >= 50) newPage();
    sink_.write({text, "C"});
    ++body_;
  }
  // raw neither counts toward the 50 lines nor opens a page; it is used for the closing rule and
  // the footers.
  void raw(const std::string& text) { sink_.write({text, "C"}); }
  void finish() {
    if (open_) closePage();
  }
  int pages() const { return pages_; }
  // page is reset at each new page, while all runs for the whole listing. The caller adds to both.
  Sums page, all;

 private:
  void newPage() {
    if (open_) closePage();
    // open_ takes the result of beginPage. While it is false, the next line tries to open a page
    // again.
    open_ = sink_.beginPage(++pages_);
    for (const auto& h : heading_) sink_.write({h, "C"});
    body_ = 0;
    // The reset comes after the previous page is closed, so that page's footer still shows its own
    // subtotal.
    page = {};
  }
  void closePage() {
    raw(heading_.back());
    footer_(*this);
    sink_.endPage();
    open_ = false;
  }
  reports::PageSink& sink_;
  std::vector<std::string> heading_;
  std::function<void(Listing&)> footer_;
  bool open_ = false;
  int pages_ = 0, body_ = 0;
};

struct Job {
  Layout layout;
  Filters f;
  char priceClass;
  bool prices;
};

std::string sumText(double box, double pak) { return TRANSFORM(box, " 999,999.99") + TRANSFORM(pak, " 999,999.99"); }

// Runs the listing into the sink; returns the width of the last heading line.
int buildListing(const Job& job, reports::PageSink& sink, int& pages) {
  dbf::Area& tags = store::db().select("Tag1");
  const bool perTag = job.layout == Layout::PerTag;
  const bool summary = job.layout == Layout::SummaryPerWarehouse || job.layout == Layout::SummaryGlobal;
  // The per-tag layout always prints prices; the others print them only when the job allows it.
  const bool prices = perTag || job.prices;
  const std::string code = base::trim(job.f.kode), wh = base::trim(job.f.gudang);
  // The index keeps together the records that a layout groups, so a change of key marks the end of
  // a group.
  const char* orderKey = job.layout == Layout::PerTag ? "NOMOR" : job.layout == Layout::PerLocation ? "KODE+LOKASI" : "KODE+GUDANG";
  store::UseOrder order(tags, orderKey);
  // With a code filter the walk starts at the first key not below the code through a soft seek.
  // The per-tag layout walks the whole table in number order.
  if (perTag || code.empty())
    tags.goTop();
  else
    tags.seek(store::padToField(tags, "KODE", code), true);
  // The heading date is that of the first record reached, or an empty Date when there is none.
  const Date first = tags.eof() ? Date{} : tags.date("TANGGAL");

  std::string h1 = "HASIL STOCK OPAME", h2, h5;
  switch (job.layout) {
    case Layout::PerTag:
      h1 = "HASIL STOCK OPNAME";
      h2 = "Per NOMOR TAG";
      h5 = "NOMOR      KODE       NAMA BARANG          GDNG LOKASI        BOX        PAK        QTY        HARGA           NILAI";
      break;
    case Layout::PerWarehouse:
    case Layout::PerLocation:
      h2 = "Per GUDANG : " + wh;
      h5 = std::string("NOMOR      KODE       NAMA BARANG          GDNG LOKASI        BOX        PAK    QUANTITY") +
           (prices ? "    Harga/Pcs      Nilai (Rp)" : "");
      break;
    case Layout::SummaryPerWarehouse:
      h2 = (prices ? "REKAP per GUDANG " : "REKAP per GUDANG : ") + wh;
      h5 = std::string("KODE       NAMA BARANG          GDNG        BOX        PAK   QTY (Pcs)") +
           (prices ? "  HARGA (pcs)      NILAI (Rp)" : "");
      break;
    case Layout::SummaryGlobal:
      h2 = "REKAP per KODE : " + code;
      h5 = prices ? "KODE       NAMA BARANG          GDNG        BOX        PAK    QUANTITY  HARGA (pcs)      NILAI (Rp)"
                  : "KODE       NAMA BARANG          GDNG        BOX        PAK   QTY (Pcs)";
      break;
  }
  // The rules are as wide as the column heading, and that width is also what the function returns.
  const std::string rule(h5.size(), '=');
  const std::vector<std::string> heading = {h1, h2, "Tanggal STOCK " + base::dateText(first), rule, h5, rule};

  auto footer = [&](Listing& l) {
    if (perTag) {
      l.raw(std::string(44, ' ') + "Sub Total " + sumText(l.page.box, l.page.pak) + std::string(24, ' ') +
            TRANSFORM(l.page.value, " 999,999,999,999"));
      l.raw(std::string(48, ' ') + "Total " + sumText(l.all.box, l.all.pak) + std::string(24, ' ') +
            TRANSFORM(l.all.value, " 999,999,999,999"));
      return;
    }
    // The sub total and total start 26 columns in for summaries and 44 for detail layouts. Summary
    // footers leave out the piece total.
    const int lead = summary ? 26 : 44;
    auto sums = [&](const Sums& s) {
      std::string t = sumText(s.box, s.pak);
      if (!summary) t += TRANSFORM(s.qty, " 999,999,999");
      if (prices) t += std::string(summary ? 25 : 13, ' ') + TRANSFORM(s.value, " 999,999,999,999");
      return t;
    };
    l.raw(std::string(lead, ' ') + "Sub Total " + sums(l.page));
    l.raw(std::string(lead, ' ') + "T O T A L " + sums(l.all));
  };
  Listing out(sink, heading, footer);
  // Each counted line goes into both the page total and the listing total.
  auto count = [&](double b, double p, double q, double v) {
    out.page.add(b, p, q, v);
    out.all.add(b, p, q, v);
  };

  // Detail layouts: one line per record; summaries: one per group of records.
  Sums group;
  std::string groupKey;
  bool groupListed = false;
  // In the per-warehouse and per-location layouts, a group that listed at least one line ends with
  // a dashed rule, its subtotal and a blank line. These go through line(), so they count toward
  // the 50 lines.
  auto closeGroup = [&] {
    if (!groupListed || perTag) return;
    out.line(std::string(prices ? 118 : 88, '-'));
    std::string t = std::string(44, ' ') + "Sub Total " + sumText(group.box, group.pak) + TRANSFORM(group.qty, " 999,999,999");
    if (prices) t += std::string(13, ' ') + TRANSFORM(group.value, " 999,999,999,999");
    out.line(t);
    out.line("");
    group = {};
    groupListed = false;
  };

  // The summary line being built for the current item, or item and warehouse, until its key
  // changes.
  struct Pending {
    std::string kode, gudang;
    double qty = 0;
    bool any = false;
  } sum;
  auto flushSummary = [&] {
    if (!sum.any) return;
    // The global summary drops items whose pieces add up to zero.
    if (job.layout == Layout::SummaryGlobal && sum.qty == 0) {
      sum = {};
      return;
    }
    const Item it = itemOf(sum.kode);
    // Boxes and packs are derived from the pieces. With qty 130, dos 24 and pak 6: boxes =
    // floor(130 / 24) = 5, leaving 10, and packs = floor(10 / 6) = 1.
    const double boxes = it.dos == 0 ? 0 : std::floor(sum.qty / it.dos);
    const double packs = it.pak == 0 ? 0 : std::floor((sum.qty - boxes * it.dos) / it.pak);
    std::string t = fit(sum.kode, 10) + " " + fit(it.nama, 20) + " " + fit(sum.gudang, 4) + sumText(boxes, packs) +
                    TRANSFORM(sum.qty, " 999,999,999");
    const double price = CNH(sum.kode, job.priceClass);
    if (prices) t += TRANSFORM(price, " 9,999,999.99") + TRANSFORM(sum.qty * price, " 999,999,999,999");
    out.line(t);
    count(boxes, packs, sum.qty, sum.qty * price);
    sum = {};
  };

  // Tag1 is selected again before each skip because the loop body selects MASTBRJ through itemOf
  // and CNH.
  for (; !tags.eof(); store::db().select("Tag1"), tags.skip()) {
    const std::string kode = tags.str("KODE"), gudang = tags.str("GUDANG"), nomor = tags.str("NOMOR");
    // Outside the per-tag layout the records are in KODE order, so the first code that no longer
    // starts with the filter ends the walk. An empty filter matches every code.
    if (!perTag && !kode.starts_with(code)) break;
    const bool passes = kode.starts_with(code) && gudang.starts_with(wh);
    if (perTag) {
      const std::string n = base::trim(nomor), from = base::trim(job.f.fromTag), to = base::trim(job.f.toTag);
      // The tag range is compared as trimmed text, so "0000000012" falls between "0000000010" and
      // "0000000020".
      if (!passes || (!from.empty() && n < from) || (!to.empty() && n > to)) continue;
    }
    if (summary) {
      const std::string key = job.layout == Layout::SummaryGlobal ? kode : kode + gudang;
      // The key is checked before the filter, so a filtered-out record still closes the previous
      // summary.
      if (sum.any && key != (job.layout == Layout::SummaryGlobal ? sum.kode : sum.kode + sum.gudang)) flushSummary();
      if (!passes) continue;
      // The first record that passes fixes the code and warehouse printed for the group.
      if (!sum.any) sum = {kode, gudang, 0, true};
      sum.qty += tags.num("JUMLAH");
      continue;
    }
    if (!perTag) {
      const std::string key = kode + (job.layout == Layout::PerLocation ? tags.str("LOKASI") : gudang);
      // As with the summaries, the boundary is checked before the filter, so a skipped record
      // still ends the group before it.
      if (key != groupKey) closeGroup();
      groupKey = key;
      if (!passes) continue;
    }
    const double box = tags.num("BOX"), pak = tags.num("PAK"), qty = tags.num("JUMLAH");
    const std::string lokasi = tags.str("LOKASI");
    const Item it = itemOf(kode);
    const double price = CNH(kode, job.priceClass);
    std::string t = fit(nomor, 10) + " " + fit(kode, 10) + " " + fit(it.nama, 20) + " " + fit(gudang, 4) + " " +
                    fit(lokasi, 6) + sumText(box, pak) + TRANSFORM(qty, perTag ? " 99,999,999" : " 999,999,999");
    if (prices) t += TRANSFORM(price, " 9,999,999.99") + TRANSFORM(qty * price, " 999,999,999,999");
    out.line(t);
    count(box, pak, qty, qty * price);
    group.add(box, pak, qty, qty * price);
    groupListed = true;
  }
  // The last pending summary, the last group and the open page are written out after the walk.
  if (summary) flushSummary();
  closeGroup();
  out.finish();
  pages = out.pages();
  return int(h5.size());
}

bool readFilters(Layout layout, Filters& f) {
  auto& con = console::screen();
  for (int r = 2; r <= 23; ++r) con.say(r, 0, std::string(80, ' '));
  // Only SummaryPerWarehouse gets the REKAP title; every other layout shows PERINCIAN.
  const bool summary = layout == Layout::SummaryPerWarehouse;
  con.say(3, 5, summary ? "REKAP STOCK OPNAME" : "PERINCIAN STOCK OPNAME");
  const std::string colour = "Gr+/n,Gr+/r";
  std::vector<ui::GetField> fields;
  int row = 5;
  auto field = [&](const char* label, std::string* target, int width) {
    con.say(row, 5, label);
    fields.push_back({row, 19, target, "@!", colour, {}, {}, width});
    ++row;
  };
  field("KODE BARANG :", &f.kode, 10);
  field("GUDANG      :", &f.gudang, 4);
  // Only the per-tag layout asks for a tag range.
  if (layout == Layout::PerTag) {
    field("Dari Tag    :", &f.fromTag, 10);
    field("s/d  Tag    :", &f.toTag, 10);
  }
  return ui::READ(fields) != key::ESC;
}

}  // namespace

void OP2() {
  const auto access = startupBranch(false);
  if (!access || !openCountTables(CountUse::Listings, access->branch)) return;
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  for (;;) {
    const int choice =
        ui::ALERT("Output", {"per Tag", "per Gd", "per Lokasi", "Rekap/Gd", "Rekap Global", "Batal"});
    // Any choice outside 1 to 5, such as Batal, ends the menu.
    if (choice < 1 || choice > 5) break;
    const Layout layout = Layout(choice - 1);
    // The pressed key, upper-cased, becomes the price class handed to CNH.
    const char priceClass = ui::upperKey(ui::PESAN("Harga  1)Normal, 2)Konsinyasi 3)Ramayana, 4)Tradisional"));
    Filters f;
    // The same Filters object is read again each round, so the form shows the values last entered
    // until Esc.
    while (readFilters(layout, f)) {
      // Levels are compared as strings; "3" or higher turns on prices in the layouts other than
      // per tag.
      Job job{layout, f, priceClass, base::levelInForce() >= std::string("3")};
      const console::Region saved = con.saveScreen();
      ui::WARNING("Tunggu sedang buat file Laporan", "Gr+/r");
      reports::SeriesSink sink;
      // With an empty base name the listing is not built and the filter form comes back.
      if (sink.base().empty()) {
        con.restore(saved);
        continue;
      }
      int pages = 0;
      const int width = buildListing(job, sink, pages);
      sink.endPage();
      con.restore(saved);
      // The finished pages go to CETLAPOR together with the heading width and the page count.
      output::CETLAPOR(sink.base(), width, pages, "OPNAME", 2, 0, 1, false);
    }
    con.restore(screen);
  }
  // All tables are closed when the menu is left.
  store::db().closeAll();
}

}  // namespace bjadi::counting
