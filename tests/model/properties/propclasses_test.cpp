/*
 * Checks the metadata that property classes declare: the tables build and name real properties,
 * objects share them until a row changes, value texts of a type and of a class combine, faulty
 * declarations fail with an exact message, and shown texts follow the language. Three tests build
 * their own TPropClassMeta over the properties of TPropTwoMonths, with the metadata of TPropBase
 * as its base, so no library class is altered. Such a table affects an object only once
 * bindPropMeta ties the two together. The last test leaves metadata aside and follows absorbed
 * relay failures into the counter and last message of the object they belong to.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/frenchmodule.h"
#include "model/properties/propbase.h"
#include "model/properties/propmeta.h"
#include "model/properties/recordingowner.h"
#include "model/properties/testprops.h"
#include "model/properties/history/prophistory.h"
#include "model/properties/project/propproject.h"
#include "model/properties/users/users.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

// Metadata keys may carry more than a property name. The part before the first '-' and then before
// the first '|' is looked up, so "End_Month-May" is checked as "End_Month" and a key without
// either sign is checked whole.
bool namesProperty(TPropBase& object, const QString& key) {
  return object.HasProperty(key.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('|'), 0, 0));
}

// Every class of the library builds its tables, and every name its metadata holds is one of
// its properties.
TEST(PropClasses, EveryDeclaredClassBuildsItsTables) {
  // Collects the names met in the registry, so that the list further down can prove that none of
  // its classes has dropped out of it.
  QStringList built;
  for (const TPropClassEntry& entry : PropClasses()) {
    SCOPED_TRACE(entry.name);
    // A class whose table cannot be built ends the test here, because the checks below need a
    // working object. Those use EXPECT, so one run reports every wrong key.
    ASSERT_NO_THROW(entry.meta());
    const auto object = entry.make();
    for (const QString& row : object->PropNames())
      EXPECT_TRUE(object->HasProperty(row)) << row.toStdString();
    for (const auto& caption : object->DescDisplayList())
      EXPECT_TRUE(namesProperty(*object, caption.key)) << caption.key.toStdString();
    for (const auto& text : object->ValueDisplayList())
      EXPECT_TRUE(namesProperty(*object, text.key)) << text.key.toStdString();
    // These four lists can be joined because namesProperty treats bare names and compound keys
    // alike.
    for (const QString& key : object->EnumHiddenList() + object->HiddenList() +
                                  object->DisableList() + object->SortList())
      EXPECT_TRUE(namesProperty(*object, key)) << key.toStdString();
    // The comparison below goes one way only: a listed class must be registered, while a
    // registered class that is not listed passes.
    built.append(QString::fromLatin1(entry.name));
  }
  // clang-format off
  for (const char* name :
       {"TPropNotification", "TPropRelation", "TPropVexoZone", "TPropVexoNACZone",
        "TPropVexoEvent", "TPropVexoAnnunciator", "TPropVexoPanel", "TPropVexoComPort",
        "TPropTCPIP", "TPropVexoLoop", "TPropVexoCorrelation", "TPropUserKey", "TPropVexoPrinter",
        "TPropVexoOffPremiseDefaults", "TPropStorageItem", "TPropProject", "TPropRegion",
        "TPropSite", "TPropUser", "TPropUserProj", "TPropHistory", "TPropPanel", "TPropKorrPanel",
        "TPropBanner", "TPropComPort", "TPropDialer", "TPropAccount", "TPropIDCZone",
        "TPropNAC3Zone", "TPropSystemEvent", "TPropRestoreEvent", "TPropKorrNACZone",
        "TPropKorrDialer", "TPropConvKorrDialerAccount", "TPropKorrSystemEvent",
        "TPropRemoteModule", "TPropStatusSystem", "TPropStatusIDC", "TPropVexoDialer",
        "TPropVexoAccount", "TPropVexoIPDialer", "TPropVexoIPAccount", "TPropVexoCUDialer"}) {
  // clang-format on
    EXPECT_TRUE(built.contains(name)) << name;
  }
}

// Objects share their class's metadata until one of them changes a row; the change stays
// with that object.
TEST(PropClasses, ObjectsShareTheirClassMetadataUntilOneChangesIt) {
  TPropVexoZone first;
  TPropVexoZone second;
  EXPECT_TRUE(first.SharesClassMeta());
  EXPECT_TRUE(second.SharesClassMeta());
  // Asking changes nothing.
  EXPECT_EQ(first.MaxLength("Message_Line_1", 0), 20);
  // Hidden by the class's own metadata, as no object has changed a row yet.
  EXPECT_TRUE(first.IsHidden("Zone"));
  // The first real change: from here on this object no longer shares the class metadata.
  first.Disable("ZoneName");
  first.Enable("Zone_Type");  // was not disabled: no change
  EXPECT_FALSE(first.SharesClassMeta());

  second.Enable("Zone_Type");
  second.Show("Zone_Type", true);  // not hidden: no change
  EXPECT_TRUE(second.SharesClassMeta());
  // Hiding a row counts as a change just as disabling one does, and it also takes the row out of
  // PropNames().
  second.Hidden("Coder1");
  EXPECT_FALSE(second.SharesClassMeta());

  // Created after both changes. It would show a disabled ZoneName or lack Coder1 if either change
  // had been written into the shared metadata instead of the object's own.
  TPropVexoZone third;
  EXPECT_TRUE(third.SharesClassMeta());
  EXPECT_TRUE(first.IsDisable("ZoneName"));
  EXPECT_FALSE(third.IsDisable("ZoneName"));
  EXPECT_TRUE(first.PropNames().contains("Coder1"));
  EXPECT_FALSE(second.PropNames().contains("Coder1"));
  EXPECT_TRUE(third.PropNames().contains("Coder1"));
}

// The texts of an enumeration type serve every property of that type; a class may replace
// them for one property.
class TPropTwoMonths : public TPropBase {
 public:
  using TPropBase::TPropBase;
  // clang-format off
  QUENBY_PROPERTIES(TPropTwoMonths, TPropBase,
                    (TMonth, Start_Month),
                    (TMonth, End_Month),
                    (TParity, Parity),
                    (int, Hour),
                    (QString, Name))
  // clang-format on
};

TEST(PropClasses, ValueTextsOfATypeServeEveryPropertyOfThatType) {
  // This table is never bound to the object below, which keeps the metadata of its class. That is
  // why "May" is still shown as "May" there, while the replacement "Mai" is looked for in the
  // table itself.
  const TPropClassMeta meta("TPropTwoMonths", TPropTwoMonths::StaticProps(),
                            &TPropBase::StaticMeta(), [](TPropMetaBuilder& builder) {
                              builder.ValueTexts({{"End_Month", {{"May", "Mai"}}}});
                            });
  TPropTwoMonths object;
  struct Case {
    const char* name;
    const char* value;
    QString shown;
  };
  const Case cases[] = {
      {"Start_Month", "September", "September"},
      {"Parity", "prOdd", "Odd"},
      {"Start_Month", "May", "May"},
      {"Parity", "prNone", "None"},
  };
  for (const Case& c : cases) EXPECT_EQ(object.DisplayValue(c.name, c.value), c.shown) << c.name;

  // The class's own texts for End_Month replace the type's for that property only.
  const auto& texts = meta.data()->valueTexts;
  // Value text keys begin with the property name and a hyphen. Including the hyphen in the prefix
  // keeps a longer property name from being counted as well.
  const auto endTexts = std::count_if(texts.begin(), texts.end(), [](const auto& entry) {
    return entry.key.startsWith("End_Month-");
  });
  const auto startTexts = std::count_if(texts.begin(), texts.end(), [](const auto& entry) {
    return entry.key.startsWith("Start_Month-");
  });
  // One entry, not twelve or thirteen: the single text declared for End_Month takes the place of
  // the type's whole set. Start_Month has the same type and keeps its twelve.
  EXPECT_EQ(endTexts, 1);
  EXPECT_EQ(startTexts, 12);
}

// A table that names what the class does not have fails when it is built, naming the class
// and the row.
TEST(PropClasses, FaultyTablesFailWhenBuilt) {
  struct Case {
    const char* fault;
    TPropClassMeta::Declare declare;
    const char* message;
  };
  const Case cases[] = {
      {"misspelt row",
       [](TPropMetaBuilder& meta) { meta.Rows({{.name = "Start_Mnth", .caption = "Start"}}); },
       "TPropTwoMonths: metadata row 'Start_Mnth' names no property of the class"},
      {"row declared twice",
       [](TPropMetaBuilder& meta) {
         // Row names are compared without regard to case, so these two are the same row. The
         // message quotes the second spelling.
         meta.Rows({{.name = "Hour", .maxLength = 2}, {.name = "HOUR", .caption = "Hour"}});
       },
       "TPropTwoMonths: metadata row 'HOUR' is declared twice"},
      {"unknown value name",
       [](TPropMetaBuilder& meta) {
         // "January" is a valid value name, so the message has to pick out the second pair.
         meta.ValueTexts({{"Start_Month", {{"January", "Jan"}, {"Janvier", "Jan"}}}});
       },
       "TPropTwoMonths: value text 'Janvier' of 'Start_Month' names no value of TMonth"},
      {"texts for a property that is no enumeration",
       [](TPropMetaBuilder& meta) {
         meta.ValueTexts({{"Name", {{"A", "a"}}}});
       },
       "TPropTwoMonths: value texts 'Name' name no enumeration property"},
      {"two \"%d\" for a maximum only",
       [](TPropMetaBuilder& meta) {
         // Only a maximum is declared, so there is one limit to insert and two places for it.
         meta.Rows({{.name = "Hour", .maxValue = 23, .rangeMessage = "between %d and %d"}});
       },
       "TPropTwoMonths: the range message of metadata row 'Hour' holds 2 \"%d\", which does "
       "not fit its limits"},
      {"three \"%d\"",
       [](TPropMetaBuilder& meta) {
         // Both limits are declared here, yet a third "%d" has nothing to fill it.
         meta.Rows({{.name = "Hour", .minValue = 0, .maxValue = 23, .rangeMessage = "%d %d %d"}});
       },
       "TPropTwoMonths: the range message of metadata row 'Hour' holds 3 \"%d\", which does "
       "not fit its limits"},
      {"a message without limits",
       [](TPropMetaBuilder& meta) { meta.Rows({{.name = "Hour", .rangeMessage = "Too big"}}); },
       "TPropTwoMonths: the range message of metadata row 'Hour' holds 0 \"%d\", which does "
       "not fit its limits"},
      {"hidden row", [](TPropMetaBuilder& meta) { meta.Hide({"Hours"}); },
       "TPropTwoMonths: hidden row 'Hours' names no property of the class"},
      {"sorted row", [](TPropMetaBuilder& meta) { meta.Sort({"Parities"}); },
       "TPropTwoMonths: sorted row 'Parities' names no property of the class"},
      {"ordered row",
       [](TPropMetaBuilder& meta) {
         // The first name is valid, which shows that the check goes on past it.
         meta.Order({"Name", "Nme"});
       },
       "TPropTwoMonths: ordered row 'Nme' names no property of the class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    try {
      // The constructor runs the declaration and checks it, so the error must come from this line
      // and not from a later use of the table.
      const TPropClassMeta meta("TPropTwoMonths", TPropTwoMonths::StaticProps(),
                                &TPropBase::StaticMeta(), c.declare);
      // Unlike FAIL(), this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "the table was built";
    } catch (const QuenbyError& error) {
      EXPECT_EQ(error.text(), c.message);
    }
  }
}

// Captions, value texts and messages are kept in English by the class and translated when an
// object is asked, so a language switch leaves no stale text behind.
TEST(PropClasses, TextsFollowTheActiveLanguage) {
  FrenchModule module;
  ASSERT_TRUE(module.ready());
  const QString english = module.english();
  // Static because the lambda below captures nothing and could not use a local variable otherwise.
  // It also keeps the characters alive for as long as the table may point to them.
  static const QByteArray text = english.toUtf8();
  const TPropClassMeta meta("TPropTwoMonths", TPropTwoMonths::StaticProps(),
                            &TPropBase::StaticMeta(), [](TPropMetaBuilder& builder) {
                              builder.Rows({{.name = "Hour",
                                             .caption = text.constData(),
                                             .maxValue = 23,
                                             .rangeMessage = text.constData()}});
                              builder.ValueTexts({{"Parity", {{"prOdd", text.constData()}}}});
                            });
  TPropTwoMonths object;
  // The table is declared before the object and therefore outlives it, which the binding relies
  // on.
  bindPropMeta(&object, meta);

  // Asks the object afresh on each call. Keeping the answers of one call would hide whether the
  // texts follow a language switch.
  const auto shown = [&object] {
    return QStringList{object.DisplayDesc("Hour"), object.DisplayValue("Parity", "prOdd"),
                       object.ErrorStr("Hour", TErrorType::MaxVal)};
  };
  const QStringList before = shown();
  module.switchTo();
  const QStringList french = shown();
  // The way back from a shown text to its value name also depends on the language, so it must be
  // asked while French is active.
  const QString frenchValue = object.Value("Parity", "[fr] " + english);
  // The answers are gathered first and compared only after the language is restored.
  module.switchBack();
  const QStringList after = shown();

  EXPECT_EQ(before, QStringList({english, english, english}));
  EXPECT_EQ(french, QStringList({"[fr] " + english, "[fr] " + english, "[fr] " + english}));
  EXPECT_EQ(frenchValue, "prOdd");
  EXPECT_EQ(after, before);
}

// Failures that the read relay and Clone absorb are recorded like those of the write relay.
TEST(PropClasses, AbsorbedReadAndCloneFailuresAreRecorded) {
  TPropTestZone zone;
  RecordingOwner owner;
  zone.ConnectOwner(&owner);
  zone.setDelay(5);
  // The counts below are exact, so they need a start at zero: connecting the owner and relaying a
  // valid write must record nothing.
  ASSERT_EQ(zone.RelayFailures(), 0);

  owner.stored["Delay"] = "five";  // no integer
  EXPECT_EQ(zone.Delay(), 5);
  EXPECT_EQ(zone.RelayFailures(), 1);
  EXPECT_EQ(zone.LastRelayFailure(), "'five' is not a valid integer value");

  // Replaces the read handler, so the failure now comes from the handler itself rather than from a
  // text that cannot be converted. The field still keeps 5 and the count goes from 1 to 2.
  zone.OnGetProperty = [](TPropBase*, const QString&) -> QString {
    throw QuenbyError("Document is closed");
  };
  EXPECT_EQ(zone.Delay(), 5);
  EXPECT_EQ(zone.RelayFailures(), 2);
  EXPECT_EQ(zone.LastRelayFailure(), "Document is closed");

  // Clone reads every value of the source: the source's failing reads are its own, the
  // copy's failing writes are the copy's.
  TPropTestZone copy;
  // Refuses one property and accepts the others, so exactly one failure can come from the writes.
  copy.OnSetProperty = [](TPropBase*, const QString& name, const QString&) -> bool {
    if (name == "Description") throw QuenbyError("Description is locked");
    return true;
  };
  copy.Clone(zone);
  // A lower bound, since the throwing read handler may fail for several properties during one
  // Clone. The copy's count is exact.
  EXPECT_GE(zone.RelayFailures(), 3);
  EXPECT_EQ(copy.RelayFailures(), 1);
  EXPECT_EQ(copy.LastRelayFailure(), "Description is locked");
  // Description comes before Delay in the table, so this value shows that Clone went on after the
  // refused write. It is the 5 that the source kept through its own failed reads.
  EXPECT_EQ(copy.Delay(), 5);
}

}  // namespace
