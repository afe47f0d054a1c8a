/*
 * Sends report-screen notices to the UI message routine in one fixed colour pair.
 */
#include "output/notice.h"

#include "ui/message.h"

namespace bjadi::output {

int notice(const std::string& text) { return ui::PESAN(text, "Gr+/r"); }

}  // namespace bjadi::output
