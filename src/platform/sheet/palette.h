// The classic 56-colour palette of spreadsheet colour indexes.
#pragma once

#include <cstdint>

namespace bjadi::sheet {

// RGB (0xRRGGBB) of a colour index 1..56; black for anything else.
uint32_t paletteColour(int index);

}  // namespace bjadi::sheet
