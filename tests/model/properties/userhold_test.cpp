#include "model/properties/userhold.h"

#include <gtest/gtest.h>

#include "model/properties/recordingowner.h"
#include "model/properties/testprops.h"
#include "model/properties/users/users.h"
#include "model/properties/vexo/propvexonaczone.h"

namespace {

// A user who may neither change values nor communicate, for the test's length.
class HeldUser : public ::testing::Test {
 protected:
  HeldUser() { TUserHold::Set(false, false); }
  ~HeldUser() override { TUserHold::Release(); }
};

}  // namespace

// Whatever calls it (a window, a report, a setter by hand), a change of a held value reaches
// neither the owner nor the update handler, is said to have failed, and the object shows the
// owner's value again.
TEST_F(HeldUser, AChangeOfAValueReachesNoOwnerAndTheStoredValueComesBack) {
  RecordingOwner owner;
  owner.stored["Description"] = "Lobby";
  TPropTestZone zone;
  zone.ConnectOwner(&owner);
  int updates = 0;
  zone.OnUpdate = [&updates](TPropBase*, const QString&) { return ++updates > 0; };

  EXPECT_THROW(zone.SetPropValue("Description", "Hall"), THeldChangeRefused);
  zone.setDelay(9);
  zone.setArmed(true);
  EXPECT_TRUE(owner.writes.isEmpty());
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(zone.Description(), "Lobby");
  EXPECT_EQ(zone.RelayFailures(), 3);

  // The program writing the value stored already (an item's name kept in step) changes nothing.
  zone.SetPropValue("Description", "Lobby");
  EXPECT_EQ(owner.writes, QStringList({"Description=Lobby"}));
}

// The one door: what the panel reported is recorded while a RecordingPanelReport lives, and
// the doors nest; after the last, the values hold again.
TEST_F(HeldUser, WhatThePanelReportedGoesInThroughItsDoorOnly) {
  RecordingOwner owner;
  TPropTestZone zone;
  zone.ConnectOwner(&owner);
  {
    const TUserHold::RecordingPanelReport outer;
    {
      const TUserHold::RecordingPanelReport inner;
      zone.setDelay(4);
    }
    zone.SetPropValue("Description", "Read");
  }
  EXPECT_EQ(owner.writes, QStringList({"Delay=4", "Description=Read"}));
  zone.setDelay(5);
  EXPECT_EQ(owner.writes.size(), 2);
}

// A value relayed through a handler of its class's own (a numbered item of a panel) is held as
// well; the program's own records (the user list, which has rights of its own) are not.
TEST_F(HeldUser, EveryRelayIsHeldButThoseOfTheProgramsOwnRecords) {
  TPropVexoNACZone nac;
  nac.ZoneNum = 2;
  QStringList told;
  nac.OnGetNACZone = [](int, const QString&) { return QStringLiteral("FLOOR 1"); };
  nac.OnSetNACZone = [&told](int number, const QString& name, const QString& value) {
    told << QString::number(number) + name + value;
    return true;
  };
  nac.setMessage_Line_1("FLOOR 2");
  EXPECT_TRUE(told.isEmpty());
  EXPECT_EQ(nac.RelayFailures(), 1);
  EXPECT_EQ(nac.Message_Line_1(), "FLOOR 1");

  TPropUser user;
  QStringList stored;
  user.OnSetUser = [&stored](int, const QString& name, const QString& value) {
    stored << name + value;
    return true;
  };
  user.setUser_Name("alice");
  EXPECT_EQ(stored, QStringList({"User_Namealice"}));
}

// The saves: the project's file is written only for a user who may change values or while
// records his saves keep go in; a panel's own files only once such records went into that
// panel; the files of the panel's answers always. Sessions: only for a user who may communicate.
TEST_F(HeldUser, SavesAndSessionsFollowTheRights) {
  struct Case {
    const char* path;
    bool written;
  };
  const Case held[] = {{"/p/PANEL1.XML", false}, {"/p/PANEL1.EXT", false},
                       {"/p/panel1.xml", false}, {"/p/PANEL1.ACT", true},
                       {"/p/PANEL1.DIA", true}};
  for (const Case& c : held) EXPECT_EQ(TUserHold::PanelSaveMayWrite(c.path), c.written) << c.path;
  EXPECT_FALSE(TUserHold::ProjectSaveMayWrite());
  EXPECT_FALSE(TUserHold::MayCommunicate());
  {
    const TUserHold::RecordingPanelReport recording("/p/PANEL1.XML");
    EXPECT_TRUE(TUserHold::ProjectSaveMayWrite());
  }
  EXPECT_FALSE(TUserHold::ProjectSaveMayWrite());
  // What an operation recorded is saved with its panel at its end or at the next node; another
  // panel's files are left as they are.
  EXPECT_TRUE(TUserHold::PanelSaveMayWrite("/p/PANEL1.XML"));
  EXPECT_TRUE(TUserHold::PanelSaveMayWrite("/p/PANEL1.EXT"));
  EXPECT_FALSE(TUserHold::PanelSaveMayWrite("/p/PANEL2.XML"));

  TUserHold::Set(true, true);
  EXPECT_TRUE(TUserHold::ProjectSaveMayWrite());
  EXPECT_TRUE(TUserHold::MayCommunicate());
  // Another user's rights start without the records of the last.
  TUserHold::Set(false, true, true);
  EXPECT_FALSE(TUserHold::PanelSaveMayWrite("/p/PANEL1.XML"));
  EXPECT_TRUE(TUserHold::MayCommunicate());
}

// Where the line is drawn: each kind of the program's own records goes in for a held user;
// the saves keep what the panel reported, a failed command's put-back and what a write sets,
// and leave the files as they are for what opening or showing a page sets up.
TEST_F(HeldUser, EveryProgramRecordGoesInAndTheSavesKeepThePanelsOwn) {
  const TProgramRecord kinds[] = {TProgramRecord::PanelReport,
                                  TProgramRecord::FailedCommandPutBack,
                                  TProgramRecord::WriteToPanel,
                                  TProgramRecord::ReadCopySettings,
                                  TProgramRecord::PageSetUp,
                                  TProgramRecord::OpeningPanel};
  int number = 0;
  for (const TProgramRecord kind : kinds) {
    SCOPED_TRACE(int(kind));
    RecordingOwner owner;
    TPropTestZone zone;
    zone.ConnectOwner(&owner);
    const QString file = QStringLiteral("/p/K%1.XML").arg(++number);
    {
      const TUserHold::ProgramRecord record(kind, file);
      zone.SetPropValue("Description", "Recorded");
    }
    EXPECT_EQ(owner.writes, QStringList({"Description=Recorded"}));
    EXPECT_EQ(TUserHold::PanelSaveMayWrite(file), TUserHold::SavedForHeldUser(kind));
    EXPECT_THROW(zone.SetPropValue("Description", "Typed"), THeldChangeRefused);
  }
  EXPECT_FALSE(TUserHold::ProjectSaveMayWrite());
}

// The loop group boxes are the user's own change, granted to a user who may use them (an
// Operator) and refused to another (a Visitor); the panel's file is then saved for him.
TEST_F(HeldUser, ALoopGroupChangeGoesInOnlyForAUserWhoMayUseTheBoxes) {
  RecordingOwner owner;
  TPropTestZone zone;
  zone.ConnectOwner(&owner);
  const int refusals = TUserHold::Refusals();
  {
    const TUserHold::LoopGroupChange change("/p/LOOPS.XML");
    EXPECT_THROW(zone.SetPropValue("Description", "Visitor"), THeldChangeRefused);
  }
  EXPECT_EQ(TUserHold::Refusals(), refusals + 1);
  EXPECT_FALSE(TUserHold::PanelSaveMayWrite("/p/LOOPS.XML"));
  TUserHold::Set(false, true, true);
  {
    const TUserHold::LoopGroupChange change("/p/LOOPS.XML");
    zone.SetPropValue("Description", "Operator");
  }
  EXPECT_EQ(owner.writes, QStringList({"Description=Operator"}));
  EXPECT_TRUE(TUserHold::PanelSaveMayWrite("/p/LOOPS.XML"));
  // Outside the box's change he changes nothing.
  EXPECT_THROW(zone.SetPropValue("Description", "Typed"), THeldChangeRefused);
  EXPECT_EQ(TUserHold::Refusals(), refusals + 2);
}
