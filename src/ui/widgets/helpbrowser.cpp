#include "ui/widgets/helpbrowser.h"

#include "foundation/common/globals.h"
#include "model/properties/help/helptopics.h"

QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
  const QVariant loaded = QTextBrowser::loadResource(type, name);
  if (type != QTextDocument::HtmlResource || loaded.userType() != QMetaType::QByteArray)
    return loaded;
  const QByteArray bytes = loaded.toByteArray();
  // Pages without marked entries are shown as loaded, whatever their encoding.
  if (!bytes.contains(kHelpChannelsMark)) return loaded;
  return HelpPageForChannel(QString::fromLatin1(bytes), CurrentChannel);
}
