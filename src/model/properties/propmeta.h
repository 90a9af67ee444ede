#pragma once

// Inspector metadata declared as rows of data and registered on a property object in one go,
// in a constructor:
//
//   RegisterMeta(*this, {
//       {.name = "Panel_Name", .caption = "Panel Name", .editor = TBaseType::btName,
//        .maxLength = 32, .lengthMessage = "Panel name must be less than 33 characters"},
//       {.name = "DST_Start_Hour", .minValue = 0, .maxValue = 23,
//        .rangeMessage = "value must be between %d and %d", .hidden = true},
//   });
//   RegisterValueTexts(*this, {{"Parity", {{"prNone", "None"}, {"prOdd", "Odd"}}}});
//
// Texts (captions, value texts, messages) are the system's English texts; they are passed
// through the run-time translation when they are registered, so the language active when the
// object is constructed applies.

#include <initializer_list>
#include <optional>

#include "model/properties/propbase.h"

struct TPropMetaRow {
  const char* name;
  const char* caption = nullptr;
  std::optional<TBaseType> editor = std::nullopt;
  std::optional<int> minLength = std::nullopt;
  std::optional<int> maxLength = std::nullopt;
  const char* lengthMessage = nullptr;  // kind Len
  std::optional<int> minValue = std::nullopt;
  std::optional<int> maxValue = std::nullopt;
  // Kind MaxVal when it holds one "%d" (filled with the maximum); kinds MinVal and MaxVal when
  // it holds two (filled with the minimum and the maximum).
  const char* rangeMessage = nullptr;
  bool hidden = false;
  bool disabled = false;
};

// The text shown for one value of an enumeration property.
struct TPropValueText {
  const char* value;
  const char* text;
  bool translated = true;  // false for fixed texts such as digits
};

struct TPropValueTexts {
  const char* name;
  std::initializer_list<TPropValueText> texts;
};

void RegisterMeta(TPropBase& object, std::initializer_list<TPropMetaRow> rows);
void RegisterValueTexts(TPropBase& object, std::initializer_list<TPropValueTexts> properties);
// Hides several properties in the order given.
void HideProps(TPropBase& object, std::initializer_list<const char*> names);

// A translatable text of the system, in the active language.
QString SystemText(const char* english);
