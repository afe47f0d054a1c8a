// The parameter box of the realisation variance reports (HP3, HP4, HP5).
#pragma once

#include <optional>
#include <string>

#include "production/realisation_variance.h"

namespace bjadi::production {

struct VarianceFormFields {
  bool code = true;   // "Kode Barang"
  bool flags = true;  // "Belum Realisasi" and "Dalam Box"
};

// The start of every variance report: the guard ("L", level 2), the tables
// (with the archive or without), and the request of today for the kind,
// without prices for the warehouse department. Nothing (tables closed) when
// the screen must return.
std::optional<VarianceRequest> startVarianceReport(const std::string& kind, bool archive);

// Reads the box into `request`; false on Esc. A period out of order or no
// lines per page is refused in the box.
bool readVarianceForm(const std::string& title, VarianceFormFields fields, VarianceRequest& request);

}  // namespace bjadi::production
