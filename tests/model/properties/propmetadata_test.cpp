#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/common/globals.h"
#include "foundation/files/vexofiles.h"
#include "model/properties/enumhidekeys.h"
#include "model/properties/propbase.h"
#include "model/properties/sharedrowchange.h"
#include "model/properties/testprops.h"

namespace {

TEST(PropMetadata, DefaultsAndRegisteredLimits) {
  TPropTestZone zone;
  EXPECT_EQ(zone.MinLength("Description"), -2147483647);
  EXPECT_EQ(zone.MaxLength("Description", 60), 60);
  EXPECT_EQ(zone.MinValue("Delay"), 0);
  EXPECT_EQ(zone.MaxValue("Delay"), 0);
  EXPECT_EQ(zone.BaseType("Delay"), TBaseType::btNormal);
  EXPECT_EQ(zone.ErrorStr("Delay", TErrorType::MaxVal), "");
  EXPECT_FALSE(zone.CheckLength("Description"));
  EXPECT_FALSE(zone.CheckMinMax("Delay"));

  zone.AddMaxLength("Description", 32);
  zone.AddMinValue("delay", 1);
  zone.AddBaseType("Delay", TBaseType::btCID);
  zone.AddBaseType("DELAY", TBaseType::btZone);
  EXPECT_EQ(zone.MaxLength("DESCRIPTION", 60), 32);
  EXPECT_EQ(zone.MinLength("Description"), -2147483647);
  EXPECT_TRUE(zone.CheckLength("Description"));
  EXPECT_TRUE(zone.CheckMinMax("Delay"));
  EXPECT_EQ(zone.MinValue("Delay"), 1);
  EXPECT_EQ(zone.BaseType("delay"), TBaseType::btZone);

  zone.AddErrors("Delay", TErrorType::MaxVal, "first");
  zone.AddErrors("Delay", TErrorType::MaxVal, "second");
  zone.AddErrors("Delay", TErrorType::MinVal, "too small");
  EXPECT_EQ(zone.ErrorStr("dELAY", TErrorType::MaxVal), "second");
  EXPECT_EQ(zone.ErrorStr("Delay", TErrorType::MinVal), "too small");
  EXPECT_EQ(zone.ErrorStr("Delay", TErrorType::Len), "");
}

TEST(PropMetadata, DisableEnableAndPermanentDisable) {
  TPropTestZone zone;
  zone.Disable("Delay");
  zone.Disable("delay");
  EXPECT_EQ(zone.DisableList().size(), 1);
  EXPECT_TRUE(zone.IsDisable("DELAY"));
  zone.Enable("Delay");
  EXPECT_FALSE(zone.IsDisable("Delay"));

  zone.PermanentDisable("Counter");
  zone.Enable("Counter");
  zone.EnableAll();
  EXPECT_TRUE(zone.IsDisable("Counter"));
  EXPECT_TRUE(zone.IsPermanentDisable("counter"));

  zone.Hidden("Wait");
  zone.DisableAll();
  EXPECT_TRUE(zone.IsDisable("Description"));
  EXPECT_FALSE(zone.IsDisable("Wait"));  // only the visible rows
  zone.EnableAll();
  EXPECT_FALSE(zone.IsDisable("Description"));
}

TEST(PropMetadata, HidingAndShowingRows) {
  TPropTestZone zone;
  int events = 0;
  zone.OnVisibleUpdate = [&events](TPropBase*) { ++events; };
  const int all = zone.PropCount();

  zone.Hidden("Delay");
  zone.Hidden("delay");
  zone.Show("Delay", false);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(zone.PropCount(), all - 1);
  EXPECT_FALSE(zone.PropNames().contains("Delay"));
  EXPECT_EQ(zone.PropName(1), "Latched");

  zone.Show("Latched", true);  // not hidden: nothing happens
  EXPECT_EQ(events, 1);
  zone.Show("DELAY", true);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(zone.PropName(1), "Delay");

  zone.HideAll();
  EXPECT_EQ(zone.PropCount(), 0);
  EXPECT_EQ(events, 2);
}

// A row hidden in many objects in turn through one shared change, and shown again the same way,
// leaves each object as hiding and showing it in that object alone leaves its twin: objects
// sharing their metadata, objects whose rows were read, objects whose rows wait to be laid out
// again, objects with another row hidden, objects with the row hidden already (under another
// spelling), objects with rows in an order of their own. Each handler hears of each change
// once; the objects share what they took and stay apart when one of them changes later; after
// the round trip each is as it began.
TEST(PropMetadata, RowsChangedThroughASharedChangeEqualTheRowsChangedAlone) {
  const std::function<void(TPropTestZone&)> states[] = {
      [](TPropTestZone&) {},
      [](TPropTestZone& zone) { zone.PropNames(); },
      [](TPropTestZone& zone) { zone.ShareMeta(TPropTestZone().SharedMeta()); },
      [](TPropTestZone& zone) { zone.Hidden("Wait"); },
      [](TPropTestZone& zone) { zone.Hidden("delay"); },
      [](TPropTestZone& zone) {
        zone.PropOrder("Zone_Type");
        zone.PropOrder("Delay");
        zone.Hidden("Armed");
      },
  };
  // Each state twice in a row, then again after the others: later objects find what the
  // earlier ones of the same metadata made.
  std::vector<size_t> order;
  for (size_t i = 0; i < std::size(states); ++i) order.insert(order.end(), {i, i});
  for (size_t i = 0; i < std::size(states); ++i) order.push_back(i);
  const size_t count = order.size();
  std::vector<std::unique_ptr<TPropTestZone>> shared, alone;
  std::vector<int> sharedEvents(count), aloneEvents(count);
  std::vector<QStringList> rowsBefore, hiddenBefore;
  for (size_t i = 0; i < count; ++i) {
    for (auto* objects : {&shared, &alone}) {
      objects->push_back(std::make_unique<TPropTestZone>());
      states[order[i]](*objects->back());
    }
    rowsBefore.push_back(alone[i]->PropNames());
    hiddenBefore.push_back(alone[i]->HiddenList());
    shared[i]->OnVisibleUpdate = [&sharedEvents, i](TPropBase*) { ++sharedEvents[i]; };
    alone[i]->OnVisibleUpdate = [&aloneEvents, i](TPropBase*) { ++aloneEvents[i]; };
  }
  const auto compare = [&](const char* step) {
    for (size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(testing::Message() << step << ", object " << i << " in state " << order[i]);
      EXPECT_EQ(shared[i]->HiddenList(), alone[i]->HiddenList());
      EXPECT_EQ(shared[i]->PropNames(), alone[i]->PropNames());
      EXPECT_EQ(sharedEvents[i], aloneEvents[i]);
    }
  };
  // Shown again only where hiding changed the row, as the map does.
  std::vector<bool> changed(count, true);
  for (const bool showIt : {false, true}) {
    TSharedRowChange change(QStringLiteral("Delay"), showIt);
    for (size_t i = 0; i < count; ++i) {
      if (!changed[i]) continue;
      const QStringList hidden = alone[i]->HiddenList();
      alone[i]->Show(QStringLiteral("Delay"), showIt);
      changed[i] = shared[i]->Show(change);
      EXPECT_EQ(changed[i], alone[i]->HiddenList() != hidden) << i;
    }
    compare(showIt ? "shown" : "hidden");
  }
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(shared[i]->PropNames(), rowsBefore[i]) << i;
    EXPECT_EQ(shared[i]->HiddenList(), hiddenBefore[i]) << i;
  }
  // Objects that took one result share it, also objects that held copies reading the same (each
  // with another row hidden); a later change of one leaves the others alone.
  EXPECT_EQ(shared[0]->SharedMeta().constData(), shared[1]->SharedMeta().constData());
  EXPECT_EQ(shared[6]->SharedMeta().constData(), shared[7]->SharedMeta().constData());
  shared[0]->Hidden("Counter");
  alone[0]->Hidden("Counter");
  compare("one changed later");
}

// Hidden values stay in the order of a comparison ignoring case whatever their letters (the
// underscore sorts below the letters, letters beyond ASCII fold too), and each is found and
// shown again under any spelling of its case.
TEST(PropMetadata, HiddenValuesOfAnyLettersStaySortedAndAreFound) {
  TPropTestZone zone;
  const QStringList values = {"b",     "B_",    "a_b",   "A",     "ab",
                              "a",     "Zz",    "\u00e9t\u00e9", "\u00c9T\u00c9x", "_x"};
  for (const QString& value : values) zone.HideEnum("Zone_Type", value);
  QStringList sorted = zone.EnumHiddenList();
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  EXPECT_EQ(zone.EnumHiddenList(), sorted);
  EXPECT_EQ(zone.EnumHiddenList().size(), 9);  // "A" and "a" are one value ignoring case
  for (const QString& value : values)
    EXPECT_TRUE(zone.IsEnumHidden("ZONE_TYPE", value.toUpper())) << value.toStdString();
  for (const QString& value : values) {
    zone.ShowEnum("zone_type", value.toLower());
    EXPECT_FALSE(zone.IsEnumHidden("Zone_Type", value)) << value.toStdString();
  }
  EXPECT_TRUE(zone.EnumHiddenList().isEmpty());
}

TEST(PropMetadata, ExplicitRowOrderShowsOnlyTheOrderedRows) {
  TPropTestZone zone;
  for (const char* name : {"Zone_Type", "Description", "Delay"}) zone.PropOrder(name);
  zone.Hidden("Delay");
  zone.InitializePropNames();
  EXPECT_EQ(zone.PropNames(), (QStringList{"Zone_Type", "Description"}));
}

// The visible rows follow every change of the hidden rows, read after each change or only after
// many; a clone shows the rows of its source; an order given later applies from the next
// change of the rows on, as it always has.
TEST(PropMetadata, RowsFollowTheHiddenRowsHoweverOftenTheyAreRead) {
  const auto visible = [](TPropBase& object) {
    QStringList rows = object.GetAllPropNames();
    rows.removeIf([&](const QString& name) { return object.IsHidden(name); });
    return rows;
  };
  TPropTestZone each, once;
  const std::function<void(TPropTestZone&)> steps[] = {
      [](TPropTestZone& z) { z.Hidden("Delay"); },
      [](TPropTestZone& z) { z.Show("marketplace", false); },
      [](TPropTestZone& z) { z.Show({"Delay", "Wait"}); },
      [](TPropTestZone& z) { z.Show("Armed", false); },
      [](TPropTestZone& z) { z.Show("MARKETPLACE", true); },
  };
  for (const auto& step : steps) {
    step(each);
    step(once);
    EXPECT_EQ(each.PropNames(), visible(each));
  }
  EXPECT_EQ(once.PropNames(), each.PropNames());
  EXPECT_EQ(once.PropCount(), each.PropNames().size());

  TPropTestZone clone;
  clone.Clone(once);
  EXPECT_EQ(clone.PropNames(), once.PropNames());

  TPropTestZone ordered;
  ordered.Hidden("Delay");
  ordered.PropOrder("Zone_Type");
  QStringList unordered = ordered.GetAllPropNames();
  unordered.removeAll("Delay");
  EXPECT_EQ(ordered.PropNames(), unordered);
  ordered.Hidden("Wait");  // the next change of the rows lays them out in the order
  EXPECT_EQ(ordered.PropNames(), QStringList{"Zone_Type"});
}

// Rows read after each change are taken out and put back one at a time: after every step of
// each sequence they are the rows laid out anew, at the ends of the table as in its middle,
// under any spelling, for names the table lacks, and under a relayed name.
TEST(PropMetadata, RowsChangedOneAtATimeAreTheRowsLaidOutAnew) {
  struct Step {
    const char* name;
    bool shown;
  };
  const std::vector<std::vector<Step>> sequences = {
      {{"Description", false}, {"DST", false}, {"DST", true}, {"Description", true}},
      {{"DST", false}, {"Description", false}, {"description", true}, {"dst", true}},
      {{"Wait", false}, {"Armed", false}, {"Zone_Type", false}, {"Armed", true},
       {"WAIT", true}, {"Wait", false}, {"zone_type", true}},
      {{"Nowhere", false}, {"Delay", false}, {"Nowhere", true}, {"Delay", true}},
      {{"Marketplace", false}, {"MarketPlace", true}, {"Counter", false}, {"Marketplace", true}},
  };
  for (size_t i = 0; i < sequences.size(); ++i) {
    TPropTestZone zone;
    zone.PropNames();  // laid out before the first change
    for (const Step& step : sequences[i]) {
      zone.Show(QString::fromLatin1(step.name), step.shown);
      const QStringList rows = zone.PropNames();
      zone.InitializePropNames();
      EXPECT_EQ(rows, zone.PropNames()) << "sequence " << i << " at " << step.name;
    }
  }
}

// Hiding a whole enumeration at once leaves the list that hiding its names one by one leaves:
// values hidden before under another spelling keep that spelling and are not doubled.
TEST(PropMetadata, HidingAWholeEnumerationEqualsHidingEachName) {
  TPropTestZone all, each;
  for (TPropTestZone* zone : {&all, &each}) {
    zone->HideEnum("zone_type", "WATERFLOW_RETARD");
    zone->HideEnum("Zone_Type", "Alarm_verified");
    zone->HideEnum("Armed", "True");
    zone->HideEnum("Zz", "last");
  }
  all.HideAllEnum("Zone_Type");
  for (const QString& name : enumType<TZoneType>().names())
    if (!name.isEmpty()) each.HideEnum("Zone_Type", name);
  EXPECT_EQ(all.EnumHiddenList(), each.EnumHiddenList());
  EXPECT_TRUE(all.EnumHiddenList().contains("zone_type|WATERFLOW_RETARD"));
  const QStringList before = all.EnumHiddenList();
  all.HideAllEnum("ZONE_TYPE");  // nothing new: the list stays as it was
  EXPECT_EQ(all.EnumHiddenList(), before);
}

// Keys made once in a cache hide what keys made for each object hide, whatever each object
// hid before; an object's property name is spelled as it is given.
TEST(PropMetadata, HidingAWholeEnumerationWithSharedKeysEqualsHidingItAlone) {
  TEnumHideKeyCache cache;
  const std::function<void(TPropTestZone&)> states[] = {
      [](TPropTestZone&) {},
      [](TPropTestZone& zone) {
        zone.HideEnum("Armed", "True");
        zone.HideEnum("ZONE_TYPE", "alarm_VERIFIED");
        zone.HideEnum("Zone_Type", "No_such_value");
        zone.HideEnum("Zz", "last");
      },
      [](TPropTestZone& zone) { zone.HideAllEnum("Zone_Type"); },
  };
  for (const auto& state : states) {
    for (const char* name : {"Zone_Type", "zone_TYPE"}) {
      TPropTestZone alone, shared;
      state(alone);
      state(shared);
      alone.HideAllEnum(name);
      shared.HideAllEnum(name, &cache);
      EXPECT_EQ(shared.EnumHiddenList(), alone.EnumHiddenList()) << name;
    }
  }
  TPropTestZone country;
  country.HideAllEnum("Marketplace", &cache);
  EXPECT_TRUE(country.IsEnumHidden("Marketplace", "US"));
  EXPECT_FALSE(country.IsEnumHidden("Zone_Type", "Alarm_verified"));
}

// Showing several keys at once leaves what showing each value in turn leaves: keys in any
// order and spelling, one given twice, one of a value not hidden, one of another property.
TEST(PropMetadata, ShowingSeveralKeysEqualsShowingEachValue) {
  TPropTestZone several, each;
  for (TPropTestZone* zone : {&several, &each}) {
    zone->HideAllEnum("Zone_Type");
    zone->HideAllEnum("Marketplace");
    zone->HideEnum("Armed", "True");
  }
  const std::pair<const char*, const char*> shown[] = {
      {"Marketplace", "US"},        {"zone_type", "WATER_FLOW"}, {"Zone_Type", "Alarm_verified"},
      {"Zone_Type", "Water_Flow"},  {"Armed", "False"},          {"ARMED", "true"},
      {"Zone_Type", "No_such_one"}, {"MARKETPLACE", "us"},
  };
  QStringList keys;
  for (const auto& [prop, value] : shown) {
    keys << TPropBase::EnumKey(prop, value);
    each.ShowEnum(prop, value);
  }
  several.ShowEnumKeys(keys);
  EXPECT_EQ(several.EnumHiddenList(), each.EnumHiddenList());
  EXPECT_FALSE(several.IsEnumHidden("Zone_Type", "Water_Flow"));
  EXPECT_FALSE(several.IsEnumHidden("Armed", "True"));
  EXPECT_TRUE(several.IsEnumHidden("Zone_Type", "WaterFlow_Retard"));

  // Nothing to show changes nothing, not even the object's share of its class's lists.
  TPropTestZone untouched;
  untouched.ShowEnumKeys({TPropBase::EnumKey("Zone_Type", "Water_Flow")});
  EXPECT_TRUE(untouched.SharesClassMeta());
}

TEST(PropMetadata, HiddenEnumerationValues) {
  TPropTestZone zone;
  EXPECT_EQ(zone.HideEnum("Zone_Type", "Alarm_verified"), "Zone_Type|Alarm_verified");
  EXPECT_EQ(zone.HideEnum("zone_type", "ALARM_VERIFIED"), "");
  EXPECT_TRUE(zone.IsEnumHidden("Zone_Type", "alarm_verified"));
  zone.ShowEnum("Zone_Type", "Alarm_verified");
  EXPECT_FALSE(zone.IsEnumHidden("Zone_Type", "Alarm_verified"));

  zone.HideEnum("Zone_Type", "WaterFlow_Retard");
  zone.HideAllEnum("Zone_Type");
  zone.HideAllEnum("Armed");
  EXPECT_EQ(zone.EnumHiddenList().size(), 8 + 2);
  EXPECT_TRUE(zone.IsEnumHidden("Armed", "True"));
  QStringList sorted = zone.EnumHiddenList();
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  EXPECT_EQ(zone.EnumHiddenList(), sorted);

  zone.Sort("Zone_Type", true);
  zone.Sort("zone_type", true);
  EXPECT_EQ(zone.SortList().size(), 1);
  zone.Sort("ZONE_TYPE", false);
  EXPECT_FALSE(zone.IsSorted("Zone_Type"));
}

TEST(PropMetadata, CaptionsAndValueTexts) {
  TPropTestZone zone;
  EXPECT_EQ(zone.DisplayDesc("Address_Line_1"), "Address Line 1");
  EXPECT_EQ(zone.DisplayDesc("Delay"), "Delay");
  zone.AddDescDisplayStr("Zone_Type", "Kind of zone");
  EXPECT_EQ(zone.DisplayDesc("zone_type"), "Kind of zone");

  EXPECT_EQ(zone.DisplayValue("Zone_Type", "Water_Flow"), "Water Flow");
  EXPECT_EQ(zone.Value("Zone_Type", "Water Flow"), "Water_Flow");
  EXPECT_EQ(zone.Value("Zone_Type", "Never shown"), "Never shown");
  // The reverse look-up is exact: another property or another letter case finds nothing.
  EXPECT_EQ(zone.Value("zone_type", "Water Flow"), "Water Flow");
  EXPECT_EQ(zone.Value("Zone_Type", "water flow"), "water flow");

  zone.AddValueDisplayStr("Marketplace", "US", "United States");
  EXPECT_EQ(zone.DisplayValue("Marketplace", "US"), "United States");
  EXPECT_EQ(zone.Value("Marketplace", "United States"), "US");
}

TEST(PropMetadata, ShownTextsFollowTheChannel) {
  const TChannel saved = CurrentChannel;
  TPropTestZone zone;
  for (TChannel channel : {TChannel::Vexo_Tarn, TChannel::Vexo_Yorl}) {
    CurrentChannel = channel;
    const bool yorl = channel == TChannel::Vexo_Yorl;
    EXPECT_EQ(zone.DisplayValue("Model", "TCDR"), yorl ? "T3T4" : "TCDR");
    EXPECT_EQ(zone.DisplayValue("Model", "PHCOS"), yorl ? "PHCD" : "PHCOS");
    // Renamed texts are not registered, so they do not come back.
    EXPECT_EQ(zone.Value("Model", "T3T4"), "T3T4");
  }
  CurrentChannel = saved;
}

TEST(PropMetadata, HelpTopicAddress) {
  TPropTestZone zone;
  EXPECT_EQ(zone.HelpFileName("Zone Type"),
            "its:" + VexoFiles().EmbbedTopic() + "Vexo\\Zone_Zone_Type.HTM");
}

TEST(PropMetadata, CloneCopiesValuesThroughTheRelaysAndDisplayMetadata) {
  TPropTestZone source;
  source.setDescription("Stairs");
  source.setZone_Type(TZoneType::WaterFlow_Retard);
  source.setArmed(false);
  source.AddDescDisplayStr("Delay", "Delay (s)");
  source.AddValueDisplayStr("Zone_Type", "WaterFlow_Retard", "Water flow, delayed");
  source.Disable("Delay");
  source.HideEnum("Zone_Type", "Alarm_verified");
  source.AddMaxLength("Description", 20);
  source.HelpPrefix = "Other_";

  TPropTestZone copy;
  QStringList relayed;
  copy.OnSetProperty = [&relayed](TPropBase*, const QString& name, const QString& value) {
    relayed.append(name + "=" + value);
    return true;
  };
  copy.Clone(source);
  EXPECT_EQ(copy.Description(), "Stairs");
  EXPECT_EQ(copy.Zone_Type(), TZoneType::WaterFlow_Retard);
  EXPECT_TRUE(relayed.contains("Description=Stairs"));
  EXPECT_TRUE(relayed.contains("MarketPlace=US"));
  EXPECT_FALSE(relayed.contains("DST="));  // read-only: not transferred
  EXPECT_TRUE(copy.IsHidden("DST"));       // hidden by Armed=False, list copied
  EXPECT_EQ(copy.DisplayDesc("Delay"), "Delay (s)");
  EXPECT_EQ(copy.DisplayValue("Zone_Type", "WaterFlow_Retard"), "Water flow, delayed");
  EXPECT_TRUE(copy.IsDisable("Delay"));
  EXPECT_TRUE(copy.IsEnumHidden("Zone_Type", "Alarm_verified"));
  // Limits, help prefix and events stay the copy's own.
  EXPECT_FALSE(copy.CheckLength("Description"));
  EXPECT_EQ(copy.HelpPrefix, "Zone_");
  EXPECT_TRUE(static_cast<bool>(copy.OnSetProperty));
}

// A clone whose limits match its source's takes the source's display metadata whole; each
// object must still change its own rows without touching the other's.
TEST(PropMetadata, ACloneAndItsSourceChangeTheirRowsApart) {
  TPropTestZone source;
  source.AddDescDisplayStr("Delay", "Delay (s)");
  source.AddValueDisplayStr("Zone_Type", "WaterFlow_Retard", "Water flow, delayed");
  source.Hidden("Description");
  source.Disable("Delay");

  TPropTestZone copy;
  copy.Clone(source);
  EXPECT_EQ(copy.DisplayDesc("Delay"), "Delay (s)");
  EXPECT_EQ(copy.DisplayValue("Zone_Type", "WaterFlow_Retard"), "Water flow, delayed");
  EXPECT_TRUE(copy.IsHidden("Description"));
  EXPECT_FALSE(copy.PropNames().contains("Description"));
  EXPECT_TRUE(copy.IsDisable("Delay"));

  copy.Show("Description", true);
  copy.AddDescDisplayStr("Delay", "Wait");
  source.Hidden("Delay");
  EXPECT_TRUE(source.IsHidden("Description"));
  EXPECT_EQ(source.DisplayDesc("Delay"), "Delay (s)");
  EXPECT_TRUE(copy.PropNames().contains("Description"));
  EXPECT_TRUE(copy.PropNames().contains("Delay"));
  EXPECT_EQ(copy.DisplayDesc("Delay"), "Wait");
}

// Rows shown together are laid out once, with the same result as showing them one by one.
TEST(PropMetadata, ShowingSeveralRowsAtOnce) {
  TPropTestZone one;
  TPropTestZone several;
  for (TPropTestZone* zone : {&one, &several}) {
    zone->Hidden("Description");
    zone->Hidden("delay");
  }
  int updates = 0;
  several.OnVisibleUpdate = [&updates](TPropBase*) { ++updates; };
  one.Show("Description", true);
  one.Show("Delay", true);
  several.Show({QStringLiteral("DESCRIPTION"), QStringLiteral("Delay"), QStringLiteral("Armed")});
  EXPECT_EQ(several.PropNames(), one.PropNames());
  EXPECT_EQ(updates, 1);
  several.Show({QStringLiteral("Description")});
  EXPECT_EQ(updates, 1);
}

TEST(PropModule, ConversionRoutines) {
  EXPECT_EQ(AuthorityToStr(TAuthority::auOperator), "auOperator");
  EXPECT_EQ(StrToPanelType("quarn250"), TPanelType::Quarn250);
  EXPECT_THROW(StrToPanelType("Quarn 250"), QuenbyError);
}

}  // namespace
