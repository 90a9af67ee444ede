#include "exportreaders.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "testreport.h"

QStringList PdfTextLines(const QString& pdfFile) {
  QStringList lines;
  for (QString line : RunPoppler(QStringLiteral("pdftotext"), {"-layout", pdfFile, "-"}).split('\n')) {
    line = line.simplified();
    if (!line.isEmpty()) lines << line;
  }
  return lines;
}

namespace {
QString withoutBlanks(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }
}  // namespace

QString RtfPlainText(const QString& rtfFile) {
  QProcess process;
  process.start(QStringLiteral("unrtf"), {"--text", "--nopict", rtfFile});
  const bool ran = process.waitForFinished(60000) && process.exitCode() == 0;
  EXPECT_TRUE(ran) << "unrtf: " << process.readAllStandardError().constData();
  QStringList kept;
  // unrtf opens its text with comment lines of its own.
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
    if (!line.startsWith(QLatin1String("###"))) kept << line;
  return kept.join(' ').simplified();
}

QStringList LinesMissingInOrder(const QStringList& lines, const QString& text) {
  const QString searched = withoutBlanks(text);
  QStringList missing;
  qsizetype from = 0;
  for (const QString& line : lines) {
    const QString wanted = withoutBlanks(line);
    const qsizetype at = searched.indexOf(wanted, from);
    if (at < 0) {
      missing << line;
      continue;
    }
    from = at + wanted.size();
  }
  return missing;
}

namespace {

QByteArray zipEntry(zip_t* archive, const char* name) {
  zip_stat_t stat;
  if (zip_stat(archive, name, 0, &stat) != 0) return {};
  zip_file_t* file = zip_fopen(archive, name, 0);
  if (!file) return {};
  QByteArray bytes(qsizetype(stat.size), '\0');
  const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
  zip_fclose(file);
  return read == zip_int64_t(stat.size) ? bytes : QByteArray();
}

// "C12" -> column 2 (from 0).
int columnOf(const QString& reference) {
  int column = 0;
  for (QChar ch : reference) {
    if (!ch.isLetter()) break;
    column = column * 26 + (ch.toUpper().unicode() - 'A' + 1);
  }
  return column - 1;
}

}  // namespace

std::vector<std::vector<SheetCell>> XlsxRows(const QString& xlsxFile) {
  int error = 0;
  zip_t* archive = zip_open(xlsxFile.toLocal8Bit().constData(), ZIP_RDONLY, &error);
  EXPECT_NE(archive, nullptr) << "not a zip file: " << xlsxFile.toStdString();
  if (!archive) return {};
  const QByteArray sharedXml = zipEntry(archive, "xl/sharedStrings.xml");
  const QByteArray sheetXml = zipEntry(archive, "xl/worksheets/sheet1.xml");
  zip_close(archive);
  EXPECT_FALSE(sheetXml.isEmpty()) << "no first worksheet";

  QStringList shared;
  for (QXmlStreamReader xml(sharedXml); !xml.atEnd();) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("si")) shared << QString();
    if (xml.isStartElement() && xml.name() == QLatin1String("t") && !shared.isEmpty())
      shared.last() += xml.readElementText();
  }

  std::vector<std::vector<SheetCell>> rows;
  int column = -1;
  bool isShared = false;
  for (QXmlStreamReader xml(sheetXml); !xml.atEnd();) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("row")) {
      const int number = xml.attributes().value("r").toInt();
      rows.resize(size_t(std::max<qsizetype>(number, qsizetype(rows.size()))));
    } else if (xml.name() == QLatin1String("c")) {
      column = columnOf(xml.attributes().value("r").toString());
      isShared = xml.attributes().value("t") == QLatin1String("s");
    } else if (xml.name() == QLatin1String("v") && !rows.empty() && column >= 0) {
      const QString value = xml.readElementText();
      std::vector<SheetCell>& row = rows.back();
      if (row.size() <= size_t(column)) row.resize(size_t(column) + 1);
      row[size_t(column)] = isShared ? SheetCell{shared.value(value.toInt()), false}
                                     : SheetCell{value, true};
    }
  }
  return rows;
}
