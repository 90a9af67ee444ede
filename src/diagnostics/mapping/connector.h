#pragma once

// One cell of wiring of a loop map. Its code (WireStyle) tells the window which wire to draw:
//   0 above the only child            5 above the first of several children
//   1 a run between two siblings      6 as 5, on a balanced end-of-line path turning down
//   2 above a middle child            7 as 5, crossed by such a path running on
//   3 as 2, on a balanced end-of-line path turning down
//   4 as 2, crossed by such a path running on
//   8 above the last of several children
//   9 between the addresses of a device of several addresses

#include "model/properties/propbase.h"

class TConnector : public TPropBase {
 public:
  // A line of the map the program draws, not a value of the project.
  bool heldByUserRights() const override { return false; }
  enum Code {
    OnlyChild = 0,
    Run = 1,
    Tee = 2,
    TeeEolDown = 3,
    TeeEolAcross = 4,
    FirstChild = 5,
    FirstChildEolDown = 6,
    FirstChildEolAcross = 7,
    LastChild = 8,
    MultiLink = 9,
  };

  explicit TConnector(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TConnector, TPropBase,
      (int, Addr),        // the object whose children the wire serves
      (int, Child),       // the child below the cell; 0 for a run between siblings
      (int, Row),
      (int, Col),
      (int, WireColor),
      (int, WireStyle))
  // clang-format on
  QUENBY_DECLARES_META(TConnector)
};
