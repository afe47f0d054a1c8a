// What the journal (JP) asks for and what its walk finds: the documents of
// one kind in a period, each with its lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::reports {

struct JournalKind {
  char key;
  const char* prefix;  // documents whose FORM begins with it
  const char* title;
  bool sales;          // the sales journal (else the movement journal)
};

// The kind chosen by a key (upper-cased), nullopt for any other key.
std::optional<JournalKind> journalKind(char key);
const std::vector<JournalKind>& journalKinds();

struct JournalRequest {
  JournalKind kind{'M', "MTS", "MUTASI BARANG", false};
  Date from, to;
  std::string relasi, number, kode, gudang;  // prefixes (blank: all)
  int perPage = 50;
  std::string branchName;                    // CABANG() of the branch
};

struct JournalLine {
  std::string kode, nama, gudang, ktr, tipe, sales, relasi;
  double masuk = 0, keluar = 0, harga = 0, discount = 0, discount2 = 0;
  double priceList = 0, dos = 0;  // the item's HARGA4 and DOS
};

struct JournalDocument {
  Date tanggal;
  std::string invoice, operatorNik;
  double discount = 0, discount2 = 0;  // the document's discounts, in percent
  std::vector<JournalLine> lines;      // the lines taken (never empty)
};

// The walk over the open tables (see report_tables.h, Journal).
std::vector<JournalDocument> journalDocuments(const JournalRequest& request);

// Movement journal: net price (falling back to the price list), value, cartons.
double netPrice(const JournalDocument& d, const JournalLine& l);
double lineValue(const JournalDocument& d, const JournalLine& l);
double lineCartons(const JournalLine& l);
// Sales journal: the line's amount (returns negative) and the document's net total.
double salesAmount(const JournalLine& l);
double salesGross(const JournalDocument& d);
double salesNet(const JournalDocument& d);

}  // namespace bjadi::reports
