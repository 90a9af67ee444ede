#include "model/properties/propbase.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "model/properties/recordingowner.h"
#include "model/properties/testprops.h"

namespace {

struct PropBaseTest : ::testing::Test {
  PropBaseTest() {
    zone.ConnectOwner(&owner);
    zone.OnUpdate = [this](TPropBase*, const QString& name) {
      updates.append(name);
      return true;
    };
  }
  RecordingOwner owner;
  TPropTestZone zone;
  QStringList updates;
};

TEST(PropTable, AncestorsFirstInDeclarationOrder) {
  TPropTestZone zone;
  const QStringList expected = {"Description", "Delay",   "Latched", "Zone_Type", "Marketplace",
                                "Armed",       "Counter", "Wait",    "DST"};
  EXPECT_EQ(zone.GetAllPropNames(), expected);
  EXPECT_EQ(zone.PropNames(), expected);
  EXPECT_EQ(TPropTestItem().GetAllPropNames(), expected.mid(0, 3));
  // Built once per class: every object shares its class's table.
  EXPECT_EQ(&zone.Props(), &TPropTestZone().Props());
  EXPECT_FALSE(zone.HasProperty("objectName"));
}

// Names alike in length, first, middle and last letter: the table must still tell each
// spelling's own entry, and a lookalike it does not hold from all of them.
class TPropLookalikes : public TPropBase {
 public:
  // clang-format off
  QUENBY_PROPERTIES(TPropLookalikes, TPropBase,
                    (int, Zone_A1),
                    (int, Zone_B1),
                    (int, Zone_C1, plain, "Zone_D1"),
                    (int, Zone_E1))
  // clang-format on
};

TEST(PropTable, EachSpellingFindsItsOwnEntryAmongLookalikes) {
  const TPropTable& table = TPropLookalikes::StaticProps();
  struct Case {
    const char* spelling;
    const char* found;  // nullptr: none
  };
  const Case cases[] = {
      {"Zone_A1", "Zone_A1"}, {"Zone_B1", "Zone_B1"}, {"Zone_C1", "Zone_C1"},
      {"Zone_D1", "Zone_C1"}, {"Zone_E1", "Zone_E1"}, {"zone_b1", "Zone_B1"},
      {"ZONE_D1", "Zone_C1"}, {"Zone_F1", nullptr},   {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spelling);
    const TPropDesc* desc = table.find(c.spelling);
    if (c.found) {
      ASSERT_NE(desc, nullptr);
      EXPECT_EQ(desc->name, c.found);
    } else {
      EXPECT_EQ(desc, nullptr);
    }
  }
  TPropLookalikes object;
  object.SetPropValue("Zone_D1", "4");
  object.SetPropValue("Zone_B1", "2");
  EXPECT_EQ(object.Zone_C1(), 4);
  EXPECT_EQ(object.Zone_B1(), 2);
  EXPECT_EQ(object.Zone_A1(), 0);
  EXPECT_EQ(object.CurPropName, "Zone_B1");
}

TEST_F(PropBaseTest, TextConversionByName) {
  struct Case {
    const char* name;
    const char* text;
    const char* readBack;  // nullptr: the text is refused and the value stays
  };
  const Case cases[] = {
      {"description", "Lobby", "Lobby"},
      {"Delay", "-12", "-12"},
      {"Delay", "12x", nullptr},
      {"Delay", "2147483648", nullptr},
      // Plain decimals and the other texts a number may be written as read alike.
      {"Delay", "-2147483648", "-2147483648"},
      {"Delay", "-2147483649", nullptr},
      {"Delay", "007", "7"},
      {"Delay", "-0", "0"},
      {"Delay", "+5", "5"},
      {"Delay", " 42 ", "42"},
      {"Delay", "-", nullptr},
      {"Delay", "", nullptr},
      {"Delay", "4 2", nullptr},
      {"Latched", "yes", "Yes"},
      {"Latched", "Yes please", nullptr},
      {"Zone_Type", "waterflow_retard", "WaterFlow_Retard"},
      {"Zone_Type", "WaterFlow Retard", nullptr},
      {"Armed", "TRUE", "True"},
      {"Armed", "false", "False"},
      {"Armed", "1", nullptr},
      {"Counter", "-999999999999999999", "-999999999999999999"},
      {"Counter", "9223372036854775807", "9223372036854775807"},
      {"Counter", "9223372036854775808", nullptr},
      {"Counter", "9000000000", "9000000000"},
      {"Wait", "65535", "65535"},
      {"Wait", "65536", nullptr},
      {"Wait", "-1", nullptr},
      {"MarketPlace", "canada", "Canada"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " <- " + c.text);
    const QString before = zone.GetPropValue(c.name);
    if (c.readBack) {
      zone.SetPropValue(c.name, c.text);
      EXPECT_EQ(zone.GetPropValue(c.name), c.readBack);
    } else {
      EXPECT_THROW(zone.SetPropValue(c.name, c.text), QuenbyError);
      EXPECT_EQ(zone.GetPropValue(c.name), before);
    }
  }
  EXPECT_THROW(zone.SetPropValue("Unknown", "1"), QuenbyError);
  EXPECT_THROW(zone.GetPropValue("Unknown"), QuenbyError);
  EXPECT_THROW(zone.SetPropValue("DST", "x"), QuenbyError);
  EXPECT_EQ(zone.Counter(), 9000000000LL);
}

TEST_F(PropBaseTest, ReadRelayAsksTheOwnerAndKeepsTheFieldOnABadAnswer) {
  zone.setZone_Type(TZoneType::Monitor_nonLatching);
  struct Case {
    const char* answer;
    TZoneType expected;
  };
  const Case cases[] = {
      {"Alarm_verified", TZoneType::Alarm_verified},
      {"", TZoneType::Alarm_verified},
      {"Not_A_Zone_Type", TZoneType::Alarm_verified},
      {"supervisory_latching", TZoneType::Supervisory_Latching},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    owner.reads.clear();
    owner.writes.clear();
    updates.clear();
    owner.stored["Zone_Type"] = c.answer;
    EXPECT_EQ(zone.Zone_Type(), c.expected);
    EXPECT_EQ(owner.reads, QStringList{"Zone_Type"});
    // Storing the owner's answer is no write: nothing goes back, nothing fires.
    EXPECT_TRUE(owner.writes.isEmpty());
    EXPECT_TRUE(updates.isEmpty());
  }
  // An empty answer does not clear a text either.
  zone.setDescription("Lobby");
  owner.stored["Description"] = "";
  EXPECT_EQ(zone.Description(), "Lobby");
  // The relayed name differs from the property name; the read still lands in the property.
  owner.stored["MarketPlace"] = "International";
  EXPECT_EQ(zone.Marketplace(), TCountry::International);
  // A read-only property never asks.
  owner.reads.clear();
  zone.DST();
  EXPECT_TRUE(owner.reads.isEmpty());
}

TEST_F(PropBaseTest, WriteRelayReachesTheOwnerThenFiresUpdateOnce) {
  zone.setDelay(30);
  EXPECT_EQ(owner.writes, QStringList{"Delay=30"});
  EXPECT_EQ(updates, QStringList{"Delay"});

  zone.setMarketplace(TCountry::Canada);
  EXPECT_EQ(owner.writes.last(), "MarketPlace=Canada");
  EXPECT_EQ(updates.last(), "MarketPlace");

  // With updates switched off the owner still gets the value.
  zone.EnableUpdate = false;
  zone.setDescription("Hall");
  EXPECT_EQ(owner.writes.last(), "Description=Hall");
  EXPECT_EQ(updates.size(), 2);

  // A hand-written setter keeps the protocol and its side effect runs on reads too.
  zone.EnableUpdate = true;
  zone.setArmed(false);
  EXPECT_EQ(owner.writes.last(), "Armed=False");
  EXPECT_TRUE(zone.IsHidden("DST"));
  owner.stored["Armed"] = "True";
  EXPECT_TRUE(zone.Armed());
  EXPECT_FALSE(zone.IsHidden("DST"));
  EXPECT_EQ(owner.writes.last(), "Armed=False");
}

TEST_F(PropBaseTest, CurPropNameIsThePublishedNameOfTheLastWrite) {
  QStringList seenByHandler;
  zone.OnUpdate = [&](TPropBase* sender, const QString&) {
    seenByHandler << sender->CurPropName;
    return true;
  };
  zone.SetPropValue("description", "Hall");
  zone.setZone_Type(TZoneType::Alarm_verified);
  EXPECT_EQ(zone.CurPropName, "Zone_Type");
  // A relayed name still gives the published one, and the handler sees it already set.
  zone.setMarketplace(TCountry::Canada);
  EXPECT_EQ(zone.CurPropName, "Marketplace");
  EXPECT_EQ(seenByHandler, (QStringList{"Description", "Zone_Type", "Marketplace"}));
  // A read that refreshes the field from the owner is no write.
  owner.stored["Delay"] = "12";
  EXPECT_EQ(zone.Delay(), 12);
  EXPECT_EQ(zone.CurPropName, "Marketplace");
}

TEST_F(PropBaseTest, WriteFromTheUpdateHandlerDoesNotFireItAgain) {
  updates.clear();
  zone.OnUpdate = [this](TPropBase* sender, const QString& name) {
    updates.append(name);
    static_cast<TPropTestZone*>(sender)->setDescription("changed by " + name);
    return true;
  };
  zone.setDelay(5);
  EXPECT_EQ(updates, QStringList{"Delay"});
  EXPECT_EQ(owner.writes, (QStringList{"Delay=5", "Description=changed by Delay"}));
  // The handler is attached again afterwards.
  zone.setDelay(6);
  EXPECT_EQ(updates, (QStringList{"Delay", "Delay"}));
}

TEST_F(PropBaseTest, FailuresAreAbsorbedButReportedByName) {
  enum class Fault { None, OwnerAnswersFalse, UpdateAnswersFalse, OwnerThrows, UpdateThrows };
  struct Case {
    Fault fault;
    bool reported;
  };
  const Case cases[] = {{Fault::None, false},
                        {Fault::OwnerAnswersFalse, false},
                        {Fault::UpdateAnswersFalse, false},
                        {Fault::OwnerThrows, true},
                        {Fault::UpdateThrows, true}};
  int value = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    owner.failWith = c.fault == Fault::OwnerThrows ? "Delay" : "";
    owner.answer = c.fault != Fault::OwnerAnswersFalse;
    zone.OnUpdate = [&c](TPropBase*, const QString&) {
      if (c.fault == Fault::UpdateThrows) throw std::runtime_error("update failed");
      return c.fault != Fault::UpdateAnswersFalse;
    };
    // A direct write always stores and never throws.
    EXPECT_NO_THROW(zone.setDelay(++value));
    EXPECT_EQ(zone.Delay(), value);

    ++value;
    if (c.reported) {
      EXPECT_THROW(zone.SetPropValue("Delay", QString::number(value)), TPropRelayError);
    } else {
      EXPECT_NO_THROW(zone.SetPropValue("Delay", QString::number(value)));
    }
    // The field holds the new value either way; the guards are down again, so the next read
    // asks the owner and the next write relays.
    owner.reads.clear();
    EXPECT_EQ(zone.Delay(), value);
    EXPECT_EQ(owner.reads, QStringList{"Delay"});
    EXPECT_TRUE(static_cast<bool>(zone.OnUpdate));
  }
  try {
    owner.failWith = "Delay";
    zone.SetPropValue("Delay", "1");
    FAIL() << "the owner's failure was not reported";
  } catch (const TPropRelayError& error) {
    EXPECT_EQ(error.text(), "Document is read-only");
  }
}

// Gives the zone a value of every kind, none of them its initial one.
void giveEveryKindOfValue(TPropTestZone& zone) {
  zone.setDescription("Hall 2");
  zone.setDelay(-12);
  zone.setLatched(TNoYes::Yes);
  zone.setZone_Type(TZoneType::WaterFlow_Retard);
  zone.setMarketplace(TCountry::Canada);
  zone.setArmed(true);
  zone.setCounter(9000000000LL);
  zone.setWait(65535);
}

// A clone takes every value the source's getters give, in table order, each reaching the
// copy's owner as its text; a value that has no text (an enumeration value without a name)
// cannot be handed over, as its text could not be read back.
TEST_F(PropBaseTest, CloneHandsOverEveryValueAsItsTextWould) {
  TPropTestZone source;
  giveEveryKindOfValue(source);
  zone.Clone(source);
  EXPECT_EQ(owner.writes,
            (QStringList{"Description=Hall 2", "Delay=-12", "Latched=Yes",
                         "Zone_Type=WaterFlow_Retard", "MarketPlace=Canada", "Armed=True",
                         "Counter=9000000000", "Wait=65535"}));
  EXPECT_EQ(updates, (QStringList{"Description", "Delay", "Latched", "Zone_Type", "MarketPlace",
                                  "Armed", "Counter", "Wait"}));
  EXPECT_EQ(zone.RelayFailures(), 0);
  EXPECT_EQ(zone.CurPropName, "Wait");

  for (const int nameless : {99, -1}) {
    SCOPED_TRACE(nameless);
    owner.writes.clear();
    source.setZone_Type(static_cast<TZoneType>(nameless));
    source.setDelay(nameless);
    const int failures = zone.RelayFailures();
    zone.Clone(source);
    EXPECT_EQ(zone.RelayFailures(), failures + 1);
    EXPECT_EQ(zone.LastRelayFailure(), "'' is not a valid TZoneType value");
    EXPECT_EQ(zone.Zone_Type(), TZoneType::WaterFlow_Retard);
    EXPECT_EQ(zone.Delay(), nameless);
    EXPECT_FALSE(owner.writes.join(',').contains("Zone_Type"));
  }
}

// A class one of whose names finds an earlier entry: the table answers the first for both.
class TPropShadowing : public TPropTestItem {
 public:
  // clang-format off
  QUENBY_PROPERTIES(TPropShadowing, TPropTestItem,
                    (int, Count),
                    (QString, DESCRIPTION))
  // clang-format on
};

// Between two objects that relay nothing a clone copies the fields the class's code names
// rather than going through each descriptor: it ends as a clone whose writes reach an owner,
// value for value and row for row, a value without a text of its own failing alike. A class
// whose names do not each find their own entry is copied as such a clone copies it.
TEST(PropTable, AQuietCloneEndsAsACloneThatRelays) {
  const struct {
    const char* name;
    std::function<void(TPropTestZone&)> give;
  } cases[] = {
      {"every kind of value", giveEveryKindOfValue},
      {"values without a name",
       [](TPropTestZone& z) {
         z.setDescription("Stairs");
         z.setZone_Type(static_cast<TZoneType>(99));
         z.setLatched(static_cast<TNoYes>(-1));
         z.setArmed(true);  // rows as its values show them
         z.setWait(7);
       }},
      {"a row the setter hides", [](TPropTestZone& z) { z.setArmed(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPropTestZone source;
    c.give(source);
    TPropTestZone quiet, told;
    RecordingOwner owner;
    told.ConnectOwner(&owner);
    quiet.Clone(source);
    told.Clone(source);
    // The rows first: reading a value back from the owner runs its setter again.
    EXPECT_EQ(quiet.HiddenList(), told.HiddenList());
    EXPECT_EQ(quiet.PropNames(), told.PropNames());
    EXPECT_EQ(quiet.RelayFailures(), told.RelayFailures());
    EXPECT_EQ(quiet.LastRelayFailure(), told.LastRelayFailure());
    for (const QString& name : source.GetAllPropNames())
      EXPECT_EQ(quiet.GetPropValue(name), told.GetPropValue(name)) << qPrintable(name);
    EXPECT_EQ(static_cast<int>(quiet.Zone_Type()), static_cast<int>(told.Zone_Type()));
    EXPECT_EQ(static_cast<int>(quiet.Latched()), static_cast<int>(told.Latched()));
  }

  TPropShadowing source;
  source.setDescription("Lobby");
  source.setCount(4);
  source.setDESCRIPTION("kept apart");
  TPropShadowing quiet, told;
  RecordingOwner owner;
  told.ConnectOwner(&owner);
  quiet.Clone(source);
  told.Clone(source);
  EXPECT_EQ(told.Description(), "Lobby");
  EXPECT_EQ(quiet.Description(), told.Description());
  EXPECT_EQ(quiet.Count(), told.Count());
  EXPECT_EQ(quiet.DESCRIPTION(), told.DESCRIPTION());
}

}  // namespace
