#include "documents/vexo/vexopanel.h"

#include <QDateTime>
#include <QFile>
#include <QHash>

#include "foundation/cipher/stringcipher.h"
#include "foundation/common/textroutines.h"
#include "foundation/common/xmlescape.h"
#include "foundation/quenbyerror.h"

namespace vexodoc {

namespace {

// The default passwords of a new panel.
constexpr const char* kPanelPassword = "5860";
constexpr const char* kLevel1Password = "8157";
constexpr const char* kAnnunciatorPassword = "6048";

QString templateText() {
  QFile file(QStringLiteral(":/templates/NewVexoPanel.xml"));
  if (!file.open(QIODevice::ReadOnly))
    throw QuenbyError(QStringLiteral("The new panel template is missing"));
  return QString::fromLatin1(file.readAll());
}

// Replaces every %Key% of the template by its value in one pass, so a value that itself
// holds "%" is never read as a key.
QString fillIn(const QString& text, const QHash<QString, QString>& values) {
  QString filled;
  filled.reserve(text.size() + 1024);
  qsizetype from = 0;
  for (;;) {
    const qsizetype open = text.indexOf(u'%', from);
    const qsizetype close = open < 0 ? -1 : text.indexOf(u'%', open + 1);
    if (close < 0) break;
    const auto value = values.constFind(text.mid(open + 1, close - open - 1));
    if (value == values.constEnd())
      throw QuenbyError(QStringLiteral("The new panel template names an unknown value"));
    filled += QStringView(text).mid(from, open - from);
    filled += *value;
    from = close + 1;
  }
  filled += QStringView(text).mid(from);
  return filled;
}

}  // namespace

TXMLVexoPanelType LoadVexoPanel(const QString& fileName) {
  return loadDocument<TXMLVexoPanelType>(fileName, "VexoPanel");
}

QString NewVexoPanelDocument(const QString& panelName, const QString& model) {
  const QString moment = FloatToStrUS(DateTimeToDayCount(QDateTime::currentDateTime()));
  const QHash<QString, QString> values{
      {QStringLiteral("PanelName"), EscapeXmlAttribute(panelName)},
      {QStringLiteral("Model"), EscapeXmlAttribute(model)},
      {QStringLiteral("Moment"), moment},
      {QStringLiteral("Password"), EncryptString(kPanelPassword)},
      {QStringLiteral("OldPassword"), EncryptString(kPanelPassword)},
      {QStringLiteral("Level1Password"), EncryptString(kLevel1Password)},
      {QStringLiteral("Level2Password"), EncryptString(kPanelPassword)},
      {QStringLiteral("AnnunciatorPassword"), EncryptString(kAnnunciatorPassword)},
  };
  return fillIn(templateText(), values);
}

bool PanelXmlIsUpdated(const TXMLVexoPanelType& panel) {
  return panel.Get_CUDBVersion() == QLatin1String(kCurrentDataVersion);
}

}  // namespace vexodoc
