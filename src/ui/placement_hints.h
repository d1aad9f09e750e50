// The hints of the main loop, where charges are placed.
#pragma once
#include "platform/cp866.h"

// The placement hints' first line, which the demonstration writes too on
// its way back.
inline constexpr cp866::Text MenuAndExitHint = "F10 - меню ▌ Alt-X - выход в DOS";

// HintBar with the placement hints; the caller hides the pointer around it.
void PlacementHints();
// The same with the pointer hidden around it.
void ShowPlacementHints();
