#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "output/margins.h"
#include "output/page_range.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/stock/journalled_save.h"

namespace bjadi::output {
namespace {

constexpr char kSetupRole = 'T';  // SETUP in the save journal

std::string fixed(double v, int width, int decimals) {
  double scale = std::pow(10.0, decimals);
  double r = std::round(std::fabs(v) * scale) / scale * (v < 0 ? -1 : 1);  // half away from zero
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, r);
  std::string s = buf;
  if (static_cast<int>(s.size()) > width) s = std::string(static_cast<size_t>(width), '*');
  return s;
}

}  // namespace

std::string marginRowKey(std::string_view hostName) {
  return "\xEE" + std::string(hostName.substr(0, 9));
}

std::string marginRowKey() {
  char host[HOST_NAME_MAX + 1] = {};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return marginRowKey(host);
}

std::string formatMarginRow(const Margins& m) {
  return fixed(m.left, 5, 2) + fixed(m.right, 5, 2) + fixed(m.top, 5, 2) + fixed(m.bottom, 5, 2) +
         fixed(m.linesLandscape, 2, 0) + fixed(m.linesPortrait, 2, 0);
}

Margins parseMarginRow(std::string_view ket) {
  auto part = [&](size_t pos, size_t len) { return pos < ket.size() ? ket.substr(pos, len) : std::string_view(); };
  Margins m;
  m.left = leadingNumber(part(0, 5));
  m.right = leadingNumber(part(5, 5));
  m.top = leadingNumber(part(10, 5));
  m.bottom = leadingNumber(part(15, 5));
  m.linesLandscape = static_cast<int>(leadingNumber(part(20, 2)));
  m.linesPortrait = static_cast<int>(leadingNumber(part(22, 2)));
  return m;
}

Margins currentMargins() {
  const auto& s = base::state();
  return {s.NLEFTMARGIN, s.NRIGHTMARGIN, s.NTOPMARGIN, s.NBOTTOMMARGIN, static_cast<int>(s.NBARISLAND),
          static_cast<int>(s.NBARISPORT)};
}

void setCurrentMargins(const Margins& m) {
  auto& s = base::state();
  s.NLEFTMARGIN = m.left;
  s.NRIGHTMARGIN = m.right;
  s.NTOPMARGIN = m.top;
  s.NBOTTOMMARGIN = m.bottom;
  s.NBARISLAND = m.linesLandscape;
  s.NBARISPORT = m.linesPortrait;
}

bool saveMarginRow(const Margins& m) {
  try {
    if (!store::BUKAFILE("SETUP", false, 5, "SETUP")) {
      store::db().closeAll();
      return false;
    }
    dbf::Area& setup = store::db().select("SETUP");
    setup.attachIndex("SETUP");
    // The whole key, padded to the field: a short computer name must not
    // pick up the row of a longer name that begins with it.
    std::string key = marginRowKey();
    const int field = setup.fieldIndex("SETUP");
    const size_t width = field >= 0 ? setup.fields()[static_cast<size_t>(field)].width : key.size();
    key.resize(std::max(key.size(), width), ' ');
    const std::string ket = formatMarginRow(m);
    // Through the save journal like every other SETUP row: a workstation
    // stopped between the row and its key leaves the next start a row to
    // finish, its key included. Looked up under the save lock, so that two
    // saves of this computer's row never append it twice.
    store::saveRecordsJournalledIn(setup.path().parent_path(), kSetupRole, setup, [&] {
      std::vector<store::SaveStep> steps;
      if (setup.seek(key))
        steps.push_back(store::writeStep(kSetupRole, setup.recno(), {{"KET", ket}}));
      else
        steps.push_back(store::appendStep(kSetupRole, 1, {{"SETUP", key}, {"KET", ket}}));
      return steps;
    });
  } catch (const dbf::Error&) {
    // No setup table here: the settings hold for this run only.
    store::db().closeAll();
    return false;
  }
  store::db().closeAll();
  return true;
}

}  // namespace bjadi::output
