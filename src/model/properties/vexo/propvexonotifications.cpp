#include "model/properties/vexo/propvexonotifications.h"

#include <QMutex>
#include <algorithm>
#include <cstring>
#include <utility>
#include <unordered_map>

#include "foundation/translation/resstrings.h"
#include "model/properties/propmeta.h"

namespace {

// The texts of a default table, each made once and then shared: a large panel holds thousands
// of notifications with the same few events, codes and accounts. Texts are known by where
// they are kept, and checked against what is kept there now.
template <QString (*Make)(const char*)>
QString tableText(const char* text) {
  struct Made {
    QByteArray source;
    QString text;
  };
  static QMutex mutex;
  static std::unordered_map<const char*, Made> made;
  const QMutexLocker lock(&mutex);
  Made& entry = made[text];
  if (entry.text.isNull() || std::strcmp(entry.source.constData(), text) != 0)
    entry = {QByteArray(text), Make(text)};
  return entry.text;
}

QString fromUtf8(const char* text) { return QString::fromUtf8(text); }
QString fromLatin1(const char* text) { return QString::fromLatin1(text); }

}  // namespace

TPropVexoNotifications::TPropVexoNotifications(QObject* owner,
                                               std::span<const TDefaultNotification> defaults,
                                               bool makeDefaultsWhenAsked)
    : TPropRelation(owner) {
  HelpFolder = QStringLiteral("Vexo\\");
  HelpPrefix = QStringLiteral("Notification_");
  if (makeDefaultsWhenAsked)
    fDefaultsToMake = defaults;
  else
    CreateDefaultNotifications(defaults);
}

void TPropVexoNotifications::makeDefaultsNow() {
  const std::span<const TDefaultNotification> defaults = std::exchange(fDefaultsToMake, {});
  const int plain = std::exchange(fPlainToMake, 0);
  const size_t first = fNotifications.size();
  CreateDefaultNotifications(defaults);
  for (int n = 0; n < plain; ++n)
    fNotifications.push_back(std::make_unique<TPropNotification>(this));
  if (const TNotificationWiring wiring = std::exchange(fWiring, {}))
    for (size_t i = first; i < fNotifications.size(); ++i)
      wiring(fNotifications[i].get(), static_cast<int>(i + 1));
  DefaultNotificationsMade();
}

void TPropVexoNotifications::AddEventNotificationsWhenAsked(int count) {
  fPlainToMake += std::max(count, 0);
}

void TPropVexoNotifications::WireNotifications(TNotificationWiring wiring) {
  if (!NotificationsMade()) {
    fWiring = std::move(wiring);
    return;
  }
  for (size_t i = 0; i < fNotifications.size(); ++i)
    wiring(fNotifications[i].get(), static_cast<int>(i + 1));
}

TPropVexoNotifications::~TPropVexoNotifications() {
  // The notifications go before the item itself.
  fNotifications.clear();
}

TPropNotification* TPropVexoNotifications::AddEventNotification(
    std::unique_ptr<TPropNotification> Notification) {
  makeDefaults();
  fNotifications.push_back(std::move(Notification));
  return fNotifications.back().get();
}

TPropNotification* TPropVexoNotifications::GetEventNotification(int EventID) const {
  if (EventID < 1 || EventID > Event_Notification_Count())
    throw QuenbyError(QStringLiteral("List index out of bounds (%1)").arg(EventID - 1));
  makeDefaults();
  return fNotifications[static_cast<size_t>(EventID - 1)].get();
}

void TPropVexoNotifications::ChangeEventNotificationAddress(int aDeviceAddr) {
  makeDefaults();
  for (const auto& notification : fNotifications) notification->ParentNum = aDeviceAddr;
}

void TPropVexoNotifications::CreateDefaultNotifications(
    std::span<const TDefaultNotification> defaults) {
  makeDefaults();
  fNotifications.reserve(fNotifications.size() + defaults.size());
  for (const TDefaultNotification& entry : defaults) {
    auto notification = std::make_unique<TPropNotification>(this);
    // The coders start at 0; writing 0 again would only cost time, thousands of times over
    // when a large panel opens.
    // The event's English name in the active language, as SystemText gives it.
    notification->TakeDefaults(TranslateString(tableText<fromUtf8>(entry.event)),
                               tableText<fromLatin1>(entry.cid),
                               tableText<fromLatin1>(entry.ipAccount));
    AddEventNotification(std::move(notification));
  }
}
