// Builds the embedded help pages of the property objects when the program is built: one page
// per topic a property row can ask for, made from the metadata the classes hold (caption,
// kind of entry, limits, value texts, read-only rows), each with the hand-written
// introduction of its object. Pages written by hand in the help set are left to them.
//
//   quenby_helpgen <introductions> <hand-written help folder> <output folder> <qrc file>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
#include <typeindex>
#include <typeinfo>

#include "diagnostics/mapping/connector.h"
#include "documents/builtin/builtinfiles.h"
#include "foundation/common/globals.h"
#include "foundation/files/filewriters.h"
#include "model/properties/help/helptopics.h"
#include "model/properties/propbase.h"
#include "model/properties/propmeta.h"
#include "model/properties/proptable.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "ui/shell/addpaneltypes.h"

namespace {

const QString kEmbedFolder = QStringLiteral("EN_US_Vexo_CU_EMBED");

struct Introduction {
  QString title;  // what the object is called ("Zone")
  QString html;   // the paragraphs
  // By property name in lower case: what a field's page says of it beyond its metadata, and
  // the unit of its number.
  QHash<QString, QString> notes;
  QHash<QString, QString> units;
};

// "[TClass] Title" starts an object's introduction; the lines up to the next one are its HTML,
// but for "{Prop} text" (the HTML of that field's note) and "{Prop|unit} word" (the unit of
// its number). Lines starting with "#" are comments.
QHash<QString, Introduction> readIntroductions(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    throw std::runtime_error("cannot read " + fileName.toStdString());
  QHash<QString, Introduction> intros;
  QString current;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.startsWith(u'#')) continue;
    if (line.startsWith(u'[')) {
      const qsizetype end = line.indexOf(u']');
      current = line.mid(1, end - 1);
      intros[current].title = line.mid(end + 1).trimmed();
      continue;
    }
    if (current.isEmpty()) continue;
    if (line.startsWith(u'{')) {
      const qsizetype end = line.indexOf(u'}');
      const QString field = line.mid(1, end - 1).toLower();
      const QString text = line.mid(end + 1).trimmed();
      if (field.endsWith(QLatin1String("|unit")))
        intros[current].units[field.chopped(5)] = text;
      else
        intros[current].notes[field] = text;
      continue;
    }
    intros[current].html += line + u'\n';
  }
  return intros;
}

QString editorText(TBaseType type) {
  switch (type) {
    case TBaseType::btNormal: return {};
    case TBaseType::btMemo: return QStringLiteral("Text of several lines.");
    case TBaseType::btPhone: return QStringLiteral("A telephone number: digits only.");
    case TBaseType::btModemPhone:
      return QStringLiteral("A telephone number; the dialling characters of a modem (comma for a pause, * and #) are accepted.");
    case TBaseType::btHex: return QStringLiteral("Hexadecimal digits (0-9, A-F).");
    case TBaseType::btDate: return QStringLiteral("A date, chosen in the calendar of the cell.");
    case TBaseType::btTime: return QStringLiteral("A time of day (hours and minutes).");
    case TBaseType::btCoder:
      return QStringLiteral("A coder pattern of four numbers, written like 3-0-0-0.");
    case TBaseType::btIP:
    case TBaseType::btIPAddress:
      return QStringLiteral("An IP address of four numbers from 0 to 255, written like 192.168.1.20.");
    case TBaseType::btSubnetMask:
      return QStringLiteral("A subnet mask such as 255.255.255.0: its bits set from the left without a gap.");
    case TBaseType::btCorrelationZone:
    case TBaseType::btZone: return QStringLiteral("Zones, chosen in the list of the cell.");
    case TBaseType::btCID: return QStringLiteral("A Contact ID event code of three digits.");
    case TBaseType::btCenter: return QStringLiteral("A text centred on the panel's display.");
    case TBaseType::btDaylightSaving:
      return QStringLiteral("The start and end of daylight-saving time, set in the small dialog the cell opens.");
    case TBaseType::btCheckBox: return QStringLiteral("A check box: checked means Yes.");
    case TBaseType::btName: return QStringLiteral("A name.");
    case TBaseType::btSerialNumber:
      return QStringLiteral("The device's serial number of ten digits; the last digit is a check digit, so a mistyped number is refused.");
  }
  return {};
}

QString esc(const QString& text) { return text.toHtmlEscaped(); }

// The device catalogues of both device series, from the built-in tables. A device row's page
// shows the device as the inspector does, and the inspector shows devices the catalogue made:
// its texts for the device types and settings, and only the values it offers for the model.
class DeviceCatalogues {
 public:
  DeviceCatalogues() {
    const uint32_t stamp = ProgramFileStamp();
    for (const TBuiltinFile& file : BuiltinFiles())
      if (file.when == TBuiltinWhen::StartupAddressable) WriteBuiltinFile(file, {}, stamp);
    const TChannel running = CurrentChannel;
    // The Tarn series, then the Drosk series.
    for (const TChannel channel : {TChannel::Vexo_Tarn, TChannel::Vexo_Mavro}) {
      CurrentChannel = channel;
      auto catalogue = std::make_unique<TDefaultDevices>(nullptr, factory_);
      catalogue->SetChannel(channel);
      catalogue->MarketPlace = TCountry::US;
      catalogue->Initialize();
      series_.push_back(std::move(catalogue));
    }
    // What each addressable channel's window offers, and how it names it.
    for (const QString& name : enumType<TChannel>().names()) {
      const TChannel channel = strToEnum<TChannel>(name, TChannel{});
      if (!isAddressableChannel(channel)) continue;
      CurrentChannel = channel;
      auto catalogue = std::make_unique<TDefaultDevices>(nullptr, factory_);
      catalogue->SetChannel(channel);
      catalogue->MarketPlace = TCountry::US;
      catalogue->Initialize();
      channels_.emplace_back(channel, std::move(catalogue));
    }
    CurrentChannel = running;
  }

  // The default devices each addressable channel's window offers.
  std::vector<std::pair<TChannel, std::vector<TCatalogueDevice*>>> byChannel() const {
    std::vector<std::pair<TChannel, std::vector<TCatalogueDevice*>>> all;
    for (const auto& [channel, catalogue] : channels_) {
      std::vector<TDefaultDevices::ListedDevice> listed;
      catalogue->GetAllDetectors(listed);
      catalogue->GetAllModules(listed);
      std::vector<TCatalogueDevice*> devices;
      for (const auto& entry : listed) devices.push_back(entry.device);
      all.emplace_back(channel, std::move(devices));
    }
    return all;
  }

  // The catalogue's default device standing for a topic's object: the device of the model the
  // topic is for, else the first device of the object's class; nullptr for no device class.
  TPropBase* deviceFor(const TPropHelpTopic& topic, TPropBase& object) const {
    if (!dynamic_cast<TCatalogueDevice*>(&object)) return nullptr;
    if (topic.conditionProp == QLatin1String("Model")) {
      bool known = false;
      const TDeviceModel model =
          strToEnum<TDeviceModel>(topic.conditionValue, TDeviceModel{}, &known);
      if (!known) return nullptr;
      for (const auto& catalogue : series_)
        if (TCatalogueDevice* device = catalogue->GetDefaultDevice(model))
          return &device->PropObject();
      return nullptr;
    }
    for (const auto& catalogue : series_) {
      std::vector<TDefaultDevices::ListedDevice> devices;
      catalogue->GetAllDetectors(devices);
      catalogue->GetAllModules(devices);
      for (const auto& listed : devices) {
        TPropBase& device = listed.device->PropObject();
        if (typeid(device) == typeid(object)) return &device;
      }
    }
    return nullptr;
  }

  // Every default device of both series, the Tarn series first.
  std::vector<TCatalogueDevice*> devices() const {
    std::vector<TCatalogueDevice*> all;
    for (const auto& catalogue : series_) {
      std::vector<TDefaultDevices::ListedDevice> listed;
      catalogue->GetAllDetectors(listed);
      catalogue->GetAllModules(listed);
      for (const auto& entry : listed) all.push_back(entry.device);
    }
    return all;
  }

 private:
  TPropDeviceFactory factory_;
  std::vector<std::unique_ptr<TDefaultDevices>> series_;
  std::vector<std::pair<TChannel, std::unique_ptr<TDefaultDevices>>> channels_;
};

// Texts a page shows on some channels only, in the order first met, each with the names of the
// channels whose window shows it.
using ChannelTexts = std::vector<std::pair<QString, QStringList>>;

void addShown(ChannelTexts& texts, const QString& text, TChannel channel) {
  const QString name = enumToStr(channel);
  auto same = std::find_if(texts.begin(), texts.end(),
                           [&text](const auto& entry) { return entry.first == text; });
  if (same == texts.end()) same = texts.insert(texts.end(), {text, {}});
  if (!same->second.contains(name)) same->second.append(name);
}

// What a page of models shows on each channel: the models of the objects that open it as the
// channel names them (by channel, joined by "or"), and the values of its row the channel offers.
struct ModelWords {
  ChannelTexts named;
  ChannelTexts listed;
};

// `texts` marked for the help browser, which leaves out the entries of other channels.
QString marked(const char* tag, const ChannelTexts& texts) {
  QString html;
  for (const auto& [text, channels] : texts)
    html += QStringLiteral("<%1%2%3\">%4</%1>").arg(QLatin1String(tag), QLatin1String(kHelpChannelsMark),
                                                     channels.join(u' '), esc(text));
  return html;
}

// The registered name of an object's class ("TPropDetector"), which its introduction is kept
// under.
const char* registeredName(const TPropBase& object) {
  for (const TPropClassEntry& entry : PropClasses())
    if (const std::unique_ptr<TPropBase> made = entry.make(); typeid(*made) == typeid(object))
      return entry.name;
  return nullptr;
}

// The relative way from a page up to the embedded topics' folder.
QString upToSet(const QString& page) { return QStringLiteral("../").repeated(page.count(u'/')); }

// `offered`: whether the inspector can show the object's values at all. A device is shown
// only as the catalogue made it; a device no catalogue series makes (a model no series offers)
// never reaches the inspector, and its bare values (internal names, every model) are nothing a
// technician meets.
// `alsoAsking`: other objects that show this page, whose values the page lists as well.
// `words`: for a page that names or lists models, what each channel's window shows, which
// the page shows instead of what the object holds.
QString renderPage(const TPropHelpTopic& topic, TPropBase& object, const Introduction& intro,
                   bool offered, const std::vector<TPropBase*>& alsoAsking = {},
                   const ModelWords* words = nullptr) {
  const QString& prop = topic.propName;
  const QString caption = object.DisplayDesc(prop);
  const QString objectTitle = intro.title.isEmpty() ? QString::fromLatin1(topic.className)
                                                    : intro.title;
  const TPropDesc* desc = object.Props().find(prop);
  QString html;
  QTextStream out(&html);
  out << "<html>\n<head>\n<title>" << esc(objectTitle) << ": " << esc(caption) << "</title>\n"
      << "<link rel=\"stylesheet\" type=\"text/css\" href=\"" << upToSet(topic.page)
      << "quenby.css\">\n</head>\n<body>\n";
  out << "<h1>" << esc(caption) << "</h1>\n";
  out << "<p class=\"object\">" << esc(objectTitle);
  if (!topic.conditionValue.isEmpty())
    out << " &mdash; " << esc(object.DisplayDesc(topic.conditionProp)) << ": "
        << (topic.conditionProp == QLatin1String("Model") && words && !words->named.empty()
                ? marked("span", words->named)
                : esc(object.DisplayValue(topic.conditionProp, topic.conditionValue)));
  out << "</p>\n";
  out << intro.html;
  out << "<h2>This field</h2>\n<table>\n";
  out << "<tr><th>Row</th><td>" << esc(caption) << "</td></tr>\n";
  if (const QString editor = editorText(object.BaseType(prop)); !editor.isEmpty())
    out << "<tr><th>Entry</th><td>" << esc(editor) << "</td></tr>\n";
  else if (desc && desc->kind == TPropKind::Integer)
    out << "<tr><th>Entry</th><td>A whole number.</td></tr>\n";
  else if (desc && desc->kind == TPropKind::Text)
    out << "<tr><th>Entry</th><td>Text.</td></tr>\n";
  else
    out << "<tr><th>Entry</th><td>A choice from the list of the cell.</td></tr>\n";
  // A coder row holds four numbers ("3-0-0-0"), edited each in a field of its own: the
  // row's limits are those of each number, not of the whole value.
  const bool coder = object.BaseType(prop) == TBaseType::btCoder;
  const char* const each = coder ? "each of the four numbers: " : "";
  if (object.CheckLength(prop)) {
    const int most = object.MaxLength(prop, 0);
    const int least = object.MinLength(prop);
    const char* const unitOfLength = coder ? " digits" : " characters";
    out << "<tr><th>Length</th><td>" << each;
    if (least > 0) out << "at least " << least << unitOfLength << "; ";
    if (most > 0) out << "at most " << most << unitOfLength;
    out << "</td></tr>\n";
  }
  const QString unit = intro.units.value(prop.toLower());
  if (!unit.isEmpty()) out << "<tr><th>Unit</th><td>" << esc(unit) << "</td></tr>\n";
  if (object.CheckMinMax(prop)) {
    out << "<tr><th>Range</th><td>" << each << "from " << object.MinValue(prop) << " to "
        << object.MaxValue(prop);
    if (!unit.isEmpty()) out << ' ' << esc(unit);
    out << "</td></tr>\n";
  }
  const bool readOnly = (desc && desc->isReadOnly()) || object.IsPermanentDisable(prop);
  if (readOnly)
    out << "<tr><th>Changes</th><td>Shown only: the program or the panel sets this value.</td></tr>\n";
  else if (object.IsDisable(prop))
    out << "<tr><th>Changes</th><td>Read-only until another setting of this object allows it.</td></tr>\n";
  if (object.IsHidden(prop))
    out << "<tr><th>Shown</th><td>Only for the models or settings that use it.</td></tr>\n";
  out << "</table>\n";
  if (const QString note = intro.notes.value(prop.toLower()); !note.isEmpty())
    out << "<p>" << note << "</p>\n";
  if (desc && desc->kind == TPropKind::Enumeration && desc->enumeration && !offered) {
    out << "<p>No panel series offers this model: the inspector shows no device of it, and so "
           "no values for this row.</p>\n";
  } else if (words && !words->listed.empty()) {
    out << "<h2>Values</h2>\n<ul>\n";
    for (const auto& entry : words->listed) out << marked("li", {entry}) << '\n';
    out << "</ul>\n";
  } else if (desc && desc->kind == TPropKind::Enumeration && desc->enumeration) {
    QStringList shown;
    std::vector<TPropBase*> asking{&object};
    asking.insert(asking.end(), alsoAsking.begin(), alsoAsking.end());
    for (TPropBase* asker : asking)
      for (const QString& value : desc->enumeration->names())
        if (!value.isEmpty() && !asker->IsEnumHidden(prop, value))
          shown.append(asker->DisplayValue(prop, value));
    shown.removeDuplicates();
    if (!shown.isEmpty()) {
      out << "<h2>Values</h2>\n<ul>\n";
      for (const QString& value : shown) out << "<li>" << esc(value) << "</li>\n";
      out << "</ul>\n";
    }
  }
  out << "<p class=\"back\"><a href=\"" << upToSet(topic.page)
      << "index.HTM\">About the help beside the inspector</a></p>\n";
  out << "</body>\n</html>\n";
  return html;
}

void writeIfChanged(const QString& fileName, const QByteArray& bytes) {
  QFile existing(fileName);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return;
  existing.close();
  QDir().mkpath(QFileInfo(fileName).path());
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw std::runtime_error("cannot write " + fileName.toStdString());
}

// Whether the hand-written set has the page (letter case ignored, as the program looks).
bool handWritten(const QString& folder, const QString& page) {
  QString path = folder;
  for (const QString& name : page.split(u'/')) {
    QString found;
    for (const QString& entry : QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
      if (entry.compare(name, Qt::CaseInsensitive) == 0) found = entry;
    if (found.isEmpty()) return false;
    path += u'/' + found;
  }
  return true;
}

int run(const QStringList& args) {
  if (args.size() != 5) {
    std::fprintf(stderr, "usage: quenby_helpgen <introductions> <help folder> <output> <qrc>\n");
    return 2;
  }
  const QHash<QString, Introduction> intros = readIntroductions(args[1]);
  const DeviceCatalogues catalogues;
  const QString handFolder = args[2] + u'/' + kEmbedFolder + QStringLiteral("/Embedded_Topics");
  const QString outFolder = args[3];
  QStringList missingIntros;
  QString qrc;
  QTextStream entries(&qrc);
  entries << "<RCC>\n<qresource prefix=\"/help\">\n";
  int pages = 0;
  QSet<QString> written;  // pages in lower case
  const auto addPage = [&](const TPropHelpTopic& topic, const QString& html) {
    const QString relative = kEmbedFolder + QStringLiteral("/Embedded_Topics/") + topic.page;
    writeIfChanged(outFolder + u'/' + relative, html.toLatin1());
    entries << "<file alias=\"" << relative.toHtmlEscaped() << "\">" << outFolder << u'/'
            << relative.toHtmlEscaped() << "</file>\n";
    written.insert(topic.page.toLower());
    ++pages;
  };
  // The kinds of device (registered classes) whose rows ask for each page, in lower case: a
  // row every device has (its address, its message lines) asks for one page from detectors
  // and modules alike.
  QHash<QString, QSet<QString>> deviceKinds;
  {
    std::map<std::type_index, QString> names;
    for (TCatalogueDevice* device : catalogues.devices()) {
      TPropBase& object = device->PropObject();
      auto named = names.find(typeid(object));
      if (named == names.end())
        named = names.emplace(typeid(object), QString::fromLatin1(registeredName(object))).first;
      for (const QString& row : object.GetAllPropNames())
        deviceKinds[EmbeddedTopicPage(object.HelpFileName(row)).toLower()].insert(named->second);
    }
  }
  // What the pages that name or list models show on each channel, by page in lower case. A
  // device's pages name its model as the channel's window does; its Model and Device Type
  // pages list the values its row offers there. A device of another series, or a model one
  // channel names otherwise, opens the page under another name or with other values, so each
  // channel's devices are asked what they open.
  QHash<QString, ModelWords> modelWords;
  {
    const TChannel running = CurrentChannel;
    const QStringList listingRows{QStringLiteral("Model"), QStringLiteral("Device_Type")};
    for (const auto& [channel, devices] : catalogues.byChannel()) {
      CurrentChannel = channel;
      QHash<QString, QStringList> named;  // by page, this channel's names
      for (TCatalogueDevice* device : devices) {
        TPropBase& object = device->PropObject();
        const QString name = object.DisplayValue(QStringLiteral("Model"), enumToStr(device->Model()));
        for (const QString& row : object.GetAllPropNames()) {
          const QString page = EmbeddedTopicPage(object.HelpFileName(row)).toLower();
          if (page.isEmpty()) continue;
          if (!named[page].contains(name)) named[page].append(name);
          const TPropDesc* desc = object.Props().find(row);
          if (!listingRows.contains(row) || !desc || !desc->enumeration) continue;
          for (const QString& value : desc->enumeration->names())
            if (!value.isEmpty() && !object.IsEnumHidden(row, value))
              addShown(modelWords[page].listed, object.DisplayValue(row, value), channel);
        }
      }
      for (auto page = named.cbegin(); page != named.cend(); ++page)
        addShown(modelWords[page.key()].named, page.value().join(QStringLiteral(" or ")), channel);
    }
    // A panel's Model page lists the panel models of its family the channel adds: the
    // conventional Brell panels, the Korr family, the addressable panels (Add Panel's items 3
    // to 5, 6 to 8, 9 to 11).
    struct Family {
      const char* folder;
      int firstTag;
    };
    for (const Family& family : {Family{"Brell_CONV/", 3}, Family{"Brell_PLUS/", 6}, Family{"Vexo/", 9}}) {
      const QString page = (QLatin1String(family.folder) + QStringLiteral("Panel_Model.HTM")).toLower();
      for (const QString& name : enumType<TChannel>().names()) {
        const TChannel channel = strToEnum<TChannel>(name, TChannel{});
        CurrentChannel = channel;
        for (int tag = family.firstTag; tag < family.firstTag + 3; ++tag)
          if (const std::optional<TPanelType> type = AddPanelTypeOf(tag, channel))
            addShown(modelWords[page].listed, enumToStr(*type), channel);
      }
    }
    // An addressable panel's Number of Loops page lists what each model the channel adds
    // offers, as the panel object of that model shows its row: a four-loop model 1 to 4,
    // the others 1 or 2; a model of one loop hides the row.
    for (const QString& name : enumType<TChannel>().names()) {
      const TChannel channel = strToEnum<TChannel>(name, TChannel{});
      CurrentChannel = channel;
      for (int tag = 9; tag < 12; ++tag) {
        const std::optional<TPanelType> type = AddPanelTypeOf(tag, channel);
        if (!type) continue;
        const bool fourLoop = FourLoopPanel;
        SetFourLoopPanel(*type);
        const std::unique_ptr<TVexoPanel> panel = CreateVexoPanel(*type);
        if (panel) panel->CreatePropPanel();  // the model's own settings object
        FourLoopPanel = fourLoop;
        TPropBase* object = panel ? panel->PropPanel() : nullptr;
        if (!object) continue;
        const QString row = QStringLiteral("Number_of_Loops");
        const TPropDesc* desc = object->Props().find(row);
        if (!desc || !desc->enumeration) continue;
        QStringList values;
        if (!object->IsHidden(row))
          for (const QString& value : desc->enumeration->names())
            if (!value.isEmpty() && !object->IsEnumHidden(row, value))
              values << object->DisplayValue(row, value);
        const QString page = EmbeddedTopicPage(object->HelpFileName(row)).toLower();
        addShown(modelWords[page].listed,
                 enumToStr(*type) + QStringLiteral(": ") +
                     (values.isEmpty() ? QStringLiteral("1 (one loop: the row is not shown)")
                                       : values.join(QStringLiteral(", "))),
                 channel);
      }
    }
    CurrentChannel = running;
  }
  for (const TPropHelpTopic& topic : PropertyHelpTopics()) {
    if (handWritten(handFolder, topic.page)) continue;
    const std::unique_ptr<TPropBase> object = MakeTopicObject(topic);
    TPropBase* device = catalogues.deviceFor(topic, *object);
    // A model's page is asked for by whichever device class met the model first; the page is
    // about the device the catalogue makes of it (a module's page introduces a module). A page
    // that several kinds of device ask for introduces devices.
    const char* introduced = device ? registeredName(*device) : nullptr;
    QString className = QString::fromLatin1(introduced ? introduced : topic.className);
    if (deviceKinds.value(topic.page.toLower()).size() > 1) className = QStringLiteral("TPropDevice");
    if (!intros.contains(className) && !missingIntros.contains(className))
      missingIntros.append(className);
    const bool offered = device || !dynamic_cast<TCatalogueDevice*>(object.get());
    TPropBase& shown = device ? *device : *object;
    // A device that asks for this page only under the other wording of its model is shown
    // here in that wording, as that program shows it.
    const TChannel running = CurrentChannel;
    const auto pageUnder = [&](TChannel channel) {
      CurrentChannel = channel;
      const QString page = EmbeddedTopicPage(shown.HelpFileName(topic.propName));
      CurrentChannel = running;
      return page.compare(topic.page, Qt::CaseInsensitive) == 0;
    };
    if (!pageUnder(running) && pageUnder(TChannel::Vexo_Yorl)) CurrentChannel = TChannel::Vexo_Yorl;
    const auto words = modelWords.constFind(topic.page.toLower());
    addPage(topic, renderPage(topic, shown, intros.value(className), offered, {},
                              words == modelWords.cend() ? nullptr : &*words));
    CurrentChannel = running;
  }
  // A device asks for its model's pages under the model's name in the catalogue, which for a
  // few models is not the name the topics were made under ("PDD" for both PDD models, "RZI"
  // for every address of an RZI module). Those pages are made from the devices that ask for
  // them, and list what any of them offers.
  struct Asked {
    TPropHelpTopic topic;
    std::vector<TPropBase*> devices;
  };
  std::vector<Asked> asked;
  for (TCatalogueDevice* device : catalogues.devices()) {
    TPropBase& object = device->PropObject();
    for (const QString& row : {QStringLiteral("Device_Type"), QStringLiteral("Model")}) {
      const QString page = EmbeddedTopicPage(object.HelpFileName(row));
      if (page.isEmpty() || written.contains(page.toLower()) || handWritten(handFolder, page))
        continue;
      auto same = std::find_if(asked.begin(), asked.end(), [&](const Asked& earlier) {
        return earlier.topic.page.compare(page, Qt::CaseInsensitive) == 0;
      });
      if (same != asked.end()) {
        same->devices.push_back(&object);
        continue;
      }
      TPropHelpTopic topic;
      topic.page = page;
      topic.className = registeredName(object);
      topic.propName = row;
      topic.conditionProp = QStringLiteral("Model");
      topic.conditionValue = enumToStr(device->Model());
      asked.push_back({topic, {&object}});
    }
  }
  for (const Asked& page : asked) {
    const QString className = QString::fromLatin1(page.topic.className);
    addPage(page.topic, renderPage(page.topic, *page.devices.front(), intros.value(className), true,
                                   {page.devices.begin() + 1, page.devices.end()},
                                   modelWords.contains(page.topic.page.toLower())
                                       ? &modelWords[page.topic.page.toLower()]
                                       : nullptr));
  }
  // One style sheet serves the help file and the embedded pages.
  entries << "<file alias=\"" << kEmbedFolder << "/Embedded_Topics/quenby.css\">" << args[2]
          << "/EN_US_Vexo_CU/quenby.css</file>\n";
  entries << "</qresource>\n</RCC>\n";
  if (!missingIntros.isEmpty()) {
    std::fprintf(stderr, "quenby_helpgen: no introduction for %s\n",
                 qPrintable(missingIntros.join(QStringLiteral(", "))));
    return 1;
  }
  writeIfChanged(args[4], qrc.toUtf8());
  std::printf("quenby_helpgen: %d embedded pages\n", pages);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The property classes of the libraries above the property model: naming them links them in.
  TConnector::StaticMeta();
  try {
    return run(app.arguments());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quenby_helpgen: %s\n", error.what());
    return 1;
  }
}
