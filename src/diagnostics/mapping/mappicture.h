#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/mapping/baserowsasread.h"
#include "diagnostics/mapping/mapobj.h"
#include "model/properties/deviceenums.h"
#include "model/properties/propenums.h"
#include "model/properties/propmeta.h"

class TPropDevice;

// What drawing a device's picture read of it: its type, and a detector's base, each only where
// the read took the owner's text without a failure. Reading either again, with nothing written
// meanwhile, stores the same value and changes nothing else: a pass over the map that drew the
// device may take them as read.
struct TMapPictureReads {
  bool typeRead = false;
  TDeviceTypes type{};
  bool baseRead = false;
  TDroskBaseType base{};
};

// What a read of one of the device's values gave, and whether it went without a failure the
// device counted (only a clean read may be taken as read by a later one).
template <class T>
struct TNotedRead {
  T value;
  bool clean;
};
template <class Device, class Read>
auto ReadNotingFailure(Device& device, Read read) -> TNotedRead<decltype(read())> {
  const int failures = device.RelayFailures();
  auto value = read();
  return {std::move(value), device.RelayFailures() == failures};
}

// The texts the devices of one pass over a map store for their type, a detector's base and their
// model, each with the value a clean read of it gave. Where the panel reads such a value as the
// stored text alone, two devices of one class storing one text read one value; a device storing
// a text read so already, which holds that value as its read would leave it (a base's rows laid
// out for it), would store what it holds again and change nothing: its read need not be made.
// Only for one pass: nothing kept is ever taken without the device's own stored text and held
// value.
class TMapStoredTexts {
 public:
  // The type or base the device's read would give and keep, without reading; false where it
  // is to be read.
  bool knownType(TPropDevice& device, TDeviceTypes& type);
  bool knownBase(TPropDevice& device, TDroskBaseType& base);
  // A read of the device took its stored text cleanly as `value`.
  void noteType(TPropDevice& device, TDeviceTypes value);
  void noteBase(TPropDevice& device, TDroskBaseType value);
  // The model as its text, as GetPropValue("Model") gives it; read unless known as above, a
  // clean read noted.
  QString modelText(TPropDevice& device);
  // The model as a cell shows it: DisplayValue of modelText. A device whose value texts are
  // another's, unchanged, shows a model text as the other showed it, where showing it there added
  // no text.
  QString modelShown(TPropDevice& device);

 private:
  template <class T>
  struct Learned {
    const void* table;
    std::string text;
    T value;
  };
  template <class T>
  static const Learned<T>* find(const std::vector<Learned<T>>& learned, const void* table,
                                std::string_view text);
  template <class T>
  static void note(std::vector<Learned<T>>& learned, TPropDevice& device, const char* text,
                   T value);
  std::vector<Learned<TDeviceTypes>> types_;
  std::vector<Learned<TDroskBaseType>> bases_;
  std::vector<Learned<TDeviceModel>> models_;
  // Whether a detector holding a learned base has its rows as reading it lays them.
  TBaseRowsAsRead baseRows_;
  // The model texts shown, each with the value texts that showed it, held, as baseRows_ holds metadata.
  struct Shown {
    TPropTextList texts;
    QString model;
    QString shown;
  };
  std::vector<Shown> shown_;
};

// The picture of a device on the loop map, by what it does: a detector, a heat detector, a
// sounder (a detector on a sounder base, a module driving horns or strobes), a relay module,
// or any other module. With `reads`, notes there what it read of the device; with `texts`, a
// read that would change nothing is not made (see TMapStoredTexts), and a clean read is noted.
TMapPicture MapPictureOf(TPropDevice& device, TMapPictureReads* reads = nullptr,
                         TMapStoredTexts* texts = nullptr);
