#include "documents/xml/xmldocument.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include "foundation/quenbyerror.h"

namespace {

enum class Charset { Utf8, Latin1 };

Charset charsetOf(const QString& encodingName) {
  static const QStringList latin1 = {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1",
                                     "latin-1",    "l1",        "iso-ir-100", "cp819"};
  const QString name = encodingName.trimmed().toLower();
  if (latin1.contains(name)) return Charset::Latin1;
  if (name.isEmpty() || name == "utf-8" || name == "utf8") return Charset::Utf8;
  throw QuenbyError(QString("Unsupported encoding \"%1\"").arg(encodingName));
}

const char kUtf8Bom[] = "\xEF\xBB\xBF";

// The encoding named by the declaration at the start of raw file bytes, if any.
QString declaredEncoding(const QByteArray& bytes) {
  const QByteArray head = bytes.left(512);
  if (!head.startsWith("<?xml")) return {};
  const int end = head.indexOf("?>");
  if (end < 0) return {};
  static const QRegularExpression encoding(R"(encoding\s*=\s*["']([^"']*)["'])");
  const auto match = encoding.match(QString::fromLatin1(head.left(end)));
  return match.hasMatch() ? match.captured(1) : QString();
}

struct ByteWriter : pugi::xml_writer {
  QByteArray bytes;
  void write(const void* data, size_t size) override {
    bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
  }
};

// UTF-8 text as Latin-1 bytes; a character beyond Latin-1 becomes a character reference.
QByteArray utf8ToLatin1(const QByteArray& utf8) {
  QByteArray out;
  out.reserve(utf8.size());
  for (const char32_t c : QString::fromUtf8(utf8).toUcs4()) {
    if (c <= 0xFF)
      out.append(static_cast<char>(c));
    else
      out.append("&#" + QByteArray::number(static_cast<uint>(c)) + ';');
  }
  return out;
}

QString parseError(const pugi::xml_parse_result& result, const QByteArray& utf8) {
  const QByteArray before = utf8.left(static_cast<qsizetype>(result.offset));
  const int line = static_cast<int>(before.count('\n')) + 1;
  const int column = static_cast<int>(
      QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size()) + 1;
  return QString("%1 (line %2, position %3)").arg(QString::fromUtf8(result.description())).arg(line).arg(column);
}

}  // namespace

std::shared_ptr<XmlDocument> XmlDocument::load(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw QuenbyError(QString("Cannot open \"%1\": %2").arg(fileName, file.errorString()));
  return parse(file.readAll(), fileName);
}

std::shared_ptr<XmlDocument> XmlDocument::parse(const QByteArray& bytes, const QString& fileName) {
  // A byte-order mark says UTF-8 whatever the declaration says.
  const bool latin1 =
      !bytes.startsWith(kUtf8Bom) && charsetOf(declaredEncoding(bytes)) == Charset::Latin1;
  const QByteArray utf8 = latin1 ? QString::fromLatin1(bytes).toUtf8() : bytes;
  std::shared_ptr<XmlDocument> doc(new XmlDocument);
  const pugi::xml_parse_result result = doc->dom_.load_buffer(
      utf8.constData(), static_cast<size_t>(utf8.size()), pugi::parse_full, pugi::encoding_utf8);
  if (!result) {
    const QString reason = parseError(result, utf8);
    throw QuenbyError(fileName.isEmpty() ? reason : QString("%1: %2").arg(fileName, reason));
  }
  doc->fileName_ = fileName;
  return doc;
}

std::shared_ptr<XmlDocument> XmlDocument::create() {
  std::shared_ptr<XmlDocument> doc(new XmlDocument);
  doc->dom_.append_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
  return doc;
}

QString XmlDocument::encoding() const {
  const pugi::xml_node first = dom_.first_child();
  if (first.type() != pugi::node_declaration) return {};
  return QString::fromUtf8(first.attribute("encoding").value());
}

QByteArray XmlDocument::toBytes() const {
  ByteWriter writer;
  dom_.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return charsetOf(encoding()) == Charset::Latin1 ? utf8ToLatin1(writer.bytes) : writer.bytes;
}

void XmlDocument::saveToFile(const QString& fileName) const {
  const QString target = fileName.isEmpty() ? fileName_ : fileName;
  if (target.isEmpty()) throw QuenbyError("The document has no file name");
  const QByteArray bytes = toBytes();
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw QuenbyError(QString("Cannot save \"%1\": %2").arg(target, file.errorString()));
}
