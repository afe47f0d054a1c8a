// RTPMBJ: realising the production archive's request forms ("Retur PMBJ",
// kinds " 20" job and " 25" non-job) into branch P's stock and writing the
// quantity received back into the archive (archive_return_rules.h).
#include "base/dates.h"
#include "base/value.h"
#include "production/archive_return_rules.h"
#include "production/production.h"
#include "production/receipt_screen.h"
#include "store/access.h"
#include "ui/bantuan.h"
#include "ui/message.h"

namespace bjadi::production {

namespace {

// The form's lines; the REAL source of each kept in `form`.
bool loadForm(const ArchiveKind& kind, ArchiveForm& form, std::string& number, std::vector<NoteLine>& lines,
              Date& date, entry::DocumentNumber& docNumber) {
  // A '?' opens the RealHis browser seeded with the kind's code and the text before the '?'; a
  // cancelled or non-text pick blanks the number and refuses it.
  if (const size_t q = number.find('?'); q != std::string::npos) {
    base::Value v = ui::BANTUAN(store::db().select("RealHis"), 9, 1, 21, 78,
                                {"FORM", "NO_FORM", "TGL_JOB", "KODE", "NO_JOB", "TGL_FORM", "NO_URUT"}, {}, 0, 2,
                                kind.code + number.substr(0, q));
    number = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
    if (base::trim(number).empty()) return false;
  }
  // A blank number returns true without loading, which ends the screen.
  if (base::trim(number).empty()) return true;  // the screen ends
  const std::string shown = base::trim(number);
  form = readArchiveForm(kind, shown);
  // A number not in the archive is refused; a listed form without lines of this kind is refused
  // with the kind's title.
  if (!form.listed) {
    ui::PESAN("--== No. Form Tidak Ada ==--");
    return false;
  }
  if (form.lines.empty()) {
    ui::ALERT("-= No. Form " + shown + " bukan form PMBBJ " + kind.title + " =-", {"Enter"});
    return false;
  }
  // The whole form stays in `form` for the save; only its lines go to the screen for editing.
  lines = form.lines;
  openArchiveReturn(shown, docNumber);
  // The date becomes that of the first realised line; with none realised it stays as it was.
  for (const NoteLine& l : lines)
    if (l.realised) {
      date = l.realisedOn;
      break;
    }
  return true;
}

}  // namespace

void RTPMBJ(const std::string& kindCode, const std::string& title) {
  const ArchiveKind kind{kindCode, title};
  ArchiveForm form;
  ReceiptScreen spec;
  spec.title = "REALISASI PERMINTAAN BARANG JADI " + title;
  spec.kindShown = kind.shown();
  spec.listTitle = "RPMBJ";
  spec.unlockCode = "A";
  spec.showStockLeft = true;
  spec.pickFields = {"KODE", "NAMA", "JUMLAH"};
  spec.pickHeadings = {"Kode", "Nama", "Jumlah"};
  spec.defaultDate = [] { return base::today(); };
  spec.openTables = openArchiveTables;
  spec.load = [&](std::string& number, std::vector<NoteLine>& lines, Date& date, entry::DocumentNumber& docNumber) {
    return loadForm(kind, form, number, lines, date, docNumber);
  };
  spec.save = [&](const std::string& number, const Date& date, const std::vector<NoteLine>& lines,
                  const std::string& nik, entry::DocumentNumber& docNumber, store::MovementSaveHooks hooks) {
    // The save works on a copy of the form last loaded with the edited lines put in, so `form`
    // keeps what was read; this needs load to have run for the same number.
    ArchiveForm edited = form;
    edited.lines = lines;
    return saveArchiveReturn(number, date, edited, nik, docNumber, std::move(hooks));
  };
  runReceiptScreen(spec);
}

}  // namespace bjadi::production
