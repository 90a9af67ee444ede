/*
 * Checks the activity, event history and user lists through their typed bindings: XML text goes
 * into a file in a temporary home, a loader opens it, entries are read by position, and changes
 * reach the disk when the owner document is saved. The cases cover empty lists, entries with
 * missing attributes, and the numbering of a new user. Some getters leave a trace in the document,
 * so the bytes compared at the end depend on which values were read before.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "common/temphome.h"
#include "documents/activity/activities.h"
#include "documents/history/eventhistories.h"
#include "documents/users/users.h"
#include "documents/vexotestfiles.h"
#include "foundation/quenbyerror.h"

namespace {

// Puts the XML declaration and a line break before the given root element.
QByteArray templateText(const QByteArray& root) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n" + root;
}

}  // namespace

// Each list document's template opens as an empty collection whose first position fails.
TEST(ListDocuments, TemplatesOpenEmpty) {
  TempHome home;
  const auto activities = activitydoc::LoadActivities(
      writeFile(home, "Activity.XML", templateText("<Activities>\r\n</Activities>")));
  const auto histories = historydoc::LoadEventHistories(
      writeFile(home, "Panel.HST", templateText("<EventHistories>\r\n</EventHistories>")));
  const auto users = usersdoc::LoadUsers(
      writeFile(home, "Users.XML", templateText("<Users NextID=\"0\">\r\n</Users>")));
  EXPECT_EQ(activities.Count(), 0);
  EXPECT_EQ(histories.Count(), 0);
  EXPECT_EQ(users.Count(), 0);
  EXPECT_EQ(users.Get_NextID(), 0);
  EXPECT_THROW(activities.Get_Activity(0), QuenbyError);
  EXPECT_THROW(histories.Get_EventHistory(0), QuenbyError);
  EXPECT_THROW(users.Get_User(0), QuenbyError);
  // Activity.XML was written at the start of this test with an Activities root. The file exists
  // and parses, so what is refused is the wrong root.
  EXPECT_THROW(historydoc::LoadEventHistories(home.file("Activity.XML")), QuenbyError);
}

TEST(ListDocuments, HistoryEntriesWithoutCodeOrId) {
  TempHome home;
  const auto histories = historydoc::LoadEventHistories(writeFile(
      home, "Panel.HST",
      templateText(R"(<EventHistories><EventHistory Date="01/02/2024" State="Activation" ID="17"/>)"
                   R"(<EventHistory Date="01/03/2024" Code="AC Failure"/></EventHistories>)")));
  const auto unknownKind = histories.Get_EventHistory(0);
  // A missing Code reads as empty, and the read also adds the attribute to the entry. That is why
  // the last check of this test finds an empty Code after ID.
  EXPECT_EQ(unknownKind.Get_Code(), "");
  EXPECT_EQ(unknownKind.Get_ID(), 17);
  const auto handWritten = histories.Get_EventHistory(1);
  // ID has no such fallback: a missing number throws instead of reading as 0.
  EXPECT_THROW(handWritten.Get_ID(), QuenbyError);
  EXPECT_EQ(handWritten.Get_Code(), "AC Failure");
  EXPECT_EQ(handWritten.Get_Date(), "01/03/2024");
  EXPECT_TRUE(histories.OwnerDocument().toBytes().contains(
      R"(<EventHistory Date="01/02/2024" State="Activation" ID="17" Code=""/>)"));
}

TEST(ListDocuments, NewUsersDocumentTakesItsFirstUser) {
  TempHome home;
  const QString file = home.file("Users.XML");
  const auto users = usersdoc::NewUsers(file);

  // A user is created by taking the next number.
  const auto user = users.Add();
  // The counter is raised before it is used, so it holds the last number given out. From 0 it goes
  // to 1, the user gets id 1, and NextID is saved as 1.
  users.Set_NextID(users.Get_NextID() + 1);
  user.Set_id(users.Get_NextID());
  user.Set_UserName("enciphered");
  // The test adds no projects, yet the saved user holds an empty UserProjs element.
  EXPECT_EQ(user.Get_UserProjs().Count(), 0);
  users.OwnerDocument().saveToFile();

  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // Compares the whole file, so the attribute order, the lack of line breaks and the declaration
  // without an encoding are all fixed here.
  EXPECT_EQ(saved.readAll(),
            R"(<?xml version="1.0"?><Users NextID="1"><User id="1" UserName="enciphered">)"
            R"(<UserProjs/></User></Users>)");
  const auto reread = usersdoc::LoadUsers(file);
  EXPECT_EQ(reread.Get_User(0).Get_id(), 1);
  // No password was stored, and the missing attribute reads as empty.
  EXPECT_EQ(reread.Get_User(0).Get_Password(), "");
}
