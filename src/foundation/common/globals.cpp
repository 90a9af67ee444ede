/*
 * Holds the process-wide variables with their values before start-up, and the small tables that
 * turn program and device names into what the current channel needs. The device name functions
 * read CurrentChannel at each call, so it must be set before names are shown.
 */
#include "foundation/common/globals.h"

#include <QFileInfo>

#include "quenby_version.h"

QString AppFolder;
QChar DateSeparator;
QString HelpTopicFolder;
QString CurrentProjectName;
TChannel CurrentChannel = TChannel::Harnel;
bool SeftiSensors = false;
bool TestFrequencyDefaulted = false;
bool FourLoopPanel = false;

namespace {

struct ChannelName {
  const char* baseName;
  TChannel channel;
};

// Program names without ".EXE", "-" in place of "_".
constexpr ChannelName kChannelNames[] = {
    {"Zorvik", TChannel::Vexo_Mavro},   {"Sundle-CU", TChannel::Vexo_Fennic},
    {"Tarn-CU", TChannel::Vexo_Tarn},   {"Pelm-CU", TChannel::Vexo_Mavro},
    {"Olvar-CU", TChannel::Vexo_Yorl},  {"Quarn-CU", TChannel::Vexo_Fennic},
};

struct NamePair {
  const char* name;
  const char* yorlName;
};

// Names are matched whole, so "COS" does not match within "PHCOS" and the order of the rows does
// not matter.
constexpr NamePair kYorlDeviceTypeNames[] = {
    {"PHCOS", "PHCD"}, {"HCOS", "HCD"}, {"PCOS", "PCD"}, {"COS", "COD"}};

}  // namespace

TChannel ExeNameToChannel(const QString& fileName) {
  // "/opt/Tarn_cu.exe" becomes "/opt/Tarn-cu.exe", then "Tarn-cu.exe", then "Tarn-cu", which
  // matches "Tarn-CU".
  QString name = QString(fileName).replace(u'_', u'-');
  // Without a "/" the index is -1, so the cut starts at 0 and keeps the whole name.
  name = name.mid(name.lastIndexOf(u'/') + 1);
  if (name.endsWith(QLatin1String(".EXE"), Qt::CaseInsensitive)) name.chop(4);
  for (const ChannelName& entry : kChannelNames) {
    if (name.compare(QLatin1String(entry.baseName), Qt::CaseInsensitive) == 0)
      return entry.channel;
  }
  return TChannel::Harnel;
}

bool IsFourLoopModel(TPanelType panelType) {
  return panelType == TPanelType::Tarn1000 || panelType == TPanelType::Pelm1000 ||
         panelType == TPanelType::Olvar4;
}

void SetFourLoopPanel(TPanelType panelType) { FourLoopPanel = IsFourLoopModel(panelType); }

QString DeviceTypeNameForChannel(const QString& name) {
  if (CurrentChannel != TChannel::Vexo_Yorl) return name;
  for (const NamePair& pair : kYorlDeviceTypeNames) {
    if (name == QLatin1String(pair.name)) return QString::fromLatin1(pair.yorlName);
  }
  return name;
}

QString ModelDisplayName(const QString& modelName) {
  QString name = modelName;
  // The family part must go before the channel lookup, which compares whole names: "Drosk2_PHCOS"
  // becomes "PHCOS", and the Yorl channel then shows "PHCD".
  for (const char* family : {"Drosk_", "Drosk2_", "Tarn_"}) {
    const qsizetype at = name.indexOf(QLatin1String(family), 0, Qt::CaseInsensitive);
    if (at >= 0) name.remove(at, qstrlen(family));
  }
  return DeviceTypeNameForChannel(name);
}

QString GetExeFileVersion() { return QStringLiteral(QUENBY_VERSION).left(5); }
