/*
 * Checks what happens when a user picks the project device that an installed device stands for.
 * The fixture binds the project panel, the mapped panel and the match mode into one scope. The
 * first test asks which project devices may be offered for an installed one. The others run the
 * transfer, which gives the chosen device the installed serial number and short address, and
 * extends to the rest of a relay group, a multi-point block or a module's further address.
 */
#include <gtest/gtest.h>

#include "diagnostics/mapping/mapgroups.h"
#include "diagnostics/mapping/mappingfixture.h"
#include "diagnostics/mapping/selectexpected.h"
#include "diagnostics/mapping/shortaddress.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

class SelectExpected : public MappedLoopPanel {
 protected:
  SelectExpected() {
    // The group lists are built only from a recent enough database version, and the group tests
    // below build them from this panel.
    mapped.PropPanel()->setDatabase_Version(QStringLiteral("17"));
    scope.ProjectPanel = &panel;
    scope.MappedPanel = &mapped;
  }

  TPropDevice* found(int address, TDeviceModel model, const QString& serial, int shortAddress) {
    // This overload hides the inherited one of the same name, so the base version has to be named
    // in full. It sets the short address to the device address, which the next line replaces.
    TPropDevice* d = MappedLoopPanel::found(address, model, serial);
    if (d) d->setShort_Address(shortAddress);
    return d;
  }
  QList<int> candidateAddresses(TPropDevice* actual) {
    QList<int> addresses;
    for (TPropDevice* d : ExpectedCandidates(&panel, 1, actual)) addresses << d->Device_Address();
    return addresses;
  }

  TMapLoopScope scope;
};

TEST_F(SelectExpected, CandidatesAreDevicesTheInstalledOneCouldBe) {
  place(panel, 1, 2, TDeviceModel::Drosk_PS, 2);
  place(panel, 1, 3, TDeviceModel::Drosk_PHS, 3);
  place(panel, 1, 4, TDeviceModel::Drosk_PS, 4);
  // A two-address module: only its main address is offered.
  place(panel, 1, 5, TDeviceModel::Drosk_UM, 5);
  // The parent address is what makes 6 the further address of the module at 5 and keeps it out of
  // the list.
  place(panel, 1, 6, TDeviceModel::Drosk_UM, 6)->setParent_Address(5);
  // A relay group from 10: its start, not its second relay.
  for (int a : {10, 12}) {
    TPropDevice* r = place(panel, 1, a, TDeviceModel::Drosk_REL, a);
    r->setStart_Address(10);
    r->setParent_Address(a == 12 ? 10 : 0);
  }
  // Multi-point blocks: inputs at their start stand for any input model, outputs never.
  for (const auto& [address, model, start] :
       {std::tuple{20, TDeviceModel::Drosk_RZI_ACT, 20}, {21, TDeviceModel::Drosk_RZI_ACT, 20},
        std::tuple{30, TDeviceModel::Drosk_RZI_IPT, 30}, {40, TDeviceModel::Drosk_RZI_NAC, 40}}) {
    place(panel, 1, address, model, address)->setStart_Address(start);
  }
  // For the input module, 20 is offered although its model differs, 21 is left out because its
  // block starts at 20, and 40 is left out as an output. The detector leaves out 3, which is of
  // another model.
  const struct {
    const char* what;
    TDeviceModel model;
    QList<int> addresses;
  } cases[] = {
      {"detector of model 2", TDeviceModel::Drosk_PS, {2, 4}},
      {"two-address module", TDeviceModel::Drosk_UM, {5}},
      {"relay module", TDeviceModel::Drosk_REL, {10}},
      {"multi-point input module", TDeviceModel::Drosk_RZI_IPT, {20, 30}},
      {"multi-point output module", TDeviceModel::Drosk_RZI_NAC, {40}},
  };
  int address = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++address;
    // The serials stay below 2147483647, so the sum fits an int. Each case uses its own address,
    // from 101 up.
    TPropDevice* actual = found(address, c.model, QString::number(2100000000 + address), address);
    EXPECT_EQ(candidateAddresses(actual), c.addresses);
  }
}

TEST_F(SelectExpected, TheChosenDeviceTakesTheInstalledSerialAndShortAddress) {
  const struct {
    TMatchMode mode;
    int shortAddress;
  } cases[] = {
      {TMatchMode::mmBySerial, static_cast<int>(9u | kShortAddressMark)},
      {TMatchMode::mmByAddress, 9},
  };
  TPropDevice* actual = found(14, TDeviceModel::Drosk_PS, "2100000018", 9);
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.mode).toStdString());
    panel.DeleteLoopDevices(1);
    // Short address 3 differs from both expected values, so leaving it untouched would fail either
    // case.
    TPropDevice* chosen = place(panel, 1, 12, TDeviceModel::Drosk_PS, 3);
    scope.MatchMode = c.mode;
    TransferSelectedIdentity(scope, actual, chosen);
    EXPECT_EQ(chosen->Serial_Number(), "2100000018");
    EXPECT_EQ(chosen->Short_Address(), c.shortAddress);
  }
}

TEST_F(SelectExpected, ARelayGroupMissingAnEntryTransfersTheOthers) {
  // Each relay takes two addresses, 40, 42 and on to 50, which makes the 12 of the group. Serials
  // rise with the address, so sorting by serial keeps list index k on relay k until an entry is
  // removed.
  for (int k = 0; k < 6; ++k) {
    TPropDevice* r = found(40 + 2 * k, TDeviceModel::Drosk_REL,
                           QString::number(4300000000LL + 10 * k), 50 + k);
    r->setStart_Address(40);
    r->setNumberAddresses(12);
    TPropDevice* p = place(panel, 1, 60 + 2 * k, TDeviceModel::Drosk_REL, 0);
    p->setStart_Address(60);
  }
  BuildMapGroupLists(&mapped, scope.RelModules, scope.RZIModules);
  scope.RelModules.removeAt(2);
  scope.MatchMode = TMatchMode::mmByAddress;
  TransferSelectedIdentity(scope, mapped.GetDeviceByAddr(1, 40), panel.GetDeviceByAddr(1, 60));
  // Offsets 0, 2, 4 name the first, fourth and sixth relays once the third entry is gone;
  // their identities land on the project devices at 60, 62 and 64.
  EXPECT_EQ(panel.GetDeviceByAddr(1, 60)->Short_Address(), 50);
  EXPECT_EQ(panel.GetDeviceByAddr(1, 62)->Short_Address(), 53);
  EXPECT_EQ(panel.GetDeviceByAddr(1, 64)->Short_Address(), 55);
  EXPECT_EQ(panel.GetDeviceByAddr(1, 66)->Short_Address(), 0);
}

TEST_F(SelectExpected, AMultiPointBlockTransfersItsInputsAndOutputPair) {
  // Four inputs and the output pair after them; the group list misses its third entry.
  for (int k = 0; k < 6; ++k) {
    TPropDevice* member = found(40 + k, TDeviceModel::Drosk_RZI_IPT,
                                QString::number(8500000000LL + 10 * k), 50 + k);
    // The count is 4 for a block of six, since it covers the inputs and leaves out the two outputs
    // that follow.
    member->setStart_Address(40);
    member->setNumberAddresses(4);
    place(panel, 1, 60 + k, TDeviceModel::Drosk_RZI_IPT, 0)->setStart_Address(60);
  }
  // A device just past the block shows whether the transfer runs too far; it also has to exist
  // because the loop below reads 66.
  place(panel, 1, 66, TDeviceModel::Drosk_RZI_IPT, 0);
  BuildMapGroupLists(&mapped, scope.RelModules, scope.RZIModules);
  ASSERT_EQ(scope.RZIModules.size(), 6);
  scope.RZIModules.removeAt(2);
  scope.MatchMode = TMatchMode::mmByAddress;
  TransferSelectedIdentity(scope, mapped.GetDeviceByAddr(1, 40), panel.GetDeviceByAddr(1, 60));
  QList<int> shortAddresses;
  for (int a = 60; a <= 66; ++a) shortAddresses << panel.GetDeviceByAddr(1, a)->Short_Address();
  // With the entry for 52 gone, the five left fill 60 to 64 in order. Nothing is left for 65,
  // which keeps 0, and 66 lies outside the block.
  EXPECT_EQ(shortAddresses, (QList<int>{50, 51, 53, 54, 55, 0, 0}));
}

TEST_F(SelectExpected, TwoModulesAlsoPairTheirFurtherAddresses) {
  TPropDevice* actual = found(20, TDeviceModel::Drosk_UM, "4100000018", 7);
  // The child addresses, 21 and 31, lead from each module to its further address, so both have to
  // be set before the transfer.
  actual->setChild_Address(21);
  found(21, TDeviceModel::Drosk_UM, "4100000026", 8)->setParent_Address(20);
  TPropDevice* chosen = place(panel, 1, 30, TDeviceModel::Drosk_UM, 0);
  chosen->setChild_Address(31);
  TPropDevice* chosenPair = place(panel, 1, 31, TDeviceModel::Drosk_UM, 0);
  chosenPair->setParent_Address(30);
  scope.MatchMode = TMatchMode::mmByAddress;
  TransferSelectedIdentity(scope, actual, chosen);
  EXPECT_EQ(chosen->Serial_Number(), "4100000018");
  EXPECT_EQ(chosenPair->Serial_Number(), "4100000026");
  EXPECT_EQ(chosenPair->Short_Address(), 8);
}

}  // namespace
