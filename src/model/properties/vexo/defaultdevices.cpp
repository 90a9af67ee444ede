#include "model/properties/vexo/defaultdevices.h"

#include <charconv>
#include <limits>
#include <optional>
#include <typeinfo>
#include <utility>

#include "documents/catalogue/catalogue.h"
#include "foundation/common/globals.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"
#include "model/properties/enumhidekeys.h"

TDefaultDevices* DefaultDevices = nullptr;

// The rows, read once when the tables are opened: a row missing an integer fails then, not
// halfway through applying the catalogue to a device.
struct TDefaultDevices::ModelRow {
  int ModelID, PanelModelID, Brand;
  QString Name;
  int Detector, NumberAddresses, FamilyType, HardwareType;
};

struct TDefaultDevices::ModelAddressRow {
  int ModelID, Address, DevTypeListID, DependentAddress, DefaultDeviceTypeID;
};

struct TDefaultDevices::DevTypeListRow {
  int DevTypeListID, DeviceTypeID, Market, MatchKeyID, PanelModelID;
};

// The hidden-list keys of the types of a device-type list, of Device_Type and of Operation.
struct TDefaultDevices::ListKeys {
  QStringList deviceTypes, operations;
};

namespace {

struct PropertyListRow {
  int PropertyTypeID, PropertySetID, DefaultIndex;
};

struct PropertyValueRow {
  int PropertyTypeID, PropertySetID, Index;
  QString Name;
};

// Keys are decimal numbers joined without a separator ("7612" for model 76, address 12), so
// that the tables must keep them apart as the panels' own tools do.
QString joined(int a, int b) {
  // Written once into one block: keys are made for every row read and every look-up.
  char text[2 * 12];
  char* end = std::to_chars(text, text + sizeof text, a).ptr;
  end = std::to_chars(end, text + sizeof text, b).ptr;
  return QString::fromLatin1(text, end - text);
}

// The group's text followed by the number, in one block.
QString numbered(const QString& group, int number) {
  char digits[12];
  const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  QString key;
  key.reserve(group.size() + (end - digits));
  key.append(group).append(QLatin1String(digits, end - digits));
  return key;
}

quint64 modelPropertyPair(int panelModel, int deviceType) {
  return (quint64(quint32(panelModel)) << 32) | quint32(deviceType);
}

// Every pair of non-negative numbers whose joined key (joined) is `key`: the key cut at each
// place into two decimal numbers as std::to_chars writes them (no leading zero but for 0
// itself), each within an int.
template <typename Each>
void forEachPairJoinedAs(const QString& key, Each each) {
  const auto number = [](QStringView digits, int& value) {
    if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == u'0'))
      return false;
    qint64 n = 0;
    for (const QChar c : digits) {
      if (c < u'0' || c > u'9') return false;
      n = n * 10 + (c.unicode() - u'0');
    }
    if (n > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(n);
    return true;
  };
  for (qsizetype cut = 1; cut < key.size(); ++cut) {
    int a = 0, b = 0;
    if (number(QStringView(key).left(cut), a) && number(QStringView(key).mid(cut), b)) each(a, b);
  }
}

template <typename Key, typename Row>
void addUnique(QHash<Key, Row>& dictionary, const Key& key, Row row) {
  if (dictionary.contains(key)) throw QuenbyError(QStringLiteral("Duplicates not allowed"));
  dictionary.insert(key, std::move(row));
}

// Positions within runs of rows of one group: 1 for the first row of a run, counting on while
// the group stays the same. A group split into two runs repeats its first key.
class RunCounter {
 public:
  QString next(const QString& group) {
    position_ = group == group_ ? position_ + 1 : 1;
    group_ = group;
    return numbered(group, position_);
  }

 private:
  QString group_;
  int position_ = 0;
};

// Calls `visit` with each row of the run keyed group + 1, group + 2, ... until a position is
// missing; stops early when `visit` answers true.
template <typename Row, typename Visit>
void walkRun(const QHash<QString, Row>& dictionary, const QString& group, Visit visit) {
  for (int position = 1;; ++position) {
    const auto row = dictionary.constFind(numbered(group, position));
    if (row == dictionary.constEnd() || visit(*row)) return;
  }
}

constexpr int kTarnPhd = 51;  // Tarn_PHD
constexpr int kDroskPhs = 2;  // Drosk_PHS
constexpr int kInvalidDevice = 255;

bool isRziModel(int model) {
  for (int rzi : {73, 74, 76, 77, 78, 79, 85, 86}) {
    if (model == rzi) return true;
  }
  return false;
}

// The address a device stands at, and so its serial number, is not edited in the inspector.
void showAddressReadOnly(TPropBase& object, bool serialNumberToo) {
  object.Show(QStringLiteral("Device_Address"), true);
  object.Disable(QStringLiteral("Device_Address"));
  if (serialNumberToo) object.Disable(QStringLiteral("Serial_Number"));
}

bool hasFixedSerialNumber(int model) {
  return model == 73 || model == 74 || model == 78 || model == 79;
}

QString modelKey(int panelModelID) {
  return QStringLiteral("%1").arg(panelModelID, 3, 10, QLatin1Char('0'));
}

const QString kModel = QStringLiteral("Model");
const QString kDeviceType = QStringLiteral("Device_Type");
const QString kOperation = QStringLiteral("Operation");
const QString kAltOperation = QStringLiteral("AltOperation");

// Whether what the catalogue makes of an object's metadata may be kept for others: not with a
// visibility handler to tell, nor from metadata the object holds alone (nothing else could start
// from it).
bool canShareResult(const TPropBase& object) {
  return !object.OnVisibleUpdate && object.SharedMeta().constData()->ref.loadRelaxed() > 1;
}

}  // namespace

struct TDefaultDevices::Tables {
  std::vector<ModelRow> models;                         // in file order
  std::vector<QString> deviceTypeTexts;                 // UserDeviceType by position
  // What every device is given of the tables, made once for all of them: the value texts of
  // the device types (of Device_Type and Operation, one after the other per type, as a device
  // is given them; and of Device_Type only), the Model value text and hidden-list key of each
  // row of `models` (none for a model without a name), the hidden-list keys of the types of
  // each device-type list as they are first asked for, and the keys that hide every value of
  // an enumeration.
  std::vector<TPropTextList::Prepared> deviceTypeAndOperationTexts;
  std::vector<TPropTextList::Prepared> deviceTypeOnlyTexts;
  struct ModelChoice {
    QString key;
    TPropTextList::Prepared text;
  };
  std::vector<std::optional<ModelChoice>> modelChoices;
  QHash<int, ListKeys> listKeys;  // DevTypeListID
  TEnumHideKeyCache hideKeys;
  std::vector<DevTypeListRow> devTypeLists;             // in file order
  QHash<int, ModelRow> dicModels;                       // PanelModelID
  QHash<QString, ModelAddressRow> dicModelAddress;      // ModelID + Address
  QHash<int, int> dicDeviceTypes;                       // DeviceTypeID -> position
  QHash<QString, DevTypeListRow> dicDeviceTypeLists;    // DevTypeListID + position in its run
  QHash<QString, ModelPropertyRow> dicModelProperties;  // PanelModelID + DeviceTypeID
  // The same rows by the two numbers they were read with: every device a panel opens asks for
  // its row. A pair not held here is asked of the joined keys, which may still find the row of
  // another pair whose digits join alike.
  QHash<quint64, const ModelPropertyRow*> modelPropertiesByPair;
  QHash<int, QString> dicPropertyTypes;                 // PropertyTypeID -> Name
  QHash<QString, PropertyListRow> dicPropertyLists;     // PropertyListID + position in its run
  // PropertyTypeID + PropertySetID + position in the run of that pair
  QHash<QString, PropertyValueRow> dicPropertyValues;
};

TDefaultDevices::TDefaultDevices(QObject* owner, TCatalogueDeviceFactory& factory)
    : TPropBase(owner), factory_(factory), tables_(std::make_unique<Tables>()) {}

TDefaultDevices::~TDefaultDevices() {
  ClearDefaults();
  if (DefaultDevices == this) DefaultDevices = nullptr;
}

void TDefaultDevices::SetChannel(TChannel channel) {
  fChannel = channel;
  fBrand = channel == TChannel::Vexo_Tarn || channel == TChannel::Vexo_Fennic ? 1 : 2;
}

std::unique_ptr<TDefaultDevices::Tables> TDefaultDevices::ReadTables() {
  using namespace cataloguedoc;
  const TVexoFiles& files = VexoFiles();
  auto tables = std::make_unique<Tables>();
  Tables& t = *tables;

  const TXMLModelsType models =
      LoadModels(SeftiSensors ? files.ModelsFileSefti() : files.ModelsFile());
  const TXMLModelAddressType addresses = LoadModelAddress(files.ModelAddressFile());
  const TXMLModelPropertiesType properties = LoadModelProperties(files.ModelPropertiesFile());
  const TXMLDevTypeListsType lists = LoadDevTypeLists(files.DevTypeListsFile());
  const TXMLDeviceTypesType types = LoadDeviceTypes(files.DeviceTypesFile());
  const TXMLPropertyListsType propertyLists = LoadPropertyLists(files.PropertyListsFile());
  const TXMLPropertyTypesType propertyTypes = LoadPropertyTypes(files.PropertyTypesFile());
  const TXMLPropertyValuesType values = LoadPropertyValues(files.PropertyValuesFile());

  for (int i = 0, n = models.Count(); i < n; ++i) {
    const TXMLModelType r = models.Get_Model(i);
    ModelRow row{r.Get_ModelID(),    r.Get_PanelModelID(), r.Get_Brand(),
                 r.Get_Name(),       r.Get_Detector(),     r.Get_NumberAddresses(),
                 r.Get_FamilyType(), r.Get_HardwareType()};
    addUnique(t.dicModels, row.PanelModelID, row);
    const QString name = enumType<TDeviceModel>().valueName(row.PanelModelID);
    if (name.isEmpty()) {
      t.modelChoices.emplace_back();
    } else {
      t.modelChoices.push_back(Tables::ModelChoice{
          TPropBase::EnumKey(kModel, name),
          TPropBase::PreparedValueDisplayStr(kModel, name, row.Name)});
    }
    t.models.push_back(std::move(row));
  }
  for (int i = 0, n = addresses.Count(); i < n; ++i) {
    const modeladdress::TXMLModelType r = addresses.Get_Model(i);
    const ModelAddressRow row{r.Get_ModelID(), r.Get_Address(), r.Get_DevTypeListID(),
                              r.Get_DependentAddress(), r.Get_DefaultDeviceTypeID()};
    addUnique(t.dicModelAddress, joined(row.ModelID, row.Address), row);
  }
  for (int i = 0, n = types.Count(); i < n; ++i) {
    const TXMLDeviceType r = types.Get_DeviceType(i);
    addUnique(t.dicDeviceTypes, r.Get_DeviceTypeID(), i);
    t.deviceTypeTexts.push_back(r.Get_UserDeviceType());
  }
  const EnumType& typeEnum = enumType<TDeviceTypes>();
  for (std::size_t i = 0; i < t.deviceTypeTexts.size(); ++i) {
    const QString name = typeEnum.valueName(static_cast<int>(i));
    if (name.isEmpty()) continue;
    const QString& text = t.deviceTypeTexts[i];
    t.deviceTypeOnlyTexts.push_back(TPropBase::PreparedValueDisplayStr(kDeviceType, name, text));
    t.deviceTypeAndOperationTexts.push_back(t.deviceTypeOnlyTexts.back());
    t.deviceTypeAndOperationTexts.push_back(
        TPropBase::PreparedValueDisplayStr(kOperation, name, text));
  }
  RunCounter listRuns;
  for (int i = 0, n = lists.Count(); i < n; ++i) {
    const TXMLDevTypeListType r = lists.Get_DevTypeList(i);
    const DevTypeListRow row{r.Get_DevTypeListID(), r.Get_DeviceTypeID(), r.Get_Market(),
                             r.Get_MatchKeyID(), r.Get_PanelModelID()};
    addUnique(t.dicDeviceTypeLists, listRuns.next(QString::number(row.DevTypeListID)), row);
    t.devTypeLists.push_back(row);
  }
  std::vector<std::pair<quint64, QString>> pairs;
  for (int i = 0, n = properties.Count(); i < n; ++i) {
    const TXMLModelPropertyType r = properties.Get_ModelProperty(i);
    const ModelPropertyRow row{r.Get_PropertyListID(), r.Get_OutputInput(),   r.Get_Personality(),
                               r.Get_ActiveType(),     r.Get_Active2Type(),   r.Get_Active3Type(),
                               r.Get_TroubleType(),    r.Get_ModTimer(),      r.Get_AltActiveType(),
                               r.Get_AltPersonality(), r.Get_AltActive3Type()};
    QString key = joined(r.Get_PanelModelID(), r.Get_DeviceTypeID());
    addUnique(t.dicModelProperties, key, row);
    pairs.emplace_back(modelPropertyPair(r.Get_PanelModelID(), r.Get_DeviceTypeID()),
                       std::move(key));
  }
  // Made once every row is in: the rows stay where they are from then on. Each row is held
  // under every pair of non-negative numbers whose digits join as its key, so that such a pair
  // finds its row, or learns it has none, in one look-up (two rows never share a key, so no
  // pair names two rows).
  t.modelPropertiesByPair.reserve(static_cast<qsizetype>(pairs.size()));
  for (const auto& [pair, key] : pairs) {
    const ModelPropertyRow* row = &*t.dicModelProperties.constFind(key);
    t.modelPropertiesByPair.insert(pair, row);
    forEachPairJoinedAs(key, [&](int panelModel, int deviceType) {
      t.modelPropertiesByPair.insert(modelPropertyPair(panelModel, deviceType), row);
    });
  }
  for (int i = 0, n = propertyTypes.Count(); i < n; ++i) {
    const TXMLPropertyType r = propertyTypes.Get_PropertyType(i);
    addUnique(t.dicPropertyTypes, r.Get_PropertyTypeID(), r.Get_Name());
  }
  RunCounter propertyListRuns;
  for (int i = 0, n = propertyLists.Count(); i < n; ++i) {
    const TXMLPropertyListType r = propertyLists.Get_PropertyList(i);
    const PropertyListRow row{r.Get_PropertyTypeID(), r.Get_PropertySetID(), r.Get_DefaultIndex()};
    addUnique(t.dicPropertyLists, propertyListRuns.next(QString::number(r.Get_PropertyListID())),
              row);
  }
  RunCounter valueRuns;
  for (int i = 0, n = values.Count(); i < n; ++i) {
    const TXMLPropertyValueType r = values.Get_PropertyValue(i);
    PropertyValueRow row{r.Get_PropertyTypeID(), r.Get_PropertySetID(), r.Get_Index(),
                         r.Get_Name()};
    addUnique(t.dicPropertyValues, valueRuns.next(joined(row.PropertyTypeID, row.PropertySetID)),
              std::move(row));
  }
  return tables;
}

void TDefaultDevices::Initialize() {
  LoadTables();
  LoadModel();
}

void TDefaultDevices::LoadTables() {
  // The new tables replace the old ones only once all of them are read and indexed.
  tables_ = ReadTables();
}

void TDefaultDevices::ClearDefaults() {
  fDefaults.clear();
  fByModel.clear();
  fApplied.clear();
  fShown.clear();
  fRecentShown = {};
}

void TDefaultDevices::LoadModel() {
  ClearDefaults();
  const EnumType& modelType = enumType<TDeviceModel>();
  for (std::size_t i = 1; i < tables_->models.size(); ++i) {
    const ModelRow& row = tables_->models[i];
    if (row.Brand != fBrand && row.Brand != 4) continue;
    // A row naming no device model can make no device.
    if (modelType.valueName(row.PanelModelID).isEmpty()) continue;
    const bool detector = row.Detector == 1;
    std::unique_ptr<TCatalogueDevice> owned(factory_.CreateDevice(detector, nullptr));
    TCatalogueDevice& device = *owned;
    fByModel[row.PanelModelID] = owned.get();
    fDefaults[modelKey(row.PanelModelID)] = std::move(owned);

    device.setModel(static_cast<TDeviceModel>(row.PanelModelID));
    device.setModelID(row.ModelID);
    int deviceType = -1;
    GetDefaultDeviceTypeID(row.ModelID, 1, deviceType);
    deviceType &= 0xFF;  // no address row: the invalid device, 255
    if (detector) device.setNumberAddresses(row.NumberAddresses);
    device.setFamily_Type(row.FamilyType);
    device.setHardware_Type(row.HardwareType);
    device.setDevice_Type(static_cast<TDeviceTypes>(deviceType));
    device.setOperation(static_cast<TDeviceTypes>(deviceType));
    if (detector) {
      SetDeviceProperties(device, device.Parent_Address() != 0 ? 2 : 1);
    } else {
      if (const ModelAddressRow* first = FindModelAddress(row.ModelID, 1)) {
        device.setDependentAddress(first->DependentAddress);
      }
      device.setNumberAddresses(row.NumberAddresses);
      SetDeviceProperties(device, 1);
    }
  }
}

void TDefaultDevices::MoveToThread(QThread* thread) {
  moveToThread(thread);
  for (const auto& [key, device] : fDefaults) device->PropObject().moveToThread(thread);
}

TCatalogueDevice* TDefaultDevices::GetDefaultDevice(TDeviceModel model) const {
  const auto found = fByModel.find(static_cast<int>(model));
  return found == fByModel.end() ? nullptr : found->second;
}

TCatalogueDevice* TDefaultDevices::GetDefaultDetector(TDeviceModel model) const {
  TCatalogueDevice* device = GetDefaultDevice(model);
  return device && device->IsDetector() ? device : nullptr;
}

TCatalogueDevice* TDefaultDevices::GetDefaultModule(TDeviceModel model) const {
  TCatalogueDevice* device = GetDefaultDevice(model);
  return device && !device->IsDetector() ? device : nullptr;
}

void TDefaultDevices::GetAllDetectors(std::vector<ListedDevice>& aDetectors) const {
  for (const auto& [key, device] : fDefaults) {
    if (!device->IsDetector()) continue;
    aDetectors.push_back(
        {device->PropObject().DisplayValue(kModel, enumToStr(device->Model())), device.get()});
  }
}

void TDefaultDevices::GetAllModules(std::vector<ListedDevice>& aModules) const {
  for (const auto& [key, device] : fDefaults) {
    if (device->IsDetector()) continue;
    QString text = device->PropObject().DisplayValue(kModel, enumToStr(device->Model()));
    if (fChannel == TChannel::Vexo_Yorl && text == QLatin1String("TCDR")) {
      text = QStringLiteral("T3T4");
    }
    aModules.push_back({text, device.get()});
  }
}

// ---- Look-ups ----

const TDefaultDevices::ModelAddressRow* TDefaultDevices::FindModelAddress(int aModelID,
                                                                          int aAddress) const {
  const auto found = tables_->dicModelAddress.constFind(joined(aModelID, aAddress));
  return found == tables_->dicModelAddress.constEnd() ? nullptr : &*found;
}

const TDefaultDevices::ModelPropertyRow* TDefaultDevices::FindModelProperty(
    int aPanelModelID, int aDeviceTypeID) const {
  const auto held =
      tables_->modelPropertiesByPair.constFind(modelPropertyPair(aPanelModelID, aDeviceTypeID));
  if (held != tables_->modelPropertiesByPair.constEnd()) return *held;
  // Every pair of non-negative numbers that joins as a row's key is held.
  if (aPanelModelID >= 0 && aDeviceTypeID >= 0) return nullptr;
  const auto found = tables_->dicModelProperties.constFind(joined(aPanelModelID, aDeviceTypeID));
  return found == tables_->dicModelProperties.constEnd() ? nullptr : &*found;
}

bool TDefaultDevices::FindListRowPanelModel(int aListID, int aDeviceTypeID,
                                            int& aPanelModelID) const {
  for (const DevTypeListRow& row : tables_->devTypeLists) {
    if (row.DevTypeListID == aListID && row.DeviceTypeID == aDeviceTypeID) {
      aPanelModelID = row.PanelModelID;
      return true;
    }
  }
  return false;
}

bool TDefaultDevices::GetModelTypes(int aPanelModelID, int& aHardwareType,
                                    int& aFamilyType) const {
  const auto found = tables_->dicModels.constFind(aPanelModelID);
  if (found == tables_->dicModels.constEnd()) return false;
  aHardwareType = found->HardwareType;
  aFamilyType = found->FamilyType;
  return true;
}

bool TDefaultDevices::GetPropertyListID(int aPanelModelID, int aDeviceTypeID, int& aListID) const {
  const ModelPropertyRow* row = FindModelProperty(aPanelModelID, aDeviceTypeID);
  aListID = row ? row->PropertyListID : -1;
  return row != nullptr;
}

bool TDefaultDevices::MarketMatches(int market) const {
  return market == 3 || market == static_cast<int>(MarketPlace) + 1;
}

bool TDefaultDevices::GetListPanelModelID(int aListID, int aDeviceTypeID,
                                          int& aPanelModelID) const {
  aPanelModelID = -1;
  bool found = false;
  walkRun(tables_->dicDeviceTypeLists, QString::number(aListID), [&](const DevTypeListRow& row) {
    found = row.DeviceTypeID == aDeviceTypeID && MarketMatches(row.Market);
    if (found) aPanelModelID = row.PanelModelID;
    return found;
  });
  return found;
}

const TDefaultDevices::ModelRow* TDefaultDevices::BrandModel(int aPanelModelID) const {
  const auto found = tables_->dicModels.constFind(aPanelModelID);
  if (found == tables_->dicModels.constEnd()) return nullptr;
  return found->Brand == fBrand || found->Brand == 4 ? &*found : nullptr;
}

bool TDefaultDevices::GetDefaultDeviceTypeID(int aModelID, int aAddress,
                                             int& aDefaultDeviceTypeID) const {
  const ModelAddressRow* row = FindModelAddress(aModelID, aAddress);
  aDefaultDeviceTypeID = row ? row->DefaultDeviceTypeID : -1;
  return row != nullptr;
}

bool TDefaultDevices::GetDefaultDeviceTypeIDOfPanelModel(int aPanelModelID, int aAddress,
                                                         int& aDefaultDeviceTypeID) const {
  if (GetDefaultDeviceTypeID(aPanelModelID, aAddress, aDefaultDeviceTypeID)) return true;
  const auto found = tables_->dicModels.constFind(aPanelModelID);
  return found != tables_->dicModels.constEnd() && found->ModelID != aPanelModelID &&
         GetDefaultDeviceTypeID(found->ModelID, aAddress, aDefaultDeviceTypeID);
}

int TDefaultDevices::GetModelNumAddress(int aPanelModelID) const {
  const auto found = tables_->dicModels.constFind(aPanelModelID);
  return found == tables_->dicModels.constEnd() ? 1 : found->NumberAddresses;
}

bool TDefaultDevices::GetMatchKey(TCatalogueDevice& aParentModule, int& aMatchKey) const {
  const ModelAddressRow* first = FindModelAddress(aParentModule.ModelID(), 1);
  if (!first) return false;
  const int deviceType = static_cast<int>(aParentModule.Device_Type());
  for (const DevTypeListRow& row : tables_->devTypeLists) {
    if (row.DevTypeListID == first->DevTypeListID && row.DeviceTypeID == deviceType &&
        MarketMatches(row.Market)) {
      aMatchKey = row.MatchKeyID;
      return true;
    }
  }
  return false;
}

bool TDefaultDevices::IsValidDeviceType(int aPanelModelID, int aDeviceTypeID) const {
  return FindModelProperty(aPanelModelID, aDeviceTypeID) != nullptr;
}

bool TDefaultDevices::IsDeviceAnInput(int aPanelModelId, int aDeviceTypeID) const {
  const ModelPropertyRow* row = FindModelProperty(aPanelModelId, aDeviceTypeID);
  return row && row->isInput();
}

bool TDefaultDevices::IsDeviceAnOutput(int aPanelModelId, int aDeviceTypeID) const {
  const ModelPropertyRow* row = FindModelProperty(aPanelModelId, aDeviceTypeID);
  return row && row->isOutput();
}

bool TDefaultDevices::GetEnumValueName(TCatalogueDevice& aDevice, int ordinal,
                                       const QString& propName, QString& valueName) {
  const TPropDesc* desc = aDevice.PropObject().Props().find(propName);
  if (!desc || !desc->enumeration) return false;
  valueName = desc->enumeration->valueName(ordinal);
  return !valueName.isEmpty();
}

// ---- Applying the catalogue ----

void TDefaultDevices::ApplyModelChoices(TCatalogueDevice& aDevice) {
  if (fClone) return;
  TPropBase& object = aDevice.PropObject();
  object.HideAllEnum(kModel, &tables_->hideKeys);
  QStringList keys;
  std::vector<TPropTextList::Prepared> texts;
  for (std::size_t i = 1; i < tables_->models.size(); ++i) {
    const ModelRow& row = tables_->models[i];
    if (row.Brand != fBrand && row.Brand != 4) continue;
    const std::optional<Tables::ModelChoice>& choice = tables_->modelChoices[i];
    if (!choice) continue;
    const bool sameKind = aDevice.IsDetector() ? row.Detector == 1 : row.Detector == 0;
    if (!sameKind) continue;
    keys.append(choice->key);
    texts.push_back(choice->text);
  }
  object.ShowEnumKeys(keys);
  object.AddValueDisplayStrs(texts);
}

const TDefaultDevices::ListKeys& TDefaultDevices::ListShowKeys(int aListID) {
  auto found = tables_->listKeys.find(aListID);
  if (found != tables_->listKeys.end()) return *found;
  ListKeys keys;
  const EnumType& typeEnum = enumType<TDeviceTypes>();
  // Every type of the list is offered, whatever market its row serves.
  walkRun(tables_->dicDeviceTypeLists, QString::number(aListID), [&](const DevTypeListRow& row) {
    const QString name = typeEnum.valueName(row.DeviceTypeID);
    if (tables_->dicDeviceTypes.contains(row.DeviceTypeID) && !name.isEmpty()) {
      keys.deviceTypes.append(TPropBase::EnumKey(kDeviceType, name));
      keys.operations.append(TPropBase::EnumKey(kOperation, name));
    }
    return false;
  });
  return *tables_->listKeys.insert(aListID, std::move(keys));
}

void TDefaultDevices::ApplyDeviceTypeList(TCatalogueDevice& aDevice, int aListID,
                                          bool withOperation) {
  TPropBase& object = aDevice.PropObject();
  if (!fClone) {
    object.AddValueDisplayStrs(withOperation ? tables_->deviceTypeAndOperationTexts
                                             : tables_->deviceTypeOnlyTexts);
  }
  object.HideAllEnum(kDeviceType, &tables_->hideKeys);
  if (withOperation) object.HideAllEnum(kOperation, &tables_->hideKeys);
  const ListKeys& offered = ListShowKeys(aListID);
  object.ShowEnumKeys(offered.deviceTypes);
  if (withOperation) object.ShowEnumKeys(offered.operations);
}

void TDefaultDevices::ApplyPropertyList(TCatalogueDevice& aDevice, int aListID, bool setDefaults) {
  TPropBase& object = aDevice.PropObject();
  walkRun(tables_->dicPropertyLists, QString::number(aListID), [&](const PropertyListRow& row) {
    const auto type = tables_->dicPropertyTypes.constFind(row.PropertyTypeID);
    if (type == tables_->dicPropertyTypes.constEnd()) return false;
    const QString propName = QString(*type).replace(QLatin1Char(' '), QLatin1Char('_'));
    object.HideAllEnum(propName, &tables_->hideKeys);
    object.Show(propName, true);
    ApplyPropertyValues(aDevice, propName, row.PropertyTypeID, row.PropertySetID);
    QString valueName;
    if (setDefaults && GetEnumValueName(aDevice, row.DefaultIndex, propName, valueName)) {
      object.SetPropValue(propName, valueName);
    }
    return false;
  });
}

void TDefaultDevices::ApplyPropertyValues(TCatalogueDevice& aDevice, const QString& propName,
                                          int aPropertyTypeID, int aPropertySetID) {
  const QString group = joined(aPropertyTypeID, aPropertySetID);
  QStringList keys;
  std::vector<TPropTextList::Prepared> texts;
  walkRun(tables_->dicPropertyValues, group, [&](const PropertyValueRow& row) {
    // Joined keys of another pair may share the text ("1" + "12" and "11" + "2").
    QString valueName;
    if (row.PropertyTypeID == aPropertyTypeID && row.PropertySetID == aPropertySetID &&
        GetEnumValueName(aDevice, row.Index, propName, valueName)) {
      keys.append(TPropBase::EnumKey(propName, valueName));
      texts.push_back(TPropBase::PreparedValueDisplayStr(propName, valueName, row.Name));
    }
    return false;
  });
  // Shown and given their texts together, as showing and adding each in turn would leave them.
  TPropBase& object = aDevice.PropObject();
  object.ShowEnumKeys(keys);
  object.AddValueDisplayStrs(texts);
}

void TDefaultDevices::ApplyRole(TCatalogueDevice& aDevice, const ModelPropertyRow& row) {
  aDevice.setIsInput(row.isInput());
  aDevice.setIsOutput(row.isOutput());
}

void TDefaultDevices::ApplyModelProperty(TCatalogueDevice& aDevice, const ModelPropertyRow& row) {
  aDevice.setPersonality(row.Personality);
  ApplyRole(aDevice, row);
  aDevice.setInput_Type(row.ActiveType);
  aDevice.setInput_2_Type(row.Active2Type);
  aDevice.setInput_3_Type(row.Active3Type);
  aDevice.setTrouble_Type(row.TroubleType);
  aDevice.setMod_Timers(row.ModTimer);
  aDevice.setAlt_Personality(row.AltPersonality);
  aDevice.setAlt_Input_Type(row.AltActiveType);
  aDevice.setAlt_Input_3_Type(row.AltActive3Type);
}

// The heat and supervisory-smoke types of the two photo-heat models name choices of
// AltOperation that a No/Yes property does not have: the entries are kept as the panels'
// tools keep them, and change nothing the editor shows.
void TDefaultDevices::ApplyAltOperationChoice(TCatalogueDevice& aDevice) {
  const int model = static_cast<int>(aDevice.Model());
  if (model != kDroskPhs && model != kTarnPhd) return;
  TPropBase& object = aDevice.PropObject();
  const QString latching = QStringLiteral("dtHeatSupvSmokeLatching");
  const QString nonLatching = QStringLiteral("dtHeatSupvSmokeNonLatching");
  switch (aDevice.Device_Type()) {
    case TDeviceTypes::dtHeat_Supv_Smoke_Latching:
      object.HideEnum(kAltOperation, nonLatching);
      object.ShowEnum(kAltOperation, latching);
      break;
    case TDeviceTypes::dtHeat_Supv_Smoke_Non_Latching:
      object.HideEnum(kAltOperation, latching);
      object.ShowEnum(kAltOperation, nonLatching);
      break;
    default:
      break;
  }
}

void TDefaultDevices::SetDeviceProperties(TCatalogueDevice& aDevice, int Address) {
  TPropBase& object = aDevice.PropObject();
  // No visibility notification while the catalogue is applied; the handler comes back
  // whatever happens.
  struct DetachedVisibleUpdate {
    TPropBase& object;
    TNotifyEvent saved = std::exchange(object.OnVisibleUpdate, nullptr);
    ~DetachedVisibleUpdate() { object.OnVisibleUpdate = std::move(saved); }
  } detached{object};
  struct ClearClone {
    bool& clone;
    ~ClearClone() { clone = false; }
  } clearClone{fClone};

  object.HideAll();
  ApplyModelChoices(aDevice);
  if (const ModelAddressRow* address = FindModelAddress(aDevice.ModelID(), Address)) {
    aDevice.setDevTypeListID(address->DevTypeListID);
    ApplyDeviceTypeList(aDevice, address->DevTypeListID, true);
  }
  int listPanelModel = -1;
  const bool variantFound = GetListPanelModelID(
      aDevice.DevTypeListID(), static_cast<int>(aDevice.Device_Type()), listPanelModel);
  aDevice.setPanelModelID(variantFound ? listPanelModel : static_cast<int>(aDevice.Model()));

  if (const ModelPropertyRow* row =
          FindModelProperty(aDevice.PanelModelID(), static_cast<int>(aDevice.Device_Type()))) {
    const int model = static_cast<int>(aDevice.Model());
    if (model == kTarnPhd) {
      object.Show(kOperation, true);
      object.Show(kAltOperation, true);
    }
    // An RZI module takes the variant its device type implies.
    if (isRziModel(model) && variantFound && listPanelModel != 0) {
      aDevice.setModel(static_cast<TDeviceModel>(listPanelModel));
      if (const ModelRow* variant = BrandModel(listPanelModel)) {
        aDevice.setHardware_Type(variant->HardwareType);
      }
    }
    ApplyModelProperty(aDevice, *row);
    int list = -1;
    if (GetPropertyListID(aDevice.PanelModelID(), static_cast<int>(aDevice.Device_Type()), list)) {
      ApplyPropertyList(aDevice, list, true);
    }
    aDevice.setOperation(aDevice.Device_Type());
    ApplyAltOperationChoice(aDevice);
  }
  showAddressReadOnly(object, hasFixedSerialNumber(static_cast<int>(aDevice.Model())));
}

void TDefaultDevices::SetProperties(TCatalogueDevice& aDevice, bool SetDefaultValue) {
  // Read in the order a stored device holds them (the model, its type, then the panel model
  // code near the front, next to the role written below): a bound device finds each where the
  // one before left off, rather than walking its element back and forth.
  const TCatalogueDevice::TKeys keys = aDevice.ReadKeys();
  const int model = static_cast<int>(keys.model);
  const int deviceType = static_cast<int>(keys.deviceType);
  const int panelModel = keys.panelModel;
  TPropBase& object = aDevice.PropObject();
  // Without defaults to write and without a visibility handler to tell, what this makes of the
  // metadata depends only on the metadata, the class, the model and the device type: made once,
  // and shared by every device that starts from the same.
  // Metadata the device holds alone is not kept: nothing else could start from it.
  const bool shareable = !SetDefaultValue && canShareResult(object);
  const AppliedKey key{object.SharedMeta().constData(), &typeid(object), panelModel,
                       deviceType, model};
  if (shareable) {
    if (const auto found = fApplied.find(key); found != fApplied.end()) {
      object.ShareMeta(found->second.after);
      if (const ModelPropertyRow* row = FindModelProperty(panelModel, deviceType)) {
        // The shared lists were made with this role applied: they show its rows already.
        const TPropBase::HeldMeta held(object);
        ApplyRole(aDevice, *row);
      }
      return;
    }
  }
  const QSharedDataPointer<TPropMetaData> before = object.SharedMeta();
  int list = -1;
  if (GetPropertyListID(panelModel, deviceType, list)) {
    ApplyPropertyList(aDevice, list, SetDefaultValue);
  }
  if (const ModelPropertyRow* row = FindModelProperty(panelModel, deviceType)) {
    ApplyRole(aDevice, *row);
  }
  ApplyAltOperationChoice(aDevice);
  if (shareable) keepShared(fApplied[key], before, object);
}

void TDefaultDevices::keepShared(Applied& kept, const QSharedDataPointer<TPropMetaData>& before,
                                 TPropBase& object) {
  // The visible rows are laid out now, while the lists are this device's alone: a device that
  // shares them later finds them laid out, rather than making lists of its own to lay them out.
  object.PropNames();
  // The metadata it started from is kept with the result, so that its address names it.
  kept = {before, object.SharedMeta()};
}

TDefaultDevices::Rows::Rows(std::initializer_list<QString> rowNames) : names(rowNames) {
  for (const QString& name : names) key.append(name).append(QLatin1Char('|'));
}

void TDefaultDevices::ShowRows(TCatalogueDevice& aDevice, const Rows& rows) {
  TPropBase& object = aDevice.PropObject();
  // As in SetProperties: a handler to tell, or lists no other device starts from, are shown
  // the rows as they are.
  if (!canShareResult(object)) {
    object.Show(rows.names);
    return;
  }
  const void* const meta = object.SharedMeta().constData();
  const void* const propClass = &typeid(object);
  for (const RecentShown& recent : fRecentShown) {
    if (recent.applied && recent.before == meta && recent.propClass == propClass &&
        recent.rows == rows.key) {
      object.ShareMeta(recent.applied->after);
      return;
    }
  }
  const auto key = std::make_tuple(meta, propClass, rows.key);
  auto found = fShown.find(key);
  if (found != fShown.end()) {
    object.ShareMeta(found->second.after);
  } else {
    const QSharedDataPointer<TPropMetaData> before = object.SharedMeta();
    object.Show(rows.names);
    found = fShown.emplace(key, Applied{}).first;
    keepShared(found->second, before, object);
  }
  fRecentShown[fNextRecentShown] = {meta, propClass, rows.key, &found->second};
  fNextRecentShown = (fNextRecentShown + 1) % fRecentShown.size();
}

bool TDefaultDevices::AddModule(int ModelId, TCatalogueDevice& aModule, int aAddress, bool Clone) {
  const ModelAddressRow* row = FindModelAddress(ModelId, aAddress);
  if (!row) return false;
  aModule.setModel(static_cast<TDeviceModel>(row->ModelID));
  aModule.setDevice_Type(static_cast<TDeviceTypes>(row->DefaultDeviceTypeID));
  fClone = Clone;
  SetDeviceProperties(aModule, aAddress);
  showAddressReadOnly(aModule.PropObject(), true);
  fClone = false;
  return true;
}

bool TDefaultDevices::AddLinkedModule(TCatalogueDevice& aParentModule,
                                      TCatalogueDevice*& aLinkedModule, int aAddress) {
  aLinkedModule = nullptr;
  const ModelAddressRow* row = FindModelAddress(aParentModule.ModelID(), aAddress);
  if (!row) return false;
  TCatalogueDevice* module = factory_.CreateDevice(false, aParentModule.PropObject().parent());
  TPropBase& object = module->PropObject();
  module->setStart_Address(aParentModule.Start_Address());
  module->setDevice_Address(aParentModule.Start_Address() + aAddress - 1);
  module->setNumberAddresses(aParentModule.NumberAddresses());
  object.HideAll();
  module->setModel(static_cast<TDeviceModel>(row->ModelID));
  ApplyModelChoices(*module);
  module->setModelID(row->ModelID);
  module->setDevice_Type(static_cast<TDeviceTypes>(row->DefaultDeviceTypeID));
  module->setOperation(module->Device_Type());
  SetLinkModuleProperties(aParentModule, *module);
  showAddressReadOnly(object, true);
  aLinkedModule = module;
  return true;
}

bool TDefaultDevices::SetLinkModuleProperties(TCatalogueDevice& aParentModule,
                                              TCatalogueDevice& aLinkedModule) {
  const int position = aParentModule.NumberAddresses() == 2
                           ? 2
                           : aLinkedModule.Device_Address() - aLinkedModule.Start_Address() + 1;
  const ModelAddressRow* address = FindModelAddress(aParentModule.ModelID(), position);
  if (!address) return false;
  int list = address->DevTypeListID;
  if (address->DependentAddress == 1) {
    if (!GetMatchKey(aParentModule, list)) return false;
  } else if (address->DependentAddress != 0) {
    return false;
  }
  ApplyDeviceTypeList(aLinkedModule, list, false);
  aLinkedModule.setDevTypeListID(list);
  aLinkedModule.setDependentAddress(address->DependentAddress);

  const int deviceType = static_cast<int>(aLinkedModule.Device_Type());
  const ModelPropertyRow* row =
      FindModelProperty(static_cast<int>(aLinkedModule.Model()), deviceType);
  if (!row) return true;
  int panelModel = -1;
  aLinkedModule.setPanelModelID(
      GetListPanelModelID(aLinkedModule.DevTypeListID(), deviceType, panelModel)
          ? panelModel
          : aParentModule.PanelModelID());
  const ModelRow* model = BrandModel(aLinkedModule.PanelModelID());
  aLinkedModule.setModelID(model ? model->ModelID : aParentModule.ModelID());
  ApplyModelProperty(aLinkedModule, *row);
  int propertyList = -1;
  if (GetPropertyListID(aLinkedModule.PanelModelID(), deviceType, propertyList)) {
    ApplyPropertyList(aLinkedModule, propertyList, true);
  }
  return true;
}
