// The description page, then the demonstration of four lines around three
// fixed charges.
#pragma once

// Gives the user's charges back and returns with the field redrawn and the
// placement hints shown.
void DemoMode();
