// The product channel of the program's name, the four-loop flag, the channel's device-type
// names, the named-list cache and the one-time notice.
#include <gtest/gtest.h>

#include "foundation/common/basepropertylist.h"
#include "foundation/common/displaymsg.h"
#include "foundation/common/globals.h"
#include "common/recordingprompt.h"
#include "foundation/common/prompt.h"

namespace {

// Case, a leading path and one ".exe" make no difference, and "-" and "_" are both accepted before
// "cu". Every name the table does not expect to be known, the empty one included, gives Harnel:
// "tarn" lacks the "cu" part, and "tarn-cu.exe.old" does not end in ".exe".
TEST(Globals, ExeNameToChannel) {
  struct Case {
    const char* name;
    TChannel channel;
  } cases[] = {
      {"tarn-cu", TChannel::Vexo_Tarn},
      {"TARN_CU.EXE", TChannel::Vexo_Tarn},
      {"zorvik", TChannel::Vexo_Mavro},
      {"Zorvik.EXE", TChannel::Vexo_Mavro},
      {"/opt/quenby/bin/olvar_cu", TChannel::Vexo_Yorl},
      {"./Sundle-CU.exe", TChannel::Vexo_Fennic},
      {"quarn-cu", TChannel::Vexo_Fennic},
      {"pelm-cu", TChannel::Vexo_Mavro},
      {"quenby", TChannel::Harnel},
      {"tarn-cu.exe.old", TChannel::Harnel},
      {"tarn", TChannel::Harnel},
      {"", TChannel::Harnel},
      {"/home/tarn-cu/quenby", TChannel::Harnel},  // only the file name counts
  };
  for (const Case& c : cases) EXPECT_EQ(ExeNameToChannel(c.name), c.channel) << c.name;
}

TEST(Globals, SetFourLoopPanel) {
  // Walks the enum by number from 0 to its count, so a panel type added later is checked too and
  // must be false unless it is named below.
  for (int type = 0; type < enumType<TPanelType>().count(); ++type) {
    const auto panelType = static_cast<TPanelType>(type);
    SetFourLoopPanel(panelType);
    const bool fourLoops = panelType == TPanelType::Tarn1000 ||
                           panelType == TPanelType::Pelm1000 || panelType == TPanelType::Olvar4;
    EXPECT_EQ(FourLoopPanel, fourLoops) << enumToStr(panelType).toStdString();
  }
  // FourLoopPanel is global and keeps its last value; this type sets it back to false for the
  // tests that follow.
  SetFourLoopPanel(TPanelType::Brell302);
}

TEST(Globals, DeviceTypeNameForChannel) {
  struct Case {
    TChannel channel;
    const char* name;
    const char* shown;
  } cases[] = {
      {TChannel::Vexo_Yorl, "PHCOS", "PHCD"}, {TChannel::Vexo_Yorl, "HCOS", "HCD"},
      {TChannel::Vexo_Yorl, "PCOS", "PCD"},   {TChannel::Vexo_Yorl, "COS", "COD"},
      {TChannel::Vexo_Yorl, "pcos", "pcos"},  {TChannel::Vexo_Yorl, "PHS", "PHS"},
      {TChannel::Vexo_Tarn, "PHCOS", "PHCOS"}, {TChannel::Harnel, "COS", "COS"},
  };
  // The function reads the global channel, so the test sets it for each case and puts the old
  // value back at the end.
  const TChannel saved = CurrentChannel;
  for (const Case& c : cases) {
    CurrentChannel = c.channel;
    // Only the Yorl channel renames, and only on an exact match: "pcos" in small letters and "PHS"
    // come back as given.
    EXPECT_EQ(DeviceTypeNameForChannel(c.name), c.shown) << c.name;
  }
  CurrentChannel = saved;
}

TEST(Globals, ModelDisplayName) {
  struct Case {
    TChannel channel;
    const char* model;
    const char* shown;
  } cases[] = {
      {TChannel::Vexo_Mavro, "Drosk2_PHCOS", "PHCOS"}, {TChannel::Vexo_Yorl, "Drosk2_PHCOS", "PHCD"},
      {TChannel::Vexo_Yorl, "Drosk2_COS", "COD"},      {TChannel::Vexo_Tarn, "Tarn_PHD", "PHD"},
      {TChannel::Vexo_Mavro, "Drosk_RZI_NAC", "RZI_NAC"}, {TChannel::Vexo_Mavro, "drosk_phs", "phs"},
      // only the first occurrence of each family word goes
      {TChannel::Vexo_Mavro, "Tarn_Tarn_X", "Tarn_X"},  {TChannel::Vexo_Mavro, "INVALID_MODEL", "INVALID_MODEL"},
      // the family word goes wherever it stands
      {TChannel::Vexo_Mavro, "XDrosk_Y", "XY"},
  };
  const TChannel saved = CurrentChannel;
  for (const Case& c : cases) {
    CurrentChannel = c.channel;
    // Two steps show in the results: the family word goes, then the channel's own name applies. On
    // Yorl "Drosk2_PHCOS" becomes "PHCOS" and then "PHCD". The family word is found ignoring case,
    // but the rest keeps its letters, as "drosk_phs" gives "phs".
    EXPECT_EQ(ModelDisplayName(c.model), c.shown) << c.model;
  }
  CurrentChannel = saved;
}

TEST(BasePropertyList, KeysIgnoreLetterCase) {
  TBasePropertyList cache;
  const QStringList first{"Name", "Address"};
  const QStringList second{"Other"};
  EXPECT_FALSE(cache.IsPropertyListPresent("TPropDevice"));
  // A null list is refused and takes no place, so the same key can still be added on the next
  // line.
  EXPECT_FALSE(cache.AddPropertyList("TPropDevice", nullptr));
  EXPECT_TRUE(cache.AddPropertyList("TPropDevice", &first));
  // The key is taken already in another spelling: the call returns false and the first list stays.
  EXPECT_FALSE(cache.AddPropertyList("TPROPDEVICE", &second));
  // An ASSERT, since the next line dereferences the pointer.
  ASSERT_NE(cache.GetPropertyList("tpropdevice"), nullptr);
  EXPECT_EQ(*cache.GetPropertyList("tpropdevice"), first);
  EXPECT_EQ(cache.GetPropertyList("TPropZone"), nullptr);
}

TEST(DisplayMsg, ShowsTheNoticeOnceAfterItWasRaised) {
  PromptRecorder recorder;
  TDisplayMsg notice;
  notice.DisplayInformation("notice");
  // Nothing was raised yet, so the call shows nothing.
  EXPECT_TRUE(recorder.shown.isEmpty());
  notice.SetShowVerifiedDeviceInfo(true);
  // The notice is a flag, not a counter: raised twice, it is still shown once. The first display
  // clears it, so the second one below stays silent.
  notice.SetShowVerifiedDeviceInfo(true);  // a second device changed
  notice.DisplayInformation("notice");
  notice.DisplayInformation("notice");
  EXPECT_EQ(recorder.shown, QStringList{"notice"});
  EXPECT_FALSE(notice.ShowVerifiedDeviceInfo());
  // The recorder ends with this test, so the prompt is cleared before it goes.
  setPrompt(nullptr);
}

}  // namespace
