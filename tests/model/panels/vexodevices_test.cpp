#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

#include "common/temphome.h"
#include "foundation/common/globals.h"
#include "foundation/common/panelvalues.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "foundation/vocabulary/vocabulary.h"
#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propmodule.h"
#include "model/properties/vexo/propnotification.h"

namespace {

class VexoDevices : public VexoDevicePanel {
 protected:
  QList<int> addresses(int loop) {
    QList<int> result;
    for (int i = 0; i < panel.GetNumDevices(loop); ++i)
      result.append(panel.GetDevice(loop, i)->Device_Address());
    return result;
  }
};

TEST_F(VexoDevices, ListsDevicesInAddressOrderAndFindsThem) {
  for (int addr : {12, 3, 101})
    ASSERT_NE(panel.AddDevice(1, addr, TDeviceModel::Drosk_PS, true, 1), nullptr);
  ASSERT_NE(panel.AddDevice(1, 50, TDeviceModel::Drosk_MM1, true, 1), nullptr);
  EXPECT_EQ(addresses(1), (QList<int>{3, 12, 50, 101}));
  EXPECT_EQ(panel.GetNumDetectors(1), 3);
  EXPECT_EQ(panel.GetNumModules(1), 1);
  EXPECT_EQ(panel.GetNumDevices(2), 0);
  EXPECT_EQ(panel.GetDevice(1, -1), nullptr);
  EXPECT_EQ(panel.GetDevice(1, 4), nullptr);
  EXPECT_EQ(panel.GetDeviceIdx(1, 50), 2);
  EXPECT_EQ(panel.GetDeviceIdx(1, 51), -1);

  TPropDevice* d12 = panel.GetDeviceByAddr(1, 12);
  ASSERT_NE(d12, nullptr);
  EXPECT_EQ(d12->objectName(), QStringLiteral("Device_1_12"));
  EXPECT_EQ(d12->Message_Line_1(), QStringLiteral("Loop 1 Device 012"));
  EXPECT_EQ(d12->Start_Address(), 12);
  EXPECT_EQ(d12->LoopNum, 1);
  TPropDevice* found = nullptr;
  EXPECT_TRUE(panel.FindDevice(1, 12, found));
  EXPECT_EQ(found, d12);
  EXPECT_FALSE(panel.FindDevice(1, 13, found));
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(panel.FindDevice(2, 12));

  // The first in address order wins when two devices share a short address or serial.
  panel.GetDeviceByAddr(1, 3)->setShort_Address(7);
  d12->setShort_Address(7);
  EXPECT_EQ(panel.GetDeviceByShortAddr(1, 7), panel.GetDeviceByAddr(1, 3));
  EXPECT_EQ(panel.GetDeviceByShortAddr(1, 8), nullptr);
  d12->setSerial_Number(QStringLiteral("2100000120"));
  EXPECT_EQ(panel.GetDeviceBySerialNum(1, QStringLiteral("2100000120")), d12);
  EXPECT_EQ(panel.GetDeviceBySerialNum(1, QStringLiteral("210000012")), nullptr);
}

// Positions asked for one after the other, back again, in another loop and across changes of
// the list give the device at that place in address order each time.
TEST_F(VexoDevices, APositionGivesTheDeviceThereWhateverWasAskedBefore) {
  for (int addr : {10, 20, 30, 40})
    ASSERT_NE(panel.AddDevice(1, addr, TDeviceModel::Drosk_PS, true, 1), nullptr);
  ASSERT_NE(panel.AddDevice(2, 5, TDeviceModel::Drosk_PS, true, 1), nullptr);
  const auto expectAt = [&](int loop, std::initializer_list<int> positions) {
    for (int i : positions) {
      const auto& devices = panel.LoopDevices(loop);
      EXPECT_EQ(panel.GetDevice(loop, i), std::next(devices.begin(), i)->second)
          << "loop " << loop << " position " << i;
    }
  };
  expectAt(1, {0, 1, 2, 3, 3, 1, 0, 2});
  expectAt(2, {0});
  expectAt(1, {2});
  panel.MoveDevice(1, 10, 45);  // 20 30 40 45: the device last given is one place earlier
  expectAt(1, {3, 1});
  ASSERT_NE(panel.AddDevice(1, 15, TDeviceModel::Drosk_PS, true, 1), nullptr);  // 15 20 30 40 45
  expectAt(1, {2, 4});
  panel.DeleteDevice(1, 30, true);  // 15 20 40 45
  expectAt(1, {2, 3});
  EXPECT_EQ(panel.GetDevice(1, 3)->Device_Address(), 45);
  EXPECT_EQ(panel.GetDevice(1, 4), nullptr);
}

// The loop's array of devices is the list's devices in address order after every kind of
// change: added, moved, deleted, a loop emptied, every device deleted, asked for in between.
TEST_F(VexoDevices, TheArrayOfALoopFollowsEveryChangeOfItsList) {
  const auto listed = [&](int loop) {
    std::vector<TPropDevice*> devices;
    for (const auto& [address, device] : panel.LoopDevices(loop)) devices.push_back(device);
    return devices;
  };
  const auto expectSame = [&](const char* after) {
    for (int loop : {1, 2}) EXPECT_EQ(panel.LoopDeviceArray(loop), listed(loop)) << after;
  };
  expectSame("nothing added");
  for (int addr : {30, 10, 20})
    ASSERT_NE(panel.AddDevice(1, addr, TDeviceModel::Drosk_PS, true, 1), nullptr);
  ASSERT_NE(panel.AddDevice(2, 5, TDeviceModel::Drosk_MM1, true, 1), nullptr);
  expectSame("added");
  panel.MoveDevice(1, 10, 45);
  expectSame("moved");
  ASSERT_NE(panel.AddDevice(1, 15, TDeviceModel::Drosk_PS, true, 1), nullptr);
  expectSame("added between");
  // Replaced in place: the list keeps its length, the array must not keep the device gone.
  ASSERT_NE(panel.AddDevice(1, 15, TDeviceModel::Drosk_MM1, true, 1), nullptr);
  expectSame("replaced");
  panel.DeleteDevice(1, 30, true);
  expectSame("deleted");
  EXPECT_EQ(panel.GetNumDetectors(1), 2);  // 20 and 45; 15 is a module now
  panel.DeleteLoopDevices(2);
  expectSame("loop emptied");
  panel.DeleteAllDevices();
  expectSame("every device deleted");
  EXPECT_THROW(panel.LoopDeviceArray(9), QuenbyError);
}

// Devices of one model added alike keep one set of lists, shown the rows a new device shows,
// also once the catalogue is applied again as a panel opens; a device that changes its rows
// gets lists of its own and leaves the others as they were.
TEST_F(VexoDevices, DevicesOfOneModelShareTheirListsUntilOneChangesThem) {
  // Outside the Tarn-series channels a new device shows its serial number too.
  TPropDevice* first = panel.AddDevice(1, 1, TDeviceModel::Drosk_PS, true, 1);
  TPropDevice* second = panel.AddDevice(2, 9, TDeviceModel::Drosk_PS, true, 1);
  TPropDevice* module = panel.AddDevice(1, 20, TDeviceModel::Drosk_MM1, true, 1);
  ASSERT_TRUE(first && second && module);
  EXPECT_EQ(&first->HiddenList(), &second->HiddenList());
  EXPECT_NE(&first->HiddenList(), &module->HiddenList());
  // What a copy of the default device with lists of its own shows, given the same rows.
  TPropDetector alone;
  alone.Clone(DefaultDevices->GetDefaultDevice(TDeviceModel::Drosk_PS)->PropObject());
  QSharedDataPointer<TPropMetaData> own = alone.SharedMeta();
  own.detach();
  alone.ShareMeta(own);
  alone.Show({QStringLiteral("Model"), QStringLiteral("Device_Type"),
              QStringLiteral("Message_Line_1"), QStringLiteral("Message_Line_2"),
              QStringLiteral("Serial_Number")});
  for (TPropDevice* device : {first, second}) {
    EXPECT_EQ(device->HiddenList(), alone.HiddenList());
    EXPECT_EQ(device->PropNames(), alone.PropNames());
    for (const char* row : {"Model", "Device_Type", "Message_Line_1", "Serial_Number"})
      EXPECT_FALSE(device->IsHidden(row)) << row;
  }
  for (TPropDevice* device : {first, second, module}) DefaultDevices->SetProperties(*device, false);
  EXPECT_EQ(&first->HiddenList(), &second->HiddenList());
  EXPECT_EQ(&first->EnumHiddenList(), &second->EnumHiddenList());

  second->Hidden(QStringLiteral("Model"));
  EXPECT_TRUE(second->IsHidden(QStringLiteral("Model")));
  EXPECT_FALSE(first->IsHidden(QStringLiteral("Model")));
  EXPECT_NE(&first->HiddenList(), &second->HiddenList());
}

// The first message line names the loop and the address with at least three digits, in the
// wording of the active language.
TEST_F(VexoDevices, FirstMessageLineNamesLoopAndAddressInTheActiveLanguage) {
  struct Case {
    int loop;
    int addr;
    const char* english;
    const char* translated;
  };
  const Case cases[] = {
      {1, 5, "Loop 1 Device 005", "Boucle 1, appareil 005"},
      {2, 12, "Loop 2 Device 012", "Boucle 2, appareil 012"},
      {4, 250, "Loop 4 Device 250", "Boucle 4, appareil 250"},
  };
  for (const Case& c : cases) {
    TPropDevice* device = panel.AddDevice(c.loop, c.addr, TDeviceModel::Drosk_PS, true, 1);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Message_Line_1(), c.english);
  }

  // A language module that words the line its own way (each of its lines translates the
  // program text of that place).
  TempHome home;
  QStringList lines(vocabularyTexts().size());
  const qsizetype place = vocabularyTexts().indexOf(QStringLiteral("Loop %d Device %3.3d"));
  ASSERT_GE(place, 0);
  lines[place] = QStringLiteral("Boucle %d, appareil %3.3d");
  QFile module(home.file(QStringLiteral("Quenby.FRC")));
  ASSERT_TRUE(module.open(QIODevice::WriteOnly));
  module.write("QUENBY LANGUAGE MODULE 1\n" + lines.join(u'\n').toUtf8() + "\n");
  module.close();
  const QLocale before;
  QLocale::setDefault(QLocale(QStringLiteral("fr_CA")));
  TResStrings::ResetInstance();
  for (const Case& c : cases) {
    TPropDevice* device = panel.AddDevice(c.loop, c.addr, TDeviceModel::Drosk_PS, true, 1);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Message_Line_1(), c.translated);
  }
  QLocale::setDefault(before);
  TResStrings::ResetInstance();
}

TEST_F(VexoDevices, CatalogueDeviceReplacesTheOneAtItsAddressAndUnknownModelsAddNothing) {
  ASSERT_NE(panel.AddDevice(1, 5, TDeviceModel::Drosk_PS, true, 1), nullptr);
  TPropDevice* module = panel.AddDevice(1, 5, TDeviceModel::Drosk_MM1, true, 1);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(panel.GetDeviceByAddr(1, 5), module);
  EXPECT_EQ(panel.GetNumDevices(1), 1);
  EXPECT_EQ(loopElement(1).Get_Detectors().Count(), 0);
  EXPECT_EQ(loopElement(1).Get_Modules().Count(), 1);
  EXPECT_EQ(panel.AddDevice(1, 6, TDeviceModel::INVALID_MODEL, true, 1), nullptr);
  EXPECT_EQ(panel.GetNumDevices(1), 1);
}

TEST_F(VexoDevices, ReadyDeviceAtATakenAddressIsRefusedAndStaysTheCallers) {
  TPropDevice* first = panel.AddDevice(2, 9, TDeviceModel::Drosk_PS, true, 1);
  auto second = std::make_unique<TPropDetector>();
  EXPECT_FALSE(panel.AddDevice(2, 9, second.get(), true, 0));
  EXPECT_EQ(panel.GetDeviceByAddr(2, 9), first);
  EXPECT_EQ(loopElement(2).Get_Detectors().Count(), 1);
  EXPECT_EQ(second->parent(), nullptr);
  EXPECT_EQ(second->LoopNum, 0);

  EXPECT_TRUE(panel.AddDevice(2, 10, second.get(), false, 4));
  TPropDetector* listed = second.release();  // the panel owns it now
  EXPECT_EQ(listed->parent(), &panel);
  EXPECT_EQ(listed->Start_Address(), 4);
  EXPECT_EQ(panel.GetDeviceByAddr(2, 10), listed);
}

TEST_F(VexoDevices, MovingRewiresNextAddressesAndNotifications) {
  TPropDevice* moved = panel.AddDevice(1, 5, TDeviceModel::Drosk_PS, true, 1);
  TPropDevice* before = panel.AddDevice(1, 2, TDeviceModel::Drosk_PS, true, 1);
  TPropDevice* after = panel.AddDevice(1, 20, TDeviceModel::Drosk_MM1, true, 1);
  before->setNext_Address(5);
  after->setNext_Address(5);
  moved->setNext_Address(20);
  moved->setShort_Address(3);

  panel.MoveDevice(1, 5, 9);
  EXPECT_EQ(addresses(1), (QList<int>{2, 9, 20}));
  EXPECT_EQ(panel.GetDeviceByAddr(1, 9), moved);
  EXPECT_EQ(moved->Device_Address(), 9);
  EXPECT_EQ(moved->Start_Address(), 9);
  EXPECT_EQ(static_cast<quint32>(moved->Short_Address()), 0x80000003u);
  EXPECT_EQ(moved->objectName(), QStringLiteral("Device_1_9"));
  EXPECT_EQ(before->Next_Address(), 9);
  EXPECT_EQ(after->Next_Address(), 9);
  EXPECT_EQ(moved->Next_Address(), 20);
  ASSERT_EQ(moved->Event_Notification_Count(), 8);
  for (const auto& notification : moved->Event_Notifications())
    EXPECT_EQ(notification->ParentNum, 9);

  panel.MoveDevice(1, 5, 30);  // nothing at 5 any more
  EXPECT_EQ(addresses(1), (QList<int>{2, 9, 20}));
}

TEST_F(VexoDevices, DeletingRemovesDeviceAndElementAndALoopLosesEveryElement) {
  const vexodoc::TXMLLoopType loop = loopElement(1);
  // An element with the address written with leading zeros, as older files hold it.
  TPropDevice* seven = panel.AddDevice(1, 7, TDeviceModel::Drosk_PS, true, 1);
  ASSERT_NE(seven, nullptr);
  ASSERT_EQ(loop.Get_Detectors().Count(), 1);
  loop.Get_Detectors().Get_Detector(0).Set_Address(QStringLiteral("007"));
  panel.AddDevice(1, 12, TDeviceModel::Drosk_PS, true, 1);
  // Elements no device stands for.
  loop.Get_Detectors().Add().Set_Address(QStringLiteral("8"));
  loop.Get_Modules().Add().Set_Address(QStringLiteral("9"));

  panel.DeleteDevice(1, 7, true);
  EXPECT_EQ(addresses(1), (QList<int>{12}));
  ASSERT_EQ(loop.Get_Detectors().Count(), 2);
  EXPECT_EQ(loop.Get_Detectors().Get_Detector(0).Get_Address(), QStringLiteral("12"));
  panel.DeleteDevice(1, 99, true);  // nothing there
  EXPECT_EQ(panel.GetNumDevices(1), 1);

  TPropDevice* kept = panel.GetDeviceByAddr(1, 12);
  panel.DeleteDevice(1, 12, false);
  EXPECT_EQ(panel.GetNumDevices(1), 0);
  EXPECT_EQ(loop.Get_Detectors().Count(), 1);
  EXPECT_EQ(kept->LoopNum, 1);  // still alive: the caller owns it
  delete kept;

  panel.AddDevice(1, 30, TDeviceModel::Drosk_MM1, true, 1);
  panel.AddDevice(2, 30, TDeviceModel::Drosk_MM1, true, 1);
  panel.DeleteLoopDevices(1);
  EXPECT_EQ(panel.GetNumDevices(1), 0);
  EXPECT_EQ(loop.Get_Detectors().Count(), 0);
  EXPECT_EQ(loop.Get_Modules().Count(), 0);
  EXPECT_EQ(panel.GetNumDevices(2), 1);
  EXPECT_EQ(loopElement(2).Get_Modules().Count(), 1);
  panel.DeleteAllDevices();
  EXPECT_EQ(panel.GetNumDevices(2), 0);
  EXPECT_EQ(loopElement(2).Get_Modules().Count(), 0);
}

// Moves and deletions keep what they looked up in the loop from one to the next; whatever
// changes the loop in between, through a device or the document, is seen by the next one.
TEST_F(VexoDevices, MovesAndDeletionsSeeChangesMadeBetweenThem) {
  TPropDevice* a = panel.AddDevice(1, 1, TDeviceModel::Drosk_PS, true, 1);
  TPropDevice* b = panel.AddDevice(1, 2, TDeviceModel::Drosk_PS, true, 1);
  TPropDevice* c = panel.AddDevice(1, 3, TDeviceModel::Drosk_MM1, true, 1);
  ASSERT_TRUE(a && b && c);
  a->setNext_Address(2);
  b->setNext_Address(3);
  panel.MoveDevice(1, 3, 13);  // b follows
  EXPECT_EQ(b->Next_Address(), 13);
  c->setNext_Address(2);       // through the device
  panel.MoveDevice(1, 2, 12);  // a and c follow
  EXPECT_EQ(a->Next_Address(), 12);
  EXPECT_EQ(c->Next_Address(), 12);
  // Through the document alone.
  static_cast<TPropDetector*>(b)->XMLDetector.Set_NextAddr(QStringLiteral("1"));
  panel.MoveDevice(1, 1, 11);
  EXPECT_EQ(b->Next_Address(), 11);
  // A device listed after the last move is seen by the next.
  TPropDevice* d = panel.AddDevice(1, 4, TDeviceModel::Drosk_PS, true, 1);
  d->setNext_Address(13);
  panel.MoveDevice(1, 13, 23);
  EXPECT_EQ(d->Next_Address(), 23);
  EXPECT_EQ(b->Next_Address(), 11);
  EXPECT_EQ(addresses(1), (QList<int>{4, 11, 12, 23}));

  // Deleting: an element no device stands for, added between two deletions with the
  // address of the next device deleted, goes first, as it stands first in the document.
  const vexodoc::TXMLLoopType loop = loopElement(1);
  panel.DeleteDevice(1, 4, true);
  loop.Get_Detectors().Insert(0).Set_Address(QStringLiteral("011"));
  panel.DeleteDevice(1, 11, true);
  ASSERT_EQ(loop.Get_Detectors().Count(), 2);
  EXPECT_EQ(loop.Get_Detectors().Get_Detector(0).Get_Address(), QStringLiteral("11"));
  EXPECT_EQ(loop.Get_Detectors().Get_Detector(1).Get_Address(), QStringLiteral("12"));
  // An element whose address changed in between is found at its new address.
  loop.Get_Detectors().Get_Detector(0).Set_Address(QStringLiteral("40"));
  panel.DeleteDevice(1, 12, true);
  ASSERT_EQ(loop.Get_Detectors().Count(), 1);
  EXPECT_EQ(loop.Get_Detectors().Get_Detector(0).Get_Address(), QStringLiteral("40"));
  EXPECT_EQ(loop.Get_Modules().Count(), 1);
  panel.DeleteDevice(1, 23, true);
  EXPECT_EQ(loop.Get_Modules().Count(), 0);
  EXPECT_EQ(panel.GetNumDevices(1), 0);
}

// The element addresses of a loop's detectors, in document order.
QStringList detectorAddresses(const vexodoc::TXMLLoopType& loop) {
  QStringList texts;
  const auto detectors = loop.Get_Detectors();
  for (int i = 0; i < detectors.Count(); ++i) texts << detectors.Get_Detector(i).Get_Address();
  return texts;
}

// Devices replaced one after another, as a configuration read replaces them, each deletion
// finding the element the replacement before it added; and what the document's lists went
// through between two deletions seen by the next.
TEST_F(VexoDevices, DeletionsFollowTheElementsAddedAndRemovedBetweenThem) {
  for (int loop = 1; loop <= 2; ++loop)
    for (int address = 1; address <= 5; ++address)
      ASSERT_NE(panel.AddDevice(loop, address, TDeviceModel::Drosk_PS, true, 1), nullptr);
  for (const int address : {2, 4, 1, 5, 3, 2}) {
    panel.DeleteDevice(1, address, true);
    ASSERT_NE(panel.AddDevice(1, address, TDeviceModel::Drosk_PS, true, 1), nullptr);
  }
  const vexodoc::TXMLLoopType one = loopElement(1);
  EXPECT_EQ(detectorAddresses(one), (QStringList{"4", "1", "5", "3", "2"}));
  EXPECT_EQ(addresses(1), (QList<int>{1, 2, 3, 4, 5}));
  // Loop 2 was not touched.
  EXPECT_EQ(detectorAddresses(loopElement(2)), (QStringList{"1", "2", "3", "4", "5"}));
  panel.DeleteDevice(2, 3, true);
  EXPECT_EQ(detectorAddresses(loopElement(2)), (QStringList{"1", "2", "4", "5"}));

  // An element appended with an address already held stands after the one holding it.
  one.Get_Detectors().Add().Set_Address(QStringLiteral("5"));
  panel.DeleteDevice(1, 5, true);
  EXPECT_EQ(detectorAddresses(one), (QStringList{"4", "1", "3", "2", "5"}));
  // Elements removed through the list, and one appended in their place, found by the address
  // it was given.
  one.Get_Detectors().Delete(4);
  one.Get_Detectors().Delete(0);
  one.Get_Detectors().Add().Set_Address(QStringLiteral("x"));
  one.Get_Detectors().Get_Detector(3).Set_Address(QStringLiteral("4"));
  panel.DeleteDevice(1, 4, true);
  EXPECT_EQ(detectorAddresses(one), (QStringList{"1", "3", "2"}));
  // A loop whose lists went and came again between two deletions.
  one.node().remove_child("Detectors");
  panel.DeleteDevice(1, 1, true);
  EXPECT_EQ(one.Get_Detectors().Count(), 0);
  EXPECT_EQ(panel.GetNumDevices(1), 2);
}

TEST_F(VexoDevices, ReleasingModulesShareTheStartAddressOfTheirRun) {
  for (int position = 1; position <= 6; ++position)
    ASSERT_NE(panel.AddDevice(1, 19 + position, TDeviceModel::Drosk_REL, true, position), nullptr);
  ASSERT_NE(panel.AddDevice(1, 30, TDeviceModel::Drosk_REL, true, 1), nullptr);
  ASSERT_EQ(panel.GetDeviceByAddr(1, 20)->NumberAddresses(), 6);
  ASSERT_NE(panel.AddDevice(1, 31, TDeviceModel::Drosk_PS, true, 1), nullptr);
  panel.MatchDualAddressDevices();
  for (int addr = 20; addr <= 25; ++addr)
    EXPECT_EQ(panel.GetDeviceByAddr(1, addr)->Start_Address(), 20) << addr;
  EXPECT_EQ(panel.GetDeviceByAddr(1, 30)->Start_Address(), 30);
  EXPECT_EQ(panel.GetDeviceByAddr(1, 31)->Start_Address(), 31);
}

TEST_F(VexoDevices, DualAddressHalvesAreLinkedAtTheEvenHalf) {
  const QString odd = PartnerSerialNumber(QStringLiteral("2100000120"));
  const QString even = PartnerSerialNumber(odd);
  // The odd half first in address order, on two loops; on loop 2 the partner is missing.
  TPropDevice* first = panel.AddDevice(1, 40, TDeviceModel::Drosk_CT2, true, 1);
  TPropDevice* second = panel.AddDevice(1, 41, TDeviceModel::Drosk_CT2, true, 1);
  TPropDevice* alone = panel.AddDevice(2, 41, TDeviceModel::Drosk_CT2, true, 1);
  ASSERT_TRUE(first && second && alone);
  first->setSerial_Number(odd);
  second->setSerial_Number(even);
  alone->setSerial_Number(even);

  panel.MatchDualAddressDevices();
  EXPECT_EQ(second->Child_Address(), 40);
  EXPECT_EQ(second->Parent_Address(), 0);
  EXPECT_EQ(first->Parent_Address(), 41);
  EXPECT_EQ(first->Child_Address(), 0);
  EXPECT_EQ(first->Start_Address(), 41);
  EXPECT_EQ(alone->Child_Address(), 0);
  EXPECT_EQ(alone->Parent_Address(), 0);
}

}  // namespace
