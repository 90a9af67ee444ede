#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "documents/transforms/dataset.h"
#include "documents/xml/xmldocument.h"

// A transformation file that reads an XML document into a dataset. The file holds, in its
// `Transform` element, one `SelectEach` per dataset (rows are the elements a backslash path
// reaches, in document order) with a `Select` per field (an attribute of the row element, or
// of the first element a relative path reaches), and in its `Skeleton` the data-packet
// description that fixes the dataset's field names, types, widths and nesting.
//
// Reading: an absent attribute, or an element that is not there, gives a null field; a
// string field carries the attribute text whole; an i4 or i2 field carries the decimal value
// of its attribute (an empty attribute gives null). A field that no Select fills stays null.
class XmlTransform {
 public:
  // Reads a transformation file. A file that cannot be read or is not well-formed, a file
  // whose direction is not "ToCds", and a file whose selections do not fit its skeleton
  // fail with a QuenbyError naming the file.
  static XmlTransform load(const QString& fileName);
  // The same for a text in memory; `name` is used in messages.
  static XmlTransform parse(const QByteArray& text, const QString& name);

  // The fields of the dataset it makes.
  const FieldDefs& fieldDefs() const;

  // The document's dataset. A number that is not a decimal integer in the range of its field
  // fails with a QuenbyError naming the field, the value and the transformation.
  Dataset read(const XmlDocument& document) const;
  // Reads the data file (XmlDocument::load) and then its dataset.
  Dataset readFile(const QString& dataFile) const;

  struct Plan;

 private:
  static std::shared_ptr<const Plan> makePlan(const XmlDocument& document, const QString& name);
  explicit XmlTransform(std::shared_ptr<const Plan> plan) : plan_(std::move(plan)) {}
  std::shared_ptr<const Plan> plan_;
};

// Opens a data file through a transformation file, as a report's data feed does.
Dataset OpenTransformedDataset(const QString& transformFile, const QString& dataFile);

// Opens a diagnostic look-up table by name ("LoopStatus_Lookup"): the data file is the name
// followed by ".XML", the transformation the name followed by "_FromXML.XTR", both in the
// data folder. When the set has a field `BitPosition`, `ID` or `Value`, that field becomes
// its key. The table is read only.
Dataset OpenLookupTable(const QString& name);
