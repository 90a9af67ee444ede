// The status views and the communication settings file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/temphome.h"
#include "model/properties/conv/propcomport.h"
#include "model/properties/conv/propstatus.h"

namespace {

using convstatusdoc::IXMLStatus;

// The views are tested against a new document, so its defaults serve as expected values: revision
// level 1, unattended download "Disabled", "No" in untouched zone attributes and four NACs.
IXMLStatus newStatus(const TempHome& home) {
  return convstatusdoc::NewStatus(home.path() + "/Panel.STA");
}

TEST(ConvStatusViews, ReadAndWriteTheirElementsAttributes) {
  TempHome home;
  const IXMLStatus status = newStatus(home);
  // These values go into the document before a view is attached, so reading them back below proves
  // that the views fetch from the document.
  status.Get_StatusPanel().Set_DownLoadDate("01/02/2026");
  status.Get_StatusSystem().Set_LampTest("Yes");
  status.Get_StatusIDCs().Get_StatusIDC(9).Set_Alarm("Yes");

  TPropStatusPanel panel;
  TPropStatusSystem system;
  TPropStatusNAC nac;
  TPropStatusIDC idc;
  // Each view gets its own handle, yet all handles stand for one document: what a view writes
  // below is read back through status.
  for (TPropStatusView* view : std::initializer_list<TPropStatusView*>{&panel, &system, &nac, &idc})
    view->XMLStatus = status;
  // Zone numbers count from 1 and the document's elements from 0, so NAC 4 is element 3 and IDC 10
  // is element 9, the one given the alarm above.
  nac.ZoneNum = 4;
  idc.ZoneNum = 10;

  EXPECT_EQ(panel.Revision_Level(), 1);
  EXPECT_EQ(panel.Unattended_DownLoad(), "Disabled");
  EXPECT_EQ(panel.Download_Date(), "01/02/2026");
  EXPECT_EQ(system.Lamp_Test(), "Yes");
  EXPECT_EQ(idc.Alarm(), "Yes");
  EXPECT_EQ(idc.Service_Detector(), "No");

  // The view takes an integer and the document keeps text: 7 is stored as "7".
  panel.setRevision_Level(7);
  panel.setUnattended_DownLoad("Enabled");
  system.setTrouble_Silenced("Yes");
  system.setRemote_Disconnect("Yes");
  nac.setOver_Current("Yes");
  idc.setWaterFlow("Yes");
  EXPECT_EQ(status.Get_StatusPanel().Get_RevisionLevel(), "7");
  EXPECT_EQ(status.Get_StatusPanel().Get_UnattendedDownload(), "Enabled");
  EXPECT_EQ(status.Get_StatusSystem().Get_TroubleSilenced(), "Yes");
  EXPECT_EQ(status.Get_StatusSystem().Get_RemoteDisconnect(), "Yes");
  EXPECT_EQ(status.Get_StatusNACs().Get_StatusNAC(3).Get_OverCurrent(), "Yes");
  // The neighbouring NAC keeps its default, so the write for zone 4 reached element 3 alone.
  EXPECT_EQ(status.Get_StatusNACs().Get_StatusNAC(2).Get_OverCurrent(), "No");
  EXPECT_EQ(status.Get_StatusIDCs().Get_StatusIDC(9).Get_WaterFlow(), "Yes");
}

TEST(ConvStatusViews, WithoutDocumentOrElementValuesStayInTheObject) {
  TempHome home;
  TPropStatusNAC nac;
  nac.setTrouble("Yes");  // no document yet
  EXPECT_EQ(nac.Trouble(), "Yes");

  nac.XMLStatus = newStatus(home);
  // Zone 5 would be element 4, past the last element 3. The setter then has nowhere to write, and
  // the value is held by the object as it was without a document.
  nac.ZoneNum = 5;  // the document has four NACs
  nac.setShorted("Yes");
  EXPECT_EQ(nac.Shorted(), "Yes");
  EXPECT_EQ(nac.Trouble(), "Yes");

  TPropStatusPanel panel;
  panel.XMLStatus = nac.XMLStatus;
  // This read comes before the attribute is blanked, so the panel already holds "Normal" when the
  // last check asks for it.
  EXPECT_EQ(panel.Jumper(), "Normal");
  panel.XMLStatus.Get_StatusPanel().Set_RevisionLevel("abc");
  panel.XMLStatus.Get_StatusPanel().Set_Jumper("");
  // Revision_Level was not read before "abc" went in, so the cached value is the object's initial
  // 0 and not the document's default 1.
  EXPECT_EQ(panel.Revision_Level(), 0);  // no integer: the cached value stays
  EXPECT_EQ(panel.Jumper(), "Normal");   // empty: the cached value stays
}

class ComPortIni : public ::testing::Test {
 protected:
  // Opening for writing only empties an existing file, and the file closes when the function
  // returns, so the settings object finds the complete text. ASSERT_TRUE needs a void function and
  // leaves only this helper, not the test.
  void writeIni(const QByteArray& text) {
    QFile file(home.path() + "/Zorvik.INI");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QByteArray readIni() {
    QFile file(home.path() + "/Zorvik.INI");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  TempHome home;
};

TEST_F(ComPortIni, ReadsTheCommunicationSection) {
  struct Case {
    const char* ini;
    TNoYes useComPort;
    TNoYes useNetwork;
    TComPort comPort;
  };
  // Section and key names ignore case. A missing switch means No, as does "no" in any case; every
  // other value here, even an empty one, means Yes. Ports from COM1 to COM8 are known, and COM9,
  // COM12, COMX or a cut-off "CO" fall back to COM1.
  const Case cases[] = {
      {"", TNoYes::No, TNoYes::No, TComPort::COM1},  // no file at all
      {"[Communication]\nUseComport=no\nUseNetwork=NO\nComPort=COM4\n", TNoYes::No, TNoYes::No,
       TComPort::COM4},
      {"[communication]\nusecomport=Yes\nUseNetwork=1\nComPort=COM12\n", TNoYes::Yes, TNoYes::Yes,
       TComPort::COM1},
      {"[Communication]\nUseComport=\nUseNetwork=true\nComPort=COM8\n", TNoYes::Yes, TNoYes::Yes,
       TComPort::COM8},
      {"[Communication]\nUseComport=No\nComPort=COMX\n", TNoYes::No, TNoYes::No, TComPort::COM1},
      {"[Communication]\nComPort=COM9\n", TNoYes::No, TNoYes::No, TComPort::COM1},
      {"[Communication]\nComPort=CO\n", TNoYes::No, TNoYes::No, TComPort::COM1},
      {"[Other]\nUseComport=Yes\n", TNoYes::No, TNoYes::No, TComPort::COM1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    // The file of the previous case must go first, or the case without a file would read its
    // settings.
    QFile::remove(home.path() + "/Zorvik.INI");
    if (*c.ini) writeIni(c.ini);
    TPropComPort settings;
    EXPECT_EQ(settings.UseComPort(), c.useComPort);
    EXPECT_EQ(settings.UseNetwork(), c.useNetwork);
    EXPECT_EQ(settings.ComPort(), c.comPort);
    EXPECT_EQ(settings.GetPropValue("ComPort"), enumToStr(c.comPort));
  }
}

TEST_F(ComPortIni, WritesAtOnceAndLeavesOtherSectionsAlone) {
  writeIni("; settings\n[Other]\nKey=1\n[Communication]\nUseComport=No\n");
  TPropComPort settings;
  EXPECT_EQ(settings.IniFileName(), home.path() + "/Zorvik.INI");
  settings.setComPort(TComPort::COM8);
  settings.setUseComPort(TNoYes::Yes);
  settings.SetPropValue("UseNetwork", "No");
  // No save call is needed, as each setter writes the file. UseComport is replaced where it stands
  // although it was set second; the two new keys follow at the section's end in the order they
  // were set.
  EXPECT_EQ(readIni(),
            "; settings\n[Other]\nKey=1\n[Communication]\nUseComport=Yes\nComPort=COM8\n"
            "UseNetwork=No\n");
  EXPECT_EQ(TPropComPort().ComPort(), TComPort::COM8);
}

// Several objects share the file (the link's settings, the dialer commands', the Settings
// dialog's): each reads what another wrote, and a write keeps what another wrote before it.
TEST_F(ComPortIni, ObjectsSeeEachOthersWrites) {
  writeIni("[Communication]\nUseComport=Yes\nComPort=COM2\n");
  TPropComPort link;
  TPropComPort dialog;
  EXPECT_EQ(link.UseComPort(), TNoYes::Yes);
  dialog.setUseComPort(TNoYes::No);
  // The link has already read Yes, so No here shows that it goes back to the file and does not
  // answer from its earlier read.
  EXPECT_EQ(link.UseComPort(), TNoYes::No);
  // The link writes its port only: the dialog's UseComport=No must survive in the final text.
  link.setComPort(TComPort::COM4);
  dialog.setUseNetwork(TNoYes::Yes);
  EXPECT_EQ(readIni(), "[Communication]\nUseComport=No\nComPort=COM4\nUseNetwork=Yes\n");
}

}  // namespace
