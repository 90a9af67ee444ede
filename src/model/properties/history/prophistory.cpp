/*
 * Keeps a panel's event history in an XML document bound to a file and presents one record of it
 * at a time as properties. A history is opened first, by name, by file or by writing PanelName;
 * AddHistory then makes room and inserts a record, property writes fill it, and SaveHistory puts
 * the document on disk. Reads and writes go to the record chosen by the HistoryID member, through
 * a table that pairs property names with record accessors.
 */
#include "model/properties/history/prophistory.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "foundation/files/savestring.h"
#include "foundation/files/vexofiles.h"
#include "model/properties/propmeta.h"
#include "model/properties/savedocument.h"

using historydoc::TXMLEventHistoryType;

namespace {

// The record attributes by property name.
struct HistoryField {
  const char* name;
  // Both pointers are to const member functions, so they can be called on the const record objects
  // used below.
  QString (TXMLEventHistoryType::*get)() const;
  void (TXMLEventHistoryType::*set)(const QString&) const;
};

// ID is missing here because its accessors work with an integer, which does not fit these text
// signatures; isId picks it out before the table is searched.
constexpr HistoryField kFields[] = {
    {"Date", &TXMLEventHistoryType::Get_Date, &TXMLEventHistoryType::Set_Date},
    {"Time", &TXMLEventHistoryType::Get_Time, &TXMLEventHistoryType::Set_Time},
    {"Code", &TXMLEventHistoryType::Get_Code, &TXMLEventHistoryType::Set_Code},
    {"State", &TXMLEventHistoryType::Get_State, &TXMLEventHistoryType::Set_State},
    {"Delivery", &TXMLEventHistoryType::Get_Delivery, &TXMLEventHistoryType::Set_Delivery},
    {"Success", &TXMLEventHistoryType::Get_Success, &TXMLEventHistoryType::Set_Success},
};

const HistoryField* findField(const QString& name) {
  for (const HistoryField& field : kFields) {
    if (name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0) return &field;
  }
  return nullptr;
}

bool isId(const QString& name) { return name.compare(u"ID", Qt::CaseInsensitive) == 0; }

constexpr const char* kMarker = "Downloaded";  // the record that starts a download's records

}  // namespace

QUENBY_PROPERTY_META(TPropHistory, meta) {}  // no captions, limits or help topic

TPropHistory::TPropHistory(QObject* owner) : TPropBase(owner) {}

QString TPropHistory::PanelName() { return fPanelName; }

void TPropHistory::setPanelName(QString value) {
  fPanelName = value;
  CreateHistory(value);
}

bool TPropHistory::CreateHistory(const QString& aPanelName) {
  return OpenHistory(aPanelName, VexoFiles().PanelHistoryFileName(aPanelName));
}

bool TPropHistory::OpenHistory(const QString& aPanelName, const QString& aFileName) {
  fPanelName = aPanelName;
  fFileName = aFileName;
  // The file is written only when it does not exist, so opening never replaces a stored history.
  // The panel and file names are already set when this throws.
  if (!QFileInfo::exists(fFileName) &&
      !SaveStringToFile(fFileName, historydoc::NewEventHistoriesDocument().toLatin1()))
    throw QuenbyError(QStringLiteral("Cannot create the history file %1").arg(fFileName));
  fHistory = historydoc::LoadEventHistories(fFileName);
  return !fHistory.isNull();
}

int TPropHistory::NumHistory() const { return fHistory.isNull() ? 0 : fHistory.Count(); }

// The parameter hides the member of the same name and does not change it. To fill the new record,
// the caller must also set the member to this number.
bool TPropHistory::AddHistory(int HistoryID) {
  fHistory.Refresh();
  const int count = fHistory.Count();
  // With 2001 records, the newest marker at index 1500 and HistoryID 1, keep is 1500: indexes 2000
  // down to 1500 go, and the insertion leaves 1501 records. Exactly 2000 records are not trimmed.
  if (count > MaxRecords) {
    // Where trimming starts: the newest marker counted from the end, else the limit.
    int keep = MaxRecords;
    int index = count;
    for (pugi::xml_node record = fHistory.node().last_child(); record;
         record = record.previous_sibling()) {
      // Nodes of other kinds are passed over without counting, so that index stays the record
      // number that Delete expects.
      if (std::strcmp(record.name(), "EventHistory") != 0) continue;
      --index;
      if (std::strcmp(record.attribute("Code").value(), kMarker) == 0) {
        keep = index;
        break;
      }
    }
    // The records before the new one's place stay: a trim never leaves the place past the end.
    keep = std::max(keep, HistoryID - 1);
    // Deleting from the end keeps the lower indexes valid while the loop runs.
    for (int last = count - 1; last >= keep; --last) fHistory.Delete(last);
  }
  fHistory.Insert(HistoryID - 1);
  return true;
}

bool TPropHistory::SaveHistory() { return SaveBoundDocument(fHistory); }

// False means only that no history is open. A name that is neither ID nor in the table, such as
// PanelName, returns true and leaves value untouched.
bool TPropHistory::FireGetProperty(const QString& propName, QString& value) {
  if (fHistory.isNull()) return false;
  const TXMLEventHistoryType record = fHistory.Get_EventHistory(HistoryID - 1);
  if (isId(propName)) {
    value = QString::number(record.Get_ID());
  } else if (const HistoryField* field = findField(propName)) {
    value = (record.*field->get)();
  }
  return true;
}

void TPropHistory::FireSetProperty(const QString& propName) {
  if (fHistory.isNull()) return;
  const TXMLEventHistoryType record = fHistory.Get_EventHistory(HistoryID - 1);
  const QString value = relayText(propName);
  if (isId(propName)) {
    // The ID text is trimmed and converted to an integer; the other fields receive the text as it
    // is.
    record.Set_ID(TPropText<int>::fromText(value.trimmed()));
  } else if (const HistoryField* field = findField(propName)) {
    (record.*field->set)(value);
  }
  fHistory.Refresh();
}
