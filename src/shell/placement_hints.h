// The hints of the main loop, where charges are placed.
#pragma once

// HintBar with the placement hints; the caller hides the pointer around it.
void PlacementHints();
// The same with the pointer hidden around it.
void ShowPlacementHints();
