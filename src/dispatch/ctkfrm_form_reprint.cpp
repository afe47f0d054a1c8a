// CTKFRM: the goods-handover proof printed again for a range of documents
// of one form ("Cetak Form"). No sign-in; nothing is written.
#include "base/value.h"
#include "dispatch/combined_forms.h"
#include "dispatch/dispatch.h"
#include "dispatch/document_pick.h"
#include "entry/entry_tables.h"
#include "output/cetlapor.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "reports/paged_report.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::dispatch {

using base::trim;

namespace {

// GETNOMOR: the number must be a document of the form; the "to" number,
// when given, follows the "from" number.
bool numberOnFile(std::string& number, const std::string& form, std::string* to) {
  // The typed number is first offered to the pick list when it holds a "?". It is then padded to
  // twenty places before the header is sought.
  pickDocument(number, form, DocumentColumn::Invoice, true);
  number = base::pad(trim(number), 20);
  if (!seekDocument(form, number)) {
    ui::PESAN("Nomor " + trim(number) + " tidak ada dengan form " + trim(form));
    return false;
  }
  // Only the "from" field passes `to`, so a valid "from" number also pre-fills "s/d Nomor" with
  // itself.
  if (to) *to = number;
  return true;
}

void printProof(const FormPage& page) {
  reports::SeriesSink sink;
  // Nothing is printed when the sink has no base name.
  if (sink.base().empty()) return;
  sink.beginPage(1);
  for (const auto& l : page.lines) sink.write(l);
  sink.endPage();
  output::CETLAPOR(sink.base(), page.width, sink.pages(), " CETAK FORM ", 1);
}

}  // namespace

void CTKFRM() {
  const std::optional<char> branch = combinedBranch();
  // openCombinedTables closes its own tables on failure, so returning here leaves nothing open.
  if (!branch || !openCombinedTables(*branch)) return;
  auto& con = console::screen();
  std::string form(5, ' '), from(20, ' '), to(20, ' ');
  for (;;) {
    const std::string box(con.pick("Gr+/b", "W/n"));
    ui::ISHADOW(5, 21, 12, 57, box);
    con.say(6, 22, "            Cetak Form             ", box);
    con.say(8, 22, "  Kode Form : .....", box);
    con.say(9, 22, "      Nomor : ....................", box);
    con.say(10, 22, "  s/d Nomor :", box);
    const std::string colour(con.pick("W+/b,Gr+/r", "W/n,W+/n"));
    std::vector<ui::GetField> fields = {
        {8, 36, &form, "@!", colour, [&] {
           // The form is uppercased and padded to five places, as numberOnFile and seekDocument
           // use it.
           form = base::pad(base::upper(trim(form)), 5);
           return true;
         }, {}, 5},
        {9, 36, &from, "@!", colour, [&] { return numberOnFile(from, form, &to); }, {}, 20},
        {10, 36, &to, "@!", colour, [&] {
           if (!numberOnFile(to, form, nullptr)) return false;
           // This is a character comparison of the two padded twenty-place strings, so "10" sorts
           // before "9".
           if (to >= from) return true;
           ui::PESAN("s/d Nomor tidak boleh lebih kecil dari Nomor");
           return false;
         }, {}, 20}};
    // The screen repeats until Esc; only then are the tables closed.
    if (ui::READ(fields) == console::key::ESC) break;
    // A zero count from reprintRun means nothing in the range was printed, and the operator is
    // told.
    if (reprintRun(form, from, to, printProof) == 0) ui::PESAN("Nomor " + trim(from) + " belum pernah dicetak");
  }
  entry::closeTables();
}

}  // namespace bjadi::dispatch
