// The pick lists of the dispatch desk's forms: the documents of a form and
// the combined groups, each opened by a "?" typed after an optional start.
#pragma once

#include <string>

namespace bjadi::dispatch {

enum class DocumentColumn { Form = 1, Invoice = 2 };

// When `typed` holds a "?": the list of documents ("Form", "Invoice",
// "Relasi", "Tanggal", "Sales", and "cetak" when asked) from form + the
// text before the "?"; `typed` becomes the chosen column's value (blank on
// Esc). Without a "?" it is left as it is.
void pickDocument(std::string& typed, const std::string& form, DocumentColumn column, bool withPrinted = false);

// The same over the combined groups ("Form", "nomor", "invoice",
// "Tanggal"); `typed` becomes the chosen group number.
void pickGroup(std::string& typed, const std::string& form);

}  // namespace bjadi::dispatch
