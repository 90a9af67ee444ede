#include "documents/activity/activities.h"

namespace activitydoc {

TXMLActivitiesType LoadActivities(const QString& fileName) {
  return loadDocument<TXMLActivitiesType>(fileName, "Activities");
}

}  // namespace activitydoc
