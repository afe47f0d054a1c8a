// The stock card as a workbook: one row per entry from row 5 on.
#include "platform/sheet/workbook.h"
#include "output/workbook_output.h"
#include "reports/card_output.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Workbook output of the stock card. row_ holds the last written row; each entry method advances
// it before writing. Cancelled rows and imaginary notes are left out, and there are no page
// breaks.
class CardWorkbook : public CardOutput {
 public:
  CardWorkbook(CardKind kind, const CardRequest& request, WorkbookDelivery deliver)
      : kind_(kind), request_(request), deliver_(std::move(deliver)) {}

  // False keeps the per-warehouse walk from gathering imaginary notes, since imaginaryNote writes
  // nothing here.
  bool listsImaginaryNotes() const override { return false; }

  void begin() override {
    book_.setSheetFont("Arial", 10);
    book_.merge("A1:J1");
    book_.setText("A1", "KARTU STOCK " + request_.branchName);
    book_.merge("A2:J2");
    book_.setText("A2", "Mulai Tanggal : " + base::dateText(request_.start) + " OUTPUT : " +
                            (request_.cartons ? "Carton" : "Pcs"));
    const char* heads[] = {"TANGGAL", "NOMOR", "KETERANGAN", "DEBET", "KREDIT",
                           "SALDO",   "HARGA", "RELASI",     "FORM",  "Blm. Real"};
    // The column titles go on row 4, the row just above the first entry.
    for (int c = 0; c < 10; ++c) book_.setText(4, c + 1, heads[c]);
    book_.setVerticalAlignment("A1:H43", sheet::kAlignCenter);
    book_.setBold("A1:H43");
    book_.setHorizontalAlignment("A1:H4", sheet::kAlignCenter);
  }

  void breakIfFull() override {}

  // The warehouse is not written. The heading row is merged across A to J, and the next row holds
  // the opening balance under DEBET (column 4) and SALDO (column 6).
  void blockHeading(const std::string& kode, const std::string& nama, const std::string&,
                    double opening) override {
    ++row_;
    book_.merge("A" + std::to_string(row_) + ":J" + std::to_string(row_));
    book_.setText(row_, 1, "# KODE : " + kode + " NAMA : " + nama);
    ++row_;
    book_.setText(row_, 3, "Saldo Awal");
    book_.setNumber(row_, 4, opening);
    book_.setNumber(row_, 6, opening);
  }

  void row(const CardEntry& e, double balance) override {
    outgoingCells(e, balance);
    book_.setNumber(row_, 4, e.masuk);
    book_.setText(row_, 9, base::rtrim(e.form));
    book_.setNumber(row_, 10, e.iPcs);
  }

  // Cancelled ledger rows do not appear in the workbook.
  void cancelledRow(const CardEntry&, double) override {}

  void notesStart() override {
    // Only the global card gets a notes heading row.
    if (kind_ != CardKind::Global) return;
    ++row_;
    book_.merge("A" + std::to_string(row_) + ":J" + std::to_string(row_));
    book_.setText(row_, 1, "daftar sj belum cetak");
  }

  void draftNote(const CardEntry& e, double balance) override {
    outgoingCells(e, balance);
    // A draft has no debit, so column 4 stays empty and the form column is JUAL+.
    book_.setText(row_, 9, "JUAL+");
  }

  void imaginaryNote(const CardEntry&, const std::string&, double) override {}

  // The totals take a row of their own under DEBET, KREDIT and SALDO.
  void notesEnd(double debit, double credit, double balance) override { totals(debit, credit, balance); }

  void closing(double master, double debit, double credit, double balance) override {
    // On the per-warehouse card the closing is only the totals row. The global card adds Master
    // and the stored quantity in columns 2 and 3 of that same row.
    totals(debit, credit, balance);
    if (kind_ != CardKind::Global) return;
    book_.setText(row_, 2, "Master");
    book_.setNumber(row_, 3, master);
    book_.setNumberFormat(std::to_string(row_) + ":" + std::to_string(row_), sheet::kFormatQuantity);
  }

  void finish() override {
    // Borders span from the header row 4 down to the last written row.
    book_.setBorderWeight("A4:J" + std::to_string(row_), sheet::kBorderThin);
    book_.setNumberFormat("D:F", sheet::kFormatQuantity);
    book_.setNumberFormat("G:G", sheet::kFormatAmount);
    book_.autoFit("A:H");
    // Without a delivery callback the workbook goes to output::leaveWorkbookOpen.
    if (deliver_) deliver_(book_);
    else output::leaveWorkbookOpen(book_, "KARTU");
  }

 private:
  // A new row with what ledger rows and unprinted notes share: date,
  // number, description, the pieces out, the balance, price and relation.
  void outgoingCells(const CardEntry& e, double balance) {
    ++row_;
    book_.setDate(row_, 1, e.tanggal);
    book_.setText(row_, 2, base::rtrim(e.invoice));
    book_.setText(row_, 3, base::rtrim(e.description));
    book_.setNumber(row_, 5, e.keluar);
    book_.setNumber(row_, 6, balance);
    book_.setNumber(row_, 7, e.harga);
    book_.setText(row_, 8, base::rtrim(e.relasi));
  }

  void totals(double debit, double credit, double balance) {
    ++row_;
    book_.setNumber(row_, 4, debit);
    book_.setNumber(row_, 5, credit);
    book_.setNumber(row_, 6, balance);
  }

  CardKind kind_;
  CardRequest request_;
  WorkbookDelivery deliver_;
  sheet::Workbook book_;
  // Row 4 holds the column titles, so the first ++row_ writes row 5.
  int row_ = 4;
};

}  // namespace

std::unique_ptr<CardOutput> cardWorkbook(CardKind kind, const CardRequest& request, WorkbookDelivery deliver) {
  return std::make_unique<CardWorkbook>(kind, request, std::move(deliver));
}

}  // namespace bjadi::reports
