// "Simpan PDF": the series as a PDF file, one A4 page per report page,
// Courier at the operator's size, lines 10 points apart.
#pragma once

#include <string>

namespace bjadi::output {

// The file: the base without trailing blanks + "_pdf.pdf".
std::string pdfFileName(const std::string& base);

enum class PdfResult { Written, NoDocument, NotSaved };

// Writes pages 1..N of the series to the file; a report too wide for the
// page at `fontSize` is written smaller, so that no column is cut. NoDocument when the file
// cannot be written (nothing is begun), NotSaved when saving failed.
PdfResult writeSeriesPdf(const std::string& base, int pages, double fontSize, const std::string& file);

// The whole action: the font-size box, the file, the closing message.
void SAVETOPDF(const std::string& base, int pages);

}  // namespace bjadi::output
