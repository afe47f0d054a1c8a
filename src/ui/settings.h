// The saved-settings stack of the pop-up menus: cursor row and column,
// cursor visibility, current colour and the whole screen.
#pragma once

namespace bjadi::ui {

void SAVESETTING();
// Pops and applies the last saved entry; nothing when the stack is empty.
void RESTSETTING();
int savedSettingsDepth();

}  // namespace bjadi::ui
