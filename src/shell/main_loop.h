// The main loop: the user roams the field and places charges; the menu and
// the modes are entered from here and return here.
#pragma once

[[noreturn]] void PlacementMode();
