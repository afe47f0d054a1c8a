#include "lookups/lookups.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::lookups {

namespace {

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

}  // namespace

bool GETCB(std::string& code, std::string& value, std::string& name) {
  dbf::Session& session = store::db();
  store::KeepCurrentArea keep(session);
  dbf::Area& setup = session.select("SETUP");
  store::UseOrder byKey(setup, "SETUP");
  // The whole key must match: a short code must not pass for an office
  // because some longer SETUP key ("CABANG...") begins with it.
  const std::string office = trimmed(code);
  if (office.empty() || !store::seekLive(setup, store::padToField(setup, "SETUP", office)))
    return false;
  value = setup.str("KET");
  if (store::seekLive(setup, store::padToField(setup, "SETUP", "CBNG" + office))) {
    const std::string ket = setup.str("KET");
    name = ket.size() > 10 ? ket.substr(10, 20) : std::string();
  }
  return true;
}

}  // namespace bjadi::lookups
