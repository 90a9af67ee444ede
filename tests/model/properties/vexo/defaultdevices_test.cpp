/*
 * Loads the catalogue from tables on disk and checks the default devices it builds, the properties
 * it applies and its look-ups. The fixture writes the built-in tables into a temporary home, and
 * make() sets channel and market before initialising. Most tests then pass a fake device through
 * the catalogue and read back its fields, hidden lists and display texts. Others change the
 * channel, reload, or damage a table to see what survives. The sensor flag and current channel are
 * globals shared by the tests, so the fixture resets them after each one.
 */
#include "model/properties/vexo/defaultdevices.h"

#include <gtest/gtest.h>

#include <QFile>
#include <set>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/builtin/builtinfiles.h"
#include "documents/catalogue/catalogue.h"
#include "foundation/common/globals.h"
#include "foundation/files/vexofiles.h"
#include "model/properties/vexo/cataloguefakes.h"
#include "model/properties/vexo/cataloguetables.h"

namespace {

// A failed ASSERT leaves only this helper, not the calling test. The file closes on return, so the
// text is on disk before a catalogue reads it.
void writeTable(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// A data folder holding the built-in catalogue tables.
class Catalogue : public ::testing::Test {
 protected:
  // The home member is built before this body runs, so the tables go into the temporary folder.
  // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
  Catalogue() { EXPECT_TRUE(WriteCatalogueTables()); }
  ~Catalogue() override {
    // Both are globals, so a value left by one test would change what the next one loads.
    SeftiSensors = false;
    CurrentChannel = TChannel::Harnel;
  }

  // A catalogue of the channel, initialised.
  std::unique_ptr<TDefaultDevices> make(TChannel channel, TCountry market = TCountry::US) {
    // Channel and market go in before Initialize() because the tables are filtered by them as they
    // load; a later SetChannel() has no effect on the devices until LoadModel().
    auto catalogue = std::make_unique<TDefaultDevices>(nullptr, factory);
    catalogue->SetChannel(channel);
    catalogue->MarketPlace = market;
    catalogue->Initialize();
    return catalogue;
  }

  // Relies on both calls appending to the vector: for Yorl, 12 detectors and 36 modules make 48.
  static std::vector<TDefaultDevices::ListedDevice> defaults(const TDefaultDevices& catalogue) {
    std::vector<TDefaultDevices::ListedDevice> all;
    catalogue.GetAllDetectors(all);
    catalogue.GetAllModules(all);
    return all;
  }

  TempHome home;
  FakeDeviceFactory factory;
};

// Looks only at the value, not at whether the property itself is shown. A visible property can
// therefore offer nothing, as Operation does for property list 9.
bool offersValue(TPropBase& object, const QString& prop, const QString& value) {
  return !object.IsEnumHidden(prop, value);
}

// What an initialised catalogue holds, to compare two of them.
QStringList snapshot(const TDefaultDevices& catalogue) {
  QStringList lines;
  std::vector<TDefaultDevices::ListedDevice> all;
  catalogue.GetAllDetectors(all);
  catalogue.GetAllModules(all);
  for (const auto& [text, device] : all) {
    // The cast holds because the devices came from the fake factory, whose two classes both derive
    // from FakeDevice.
    auto& fake = static_cast<FakeDevice&>(device->PropObject());
    lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                 .arg(text, enumToStr(fake.Model()), enumToStr(fake.Device_Type()))
                 .arg(fake.PanelModelIDValue)
                 .arg(fake.DevTypeListIDValue)
                 .arg(fake.PersonalityValue)
                 .arg(fake.PropNames().join(','));
    lines << fake.EnumHiddenList().join(',');
    for (const auto& entry : fake.ValueDisplayList()) lines << entry.key + '=' + entry.text;
  }
  return lines;
}

}  // namespace

TEST_F(Catalogue, EachChannelGetsTheDefaultDevicesOfItsSeries) {
  struct Case {
    TChannel channel;
    bool sefti;
    int devices;
    TDeviceModel offered;
    TDeviceModel notOffered;
  } cases[] = {
      {TChannel::Vexo_Tarn, false, 33, TDeviceModel::Tarn_PHD, TDeviceModel::Drosk_PHS},
      {TChannel::Vexo_Fennic, false, 33, TDeviceModel::Tarn_T3T4, TDeviceModel::Drosk2_TCDR},
      {TChannel::Vexo_Mavro, false, 48, TDeviceModel::Drosk_PHS, TDeviceModel::Tarn_PHD},
      {TChannel::Vexo_Yorl, false, 48, TDeviceModel::Drosk_RZI_ACT, TDeviceModel::Drosk_CC2A},
      {TChannel::Vexo_Mavro, true, 37, TDeviceModel::Drosk_PS, TDeviceModel::Drosk_IPHS},
      {TChannel::Vexo_Tarn, true, 23, TDeviceModel::Tarn_PD, TDeviceModel::Tarn_RZI_NAC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(enumToStr(c.channel).toStdString() + (c.sefti ? " Sefti" : ""));
    // Set in every round, before make(), so that the false rows do not depend on the order of the
    // cases.
    SeftiSensors = c.sefti;
    const auto catalogue = make(c.channel);
    EXPECT_EQ(defaults(*catalogue).size(), static_cast<size_t>(c.devices));
    EXPECT_NE(catalogue->GetDefaultDevice(c.offered), nullptr);
    EXPECT_EQ(catalogue->GetDefaultDevice(c.notOffered), nullptr);
    EXPECT_EQ(catalogue->GetDefaultDevice(TDeviceModel::INVALID_MODEL), nullptr);
  }
}

TEST_F(Catalogue, DefaultDevicesAreListedInModelOrderWithTheirShortNames) {
  CurrentChannel = TChannel::Vexo_Yorl;
  const auto catalogue = make(TChannel::Vexo_Yorl);
  std::vector<TDefaultDevices::ListedDevice> detectors, modules;
  catalogue->GetAllDetectors(detectors);
  catalogue->GetAllModules(modules);
  ASSERT_EQ(detectors.size(), 12u);
  ASSERT_EQ(modules.size(), 36u);
  EXPECT_EQ(detectors.front().text, "IPHS");
  EXPECT_EQ(detectors.back().text, "HCD");  // Drosk2_HCOS as the Yorl channel names it
  EXPECT_EQ(modules.back().text, "T3T4");   // TCDR
  for (const auto& listed : detectors)
    EXPECT_TRUE(listed.device->IsDetector()) << listed.text.toStdString();
  // The kind-specific look-ups filter by kind: a module's model gives null as a detector, while as
  // a module it gives the very object that GetDefaultDevice() returns.
  EXPECT_EQ(catalogue->GetDefaultDetector(TDeviceModel::Drosk_IO), nullptr);
  EXPECT_EQ(catalogue->GetDefaultModule(TDeviceModel::Drosk_IO),
            catalogue->GetDefaultDevice(TDeviceModel::Drosk_IO));
}

TEST_F(Catalogue, ModelChoicesOfferTheSeriesModelsOfTheDeviceKind) {
  const auto catalogue = make(TChannel::Vexo_Tarn);
  TPropBase& detector = catalogue->GetDefaultDevice(TDeviceModel::Tarn_PHD)->PropObject();
  EXPECT_TRUE(offersValue(detector, "Model", "Tarn_PD"));
  EXPECT_FALSE(offersValue(detector, "Model", "Tarn_NAC"));       // a module
  EXPECT_FALSE(offersValue(detector, "Model", "Drosk_PHS"));      // the other series
  EXPECT_FALSE(offersValue(detector, "Model", "INVALID_MODEL"));  // the first row
  EXPECT_EQ(detector.DisplayValue("Model", "Tarn_PDD_ACT"), "PDD");
}

TEST_F(Catalogue, ValuesThatDependOnTheMarketFallBackToTheModel) {
  // Tarn_PDD_ALM set to Duct Supervisory Non-Latching: a US-only row names the variant.
  struct Case {
    TCountry market;
    int panelModel;
  } cases[] = {{TCountry::US, 50}, {TCountry::Canada, 49}, {TCountry::International, 49}};
  for (const Case& c : cases) {
    SCOPED_TRACE(enumToStr(c.market).toStdString());
    const auto catalogue = make(TChannel::Vexo_Tarn, c.market);
    // This device is not one of the catalogue's own. Model, ModelID and Device_Type are the input,
    // and SetDeviceProperties() fills in the rest. Only the panel model changes with the market,
    // 50 in the US and 49 elsewhere; the type list stays 49.
    FakeDetector device;
    device.setModel(TDeviceModel::Tarn_PDD_ALM);
    device.setModelID(49);
    device.setDevice_Type(TDeviceTypes::dtDuct_Supervisory_Non_Latching);
    catalogue->SetDeviceProperties(device, 1);
    EXPECT_EQ(device.PanelModelIDValue, c.panelModel);
    EXPECT_EQ(device.DevTypeListIDValue, 49);
    // the choice list still offers the type
    EXPECT_TRUE(offersValue(device, "Device_Type", "dtDuct_Supervisory_Non_Latching"));
    EXPECT_FALSE(offersValue(device, "Device_Type", "dtSmoke"));
  }
}

TEST_F(Catalogue, AppliesTheModelPropertiesOfTheModelAndType) {
  const auto catalogue = make(TChannel::Vexo_Mavro);
  // Drosk_PHS as Heat+Supv Smoke Latching: property list 9, alternate personality 1.
  FakeDetector phs;
  phs.setModel(TDeviceModel::Drosk_PHS);
  phs.setModelID(2);
  phs.setDevice_Type(TDeviceTypes::dtHeat_Supv_Smoke_Latching);
  int updates = 0;
  // Counts visibility updates. Applying the properties shows and hides many of them, yet the
  // handler must not run during that time. The single Show() afterwards must bring the count to
  // exactly 1, which proves that the same handler was put back and not just some non-empty one.
  phs.OnVisibleUpdate = [&](TPropBase*) { ++updates; };
  catalogue->SetDeviceProperties(phs, 1);
  EXPECT_EQ(updates, 0);
  ASSERT_TRUE(phs.OnVisibleUpdate);  // the handler is back afterwards
  phs.Show("Serial_Number", true);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(phs.PanelModelIDValue, 2);
  EXPECT_EQ(phs.PersonalityValue, 50);
  EXPECT_EQ(phs.Alt_PersonalityValue, 1);
  EXPECT_EQ(phs.Input_TypeValue, 3);
  EXPECT_EQ(phs.Input_2_TypeValue, 17);
  EXPECT_EQ(phs.Input_3_TypeValue, 79);
  EXPECT_EQ(phs.Alt_Input_3_TypeValue, 79);
  EXPECT_EQ(phs.Trouble_TypeValue, 29);
  EXPECT_TRUE(phs.IsInputValue);
  EXPECT_FALSE(phs.IsOutputValue);
  EXPECT_EQ(phs.Operation(), TDeviceTypes::dtHeat_Supv_Smoke_Latching);
  // List 9 names Operation, which has no values: shown, nothing offered.
  EXPECT_FALSE(phs.IsHidden("Operation"));
  // ASSERT stops at the first type offered, which avoids a failure for every name in the
  // enumeration.
  for (const QString& name : enumType<TDeviceTypes>().names()) {
    ASSERT_FALSE(offersValue(phs, "Operation", name)) << name.toStdString();
  }
  EXPECT_FALSE(phs.IsHidden("AltOperation"));
  EXPECT_TRUE(offersValue(phs, "AltOperation", "Yes"));

  // A module output: Drosk_CC1S as Sorvane Non-Silenceable has its timer word.
  FakeModule cc1s;
  cc1s.setModel(TDeviceModel::Drosk_CC1S);
  cc1s.setModelID(27);
  cc1s.setDevice_Type(TDeviceTypes::dtSorvane_Non_Silenceable);
  catalogue->SetDeviceProperties(cc1s, 1);
  EXPECT_EQ(cc1s.PersonalityValue, 25);
  EXPECT_EQ(cc1s.Mod_TimersValue, 10);
  EXPECT_EQ(cc1s.Input_2_TypeValue, 7);
  EXPECT_FALSE(cc1s.IsInputValue);
  EXPECT_TRUE(cc1s.IsOutputValue);
  EXPECT_FALSE(cc1s.IsHidden("Verification"));
  // "N/A" is the display text of the value No. With Yes hidden, the property stays visible but
  // leaves no real choice.
  EXPECT_EQ(cc1s.DisplayValue("Verification", "No"), "N/A");
  EXPECT_FALSE(offersValue(cc1s, "Verification", "Yes"));
}

TEST_F(Catalogue, OptionalPropertiesGetTheirChoicesAndDefaults) {
  const auto catalogue = make(TChannel::Vexo_Mavro);
  // Drosk_IPHS is a smoke detector: property list 2.
  auto& iphs = static_cast<FakeDetector&>(
      catalogue->GetDefaultDevice(TDeviceModel::Drosk_IPHS)->PropObject());
  EXPECT_EQ(iphs.Device_Type(), TDeviceTypes::dtSmoke);
  EXPECT_EQ(iphs.Sensitivity(), TDroskSensitivity::sgLeast);
  EXPECT_EQ(iphs.Pre_Alarm(), TDroskPreAlarm::paNone);
  EXPECT_EQ(iphs.Base(), TDroskBaseType::Standard);
  EXPECT_EQ(iphs.DisplayValue("Sensitivity", "sgMost"), "Most");
  EXPECT_EQ(iphs.DisplayValue("Pre_Alarm", "pa50"), "50%");
  EXPECT_TRUE(offersValue(iphs, "Pre_Alarm", "pa90"));
  EXPECT_FALSE(offersValue(iphs, "Pre_Alarm", "pa85"));  // no 85 % in the set
  EXPECT_EQ(iphs.DisplayValue("Verification", "No"), "N/A");
  for (const char* shown :
       {"Sensitivity", "Alt_Sensitivity", "Pre_Alarm", "Base", "Device_Address"}) {
    EXPECT_FALSE(iphs.IsHidden(shown)) << shown;
  }
  EXPECT_TRUE(iphs.IsHidden("Serial_Number"));
  // Every value of the smoke list is offered, and only those.
  QStringList offered;
  // Walking the whole enumeration catches extra types as well as missing ones, and the names come
  // out in enumeration order, which the expected list follows.
  for (const QString& name : enumType<TDeviceTypes>().names()) {
    if (offersValue(iphs, "Device_Type", name)) offered << name;
  }
  EXPECT_EQ(offered, (QStringList{"dtSmoke", "dtSmoke_Verified", "dtSupervisory_Latching",
                                  "dtSupervisory_Non_Latching"}));
  EXPECT_EQ(iphs.DisplayValue("Device_Type", "dtSmoke_Verified"), "Smoke Verified");

  // A type change applies the list of the new pair again, with or without defaults.
  iphs.setSensitivity(TDroskSensitivity::sgMore);
  iphs.setDevice_Type(TDeviceTypes::dtSmoke_Verified);  // list 1: verification offered
  catalogue->SetProperties(iphs, false);
  EXPECT_EQ(iphs.Sensitivity(), TDroskSensitivity::sgMore);
  EXPECT_TRUE(offersValue(iphs, "Verification", "Yes"));
  catalogue->SetProperties(iphs, true);
  // With defaults asked for, the smoke list's lone "N/A" has given way to Yes as the default for
  // the verified type.
  EXPECT_EQ(iphs.Verification(), TNoYes::Yes);
  EXPECT_EQ(iphs.Sensitivity(), TDroskSensitivity::sgLeast);
}

// What a device shows and offers, to compare two devices.
QStringList shownAndOffered(FakeDevice& device) {
  QStringList lines{device.HiddenList().join(','), device.EnumHiddenList().join(','),
                    QStringLiteral("input %1 output %2").arg(device.IsInputValue).arg(device.IsOutputValue)};
  for (const auto& entry : device.ValueDisplayList()) lines << entry.key + '=' + entry.text;
  return lines;
}

// Devices that start alike (copies of one default device given one type) end sharing one set of
// lists after a type change, and show and offer what a device given the same on its own gets,
// whatever the catalogue applied before.
TEST_F(Catalogue, DevicesThatStartAlikeShareWhatATypeChangeMadeOfThem) {
  for (TChannel channel : {TChannel::Vexo_Mavro, TChannel::Vexo_Tarn}) {
    const auto catalogue = make(channel);
    int shared = 0, pairs = 0;
    for (const auto& listed : defaults(*catalogue)) {
      auto& prototype = static_cast<FakeDevice&>(listed.device->PropObject());
      // Three of the types the model offers: enough for one result of each to be kept when the
      // next is asked for.
      int types = 0;
      for (const QString& type : enumType<TDeviceTypes>().names()) {
        // Hidden types are skipped before the counter moves, so only offered types count. The
        // third offered type brings it to 3 and is still tested; the fourth brings it to 4 and is
        // passed over.
        if (prototype.IsEnumHidden("Device_Type", type) || ++types > 3) continue;
        SCOPED_TRACE((enumToStr(prototype.Model()) + ' ' + type).toStdString());
        const auto copy = [&](bool alone) {
          // The null owner leaves the unique_ptr as the only owner. The kind must match the
          // prototype's, since the copy takes over its properties.
          std::unique_ptr<FakeDevice> device(static_cast<FakeDevice*>(
              &factory.CreateDevice(prototype.IsDetector(), nullptr)->PropObject()));
          device->Clone(prototype);
          // Clone() belongs to the property base, which knows nothing of this plain field, so it
          // is copied by hand.
          device->PanelModelIDValue = prototype.PanelModelIDValue;
          device->SetPropValue("Device_Type", type);
          if (alone) {  // lists of its own, which no other device starts from
            // The local pointer is a second reference to the device's lists, so detach() has to
            // make a real copy. Handing that copy back gives the device equal lists at a new
            // address, so no result kept for the prototype's lists can be reused for it.
            QSharedDataPointer<TPropMetaData> own = device->SharedMeta();
            own.detach();
            device->ShareMeta(own);
          }
          catalogue->SetProperties(*device, false);
          return device;
        };
        // The order matters: the first copy makes the result, the second can reuse it, and the
        // third has to work it out afresh as the reference for both.
        const auto first = copy(false);
        const auto second = copy(false);
        const auto alone = copy(true);
        ++pairs;
        // Compares addresses, not contents: the same address means that both devices hold one
        // shared set of lists. The content checks below would pass with separate but equal lists
        // too.
        if (&first->HiddenList() == &second->HiddenList()) ++shared;
        EXPECT_EQ(shownAndOffered(*second), shownAndOffered(*alone));
        EXPECT_EQ(shownAndOffered(*first), shownAndOffered(*alone));
      }
    }
    // Every pair started from the prototype's lists; each pair shares its result.
    EXPECT_GT(pairs, 20);
    // Equal counts mean that no pair fell back to separate lists, and the lower bound above keeps
    // this from passing on a nearly empty run.
    EXPECT_EQ(shared, pairs);
  }
}

TEST_F(Catalogue, DeviceAddressAndFixedSerialNumbersAreReadOnly) {
  for (TChannel channel : {TChannel::Vexo_Tarn, TChannel::Vexo_Mavro}) {
    const auto catalogue = make(channel);
    for (const auto& [text, device] : defaults(*catalogue)) {
      TPropBase& object = device->PropObject();
      // The serial number is locked for just these four numeric model values and must stay
      // editable for every other default device, while the device address is locked on all of
      // them.
      const int model = static_cast<int>(device->Model());
      SCOPED_TRACE(enumToStr(device->Model()).toStdString());
      EXPECT_FALSE(object.IsHidden("Device_Address"));
      EXPECT_TRUE(object.IsDisable("Device_Address"));
      EXPECT_EQ(object.IsDisable("Serial_Number"),
                model == 73 || model == 74 || model == 78 || model == 79);
    }
  }
}

TEST_F(Catalogue, RziModulesTakeTheVariantTheirTypeImplies) {
  const auto catalogue = make(TChannel::Vexo_Tarn);
  // The type overrides the model that was set. The first two rows share ModelID 73 and go opposite
  // ways: a relay type turns NAC into OPT with hardware type 2, and a continuous type turns OPT
  // into NAC with hardware type 1. The panel model follows the model finally shown.
  struct Case {
    TDeviceModel model;
    int modelID;
    TDeviceTypes type;
    TDeviceModel shown;
    int hardware;
  } cases[] = {
      {TDeviceModel::Tarn_RZI_NAC, 73, TDeviceTypes::dtRelay_Non_Silenceable,
       TDeviceModel::Tarn_RZI_OPT, 2},
      {TDeviceModel::Tarn_RZI_OPT, 73, TDeviceTypes::dtContinuous_Silenceable,
       TDeviceModel::Tarn_RZI_NAC, 1},
      {TDeviceModel::Tarn_RZI_IPT, 76, TDeviceTypes::dtMonitor, TDeviceModel::Tarn_RZI_ACT, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString());
    FakeModule module;
    module.setModel(c.model);
    module.setModelID(c.modelID);
    module.setDevice_Type(c.type);
    catalogue->SetDeviceProperties(module, 1);
    EXPECT_EQ(module.Model(), c.shown);
    EXPECT_EQ(module.PanelModelIDValue, static_cast<int>(c.shown));
    EXPECT_EQ(module.Hardware_TypeValue, c.hardware);
  }
}

TEST_F(Catalogue, LookUps) {
  const auto catalogue = make(TChannel::Vexo_Mavro);
  EXPECT_EQ(catalogue->GetModelNumAddress(21), 1);   // no such model
  EXPECT_EQ(catalogue->GetModelNumAddress(76), 16);  // a Tarn model: no brand check
  EXPECT_EQ(catalogue->GetModelNumAddress(43), 6);
  // The 0 comes from a row that was found, since an unknown model such as 21 gives 1.
  EXPECT_EQ(catalogue->GetModelNumAddress(0), 0);

  struct Case {
    int model, address;
    bool found;
    int type;
  } types[] = {{41, 1, true, 23}, {41, 2, true, 36},  {76, 16, true, 22}, {77, 16, true, 16},
               {43, 5, true, 44}, {41, 3, false, -1}, {34, 1, false, -1}};
  for (const Case& c : types) {
    // Starting from 999 shows that a failed look-up writes -1 to the result and does not leave it
    // alone. GetMatchKey() differs here: on failure it keeps the caller's value.
    int type = 999;
    EXPECT_EQ(catalogue->GetDefaultDeviceTypeID(c.model, c.address, type), c.found) << c.model;
    EXPECT_EQ(type, c.type) << c.model << "/" << c.address;
  }

  // Model 2 with type 103 and model 210 with type 3 both join to "2103", and 27 with 50 and 275
  // with 0 both join to "2750", so each such pair gives the same answers. An invalid pair is
  // neither input nor output.
  struct Pair {
    int model, type;
    bool valid, input, output;
  } pairs[] = {
      {2, 103, true, true, false},  {27, 50, true, false, true},   {41, 36, true, true, false},
      {2, 38, false, false, false}, {60, 22, false, false, false}, {99, 4, false, false, false},
      // The rows are keyed by the two numbers' digits joined, as the panels' tools key them: a
      // pair whose digits join alike finds the same row.
      {210, 3, true, true, false},  {275, 0, true, false, true},
      // Digits that no pair of numbers writes ("2" and "03") join no row's key; nor does a
      // negative number.
      {21, 3, false, false, false}, {-2, 103, false, false, false}, {2, -103, false, false, false},
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(catalogue->IsValidDeviceType(p.model, p.type), p.valid) << p.model << "/" << p.type;
    EXPECT_EQ(catalogue->IsDeviceAnInput(p.model, p.type), p.input) << p.model << "/" << p.type;
    EXPECT_EQ(catalogue->IsDeviceAnOutput(p.model, p.type), p.output) << p.model << "/" << p.type;
  }
}

TEST_F(Catalogue, LinkedModulesFollowTheTypeOfTheFirstAddress) {
  const auto catalogue = make(TChannel::Vexo_Mavro);
  // Declared before the parent module, so it is destroyed after it. The stack module thus leaves
  // its owner first, and the owner then deletes only the linked module that was created on the
  // heap.
  QObject panel;
  FakeModule parent(&panel);
  parent.setModel(TDeviceModel::Drosk_UM);
  parent.setModelID(41);
  parent.setNumberAddresses(2);
  parent.setStart_Address(20);
  parent.setDevice_Type(TDeviceTypes::dt2Wire_Alarm);
  // A value no table holds, so that a written key can be told from an untouched one.
  int key = -7;
  ASSERT_TRUE(catalogue->GetMatchKey(parent, key));
  EXPECT_EQ(key, 2041);

  TCatalogueDevice* linked = nullptr;
  // The last argument is the 1-based position within the parent's addresses: start 20 and position
  // 2 give address 21. The match key found for the parent, 2041, becomes the number of the new
  // module's type list.
  ASSERT_TRUE(catalogue->AddLinkedModule(parent, linked, 2));
  ASSERT_NE(linked, nullptr);
  auto& second = static_cast<FakeModule&>(linked->PropObject());
  EXPECT_EQ(second.parent(), &panel);
  EXPECT_EQ(second.Device_Address(), 21);
  EXPECT_EQ(second.DevTypeListIDValue, 2041);
  EXPECT_EQ(second.Device_Type(), TDeviceTypes::dtNone);
  EXPECT_EQ(second.PanelModelIDValue, 41);
  EXPECT_EQ(second.ModelIDValue, 41);
  EXPECT_TRUE(second.IsDisable("Serial_Number"));
  EXPECT_TRUE(offersValue(second, "Device_Type", "dtNone"));
  EXPECT_FALSE(offersValue(second, "Device_Type", "dtSmoke"));

  // Another type at the first address selects the other list.
  parent.setDevice_Type(TDeviceTypes::dtSmoke);
  // Updates the existing module in place, so the reference taken above stays valid and no second
  // module is made.
  ASSERT_TRUE(catalogue->SetLinkModuleProperties(parent, second));
  EXPECT_EQ(second.DevTypeListIDValue, 1041);
  EXPECT_TRUE(offersValue(second, "Device_Type", "dtSmoke"));

  // No row for the parent's type: the module's list stays as it was and the call says so.
  parent.setDevice_Type(TDeviceTypes::dtSmoke_Heat);
  EXPECT_FALSE(catalogue->GetMatchKey(parent, key));
  EXPECT_FALSE(catalogue->SetLinkModuleProperties(parent, second));
  EXPECT_EQ(second.DevTypeListIDValue, 1041);
  // No model-address row at the module's position.
  parent.setNumberAddresses(6);
  // With the start at 20, address 23 is position 4, by the same count that made 21 position 2.
  second.setDevice_Address(23);
  second.setStart_Address(20);
  EXPECT_FALSE(catalogue->SetLinkModuleProperties(parent, second));
  EXPECT_EQ(second.DevTypeListIDValue, 1041);

  // On failure the pointer is set to null, so the caller loses its earlier value. The first linked
  // module still belongs to the panel.
  EXPECT_FALSE(catalogue->AddLinkedModule(parent, linked, 3));
  EXPECT_EQ(linked, nullptr);
}

TEST_F(Catalogue, MatchKeysOfUsOnlyTypesAreFoundInTheUsOnly) {
  for (const auto& [market, found] : {std::pair{TCountry::US, true},
                                      {TCountry::Canada, false},
                                      {TCountry::International, false}}) {
    const auto catalogue = make(TChannel::Vexo_Mavro, market);
    FakeModule parent;
    // Only the ModelID and the device type are set, which is all this look-up needs from the
    // parent.
    parent.setModelID(41);
    parent.setDevice_Type(TDeviceTypes::dtSupervisory_Non_Latching);
    int key = -7;
    EXPECT_EQ(catalogue->GetMatchKey(parent, key), found);
    // When no row fits the market the key keeps its starting value, so callers must test the
    // result before they use the key.
    EXPECT_EQ(key, found ? 1041 : -7);
  }
}

TEST_F(Catalogue, AddedModulesTakeTheirAddressRow) {
  const auto catalogue = make(TChannel::Vexo_Tarn);
  // Address 3 of a Tarn_RZI_ACT: list 76, Supervisory Non-Latching, the variant 77.
  auto* prototype = catalogue->GetDefaultModule(TDeviceModel::Tarn_RZI_ACT);
  ASSERT_NE(prototype, nullptr);
  FakeModule module;
  // Starts from the default device's properties. ModelID is a plain field outside Clone(), so it
  // is set separately.
  module.Clone(prototype->PropObject());
  module.setModelID(77);
  // The type comes from the address row of model 77, not from the cloned device. The list number
  // is 76 while the panel model is 77, so the two must not be taken for one another.
  ASSERT_TRUE(catalogue->AddModule(77, module, 3, true));
  EXPECT_EQ(module.Device_Type(), TDeviceTypes::dtSupervisory_Non_Latching);
  EXPECT_EQ(module.DevTypeListIDValue, 76);
  EXPECT_EQ(module.PanelModelIDValue, 77);
  EXPECT_TRUE(module.IsDisable("Serial_Number"));
  EXPECT_TRUE(offersValue(module, "Device_Type", "dtAlarm"));
  // Model 77 has a row for address 16, so 17 is the first address past it.
  EXPECT_FALSE(catalogue->AddModule(77, module, 17, false));
}

TEST_F(Catalogue, InitializingAgainGivesTheSameCatalogue) {
  const auto catalogue = make(TChannel::Vexo_Mavro);
  // The snapshot is plain text, so the comparison does not need the devices of the first load to
  // be alive still.
  const QStringList once = snapshot(*catalogue);
  catalogue->Initialize();
  EXPECT_EQ(snapshot(*catalogue), once);
  EXPECT_EQ(defaults(*catalogue).size(), 48u);
}

TEST_F(Catalogue, ChangingTheChannelOrMarketNeedsLoadModel) {
  const auto catalogue = make(TChannel::Vexo_Mavro);
  // Only records the new channel; the 48 devices of the old series stay until LoadModel() replaces
  // them with 33.
  catalogue->SetChannel(TChannel::Vexo_Tarn);
  EXPECT_EQ(defaults(*catalogue).size(), 48u);
  catalogue->LoadModel();
  EXPECT_EQ(defaults(*catalogue).size(), 33u);
  // Looked up by model, the devices are those of the new series only.
  EXPECT_EQ(catalogue->GetDefaultDevice(TDeviceModel::Drosk_PHS), nullptr);
  ASSERT_NE(catalogue->GetDefaultDevice(TDeviceModel::Tarn_PHD), nullptr);
  EXPECT_EQ(catalogue->GetDefaultDevice(TDeviceModel::Tarn_PHD)->Model(), TDeviceModel::Tarn_PHD);
}

TEST_F(Catalogue, BadTablesFailToLoadAndKeepThePreviousCatalogue) {
  const TVexoFiles& files = VexoFiles();
  const QByteArray head = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";
  struct Case {
    QString file;
    QByteArray text;
    const char* error;  // nullptr: any error
  } cases[] = {
      // model 1 address 11 and model 11 address 1 share the key "111"
      {files.ModelAddressFile(),
       head + R"(<ModelAddress><Model ModelID="1" Address="11" DevTypeListID="1" )"
              R"(DependentAddress="0" DefaultDeviceTypeID="4"/><Model ModelID="11" Address="1" )"
              R"(DevTypeListID="11" DependentAddress="0" DefaultDeviceTypeID="4"/></ModelAddress>)",
       "Duplicates not allowed"},
      // list 5 split into two runs repeats the key "51"
      {files.DevTypeListsFile(),
       head +
           R"(<DevTypeLists>)"
           R"(<DevTypeList DevTypeListID="5" DeviceTypeID="9" Market="3" MatchKeyID="0" PanelModelID="5"/>)"
           R"(<DevTypeList DevTypeListID="6" DeviceTypeID="8" Market="3" MatchKeyID="0" PanelModelID="6"/>)"
           R"(<DevTypeList DevTypeListID="5" DeviceTypeID="10" Market="3" MatchKeyID="0" PanelModelID="5"/>)"
           R"(</DevTypeLists>)",
       "Duplicates not allowed"},
      {files.PropertyTypesFile(),
       head + R"(<PropertyTypes><PropertyType Name="Base"/></PropertyTypes>)", nullptr},
      {files.DeviceTypesFile(), head + "<Models/>",
       " holds a \"Models\" document, not the \"DeviceTypes\" document expected here"},
      {files.PropertyValuesFile(), "not xml", nullptr},
  };
  // Each round loads good tables, damages one, expects Initialize() to fail, then restores it and
  // checks that the catalogue still answers from the first load.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    const auto catalogue = make(TChannel::Vexo_Mavro);
    TCatalogueDevice* before = catalogue->GetDefaultDevice(TDeviceModel::Drosk_PHS);
    QFile original(c.file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray kept = original.readAll();
    original.close();
    writeTable(c.file, c.text);
    const QString error = errorText([&] { catalogue->Initialize(); });
    // A leading space marks a message that begins with the file's path, which is known only at run
    // time and so is put in front here.
    if (c.error && c.error[0] == ' ') {
      EXPECT_EQ(error, c.file + c.error);
    } else if (c.error) {
      EXPECT_EQ(error, c.error);
    } else {
      EXPECT_NE(error, "(no error)");
    }
    // Must come before LoadModel() below and before the next round's make(), which both need a
    // complete set of good tables.
    writeTable(c.file, kept);
    // Compares pointers: the failed load must keep the very same device objects, not rebuild equal
    // ones, because callers may still hold them.
    EXPECT_EQ(catalogue->GetDefaultDevice(TDeviceModel::Drosk_PHS), before);
    EXPECT_EQ(catalogue->GetModelNumAddress(43), 6);
    int type = 0;
    EXPECT_TRUE(catalogue->GetDefaultDeviceTypeID(41, 2, type));
    // A failed Initialize() must not block later loads: with the table restored, all 48 devices
    // come back.
    catalogue->LoadModel();
    EXPECT_EQ(defaults(*catalogue).size(), 48u);
  }
  QFile::remove(files.ModelsFile());
  // Built without make(), whose Initialize() call would fail outside errorText(). Nothing was
  // loaded before, so a missing model table has no earlier catalogue to fall back on.
  const auto catalogue = std::make_unique<TDefaultDevices>(nullptr, factory);
  EXPECT_NE(errorText([&] { catalogue->Initialize(); }), "(no error)");
}

TEST_F(Catalogue, AModelTableWithOnlyItsFirstRowGivesNoDevices) {
  // The other tables stay complete and still name models that this one lacks, which must not make
  // the load fail.
  writeTable(VexoFiles().ModelsFile(),
             R"(<Models><Model ModelID="0" PanelModelID="0" SlideSwitch="1" Brand="4" )"
             R"(Name="Illegal Model" Detector="0" NumberAddresses="0" FamilyType="0" )"
             R"(HardwareType="0" ModelName="ILLEGAL_MODEL"/></Models>)");
  const auto catalogue = make(TChannel::Vexo_Mavro);
  EXPECT_TRUE(defaults(*catalogue).empty());
  // Shows that no device was even created, rather than created and then left out of the lists.
  EXPECT_EQ(factory.created, 0);
  EXPECT_EQ(catalogue->GetModelNumAddress(0), 0);  // the first row is still found
}

// Does without the fixture, so the tables can come only from WriteStartupFiles(). The temporary
// home must exist before that call, and the 33 devices match what the fixture's tables give for
// the same channel.
TEST(CatalogueStartup, TheTablesWrittenAtStartUpMakeTheCatalogue) {
  TempHome home;
  WriteStartupFiles(TChannel::Vexo_Fennic, 0x5A210000u);
  FakeDeviceFactory factory;
  TDefaultDevices catalogue(nullptr, factory);
  catalogue.SetChannel(TChannel::Vexo_Fennic);
  catalogue.Initialize();
  std::vector<TDefaultDevices::ListedDevice> all;
  catalogue.GetAllDetectors(all);
  catalogue.GetAllModules(all);
  EXPECT_EQ(all.size(), 33u);
  EXPECT_EQ(catalogue.GetModelNumAddress(76), 16);
}
