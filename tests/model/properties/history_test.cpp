#include "model/properties/history/prophistory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/fixedfolder.h"
#include "common/temphome.h"
#include "foundation/files/savestring.h"
#include "foundation/files/vexofiles.h"

namespace {

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override { VexoFiles().SetPropProject(&source); }
  void TearDown() override { VexoFiles().SetPropProject(nullptr); }

  QString historyFile() const { return home.file("P1.HST"); }

  // A history of `count` records with Code "Downloaded" at the given positions, the others
  // "Fire"; each record's ID is its position.
  void writeHistory(int count, std::initializer_list<int> markers) {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><EventHistories>";
    for (int i = 0; i < count; ++i) {
      const bool marker = std::find(markers.begin(), markers.end(), i) != markers.end();
      text += "<EventHistory Code=\"" + QByteArray(marker ? "Downloaded" : "Fire") + "\" ID=\"" +
              QByteArray::number(i) + "\"/>";
    }
    ASSERT_TRUE(SaveStringToFile(historyFile(), text + "</EventHistories>"));
  }

  // The Code of every record of the saved file.
  QStringList savedCodes() const {
    TPropHistory reader;
    reader.setPanelName("P1");
    QStringList codes;
    for (int i = 1; i <= reader.NumHistory(); ++i) {
      reader.HistoryID = i;
      codes << reader.Code();
    }
    return codes;
  }

  TempHome home;
  FixedFolder source{home.path() + '/'};
};

}  // namespace

TEST_F(HistoryTest, NamingAPanelWithoutHistoryCreatesAnEmptyOne) {
  TPropHistory history;
  history.setPanelName("P1");
  EXPECT_EQ(history.PanelName(), "P1");
  EXPECT_TRUE(QFile::exists(historyFile()));
  EXPECT_EQ(history.NumHistory(), 0);
  EXPECT_TRUE(history.SaveHistory());
}

TEST_F(HistoryTest, ARecordsFieldsLandInItsElementAndNewRecordsStandFirst) {
  writeHistory(2, {});
  TPropHistory history;
  history.setPanelName("P1");
  const char* codes[] = {"Alarm", "Trouble", "Downloaded"};
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(history.AddHistory(n));
    history.HistoryID = n;
    history.setDate("01/02/2024");
    history.setTime("10:0" + QString::number(n));
    history.setState("Activation");
    history.setCode(codes[n - 1]);
    history.setID("004" + QString::number(n));
    history.setDelivery("Both");
    history.setSuccess("None");
  }
  ASSERT_TRUE(history.SaveHistory());
  EXPECT_EQ(savedCodes(), (QStringList{"Alarm", "Trouble", "Downloaded", "Fire", "Fire"}));

  TPropHistory reader;
  reader.setPanelName("P1");
  reader.HistoryID = 2;
  EXPECT_EQ(reader.ID(), "42");
  EXPECT_EQ(reader.Time(), "10:02");
  EXPECT_EQ(reader.Delivery(), "Both");
  EXPECT_EQ(reader.GetPropValue("success"), "None");

  // No record 0: the write is absorbed and changes nothing.
  history.HistoryID = 0;
  EXPECT_THROW(history.SetPropValue("Code", "Lost"), TPropRelayError);
  history.HistoryID = 1;
  EXPECT_THROW(history.SetPropValue("ID", "many"), TPropRelayError);
  history.HistoryID = 1;
  EXPECT_EQ(history.Code(), "Alarm");
  EXPECT_EQ(history.ID(), "41");
  EXPECT_THROW(history.AddHistory(history.NumHistory() + 2), QuenbyError);
}

// A read that has added records in front of an old marker: the trim keeps them, so the next
// record's place is never past the end.
TEST_F(HistoryTest, ATrimKeepsTheRecordsInFrontOfTheNewOne) {
  writeHistory(2001, {10});
  TPropHistory history;
  history.setPanelName("P1");
  ASSERT_TRUE(history.AddHistory(50));
  EXPECT_EQ(history.NumHistory(), 50);
}

TEST_F(HistoryTest, AFullHistoryIsTrimmedFromTheEnd) {
  struct Case {
    int count;
    std::initializer_list<int> markers;
    int left;  // records left before the new one is inserted
  };
  const Case cases[] = {
      {2000, {5}, 2000},          // not full: nothing removed
      {2001, {1990}, 1990},       // up to and including the marker
      {2001, {100, 1995}, 1995},  // the marker nearest the end
      {2001, {2000}, 2000},       // the marker is the last record
      {2001, {}, 2000},           // no marker: down to the limit only
      {2050, {}, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 records").arg(c.count).toStdString());
    writeHistory(c.count, c.markers);
    TPropHistory history;
    history.setPanelName("P1");
    ASSERT_TRUE(history.AddHistory(1));
    EXPECT_EQ(history.NumHistory(), c.left + 1);
    history.HistoryID = 1;
    history.setCode("New");
    history.HistoryID = c.left + 1;  // the oldest record kept
    EXPECT_EQ(history.ID(), QString::number(c.left - 1));
    ASSERT_TRUE(history.SaveHistory());
    EXPECT_EQ(savedCodes().first(), "New");
  }
}
