#pragma once

#include <QHash>
#include <QString>
#include <initializer_list>
#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "foundation/types.h"
#include "model/properties/propbase.h"
#include "model/properties/vexo/cataloguedevice.h"

class QThread;

// The device catalogue of the addressable channels: the catalogue tables of the data folder,
// indexed; one default device (a prototype to copy) per device model the channel offers; and
// the application of the catalogue to device objects: which of their properties and
// enumeration values are offered, the display texts of the model and device-type choices,
// and the values the catalogue derives (device-type list, panel model code, personality,
// input, trouble and timer settings, input or output role, optional property defaults).
//
// Use: create, set Channel and MarketPlace, Initialize; LoadModel again after a change of
// Channel or MarketPlace; Initialize again after the Sefti-series switch changed.
class TDefaultDevices : public TPropBase {
 public:
  // A default device as GetAllDetectors and GetAllModules list it.
  struct ListedDevice {
    QString text;  // the display text of its model
    TCatalogueDevice* device;
  };

  TDefaultDevices(QObject* owner, TCatalogueDeviceFactory& factory);
  ~TDefaultDevices() override;

  TChannel Channel() const { return fChannel; }
  // The Tarn series (brand 1) for Vexo_Tarn and Vexo_Fennic, the Drosk series (2) for every
  // other channel. Rebuilds nothing.
  void SetChannel(TChannel channel);
  TCountry MarketPlace = TCountry::US;

  // Opens the tables (the Sefti model table while SeftiSensors is on), indexes them and
  // rebuilds the default devices. A table that cannot be opened or read, and a duplicate key
  // ("Duplicates not allowed"), raise QuenbyError and leave the catalogue as it was.
  void Initialize();
  // Initialize in two steps: the tables (which may fail as Initialize does), then the
  // default devices built from them by LoadModel. Until LoadModel has run the catalogue
  // offers the default devices it had before.
  void LoadTables();
  // Rebuilds the default devices for the current brand and marketplace.
  void LoadModel();
  // Hands the catalogue and its default devices to `thread`. A catalogue made on a thread of
  // its own is handed to the thread that uses it before that thread takes it; called on the
  // thread that made it.
  void MoveToThread(QThread* thread);

  // The default device of a model; nullptr when the current brand offers none. Owned by the
  // catalogue until the next LoadModel or Initialize: copy it.
  TCatalogueDevice* GetDefaultDevice(TDeviceModel model) const;
  // The same, only when it is a detector (module).
  TCatalogueDevice* GetDefaultDetector(TDeviceModel model) const;
  TCatalogueDevice* GetDefaultModule(TDeviceModel model) const;
  // Appends every default detector (module) in model order.
  void GetAllDetectors(std::vector<ListedDevice>& aDetectors) const;
  void GetAllModules(std::vector<ListedDevice>& aModules) const;

  // The device type a new device gets at an address of a model; false and -1 without a row.
  bool GetDefaultDeviceTypeID(int aModelID, int aAddress, int& aDefaultDeviceTypeID) const;
  // The same for the panel model code a device record carries. The model-address table keeps
  // the variants of a few models (the RZI output and activation modules) under their panel
  // model code and every other model under its catalogue model number only, so the code is
  // tried first and the model number of its catalogue row after it.
  bool GetDefaultDeviceTypeIDOfPanelModel(int aPanelModelID, int aAddress,
                                          int& aDefaultDeviceTypeID) const;
  // The addresses a device of the model code occupies, whatever its brand; 1 when unknown.
  int GetModelNumAddress(int aPanelModelID) const;
  // The list of the dependent address of a multi-address module, from the device type of
  // its first address; aMatchKey untouched when there is none.
  bool GetMatchKey(TCatalogueDevice& aParentModule, int& aMatchKey) const;
  bool IsValidDeviceType(int aPanelModelID, int aDeviceTypeID) const;
  bool IsDeviceAnInput(int aPanelModelId, int aDeviceTypeID) const;
  bool IsDeviceAnOutput(int aPanelModelId, int aDeviceTypeID) const;

  // What a device record carries of the catalogue: the model-property row of a panel model
  // code and device type (nullptr without one), the panel model code of the first row of a
  // device-type list for a device type (any market), and the hardware and family type of a
  // panel model code (any brand). False when the row is missing.
  struct ModelPropertyRow {
    int PropertyListID, OutputInput, Personality, ActiveType, Active2Type, Active3Type,
        TroubleType, ModTimer, AltActiveType, AltPersonality, AltActive3Type;
    bool isInput() const { return OutputInput == 1 || OutputInput == 3; }
    bool isOutput() const { return OutputInput == 0 || OutputInput == 3; }
  };
  const ModelPropertyRow* FindModelProperty(int aPanelModelID, int aDeviceTypeID) const;
  bool FindListRowPanelModel(int aListID, int aDeviceTypeID, int& aPanelModelID) const;
  bool GetModelTypes(int aPanelModelID, int& aHardwareType, int& aFamilyType) const;
  // Applies the catalogue to a device for one address position of its model.
  void SetDeviceProperties(TCatalogueDevice& aDevice, int Address);
  // Applies the property list and the input/output role again after a device-type change.
  // Devices of one kind that start from shared metadata end sharing what the catalogue made
  // of it once (a panel applies this to each of its devices as it opens).
  void SetProperties(TCatalogueDevice& aDevice, bool SetDefaultValue);
  // Shows rows of a device, as TPropBase::Show does. A copy that still shares its default
  // device's lists shares what showing the same rows made of them: a panel shows the same rows
  // of each device it opens, and its devices then keep one set of lists per model, not one each.
  // The rows are named once, with the text that tells them apart, rather than for each device.
  struct Rows {
    explicit Rows(std::initializer_list<QString> rowNames);
    QStringList names;
    QString key;  // the names, "|" after each
  };
  void ShowRows(TCatalogueDevice& aDevice, const Rows& rows);
  // Makes an existing module the device of one address of a model (Clone: the module is a
  // copy of a prototype and already carries the choice texts). False without a row.
  bool AddModule(int ModelId, TCatalogueDevice& aModule, int aAddress, bool Clone);
  // Creates the module of another address of a multi-address parent, owned by the parent's
  // owner (by the caller when the parent has none). False, and no module, without a row.
  bool AddLinkedModule(TCatalogueDevice& aParentModule, TCatalogueDevice*& aLinkedModule,
                       int aAddress);
  // Sets a linked module's list and catalogue values from its parent. False, with the
  // module's list left as it was, when the parent's model has no row at the module's
  // position or the dependent list cannot be found.
  bool SetLinkModuleProperties(TCatalogueDevice& aParentModule, TCatalogueDevice& aLinkedModule);

 private:
  struct Tables;
  struct ModelRow;
  struct ModelAddressRow;
  struct DevTypeListRow;
  struct ListKeys;

  static std::unique_ptr<Tables> ReadTables();
  void ClearDefaults();

  const ModelAddressRow* FindModelAddress(int aModelID, int aAddress) const;
  bool GetPropertyListID(int aPanelModelID, int aDeviceTypeID, int& aListID) const;
  bool GetListPanelModelID(int aListID, int aDeviceTypeID, int& aPanelModelID) const;
  const ModelRow* BrandModel(int aPanelModelID) const;
  bool MarketMatches(int market) const;
  static bool GetEnumValueName(TCatalogueDevice& aDevice, int ordinal, const QString& propName,
                               QString& valueName);

  void ApplyModelChoices(TCatalogueDevice& aDevice);
  // The hidden-list keys of the types a device-type list offers, made when first asked for.
  const ListKeys& ListShowKeys(int aListID);
  void ApplyDeviceTypeList(TCatalogueDevice& aDevice, int aListID, bool withOperation);
  void ApplyPropertyList(TCatalogueDevice& aDevice, int aListID, bool setDefaults);
  void ApplyPropertyValues(TCatalogueDevice& aDevice, const QString& propName, int aPropertyTypeID,
                           int aPropertySetID);
  static void ApplyRole(TCatalogueDevice& aDevice, const ModelPropertyRow& row);
  static void ApplyModelProperty(TCatalogueDevice& aDevice, const ModelPropertyRow& row);
  void ApplyAltOperationChoice(TCatalogueDevice& aDevice);

  TCatalogueDeviceFactory& factory_;
  bool fClone = false;
  // Key: the model code as three digits, so the map runs in model order.
  std::map<QString, std::unique_ptr<TCatalogueDevice>> fDefaults;
  // The same devices by model code: a panel asks for the model of every device it opens.
  std::unordered_map<int, TCatalogueDevice*> fByModel;
  std::unique_ptr<Tables> tables_;
  // What SetProperties made of a device's metadata, by the metadata it started from and what
  // decides the result; kept until the default devices are made again.
  struct AppliedKey {
    const void* before;
    const void* propClass;
    int panelModel, deviceType, model;
    auto operator<=>(const AppliedKey&) const = default;
  };
  struct Applied {
    QSharedDataPointer<TPropMetaData> before, after;
  };
  std::map<AppliedKey, Applied> fApplied;
  static void keepShared(Applied& kept, const QSharedDataPointer<TPropMetaData>& before,
                         TPropBase& object);
  // The same for ShowRows: by the metadata, the class and the rows shown ("|" after each).
  std::map<std::tuple<const void*, const void*, QString>, Applied> fShown;
  // The results of fShown used last, for the metadata and class they start from and the rows
  // (named by their text): a panel shows the same rows of each device it opens, and its devices
  // start from a few models' lists. The lists named are kept alive by fShown.
  struct RecentShown {
    const void* before = nullptr;
    const void* propClass = nullptr;
    QString rows;
    const Applied* applied = nullptr;
  };
  std::array<RecentShown, 8> fRecentShown;
  size_t fNextRecentShown = 0;
  TChannel fChannel = TChannel::Harnel;
  int fBrand = 2;
};

// The process-wide catalogue; nullptr in the conventional channels.
extern TDefaultDevices* DefaultDevices;
