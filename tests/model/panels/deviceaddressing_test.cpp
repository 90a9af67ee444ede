/*
 * Checks the rules for adding, moving and deleting devices on a panel's loops. A TDeviceAddressing
 * works on the panel it is given, takes the number to add from Quantity, and talks to the user
 * through OnMessage and OnConfirm, which the fixture turns into recorded lists and a preset
 * answer. The tests fill a loop, run an operation, then look at the panel's addresses and links
 * and at the recorded texts. A refused addition returns null, and a refused move or deletion
 * returns false.
 */
#include <gtest/gtest.h>

#include "common/channelscope.h"
#include "model/panels/vexo/deviceaddressing.h"
#include "model/panels/vexodevicefixture.h"

namespace {

class DeviceAddressing : public VexoDevicePanel {
 protected:
  // The grid of a loop reaches addresses 1 to 250.
  TDeviceAddressing rules(int loop) {
    TDeviceAddressing result(panel, loop, 1, 250);
    // The callbacks capture the fixture and not the local object, so they stay valid after result
    // is returned, and several rule objects share one list of messages.
    result.OnMessage = [this](const QString& text) { messages << text; };
    result.OnConfirm = [this](const QString& text) {
      questions << text;
      return answer;
    };
    return result;
  }

  // Marks addresses as used by single-address detectors.
  void occupy(int loop, std::initializer_list<int> addresses) {
    for (int addr : addresses)
      ASSERT_NE(panel.AddDevice(loop, addr, TDeviceModel::Drosk_PS, true, 1), nullptr);
  }

  // Adds `quantity` devices of the model at addr of loop 1; the address of the result, 0 for none.
  int add(TDeviceModel model, int quantity, int addr) {
    // A new rules object is used on each call, so no state in it carries over from an earlier
    // addition. The address returned is the first one of the last device: two pairs from 10 give
    // 12, not 13.
    TDeviceAddressing r = rules(1);
    r.Quantity = quantity;
    TPropDevice* last = r.AddDevices(1, addr, model);
    return last ? last->Device_Address() : 0;
  }

  // Addresses come in the panel's index order and are not sorted here, so comparing with range
  // also checks the order.
  QList<int> addresses(int loop) {
    QList<int> result;
    for (int i = 0; i < panel.GetNumDevices(loop); ++i)
      result.append(panel.GetDevice(loop, i)->Device_Address());
    return result;
  }

  QList<int> range(int from, int to) {
    QList<int> result;
    for (int a = from; a <= to; ++a) result.append(a);
    return result;
  }

  // A free address gives INVALID_MODEL, so callers can compare without a null check.
  TDeviceModel modelAt(int loop, int addr) {
    TPropDevice* d = panel.GetDeviceByAddr(loop, addr);
    return d ? d->Model() : TDeviceModel::INVALID_MODEL;
  }

  QStringList messages;
  QStringList questions;
  bool answer = true;
};

TEST_F(DeviceAddressing, QuantityOfSingleAddressModelTakesConsecutiveAddresses) {
  EXPECT_EQ(add(TDeviceModel::Drosk_PS, 3, 10), 12);
  EXPECT_EQ(addresses(1), (QList<int>{10, 11, 12}));
  for (int addr : {10, 11, 12}) {
    TPropDevice* d = panel.GetDeviceByAddr(1, addr);
    EXPECT_EQ(d->Message_Line_1(), QStringLiteral("Loop 1 Device %1").arg(addr, 3, 10, QChar('0')));
    EXPECT_EQ(d->Card_Address(), 1);
    EXPECT_EQ(d->Start_Address(), addr);
  }
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DeviceAddressing, PairedModelsAreLinkedPairByPair) {
  // Two pairs take four addresses. Links are addresses, with 0 for none: 10 has child 11, 11 has
  // parent 10, and both start at 10. The second pair starts anew at 12 and is not chained to 11.
  EXPECT_EQ(add(TDeviceModel::Drosk_CT2, 2, 10), 12);
  EXPECT_EQ(addresses(1), (QList<int>{10, 11, 12, 13}));
  struct Link {
    int addr, parent, child, start;
  };
  for (const Link& want : {Link{10, 0, 11, 10}, Link{11, 10, 0, 10}, Link{12, 0, 13, 12},
                           Link{13, 12, 0, 12}}) {
    SCOPED_TRACE(want.addr);
    TPropDevice* d = panel.GetDeviceByAddr(1, want.addr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Parent_Address(), want.parent);
    EXPECT_EQ(d->Child_Address(), want.child);
    EXPECT_EQ(d->Start_Address(), want.start);
    EXPECT_EQ(d->Model(), TDeviceModel::Drosk_CT2);
  }
  // The second half is stored in the document like the first.
  EXPECT_EQ(loopElement(1).Get_Modules().Count(), 4);
}

TEST_F(DeviceAddressing, SecondAddressShowsItsSerialNumberExceptOnTarnAndFennic) {
  const struct {
    TChannel channel;
    bool hidden;
  } cases[] = {
      {TChannel::Vexo_Tarn, true}, {TChannel::Vexo_Fennic, true}, {TChannel::Vexo_Mavro, false}};
  // The address advances by two per case, giving pairs at 10, 12 and 14, so no channel is tested
  // on a device added under another one.
  int addr = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.channel).toStdString());
    ChannelScope channel(c.channel);
    ASSERT_EQ(add(TDeviceModel::Drosk_CT2, 1, addr), addr);
    TPropDevice* second = panel.GetDeviceByAddr(1, addr + 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->IsHidden(QStringLiteral("Serial_Number")), c.hidden);
    for (const char* shown : {"Model", "Device_Type", "Message_Line_1", "Message_Line_2"})
      EXPECT_FALSE(second->IsHidden(QString::fromLatin1(shown))) << shown;
    addr += 2;
  }
}

TEST_F(DeviceAddressing, NonNumericQuantityAddsOne) {
  // Surrounding blanks are ignored, but text that is not a number as a whole counts as 1, so 2x
  // does not give 2.
  for (const auto& [text, want] : std::vector<std::pair<QString, int>>{
           {"abc", 1}, {"", 1}, {" 4 ", 4}, {"2x", 1}}) {
    EXPECT_EQ(TDeviceAddressing::QuantityOf(text), want) << text.toStdString();
  }
}

TEST_F(DeviceAddressing, AtMostTenReleasingModulesPerLoop) {
  TDeviceAddressing r = rules(2);
  // Nine modules of six points fill addresses 1 to 54. Two more would make eleven, so the whole
  // request is refused and not cut down to the one that fits; asking for one then succeeds as the
  // tenth.
  r.Quantity = 9;
  ASSERT_NE(r.AddDevices(2, 1, TDeviceModel::Drosk_REL), nullptr);
  ASSERT_EQ(panel.GetNumDevices(2), 54);

  r.Quantity = 2;
  EXPECT_EQ(r.AddDevices(2, 100, TDeviceModel::Drosk_REL), nullptr);
  EXPECT_EQ(messages, QStringList{"Maximum of 10 REL modules can be added to Loop 2"});
  EXPECT_EQ(panel.GetNumDevices(2), 54);

  r.Quantity = 1;
  TPropDevice* added = r.AddDevices(2, 100, TDeviceModel::Drosk_REL);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Device_Address(), 100);
  EXPECT_EQ(addresses(2).mid(54), range(100, 105));
  for (int addr = 100; addr <= 105; ++addr)
    EXPECT_EQ(panel.GetDeviceByAddr(2, addr)->Start_Address(), 100);
}

TEST_F(DeviceAddressing, MultiPointModulesTakeEighteenAddressesEach) {
  TDeviceAddressing r = rules(1);
  r.Quantity = 2;
  int addr = 10;
  // The address is passed by reference and ends behind the last module: 10 + 2 * 18 = 46. A module
  // has 16 inputs followed by 2 outputs, so the outputs are at 26, 27, 44 and 45.
  TPropDevice* last = r.AddMultiPoint(TDeviceModel::Drosk_RZI_NAC, addr);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(addr, 46);
  EXPECT_EQ(addresses(1), range(10, 45));
  for (int a = 10; a <= 45; ++a) {
    const bool output = (a >= 26 && a <= 27) || a >= 44;
    EXPECT_EQ(modelAt(1, a), output ? TDeviceModel::Drosk_RZI_NAC : TDeviceModel::Drosk_RZI_IPT)
        << a;
  }
  EXPECT_EQ(r.MultiPointStart(panel.GetDeviceByAddr(1, 27)), 10);
  EXPECT_EQ(r.MultiPointStart(panel.GetDeviceByAddr(1, 30)), 28);
  EXPECT_EQ(r.MultiPointStart(panel.GetDeviceByAddr(1, 45)), 28);
}

TEST_F(DeviceAddressing, MultiPointAdditionNeedsRoomForTheModules) {
  struct Case {
    const char* name;
    bool throughOutput;  // added by its output model (input block and output pair)
    int quantity;
    int used;
    QString message;      // empty: added
    QList<int> inputs;    // the input-type addresses expected afterwards
  };
  // Two modules from 10 need 10 to 45, so the device at 30 blocks them. Direct input with quantity
  // 3 places one block of 16 inputs, 10 to 25: a device at 40 does not hinder it and one at 20
  // does. The message then counts 3 * 18 = 54.
  const std::vector<Case> cases = {
      {"two modules, 30 used", true, 2, 30, "Need 36 empty slot for this operation", {}},
      {"direct input, 40 used", false, 3, 40, "", range(10, 25)},
      {"direct input, 20 used", false, 3, 20, "Need 54 empty slot for this operation", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one panel and one message list, so both are emptied first.
    panel.DeleteLoopDevices(1);
    messages.clear();
    occupy(1, {c.used});
    TDeviceAddressing r = rules(1);
    r.Quantity = c.quantity;
    int addr = 10;
    TPropDevice* added = c.throughOutput ? r.AddMultiPoint(TDeviceModel::Drosk_RZI_NAC, addr)
                                         : r.AddDevices(1, 10, TDeviceModel::Drosk_RZI_IPT);
    EXPECT_EQ(added == nullptr, !c.message.isEmpty());
    EXPECT_EQ(messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    QList<int> inputs;
    for (int a : addresses(1))
      if (modelAt(1, a) == TDeviceModel::Drosk_RZI_IPT) inputs << a;
    EXPECT_EQ(inputs, c.inputs);
  }
}

TEST_F(DeviceAddressing, DirectInputAdditionAfterAModuleSeriesChecksOneBlock) {
  TDeviceAddressing r = rules(1);
  r.Quantity = 1;
  int addr = 100;
  ASSERT_NE(r.AddMultiPoint(TDeviceModel::Drosk_RZI_NAC, addr), nullptr);
  occupy(1, {40});
  // The same rules object has just added a module series, which must not change this addition: one
  // input block goes in at 10 to 25 and no output pair follows at 26.
  r.Quantity = 3;
  ASSERT_NE(r.AddDevices(1, 10, TDeviceModel::Drosk_RZI_IPT), nullptr);
  EXPECT_EQ(modelAt(1, 25), TDeviceModel::Drosk_RZI_IPT);
  EXPECT_EQ(modelAt(1, 26), TDeviceModel::INVALID_MODEL);
}

TEST_F(DeviceAddressing, SingleDeviceMovesOnlyToAFreeAddressInTheGrid) {
  occupy(1, {5, 7});
  TDeviceAddressing r = rules(1);
  // Both refusals leave the device at 5: address 7 is taken, and 251 lies beyond the grid's last
  // address, 250.
  EXPECT_FALSE(r.MoveDeviceBlock(5, 7));
  EXPECT_EQ(messages, QStringList{"Cannot move device to an existing address"});
  EXPECT_FALSE(r.MoveDeviceBlock(5, 251));
  EXPECT_EQ(messages.last(), QStringLiteral("Need 1 empty slot for this operation"));
  EXPECT_EQ(addresses(1), (QList<int>{5, 7}));

  EXPECT_TRUE(r.MoveDeviceBlock(5, 9));
  EXPECT_EQ(addresses(1), (QList<int>{7, 9}));
  EXPECT_EQ(panel.GetDeviceByAddr(1, 9)->Start_Address(), 9);
  EXPECT_EQ(r.CurrentAddr(), 9);
}

TEST_F(DeviceAddressing, PairMoveNeedsOnlyTheAddressesItDoesNotHoldAlready) {
  struct Case {
    int to;
    int blocker;  // a device here blocks the move
    int freeNeighbour;  // a device here does not
  };
  // The pair is at 10 and 11. Moving to 11 needs 11 and 12, but 11 is its own, so a device at 12
  // blocks. Moving to 9 needs 9 and 10, so one at 9 blocks. For 20 nothing overlaps; 21 blocks and
  // 22 lies outside.
  for (const Case& c : {Case{11, 12, 9}, Case{9, 9, 12}, Case{20, 21, 22}}) {
    SCOPED_TRACE(c.to);
    for (bool blocked : {true, false}) {
      panel.DeleteLoopDevices(1);
      messages.clear();
      ASSERT_EQ(add(TDeviceModel::Drosk_CT2, 1, 10), 10);
      TDeviceAddressing r = rules(1);
      occupy(1, {blocked ? c.blocker : c.freeNeighbour});
      // Asked from its second half, the whole pair moves.
      EXPECT_EQ(r.MoveDeviceBlock(11, c.to), !blocked);
      if (blocked) {
        EXPECT_EQ(messages, QStringList{"Cannot move device to an existing address"});
        EXPECT_EQ(modelAt(1, 10), TDeviceModel::Drosk_CT2);
        EXPECT_EQ(modelAt(1, 11), TDeviceModel::Drosk_CT2);
        continue;
      }
      EXPECT_TRUE(messages.isEmpty());
      TPropDevice* first = panel.GetDeviceByAddr(1, c.to);
      TPropDevice* second = panel.GetDeviceByAddr(1, c.to + 1);
      ASSERT_NE(first, nullptr);
      ASSERT_NE(second, nullptr);
      EXPECT_EQ(first->Model(), TDeviceModel::Drosk_CT2);
      EXPECT_EQ(second->Model(), TDeviceModel::Drosk_CT2);
      EXPECT_EQ(first->Child_Address(), c.to + 1);
      EXPECT_EQ(second->Parent_Address(), c.to);
      EXPECT_EQ(first->Start_Address(), c.to);
      EXPECT_EQ(second->Start_Address(), c.to);
      EXPECT_EQ(panel.GetNumDevices(1), 3);
    }
  }
}

TEST_F(DeviceAddressing, ReleasingModuleMovesUpIntoItsOwnRangeWhole) {
  ASSERT_EQ(add(TDeviceModel::Drosk_REL, 1, 10), 10);
  TDeviceAddressing r = rules(1);
  // Address 13 is inside the module, yet the move counts from the module's start. The old range 10
  // to 15 and the new range 12 to 17 share 12 to 15, so the module's own points must not count as
  // blocking.
  EXPECT_TRUE(r.MoveDeviceBlock(13, 12));
  EXPECT_EQ(addresses(1), range(12, 17));
  for (int a = 12; a <= 17; ++a) {
    TPropDevice* d = panel.GetDeviceByAddr(1, a);
    EXPECT_EQ(d->Start_Address(), 12) << a;
    EXPECT_EQ(d->objectName(), QStringLiteral("Device_1_%1").arg(a));
  }
  EXPECT_EQ(panel.GetDeviceByAddr(1, 12)->Child_Address(), 13);
  EXPECT_EQ(panel.GetDeviceByAddr(1, 13)->Parent_Address(), 12);
  EXPECT_EQ(loopElement(1).Get_Modules().Count(), 6);

  // And down again into its own range.
  EXPECT_TRUE(r.MoveDeviceBlock(12, 11));
  EXPECT_EQ(addresses(1), range(11, 16));
}

TEST_F(DeviceAddressing, MultiPointBlockMovesWholeAndNeedsEighteenInTheGrid) {
  TDeviceAddressing r = rules(1);
  int addr = 10;
  ASSERT_NE(r.AddMultiPoint(TDeviceModel::Drosk_RZI_NAC, addr), nullptr);
  // Starting at 240 the block would end at 257, beyond 250. The second move names the last point,
  // 27, and still carries the whole block to 100 to 117, with the outputs last.
  EXPECT_FALSE(r.MoveDeviceBlock(20, 240));
  EXPECT_EQ(messages, QStringList{"Need 18 empty slot for this operation"});
  EXPECT_TRUE(r.MoveDeviceBlock(27, 100));
  EXPECT_EQ(addresses(1), range(100, 117));
  EXPECT_EQ(modelAt(1, 116), TDeviceModel::Drosk_RZI_NAC);
  EXPECT_EQ(modelAt(1, 115), TDeviceModel::Drosk_RZI_IPT);
}

TEST_F(DeviceAddressing, DeletingTakesTheWholeModuleAndAsksForModulesOnly) {
  TDeviceAddressing r = rules(1);
  r.Quantity = 1;
  ASSERT_NE(r.AddDevices(1, 10, TDeviceModel::Drosk_CT2), nullptr);
  int addr = 30;
  ASSERT_NE(r.AddMultiPoint(TDeviceModel::Drosk_RZI_NAC, addr), nullptr);
  occupy(1, {5, 48});

  // A pair's second address, answered No: nothing goes, the selection stays.
  answer = false;
  QSet<int> selected{11};
  EXPECT_FALSE(r.DeleteSelectedDevices(selected, false));
  EXPECT_EQ(questions.size(), 1);
  EXPECT_EQ(selected, QSet<int>{11});
  // Two for the pair, 18 for the module and 2 detectors make 22.
  EXPECT_EQ(panel.GetNumDevices(1), 22);

  answer = true;
  // The set is passed by reference and emptied once the deletion is done, so later steps fill it
  // again.
  EXPECT_TRUE(r.DeleteSelectedDevices(selected, false));
  EXPECT_EQ(questions.size(), 2);
  EXPECT_TRUE(selected.isEmpty());
  EXPECT_FALSE(panel.FindDevice(1, 10));
  EXPECT_FALSE(panel.FindDevice(1, 11));

  // A single-address device goes without a question.
  selected = {5};
  EXPECT_TRUE(r.DeleteSelectedDevices(selected, false));
  EXPECT_EQ(questions.size(), 2);

  // One object of a multi-point block takes all 18, and nothing beside it.
  selected = {40};
  // The module covers 30 to 47. This call passes true, and no further question is recorded. The
  // detector at 48, directly behind the block, must remain.
  EXPECT_TRUE(r.DeleteSelectedDevices(selected, true));
  EXPECT_EQ(questions.size(), 2);
  EXPECT_EQ(addresses(1), (QList<int>{48}));
}

}  // namespace
