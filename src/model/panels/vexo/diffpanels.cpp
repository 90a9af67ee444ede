/*
 * Defines both shared panel pointers, null until a comparison sets them.
 */
#include "model/panels/vexo/diffpanels.h"

TVexoPanel* DiffActualPanel = nullptr;
TVexoPanel* DiffExpectedPanel = nullptr;
