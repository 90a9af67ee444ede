#include "diagnostics/mapping/connector.h"

// A connector is a cell of a drawing, never shown in the inspector.
QUENBY_PROPERTY_META(TConnector, meta) {}

TConnector::TConnector(QObject* owner) : TPropBase(owner) {}
