// The action table of the main menu: the code behind each action name of
// the menu tree. An operation joins the menu by adding one line to the
// table in menu_actions.cpp.
#pragma once

#include <functional>
#include <string_view>

namespace bjadi::shell {

using MenuAction = std::function<void()>;

// The operation behind an action name; empty while it is not built.
MenuAction menuAction(std::string_view name);
// Runs the action, or tells the operator that it is not available yet.
void runMenuAction(std::string_view name);

inline constexpr const char* kNotYetAvailable = "Menu ini belum tersedia";

// The "MEMORANDUM" pop-up menu and its four sub-menus.
void MEMORANDUM();

}  // namespace bjadi::shell
