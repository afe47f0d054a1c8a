// Where a stock card goes: the report file (lines, page breaks) or the
// workbook (one row per entry). The card walk decides what is listed and
// keeps the balances; an output only lays the entries out.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/dbf/date.h"
#include "platform/sheet/workbook.h"
#include "reports/card_request.h"
#include "reports/paged_report.h"

namespace bjadi::reports {

enum class CardKind { PerWarehouse, Global };

// One listed entry, quantities already divided by the unit divisor and the
// price already per listed unit.
struct CardEntry {
  Date tanggal;
  std::string invoice;      // INVOICE (or an imaginary note's NOMOR)
  std::string description;  // 20 characters
  std::string relasi;
  std::string form;
  double masuk = 0, keluar = 0, harga = 0, iPcs = 0;
  std::string headerText;   // global card: the document header's KTR1 + " " + KTR2
};

class CardOutput {
 public:
  virtual ~CardOutput() = default;
  // Imaginary notes are listed only in the report file.
  virtual bool listsImaginaryNotes() const = 0;
  virtual void begin() = 0;
  // The page-break check of the report file.
  virtual void breakIfFull() = 0;
  // gudang: the warehouse of a per-warehouse block, empty for the global card.
  virtual void blockHeading(const std::string& kode, const std::string& nama, const std::string& gudang,
                            double opening) = 0;
  virtual void row(const CardEntry& e, double balance) = 0;
  // A cancelled row: as recorded and negated, the balance unchanged.
  virtual void cancelledRow(const CardEntry& e, double balance) = 0;
  virtual void notesStart() = 0;
  virtual void draftNote(const CardEntry& e, double balance) = 0;
  virtual void imaginaryNote(const CardEntry& e, const std::string& gudang, double balance) = 0;
  // Global card: the totals after the notes of an item.
  virtual void notesEnd(double debit, double credit, double balance) = 0;
  virtual void closing(double master, double debit, double credit, double balance) = 0;
  // Hands the result to the operator (CETLAPOR or the workbook's opener).
  virtual void finish() = 0;
};

// The report file of a card (pages into `sink`; finish() only ends the last
// page: the caller hands the series on).
std::unique_ptr<CardOutput> cardReport(CardKind kind, const CardRequest& request, PageSink& sink);
// The workbook of a card; finish() hands it to `deliver` (by default: saved
// in the report directory and opened for the operator).
using WorkbookDelivery = std::function<void(const sheet::Workbook&)>;
std::unique_ptr<CardOutput> cardWorkbook(CardKind kind, const CardRequest& request,
                                         WorkbookDelivery deliver = {});

// The heading lines of the card report (code "C").
std::vector<ReportLine> cardHeading(const CardRequest& request);

}  // namespace bjadi::reports
