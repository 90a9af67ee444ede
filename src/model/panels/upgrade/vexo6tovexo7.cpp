/*
 * Rewrites a panel document of data version 6 into version 7: it renumbers four system events
 * where needed, inserts the Alarm ON event, and turns the first user key of a Canadian panel into
 * an alarm-on key. The last part may stop to ask the user.
 */
#include <QStringList>

#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/upgrade/converterdoc.h"
#include "model/panels/upgrade/vexoconverters.h"
#include "model/properties/propenums.h"

using namespace vexoupgrade;

namespace {

QString alarmOnQuestion() {
  return TranslateString(QStringList{
      QStringLiteral("User Key 1 function will be defaulted to \"Alarm ON\" to"),
      QStringLiteral("comply with ULC S527 requirements."),
      QStringLiteral("Do you want to Continue?"),
  }.join(QStringLiteral("\r\n")));
}

}  // namespace

void TVexo6ToVexo7::Execute() {
  const vexodoc::TXMLVexoPanelType& panel = fXMLVexoPanel;
  const pugi::xml_node root = panel.node();

  // Documents made before the extended structure was filled in carry the firmware-download
  // events at 69 to 72 under other numbers.
  if (attr(root, "VexoExtended") == QLatin1String("0")) {
    // Has to precede the insertion below, because the indexes 68 to 71 count the list without the
    // new event. They receive the numbers 14001 to 14004 in order.
    const vexodoc::TXMLSystemEventsType events = panel.Get_SystemEvents();
    for (int j = 0; j < 4; ++j)
      events.Get_SystemEvent(68 + j).Set_ID(QString::number(14001 + j));
  }

  insertSystemEvent(panel, 68, QStringLiteral("3029"), TranslateString(QStringLiteral("Alarm ON")),
                    {{"Active", "Yes", "Yes", "255", "Account_1", "115"}});

  // Canadian panels must offer an alarm-on key.
  const QString canada = enumToStr(TCountry::Canada);
  const pugi::xml_node key1 = root.child("UserKeys").child("UserKey");
  if (attr(root, "MarketPlace").toUpper() == canada.toUpper() && key1) {
    const QString function = attr(key1, "UserKeyFunction");
    // A key without a function is changed without asking, as the first test ends the condition.
    // Otherwise the answer decides, and No keeps the key's present function.
    if (function.toUpper() == TranslateString(QStringLiteral("None")).toUpper() ||
        prompt().message(Prompt::Kind::Information, {}, alarmOnQuestion(),
                         Prompt::Yes | Prompt::No, Prompt::Yes) == Prompt::Yes)
      setAttr(key1, "UserKeyFunction", QStringLiteral("AlarmOn"));
  }

  finish();
}
