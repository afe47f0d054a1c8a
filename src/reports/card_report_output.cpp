// The stock card as report lines, 120 characters wide.
#include "reports/card_output.h"
#include "reports/card_rules.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Dash rule the full 120-character width, written under each block heading and above each closing
// line.
const std::string kRule(120, '-');

// Text output shared by the per-warehouse and global cards. kind_ switches the few lines that
// differ, and every method appends whole lines to pages_, which repeats the heading and breaks
// pages.
class CardReport : public CardOutput {
 public:
  CardReport(CardKind kind, const CardRequest& request, PageSink& sink)
      : kind_(kind), pages_(sink, cardHeading(request), request.perPage) {}

  // True, so the per-warehouse walk gathers the imaginary notes for this output.
  bool listsImaginaryNotes() const override { return true; }
  void begin() override { pages_.start(); }
  void breakIfFull() override { pages_.breakIfFull(); }

  void blockHeading(const std::string& kode, const std::string& nama, const std::string& gudang,
                    double opening) override {
    pages_.line("# KODE : " + kode + " NAMA : " + nama + " GUDANG : " + gudang);
    pages_.line(kRule);
    // The label ends at column 54, the width of date, number and description on a row
    // (2+10+1+20+1+20). The opening balance therefore lands under DEBET and, after 10 blanks,
    // under SALDO.
    pages_.line(std::string(35, ' ') + "Saldo Awal" + std::string(9, ' ') + qtyColumn(opening) +
                std::string(10, ' ') + qtyColumn(opening));
  }

  void row(const CardEntry& e, double balance) override { pages_.line(rowLine(e, balance, true)); }

  // A cancelled row prints twice: once as booked, then with debit and credit negated, both with
  // the unchanged balance. Pieces appear only on the global card.
  void cancelledRow(const CardEntry& e, double balance) override {
    const bool global = kind_ == CardKind::Global;
    pages_.line(rowLine(e, balance, global));
    CardEntry negated = e;
    negated.masuk = -e.masuk;
    negated.keluar = -e.keluar;
    pages_.line(rowLine(negated, balance, global));
  }

  void notesStart() override {
    if (kind_ == CardKind::PerWarehouse)
      pages_.line("-= daftar sj belum cetak =-" + std::string(92, '-'));
    else
      pages_.line("-= daftar sj belum cetak =-");
  }

  void draftNote(const CardEntry& e, double balance) override {
    // Drafts have no debit, so the debit column shows 0, and the form column is always JUAL+.
    pages_.line("  " + base::dateText(e.tanggal) + " " + fit(e.invoice, 20) + " " + e.description + qtyColumn(0) +
                qtyColumn(e.keluar) + qtyColumn(balance) + priceColumn(e.harga) + " " + fit(e.relasi, 9) +
                "  JUAL+");
    // Only the global card checks for a page break after each draft note.
    if (kind_ == CardKind::Global) pages_.breakIfFull();
  }

  void imaginaryNote(const CardEntry& e, const std::string& gudang, double balance) override {
    pages_.line("  " + base::dateText(e.tanggal) + " " + fit(e.invoice, 20) + " " + e.description + qtyColumn(0) +
                qtyColumn(e.keluar) + qtyColumn(balance) + priceColumn(0) + " " + fit(gudang, 4) +
                std::string(6, ' ') + "  KRCBS");
  }

  void notesEnd(double debit, double credit, double balance) override {
    // The rule starts at column 28. The totals start at column 54, so they fall under DEBET,
    // KREDIT and SALDO.
    pages_.line(std::string(28, ' ') + std::string(92, '-'));
    pages_.line(std::string(54, ' ') + qtyColumn(debit) + qtyColumn(credit) + qtyColumn(balance));
    pages_.line("");
  }

  void closing(double master, double debit, double credit, double balance) override {
    pages_.line(kRule);
    // 34 blanks plus the 10-character label put the stored quantity at columns 44 to 54, just
    // ahead of the debit column, followed by debit, credit and balance.
    pages_.line(std::string(34, ' ') + "Master -> " + qtyColumn(master) + qtyColumn(debit) + qtyColumn(credit) +
                qtyColumn(balance));
    if (kind_ == CardKind::PerWarehouse) pages_.line("");
  }

  void finish() override { pages_.finish(); }

 private:
  // Builds one ledger line. With withPieces set, I_PCS is added: on the global card together with
  // the header text, on the per-warehouse card only for forms starting with JUAL-.
  std::string rowLine(const CardEntry& e, double balance, bool withPieces) const {
    std::string s = "  " + base::dateText(e.tanggal) + " " + fit(e.invoice, 20) + " " + e.description +
                    qtyColumn(e.masuk) + qtyColumn(e.keluar) + qtyColumn(balance) + priceColumn(e.harga) + " " +
                    fit(e.relasi, 9) + " " + fit(e.form, 5);
    if (kind_ == CardKind::Global) {
      if (withPieces) s += masked(e.iPcs, "9999999") + "  " + e.headerText;
    } else if (withPieces && e.form.substr(0, 5) == "JUAL-") {
      s += masked(e.iPcs, "9999999");
    }
    return s;
  }

  CardKind kind_;
  PagedReport pages_;
};

}  // namespace

// Heading that the paged report repeats on every page: branch, start date and unit, then the
// column titles between two 120-character rules of equals signs.
std::vector<ReportLine> cardHeading(const CardRequest& request) {
  const std::string rule(120, '=');
  return {{"KARTU STOCK " + request.branchName, "C"},
          {"Mulai Tanggal : " + base::dateText(request.start) + " OUTPUT : " + (request.cartons ? "Carton" : "Pcs"),
           "C"},
          {rule, "C"},
          {"  TANGGAL    NOMOR                KETERANGAN               DEBET    KREDIT     SALDO      HARGA RELASI"
           "    FORM   B. Real",
           "C"},
          {rule, "C"}};
}

std::unique_ptr<CardOutput> cardReport(CardKind kind, const CardRequest& request, PageSink& sink) {
  return std::make_unique<CardReport>(kind, request, sink);
}

}  // namespace bjadi::reports
