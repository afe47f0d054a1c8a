/*
 * Turns an exception from a screen's file work into a one-line Indonesian message and shows it.
 * cause maps substrings of what() to a short cause, and the checks run in order with the first
 * match winning. The file name is added only when the exception is a dbf::Error. showFileError
 * adds the hint when it fits and shows the text with PESAN.
 */
#include "ui/file_error.h"

#include <string_view>
#include <system_error>

#include "platform/dbf/dbf.h"
#include "ui/message.h"

namespace bjadi::ui {
namespace {

bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The cause in Indonesian, from the engine's or the system's wording.
std::string cause(std::string_view what) {
  // Order matters. Example: a text with both "tidak ditemukan" and "indeks" reports "tidak
  // ditemukan".
  if (has(what, "No space left") || has(what, "Disk quota")) return "disk penuh";
  if (has(what, "hanya bisa dibaca") || has(what, "hanya dapat dibaca") || has(what, "Read-only") ||
      has(what, "Permission denied") || has(what, "Bad file descriptor"))
    return "hanya bisa dibaca";
  if (has(what, "tidak ditemukan") || has(what, "No such file")) return "tidak ditemukan";
  if (has(what, "bukan tabel yang sah") || has(what, "indeks")) return "rusak, jalankan reindex";
  if (has(what, "gagal membuka")) return "tidak bisa dibuka";
  return "gagal baca/tulis";
}

}  // namespace

std::string fileErrorText(const std::exception& e) {
  std::string name;
  if (const auto* d = dynamic_cast<const dbf::Error*>(&e)) name = d->file().filename().string();
  std::string text = name.empty() ? "Data tidak bisa ditulis (" + cause(e.what()) + ")"
                                  : "File " + name + " tidak bisa dipakai (" + cause(e.what()) + ")";
  // Cut to 78 characters, even in the middle of the cause.
  if (text.size() > 78) text.resize(78);
  return text;
}

void showFileError(const std::exception& e, std::string_view hint) {
  std::string text = fileErrorText(e);
  // The hint is either added whole or, when the total would pass 80, left out entirely.
  if (text.size() + hint.size() <= 80) text += hint;
  PESAN(text, "gr+/r");
}

}  // namespace bjadi::ui
