#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// A small INI file: sections and keys match ignoring case, values are plain text (a value
// such as "80,120,45," stays one text), and saving rewrites only what was changed, so other
// sections, comments and unknown lines survive exactly. Text is Latin-1.
class TIniFile {
 public:
  // Reads the file; a missing file is an empty one.
  explicit TIniFile(const QString& fileName);

  const QString& FileName() const { return fFileName; }

  bool ValueExists(const QString& section, const QString& key) const;
  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // A value that is not a decimal number reads as def.
  int ReadInteger(const QString& section, const QString& key, int def) const;

  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void EraseSection(const QString& section);

  // Writes the file through a temporary file; throws QuenbyError when that fails.
  void UpdateFile() const;

 private:
  struct Line {
    QString text;
    QString key;  // empty for a line that is no entry
    QString value;
    bool crlf = false;  // ends in CR LF rather than LF
  };
  struct Section {
    QString name;  // empty for the lines before the first section
    QString header;
    bool headerCrlf = false;
    std::vector<Line> lines;
  };

  // Index in fSections, or -1. The lines before the first header are never found.
  qsizetype sectionIndex(const QString& name) const;
  // Index in the section's lines, or -1.
  static qsizetype entryIndex(const Section& section, const QString& key);
  const Line* findEntry(const QString& section, const QString& key) const;

  QString fFileName;
  QString fReadError;  // why an existing file could not be read; empty when it was
  std::vector<Section> fSections;
  // Lines read keep their own line break; new lines take CR LF when the file held one.
  QByteArray fLineBreak = "\n";
  bool newLineCrlf() const { return fLineBreak == "\r\n"; }
};
