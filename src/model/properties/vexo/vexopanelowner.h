#pragma once

// What the panel settings object asks of its owner, the addressable panel object, beyond the
// property relay: the panel's correlation groups. The panel object is the QObject parent of
// its property objects and implements this interface.

#include "model/properties/propbase.h"

class TPropVexoCorrelation;

class TVexoPanelOwner : public TPropOwner {
 public:
  // The number of correlation group objects of the panel.
  virtual int GetNumCorrelation() = 0;
  // The group object at 0-based Idx.
  virtual TPropVexoCorrelation* GetCorrelation(int Idx) = 0;
};
