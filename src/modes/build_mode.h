// Tracing equipotential lines from points the user picks.
#pragma once

// Returns when the user leaves with ESC or the right button, with the
// traced lines cleared away and the placement hints back.
void BuildMode();
