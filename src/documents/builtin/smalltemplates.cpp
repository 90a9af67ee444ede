/*
 * Supplies the starting texts of the small documents, one function for each, all read from
 * template resources.
 */
#include "documents/builtin/smalltemplates.h"

#include "documents/xml/templatetext.h"

// One word forms both names, so they cannot drift apart: Loops defines NewLoopsDocument, which
// reads NewLoops.xml.
#define QUENBY_TEMPLATE(Name) \
  QString New##Name##Document() { return templateResource(QStringLiteral("New" #Name ".xml")); }
QUENBY_TEMPLATE(Loops)
QUENBY_TEMPLATE(Training)
QUENBY_TEMPLATE(HistoryReport)
QUENBY_TEMPLATE(StatusReport)
QUENBY_TEMPLATE(SensitivityReport)
QUENBY_TEMPLATE(ProjectValidation)
QUENBY_TEMPLATE(MappingErrors)
QUENBY_TEMPLATE(MessageCounters)
QUENBY_TEMPLATE(AnalogStatus)
QUENBY_TEMPLATE(DeviceStatusHistory)
QUENBY_TEMPLATE(UserKeys)
QUENBY_TEMPLATE(Correlations)
QUENBY_TEMPLATE(LoopStatus)
QUENBY_TEMPLATE(LoopProgress)
QUENBY_TEMPLATE(PanelStatus)
#undef QUENBY_TEMPLATE
