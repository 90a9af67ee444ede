/*
 * Ties the activity log to its root element, Activities, and supplies the template text of an
 * empty log.
 */
#include "documents/activity/activities.h"

#include "documents/xml/templatetext.h"

namespace activitydoc {

TXMLActivitiesType LoadActivities(const QString& fileName) {
  return loadDocument<TXMLActivitiesType>(fileName, "Activities");
}

QString NewActivitiesDocument() { return templateResource(QStringLiteral("NewActivities.xml")); }

}  // namespace activitydoc
