#include "model/properties/help/helptopics.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <cstring>

#include "foundation/common/globals.h"
#include "model/properties/propbase.h"
#include "model/properties/propmeta.h"
#include "model/properties/proptable.h"

namespace {

const QString kEmbeddedTopics = QStringLiteral("Embedded_Topics");

// Objects whose owner files their help in another family's folder than their class does: the
// display banner follows its panel.
struct OwnerFolder {
  const char* className;
  const char* folder;
};
const OwnerFolder kOwnerFolders[] = {{"TPropBanner", "Vexo\\"}, {"TPropBanner", "Brell_PLUS\\"}};

// Values of text properties that choose a row's topic, as a new panel holds them: the names of
// an addressable panel's system events.
struct TextValues {
  const char* className;
  const char* propName;
  QStringList values;
};

// The values of an attribute of the elements named `element` in a new addressable panel.
QStringList newPanelNames(const char* element) {
  QFile file(QStringLiteral(":/templates/NewVexoPanel.xml"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromLatin1(file.readAll());
  QStringList names;
  const QRegularExpression named(QStringLiteral("<%1 [^>]*Name=\"([^\"]*)\"").arg(element));
  for (auto it = named.globalMatch(text); it.hasNext();) names.append(it.next().captured(1));
  names.removeDuplicates();
  return names;
}

std::unique_ptr<TPropBase> makeWith(const TPropClassEntry& entry, const QString& prop,
                                    const QString& value, const QString& helpFolder = {}) {
  std::unique_ptr<TPropBase> object = entry.make();
  if (!helpFolder.isEmpty()) object->HelpFolder = helpFolder;
  if (!prop.isEmpty()) object->SetPropValue(prop, value);
  return object;
}

}  // namespace

QString EmbeddedTopicPage(const QString& address) {
  QString path = address;
  path.replace(u'\\', u'/');
  const qsizetype at = path.indexOf(kEmbeddedTopics + u'/', 0, Qt::CaseInsensitive);
  if (at < 0) return {};
  return path.mid(at + kEmbeddedTopics.size() + 1);
}

std::vector<TPropHelpTopic> PropertyHelpTopics() {
  std::vector<TPropHelpTopic> topics;
  QHash<QString, int> seen;
  const auto add = [&](const TPropClassEntry& entry, const QString& prop, const QString& address,
                       const QString& conditionProp, const QString& conditionValue,
                       const QString& helpFolder) {
    const QString page = EmbeddedTopicPage(address);
    if (page.isEmpty() || seen.contains(page.toLower())) return;
    seen.insert(page.toLower(), int(topics.size()));
    topics.push_back({page, entry.name, prop, conditionProp, conditionValue, helpFolder});
  };
  const TextValues textValues[] = {{"TPropVexoEvent", "Event", newPanelNames("SystemEvent")}};
  for (const TPropClassEntry& entry : PropClasses()) {
    QStringList folders{QString()};
    for (const OwnerFolder& owner : kOwnerFolders)
      if (std::strcmp(owner.className, entry.name) == 0) folders.append(QLatin1String(owner.folder));
    for (const QString& folder : folders) {
      const std::unique_ptr<TPropBase> object = makeWith(entry, {}, {}, folder);
      const QStringList names = object->GetAllPropNames();
      QStringList usual;
      for (const QString& name : names) {
        usual.append(object->HelpFileName(name));
        add(entry, name, usual.back(), {}, {}, folder);
      }
      // A row whose topic follows a value of the object (a device's model, an event's name)
      // asks for another page for each value.
      const auto askWith = [&](const QString& prop, const QString& value) {
        std::unique_ptr<TPropBase> other;
        try {
          other = makeWith(entry, prop, value, folder);
        } catch (const std::exception&) {
          return;  // a value the object refuses asks for nothing
        }
        // A device's model is shown by its short name, which the catalogue gives every device
        // and which one channel words otherwise: its topics follow that name.
        const bool model = prop == QLatin1String("Model");
        const TChannel running = CurrentChannel;
        for (const TChannel channel : {running, TChannel::Vexo_Yorl}) {
          if (model) {
            CurrentChannel = channel;
            other->AddValueDisplayStr(prop, value, ModelDisplayName(value));
          }
          for (int i = 0; i < names.size(); ++i) {
            const QString address = other->HelpFileName(names[i]);
            if (address != usual[i]) add(entry, names[i], address, prop, value, folder);
          }
          if (!model) break;
        }
        CurrentChannel = running;
      };
      for (const TPropDesc& desc : object->Props().entries()) {
        if (!desc.enumeration || desc.isReadOnly()) continue;
        for (const QString& value : desc.enumeration->names())
          if (!value.isEmpty()) askWith(desc.name, value);
      }
      for (const TextValues& text : textValues)
        if (std::strcmp(text.className, entry.name) == 0)
          for (const QString& value : text.values) askWith(QLatin1String(text.propName), value);
    }
  }
  // The notification grid beside the system events names the page of each notification by its
  // kind in its first column ("Vexo/System_EventActive.HTM").
  for (const TPropClassEntry& entry : PropClasses())
    if (std::strcmp(entry.name, "TPropNotification") == 0)
      for (QString kind : newPanelNames("Event")) {
        const QString value = kind;
        kind.replace(u' ', u'_');
        add(entry, QStringLiteral("Event"),
            kEmbeddedTopics + QStringLiteral("/Vexo/System_Event") + kind + QStringLiteral(".HTM"),
            QStringLiteral("Event"), value, {});
      }
  return topics;
}

std::unique_ptr<TPropBase> MakeTopicObject(const TPropHelpTopic& topic) {
  for (const TPropClassEntry& entry : PropClasses())
    if (std::strcmp(entry.name, topic.className) == 0)
      return makeWith(entry, topic.conditionProp, topic.conditionValue, topic.helpFolder);
  return nullptr;
}

QString HelpPageForChannel(const QString& html, TChannel channel) {
  static const QRegularExpression marked(
      QStringLiteral("<(li|span)") + QLatin1String(kHelpChannelsMark) +
      QStringLiteral("([^\"]*)\">(.*?)</\\1>\n?"),
      QRegularExpression::DotMatchesEverythingOption);
  const QString name = enumToStr(channel);
  QString shown;
  qsizetype done = 0;
  for (auto it = marked.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch entry = it.next();
    shown += QStringView(html).mid(done, entry.capturedStart() - done);
    if (entry.captured(2).split(u' ', Qt::SkipEmptyParts).contains(name))
      shown += entry.captured(0);
    done = entry.capturedEnd();
  }
  shown += QStringView(html).mid(done);
  return shown;
}
