#include "store/stock/document_rules.h"

#include "store/stock/warehouses.h"

namespace bjadi::store {
namespace {

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::string documentRefusal(const MovementDocument& doc) {
  bool anyLine = false;
  for (const MovementLine& line : doc.lines) {
    if (line.keluar < 0 || line.masuk < 0) return NEGATIVE_QUANTITY;
    if (blank(line.kode) || (line.keluar == 0 && line.masuk == 0)) continue;
    anyLine = true;
    if (std::string why = warehouseRefusal(line.gudang); !why.empty()) return why;
  }
  return anyLine ? std::string() : std::string(EMPTY_DOCUMENT);
}

}  // namespace bjadi::store
