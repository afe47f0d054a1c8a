// The parameter box of the realisation variance reports (HP3, HP4, HP5).
#pragma once

#include <string>

#include "production/realisation_variance.h"

namespace bjadi::production {

struct VarianceFormFields {
  bool code = true;   // "Kode Barang"
  bool flags = true;  // "Belum Realisasi" and "Dalam Box"
};

// Reads the box into `request`; false on Esc. A period out of order or no
// lines per page is refused in the box.
bool readVarianceForm(const std::string& title, VarianceFormFields fields, VarianceRequest& request);

}  // namespace bjadi::production
