#pragma once

// One cell of a loop map that holds the panel or a device.

#include <QStringList>

// What a cell's picture shows: the panel, or the kind of device at the address.
enum class TMapPicture { Panel, Detector, Heat, Module, Relay, Sounder };

class TMapObj {
 public:
  // Short address of the next object toward the panel; -1 for the panel and for an object
  // known only as somebody's next object.
  int Parent = 0;
  // Short address of the device; 0 for the panel.
  int Addr = 0;
  int Row = 1;
  int Col = 1;
  int Level = 0;
  // -1: a device of one address; 0: the main address of a device of several addresses; above
  // 0: a further address, holding the short address of the main one.
  int SubModule = -1;
  // Cell colour (red in the low byte), chosen by the window.
  int Color = 0xFFFFFF;
  bool IsDetector = false;
  bool IsModule = false;
  TMapPicture Picture = TMapPicture::Panel;

  // The objects whose Parent this is, in the order they were added.
  void AddAChild(int address) { fChildren.append(QString::number(address)); }
  int GetChildAddr(int index) const { return fChildren.at(index).toInt(); }
  int ChildrenCount() const { return static_cast<int>(fChildren.size()); }
  bool IsSubModule() const { return SubModule > 0; }
  bool IsMultiLinkModule() const { return SubModule == 0; }

 private:
  QStringList fChildren;
};
