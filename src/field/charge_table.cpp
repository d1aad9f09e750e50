#include "field/charge_table.h"

ChargeTableRecord ChargeTable;
