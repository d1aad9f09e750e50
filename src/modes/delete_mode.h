// Removing the charge under the pointer.
#pragma once

// Returns after one removal or when the user cancels.
void DeleteMode();
