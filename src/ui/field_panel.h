// The field panel redrawn from scratch, as every floor that clears the
// field does; it wipes any traced lines.
#pragma once

// The panel filled grey with its raised frame drawn again; leaves the
// solid grey fill that DrawCharge relies on. The caller hides the pointer.
void ClearFieldPanel();
// The cleared panel with the grid and every charge of the table on it.
void RedrawField();
