/*
 * Reads an INI file into sections and lines, answers and changes entries in memory, and writes the
 * whole back only when UpdateFile is called. Each line keeps its text beside the parsed key and
 * value, so comments, blank lines and untouched entries are written as they were read. Lookups
 * ignore letter case and take the first match. Section 0 has no name and holds the lines ahead of
 * the first header; searching and erasing start at 1 and leave it alone.
 */
#include "foundation/settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "foundation/files/savefile.h"
#include "foundation/quenbyerror.h"

namespace {

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

TIniFile::TIniFile(const QString& fileName) : fFileName(fileName) {
  // Made before the file is opened, because back() and begin() + 1 below need it even when there
  // is no file.
  fSections.push_back({});
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    // A file that is there but cannot be read must not be replaced by one holding only what
    // this object was told: the other forms' sections would be lost.
    if (QFileInfo::exists(fileName)) fReadError = file.errorString();
    return;
  }
  const QByteArray bytes = file.readAll();
  if (bytes.contains("\r\n")) fLineBreak = "\r\n";
  // Latin-1 maps each byte to one character and back, so bytes of another encoding in untouched
  // lines survive a load and save.
  const QString content = QString::fromLatin1(bytes);
  QStringList lines = content.split('\n');
  // The last piece follows the last line break: a line only when it holds something.
  const bool lastHasBreak = lines.last().isEmpty();
  if (lastHasBreak) lines.removeLast();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Each line keeps its own break, so a file of mixed breaks saves as it was read.
    QString text = lines[i];
    // Splitting at '\n' leaves the '\r' of a CRLF on the piece, where it is taken off below. A
    // last line without a break takes the file's style, and UpdateFile then ends it with one.
    bool crlf = fLineBreak == "\r\n";
    if (i + 1 < lines.size() || lastHasBreak) {
      crlf = text.endsWith('\r');
      if (crlf) text.chop(1);
    }
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
      fSections.push_back({trimmed.mid(1, trimmed.size() - 2).trimmed(), text, crlf, {}});
      continue;
    }
    Line line{text, {}, {}, crlf};
    const qsizetype eq = text.indexOf('=');
    // Only the first '=' divides: "a=b=c" has the key "a" and the value "b=c". A line that starts
    // with '=' or ';' keeps its text but gets no key.
    if (eq > 0 && !trimmed.startsWith(';')) {
      line.key = text.left(eq).trimmed();
      line.value = text.mid(eq + 1).trimmed();
    }
    fSections.back().lines.push_back(line);
  }
}

qsizetype TIniFile::sectionIndex(const QString& name) const {
  for (qsizetype i = 1; i < qsizetype(fSections.size()); ++i)
    if (sameText(fSections[i].name, name)) return i;
  return -1;
}

qsizetype TIniFile::entryIndex(const Section& section, const QString& key) {
  // Lines without a key are passed over, or an empty key would match the first comment or blank
  // line.
  for (qsizetype i = 0; i < qsizetype(section.lines.size()); ++i)
    if (!section.lines[i].key.isEmpty() && sameText(section.lines[i].key, key)) return i;
  return -1;
}

const TIniFile::Line* TIniFile::findEntry(const QString& section, const QString& key) const {
  const qsizetype s = sectionIndex(section);
  if (s < 0) return nullptr;
  const qsizetype e = entryIndex(fSections[s], key);
  return e < 0 ? nullptr : &fSections[s].lines[e];
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return findEntry(section, key) != nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const Line* line = findEntry(section, key);
  return line ? line->value : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  bool ok = false;
  // A missing entry gives an empty string, which fails to convert just as "12px" does; both return
  // def.
  const int value = ReadString(section, key, QString()).toInt(&ok);
  return ok ? value : def;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  qsizetype index = sectionIndex(section);
  if (index < 0) {
    fSections.push_back({section, QStringLiteral("[%1]").arg(section), newLineCrlf(), {}});
    index = qsizetype(fSections.size()) - 1;
  }
  Section& s = fSections[index];
  if (const qsizetype e = entryIndex(s, key); e >= 0) {
    s.lines[e].value = value;
    // UpdateFile writes text, not value, so both must change together. Spaces around '=' are
    // dropped: "Top = 5" set to 7 becomes "Top=7".
    s.lines[e].text = s.lines[e].key + '=' + value;
    return;
  }
  // A new entry goes after the section's last entry, ahead of any blank lines that
  // separate it from the next section.
  auto insertAt = s.lines.end();
  while (insertAt != s.lines.begin() && (insertAt - 1)->text.trimmed().isEmpty()) --insertAt;
  s.lines.insert(insertAt, Line{key + '=' + value, key, value, newLineCrlf()});
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TIniFile::EraseSection(const QString& section) {
  // Removes every section of that name, where a lookup would see only the first.
  fSections.erase(std::remove_if(fSections.begin() + 1, fSections.end(),
                                 [&](const Section& s) { return sameText(s.name, section); }),
                  fSections.end());
}

void TIniFile::UpdateFile() const {
  // The constructor only notes a failed read, and reads then return their defaults; the error
  // surfaces here, before anything is written.
  if (!fReadError.isEmpty())
    throw QuenbyError(
        QStringLiteral("Cannot read %1: %2; it was left unchanged").arg(fFileName, fReadError));
  QByteArray content;
  const auto lineBreak = [](bool crlf) { return crlf ? "\r\n" : "\n"; };
  for (const Section& section : fSections) {
    // Only section 0 has an empty header; even a "[]" line from the file keeps its text and is
    // written.
    if (!section.header.isEmpty())
      content += section.header.toLatin1() + lineBreak(section.headerCrlf);
    for (const Line& line : section.lines) content += line.text.toLatin1() + lineBreak(line.crlf);
  }
  QDir().mkpath(QFileInfo(fFileName).absolutePath());
  if (const QString reason = SaveFileReplacing(fFileName, content); !reason.isEmpty())
    throw QuenbyError(QStringLiteral("Cannot write %1: %2").arg(fFileName, reason));
}
