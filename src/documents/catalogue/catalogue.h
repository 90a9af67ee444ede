#pragma once

#include <QList>
#include <QString>

#include "documents/xml/xmlelement.h"

// The device catalogue tables: which models exist and how many loop addresses each takes, which
// device types each address may take, the panel-side settings of every pair of model and device
// type, and the optional properties (sensitivity, pre-alarm, verification, base, alternate
// operation) each pair offers. One file per table in the data folder; every row is an empty
// element carrying only attributes. The program writes the built-in tables (the Default...
// texts below) and never saves them.
//
// Integer attributes are value reads (a missing, empty or non-numeric one fails), texts are
// text reads.
namespace cataloguedoc {

// A row of "tblModels.XML" or "tblModelsSefti.XML".
class TXMLModelType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(ModelID, Int, Value)       // shared by the variants of one hardware model
  QUENBY_XML_ATTR(PanelModelID, Int, Value)  // the TDeviceModel ordinal; the row's key
  QUENBY_XML_ATTR(SlideSwitch, Int, Value)
  QUENBY_XML_ATTR(Brand, Int, Value)  // 1 Tarn series, 2 Drosk series, 4 every series, 0 none
  QUENBY_XML_ATTR(Name, Ansi, Text)   // shown in the model choice list
  QUENBY_XML_ATTR(Detector, Int, Value)
  QUENBY_XML_ATTR(NumberAddresses, Int, Value)
  QUENBY_XML_ATTR(FamilyType, Int, Value)
  QUENBY_XML_ATTR(HardwareType, Int, Value)
  QUENBY_XML_ATTR(ModelName, Ansi, Text)
};

class TXMLModelsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Model, TXMLModelType)
};

// "tblModelAddress.XML": the device-type list of each address of a model. Its rows have the
// tag Model, like those of the model table, but are another element.
namespace modeladdress {

class TXMLModelType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(ModelID, Int, Value)
  QUENBY_XML_ATTR(Address, Int, Value)  // 1 for the device's own address
  QUENBY_XML_ATTR(DevTypeListID, Int, Value)
  // 0 own list; 1 the list is the match key of the type chosen at address 1; 2 marks the
  // address the other one depends on.
  QUENBY_XML_ATTR(DependentAddress, Int, Value)
  QUENBY_XML_ATTR(DefaultDeviceTypeID, Int, Value)
};

class TXMLModelAddressType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(Model, TXMLModelType)
};

}  // namespace modeladdress

using modeladdress::TXMLModelAddressType;

// A row of "tblDeviceTypes.XML". The rows stand in the order of their codes: the row at
// position i gives the display text of the TDeviceTypes value with ordinal i.
class TXMLDeviceType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(DeviceTypeID, Int, Value)
  QUENBY_XML_ATTR(DeviceType, Ansi, Text)
  QUENBY_XML_ATTR(UserDeviceType, Ansi, Text)
};

class TXMLDeviceTypesType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(DeviceType, TXMLDeviceType)
};

// A row of "tblDeviceTypeLists.XML". The rows of one list are consecutive.
class TXMLDevTypeListType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(DevTypeListID, Int, Value)
  QUENBY_XML_ATTR(DeviceTypeID, Int, Value)
  QUENBY_XML_ATTR(Market, Int, Value)      // 1 US, 2 Canada, 3 every market
  QUENBY_XML_ATTR(MatchKeyID, Int, Value)  // the list of the dependent address, or 0
  QUENBY_XML_ATTR(PanelModelID, Int, Value)
};

class TXMLDevTypeListsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(DevTypeList, TXMLDevTypeListType)
};

// A row of "tblModelProperties.XML": the settings of one pair of model code and device type.
// The file stores the last three attributes as AltActiveType, AltActive3Type, AltPersonality;
// the element declares them in the order its readers have always used. Only a row missing
// them would notice: a read appends a missing attribute at the end.
class TXMLModelPropertyType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(PanelModelID, Int, Value)
  QUENBY_XML_ATTR(DeviceTypeID, Int, Value)
  QUENBY_XML_ATTR(PropertyListID, Int, Value)
  QUENBY_XML_ATTR(OutputInput, Int, Value)  // 0 output, 1 input, 3 both
  QUENBY_XML_ATTR(Personality, Int, Value)
  QUENBY_XML_ATTR(ActiveType, Int, Value)
  QUENBY_XML_ATTR(Active2Type, Int, Value)
  QUENBY_XML_ATTR(Active3Type, Int, Value)
  QUENBY_XML_ATTR(TroubleType, Int, Value)
  QUENBY_XML_ATTR(ModTimer, Int, Value)
  QUENBY_XML_ATTR(AltActiveType, Int, Value)
  QUENBY_XML_ATTR(AltPersonality, Int, Value)
  QUENBY_XML_ATTR(AltActive3Type, Int, Value)
};

class TXMLModelPropertiesType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(ModelProperty, TXMLModelPropertyType)
};

// A row of "tblPropertyLists.XML". The rows of one list are consecutive.
class TXMLPropertyListType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(PropertyListID, Int, Value)
  QUENBY_XML_ATTR(PropertyTypeID, Int, Value)
  QUENBY_XML_ATTR(PropertySetID, Int, Value)
  QUENBY_XML_ATTR(DefaultIndex, Int, Value)  // an ordinal of the property's enumeration
};

class TXMLPropertyListsType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(PropertyList, TXMLPropertyListType)
};

// A row of "tblPropertyTypes.XML": Name is the device property's name with blanks for its
// underscores.
class TXMLPropertyType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(PropertyTypeID, Int, Value)
  QUENBY_XML_ATTR(Name, Ansi, Text)
};

class TXMLPropertyTypesType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(PropertyType, TXMLPropertyType)
};

// A row of "tblPropertyValues.XML". The rows of one pair of type and set are consecutive.
class TXMLPropertyValueType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(PropertyTypeID, Int, Value)
  QUENBY_XML_ATTR(PropertySetID, Int, Value)
  QUENBY_XML_ATTR(Index, Int, Value)  // an ordinal of the property's enumeration
  QUENBY_XML_ATTR(Name, Ansi, Text)
  QUENBY_XML_ATTR(Value, Int, Value)
};

class TXMLPropertyValuesType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ITEMS(PropertyValue, TXMLPropertyValueType)
};

// Open functions. A missing or unreadable file, or a root of another tag, fails with
// QuenbyError. LoadModels serves both model tables.
TXMLModelsType LoadModels(const QString& fileName);
TXMLModelAddressType LoadModelAddress(const QString& fileName);
TXMLDeviceTypesType LoadDeviceTypes(const QString& fileName);
TXMLDevTypeListsType LoadDevTypeLists(const QString& fileName);
TXMLModelPropertiesType LoadModelProperties(const QString& fileName);
TXMLPropertyListsType LoadPropertyLists(const QString& fileName);
TXMLPropertyTypesType LoadPropertyTypes(const QString& fileName);
TXMLPropertyValuesType LoadPropertyValues(const QString& fileName);

// The hardware models whose devices take more than one loop address (ModelID, ascending), from
// the model table of the data folder, as the linking of two-address devices after a read needs
// them. Fails as LoadModels does.
QList<int> MultiAddressModelIDs();

// The built-in tables: the texts written into the data folder (plain ASCII, CR LF line ends,
// no line end after the last line).
QString DefaultModelsDocument();
QString DefaultModelsSeftiDocument();
QString DefaultModelAddressDocument();
QString DefaultDeviceTypesDocument();
QString DefaultDevTypeListsDocument();
QString DefaultModelPropertiesDocument();
QString DefaultPropertyListsDocument();
QString DefaultPropertyTypesDocument();
QString DefaultPropertyValuesDocument();

}  // namespace cataloguedoc
