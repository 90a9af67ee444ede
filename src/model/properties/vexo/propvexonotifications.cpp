#include "model/properties/vexo/propvexonotifications.h"

#include "model/properties/propmeta.h"

TPropVexoNotifications::TPropVexoNotifications(QObject* owner,
                                               std::span<const TDefaultNotification> defaults)
    : TPropRelation(owner) {
  HelpFolder = QStringLiteral("Vexo\\");
  HelpPrefix = QStringLiteral("Notification_");
  CreateDefaultNotifications(defaults);
}

TPropVexoNotifications::~TPropVexoNotifications() {
  // The notifications go before the item itself.
  fNotifications.clear();
}

TPropNotification* TPropVexoNotifications::AddEventNotification(
    std::unique_ptr<TPropNotification> Notification) {
  fNotifications.push_back(std::move(Notification));
  return fNotifications.back().get();
}

TPropNotification* TPropVexoNotifications::GetEventNotification(int EventID) const {
  if (EventID < 1 || EventID > Event_Notification_Count())
    throw QuenbyError(QStringLiteral("List index out of bounds (%1)").arg(EventID - 1));
  return fNotifications[static_cast<size_t>(EventID - 1)].get();
}

void TPropVexoNotifications::ChangeEventNotificationAddress(int aDeviceAddr) {
  for (const auto& notification : fNotifications) notification->ParentNum = aDeviceAddr;
}

void TPropVexoNotifications::CreateDefaultNotifications(
    std::span<const TDefaultNotification> defaults) {
  fNotifications.reserve(fNotifications.size() + defaults.size());
  for (const TDefaultNotification& entry : defaults) {
    auto notification = std::make_unique<TPropNotification>(this);
    // The coders start at 0; writing 0 again would only cost time, thousands of times over
    // when a large panel opens.
    notification->TakeDefaults(SystemText(entry.event), QString::fromLatin1(entry.cid),
                               QString::fromLatin1(entry.ipAccount));
    AddEventNotification(std::move(notification));
  }
}
