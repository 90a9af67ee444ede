/*
 * Opens the device catalogue tables as typed XML elements and supplies the built-in texts of the
 * same tables. The loaders differ only in the element type and the root tag they hand to
 * loadDocument, and the two must stay paired. The built-in texts come from the program's own Qt
 * resources and so need no data folder, while the multi-address query loads the model table of
 * that folder again at each call.
 */
#include "documents/catalogue/catalogue.h"

#include <QFile>
#include <algorithm>

#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"

namespace cataloguedoc {

namespace {

QString builtInTable(const char* fileName) {
  QFile file(QStringLiteral(":/catalogue/") + QLatin1String(fileName));
  // Opened without the Text flag, so the CR LF line ends of the table are kept on every platform.
  if (!file.open(QIODevice::ReadOnly)) {
    throw QuenbyError(QStringLiteral("The built-in table %1 is missing").arg(fileName));
  }
  return QString::fromLatin1(file.readAll());
}

}  // namespace

TXMLModelsType LoadModels(const QString& fileName) {
  return loadDocument<TXMLModelsType>(fileName, "Models");
}
// The rows are tagged Model here as in the model table; the root tag is what tells the two files
// apart.
TXMLModelAddressType LoadModelAddress(const QString& fileName) {
  return loadDocument<TXMLModelAddressType>(fileName, "ModelAddress");
}
TXMLDeviceTypesType LoadDeviceTypes(const QString& fileName) {
  return loadDocument<TXMLDeviceTypesType>(fileName, "DeviceTypes");
}
TXMLDevTypeListsType LoadDevTypeLists(const QString& fileName) {
  return loadDocument<TXMLDevTypeListsType>(fileName, "DevTypeLists");
}
TXMLModelPropertiesType LoadModelProperties(const QString& fileName) {
  return loadDocument<TXMLModelPropertiesType>(fileName, "ModelProperties");
}
TXMLPropertyListsType LoadPropertyLists(const QString& fileName) {
  return loadDocument<TXMLPropertyListsType>(fileName, "PropertyLists");
}
TXMLPropertyTypesType LoadPropertyTypes(const QString& fileName) {
  return loadDocument<TXMLPropertyTypesType>(fileName, "PropertyTypes");
}
TXMLPropertyValuesType LoadPropertyValues(const QString& fileName) {
  return loadDocument<TXMLPropertyValuesType>(fileName, "PropertyValues");
}

// Rows of (ModelID, NumberAddresses) reading (7, 2), (3, 2), (7, 2), (5, 1) give 3, 7: the second
// 7 is a variant of the same hardware and is skipped, and 5 takes a single address.
QList<int> MultiAddressModelIDs() {
  const TXMLModelsType models = LoadModels(VexoFiles().ModelsFile());
  QList<int> ids;
  for (int i = 0, n = models.Count(); i < n; ++i) {
    const TXMLModelType model = models.Get_Model(i);
    if (model.Get_NumberAddresses() > 1 && !ids.contains(model.Get_ModelID())) {
      ids.append(model.Get_ModelID());
    }
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

QString DefaultModelsDocument() { return builtInTable("tblModels.XML"); }
QString DefaultModelsSeftiDocument() { return builtInTable("tblModelsSefti.XML"); }
QString DefaultModelAddressDocument() { return builtInTable("tblModelAddress.XML"); }
QString DefaultDeviceTypesDocument() { return builtInTable("tblDeviceTypes.XML"); }
QString DefaultDevTypeListsDocument() { return builtInTable("tblDeviceTypeLists.XML"); }
QString DefaultModelPropertiesDocument() { return builtInTable("tblModelProperties.XML"); }
QString DefaultPropertyListsDocument() { return builtInTable("tblPropertyLists.XML"); }
QString DefaultPropertyTypesDocument() { return builtInTable("tblPropertyTypes.XML"); }
QString DefaultPropertyValuesDocument() { return builtInTable("tblPropertyValues.XML"); }

}  // namespace cataloguedoc
