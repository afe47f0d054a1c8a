/*
 * Shows text through ui::PESAN with a fixed colour attribute and returns its result.
 */
#include "report/notice.h"

#include "ui/message.h"

namespace bjadi::report {

int notice(const std::string& text) { return ui::PESAN(text, "Gr+/r"); }

}  // namespace bjadi::report
