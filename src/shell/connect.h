// The connection step of start-up: the connection file, the connection
// form, and the data root.
#pragma once

#include <filesystem>
#include <string>

namespace bjadi::shell {

// Reads one line of keys at a fixed position: printable keys are appended,
// Backspace removes, Enter ends, Esc empties and ends. `masked` draws one
// "*" per character (the password field).
std::string ENTERPASWORD(int row, int col, std::string_view colour, bool masked = false);

// The connection form: asks server, directory, user and password, writes
// the connection file into `startDir`, and returns the values trimmed.
// False (nothing written) when the server or the directory is empty.
bool SETCONNECTIONDATA(std::string& server, std::string& user, std::string& password, std::string& directory,
                       const std::filesystem::path& startDir);

// Reads the connection file of `startDir` (or runs the form when there is
// none), checks that the data root can be read, and sets _SERVER and
// _DRVDATA. Tells the operator what is wrong and returns false otherwise.
// The data share itself is mounted by the system, never by this program.
bool connectionStep(const std::filesystem::path& startDir);

}  // namespace bjadi::shell
