// The field kept in step with the host: the table filled from the layout
// of charges the host started the program with, and the host kept told of
// the charges on the field, so that it can hand the field on (a link) or
// bring it back.
#pragma once
#include "field/charge_table.h"

// The charges the host was last told of.
extern ChargeTableRecord HostLayout;

// Fills the charge table from the starting layout, checked as charges
// placed by hand are; a layout with a fault is refused (the host may end
// the program then) and the table stays empty. The host is given the same
// check for the layouts it is handed later.
void TakeStartingLayout();
// Tells the host the charges on the field when they differ from what it
// was last told. Called on every pass of the main loop, so that the
// demonstration's borrowed charges, given back before it returns, never
// reach the host.
void KeepHostLayoutInStep();
