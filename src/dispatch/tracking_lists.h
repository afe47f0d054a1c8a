// The lists that follow delivery notes through the memoranda: what has not
// left the warehouse (SISAMEMO, SISASJ, SISABRG), what was delivered
// (MEMOKIRIM, BRGKIRIM) and a driver's realised receipts (LTTSJ). Each is a
// request, a walk over the tables openMemoTables opened, and an output; the
// screens and bjadi-admin share them. None writes to a table.
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::dispatch {

// ---- delivery notes not yet returned (SISAMEMO)
struct PendingRequest {
  std::string relasi;  // relation prefix (blank: all)
  Date from, to;
  int perPage = 55;
};
struct PendingNote {
  std::string number;
  Date date;
  std::string relation;  // code + " " + name
  double boxes = 0;
  std::string status;     // "Belum di Memo", "MASIH DIGUDANG" or the driver's name
  std::string driverKey;  // driver code + "inv"; blank without a driver
};
// Sorted by driver key, the notes without a driver first.
std::vector<PendingNote> pendingNotes(const PendingRequest& request);

// ---- goods on admin memos not yet with a driver (SISASJ, SISABRG)
struct UnsentRequest {
  std::string kdcb;    // memo branch code prefix
  std::string relasi;  // relation prefix (blank: all)
  int perPage = 55;
};
struct GoodsLine {
  std::string kode, name, gudang;
  double boxes = 0, packs = 0, pieces = 0, value = 0;
};
struct UnsentNote {
  std::string number, relasi;
  std::vector<GoodsLine> goods;  // one per ledger row
};
std::vector<UnsentNote> unsentNotes(const UnsentRequest& request);
// The goods summed per item and warehouse, in warehouse order.
std::vector<GoodsLine> unsentGoods(const std::vector<UnsentNote>& notes);

// ---- delivered notes (MEMOKIRIM)
struct DeliveredRequest {
  std::string relasi;
  Date from, to;  // delivery dates
  int perPage = 55;
};
struct DeliveredNote {
  std::string number;
  Date date;         // the note's
  std::string name;  // the relation's, or the canvasser's
  double boxes = 0;
  Date delivered;
  std::string notes;
};
// In note-date order.
std::vector<DeliveredNote> deliveredNotes(const DeliveredRequest& request);

// ---- goods of the notes back with the administration (BRGKIRIM)
struct ReturnedGoodsRequest {
  std::string kdcb;
  Date from, to;  // return memo dates
  int perPage = 55;
};
// In code order; boxes, packs and pieces split from the summed quantity.
std::vector<GoodsLine> returnedGoods(const ReturnedGoodsRequest& request);

// ---- a driver's realised receipts (LTTSJ)
struct ReceiptRequest {
  std::string driver;
  Date from, to;
  int perPage = 50;
};
struct ReceiptLine {
  std::string number;
  Date delivered;
  std::string city, name;
  Date date;  // the note's
  bool terkirim = false;
  double boxes = 0;
};
// The notes of the driver's memos planned in the period, in delivery-date order.
std::vector<ReceiptLine> receiptLines(const ReceiptRequest& request);

}  // namespace bjadi::dispatch
