// A file error met by a screen (open, lock, write, disk full) told to the
// operator in one line; the screen stays as it was.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace bjadi::ui {

// "File KSTOCK.DBF tidak bisa ditulis (hanya bisa dibaca)" and the like,
// at most 78 characters.
std::string fileErrorText(const std::exception& e);

// Shows fileErrorText, followed by `hint` (what the operator may do now),
// on the message line in yellow on red and waits for a key.
void showFileError(const std::exception& e, std::string_view hint = {});

}  // namespace bjadi::ui
