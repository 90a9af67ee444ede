/*
 * Reads exported reports back so that tests can check their text, cells, word positions and
 * pixels. PDF and RTF files go through command line programs whose output is split or parsed here,
 * while XLSX files are unzipped and their XML parts parsed. The rows from XlsxRows are what
 * FindCell, CellText and NextInRow search, and the words from PdfWords are what OverlappingWords
 * and WordsOf search. The functions share no state. A failed unrtf, soffice or zip step is
 * recorded as a non-fatal gtest failure, so the caller still gets a result, possibly an empty one,
 * and runs on.
 */
#include "exportreaders.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include "testreport.h"

QStringList PdfTextLines(const QString& pdfFile) {
  QStringList lines;
  // The "-" sends the text to standard output. A form feed between pages counts as a blank for
  // simplified(), so it vanishes and the lines of all pages form one list.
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
  // The exit code counts only once the program has ended: a program that does not start, or runs
  // longer than a minute, makes waitForFinished() return false.
  const bool ran = process.waitForFinished(60000) && process.exitCode() == 0;
  EXPECT_TRUE(ran) << "unrtf: " << process.readAllStandardError().constData();
  QStringList kept;
  // unrtf opens its text with comment lines of its own.
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
    if (!line.startsWith(QLatin1String("###"))) kept << line;
  // Line ends become single blanks too, so a paragraph that unrtf wraps still reads as one run of
  // text.
  return kept.join(' ').simplified();
}

// Searches with a position that only moves forward. For the lines "a b", "x", "c" and the text "ab
// c", "ab" is found at 0 and moves the position to 2, "x" is reported missing, and "c" is found at
// 2.
QStringList LinesMissingInOrder(const QStringList& lines, const QString& text) {
  const QString searched = withoutBlanks(text);
  QStringList missing;
  qsizetype from = 0;
  for (const QString& line : lines) {
    const QString wanted = withoutBlanks(line);
    const qsizetype at = searched.indexOf(wanted, from);
    if (at < 0) {
      missing << line;
      // The position stays where it was, so one missing line does not make the lines after it
      // count as missing.
      continue;
    }
    from = at + wanted.size();
  }
  return missing;
}

namespace {

// Gives the whole unpacked entry, or an empty array when it is absent, cannot be opened or is read
// short. A caller can't tell these cases from an entry that is really empty.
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
  // Letters are digits from 1 to 26 in base 26: "AB12" gives 1, then 1 * 26 + 2 = 28, and so
  // column 27. A reference without leading letters gives -1, which the callers test for.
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
  // The parts are copied out before the archive is closed, and parsed afterwards. Shared strings
  // and styles must be parsed before the sheet, because its cells refer to both by index. Only the
  // sheet is required; a missing part of the other two leaves its list empty.
  const QByteArray sharedXml = zipEntry(archive, "xl/sharedStrings.xml");
  const QByteArray sheetXml = zipEntry(archive, "xl/worksheets/sheet1.xml");
  const QByteArray stylesXml = zipEntry(archive, "xl/styles.xml");
  zip_close(archive);
  EXPECT_FALSE(sheetXml.isEmpty()) << "no first worksheet";

  QStringList shared;
  for (QXmlStreamReader xml(sharedXml); !xml.atEnd();) {
    xml.readNext();
    // Each si takes one index, even when it has no text, so the cells' indexes stay right. Its
    // text may be spread over several t runs, which are joined.
    if (xml.isStartElement() && xml.name() == QLatin1String("si")) shared << QString();
    if (xml.isStartElement() && xml.name() == QLatin1String("t") && !shared.isEmpty())
      shared.last() += xml.readElementText();
  }

  // Which cell formats have a bold font.
  std::vector<bool> boldFonts, boldFormats;
  // The flags limit the search to the two lists that count, since font and xf elements also occur
  // elsewhere in a styles part. The start tag sets a flag and the end tag clears it; text between
  // tags has no name and changes nothing.
  bool inFonts = false, inCellFormats = false;
  for (QXmlStreamReader xml(stylesXml); !xml.atEnd();) {
    xml.readNext();
    const bool start = xml.isStartElement();
    if (xml.name() == QLatin1String("fonts")) inFonts = start;
    if (xml.name() == QLatin1String("cellXfs")) inCellFormats = start;
    if (!start) continue;
    if (inFonts && xml.name() == QLatin1String("font")) boldFonts.push_back(false);
    if (inFonts && xml.name() == QLatin1String("b") && !boldFonts.empty()) boldFonts.back() = true;
    if (inCellFormats && xml.name() == QLatin1String("xf")) {
      // The fonts list stands before cellXfs in the part, so boldFonts is complete here. An index
      // beyond it counts as not bold.
      const size_t font = xml.attributes().value("fontId").toUInt();
      boldFormats.push_back(font < boldFonts.size() && boldFonts[font]);
    }
  }

  std::vector<std::vector<SheetCell>> rows;
  int column = -1;
  bool isShared = false, isBold = false;
  for (QXmlStreamReader xml(sheetXml); !xml.atEnd();) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("row")) {
      // Row numbers count from 1 and empty rows may be left out of the XML. With r="5" after row 2
      // the list grows to 5, rows 3 and 4 stay empty, and rows.back() is row 5, where the
      // following cells go.
      const int number = xml.attributes().value("r").toInt();
      rows.resize(size_t(std::max<qsizetype>(number, qsizetype(rows.size()))));
    } else if (xml.name() == QLatin1String("c")) {
      // These three values are kept until the cell's v element arrives. A cell without a v stores
      // nothing.
      column = columnOf(xml.attributes().value("r").toString());
      isShared = xml.attributes().value("t") == QLatin1String("s");
      const size_t format = xml.attributes().value("s").toUInt();
      isBold = format < boldFormats.size() && boldFormats[format];
    } else if (xml.name() == QLatin1String("v") && !rows.empty() && column >= 0) {
      const QString value = xml.readElementText();
      std::vector<SheetCell>& row = rows.back();
      // Columns skipped in the XML are filled with default cells, whose text is empty and whose
      // lastColumn is -1.
      if (row.size() <= size_t(column)) row.resize(size_t(column) + 1);
      row[size_t(column)] = isShared ? SheetCell{shared.value(value.toInt()), false, isBold, column}
                                     : SheetCell{value, true, isBold, column};
    } else if (xml.name() == QLatin1String("mergeCell")) {
      // "B3:D3"
      const QStringList range = xml.attributes().value("ref").toString().split(':');
      // For "B3:D3" the digits start at 1, so the row is 3 - 1 = 2, first is 1 and last is 3. Only
      // the top left cell gets the new lastColumn, and only if it was stored. The merges follow
      // the cells in the sheet, so the rows are filled by now.
      const int row = range.value(0).mid(range.value(0).indexOf(QRegularExpression("\\d"))).toInt() - 1;
      const int first = columnOf(range.value(0)), last = columnOf(range.value(1));
      if (row >= 0 && size_t(row) < rows.size() && size_t(first) < rows[size_t(row)].size())
        rows[size_t(row)][size_t(first)].lastColumn = last;
    }
  }
  return rows;
}

SheetPlace FindCell(const std::vector<std::vector<SheetCell>>& rows, const QString& text, int nth) {
  // The && lets nth count down only on a matching text: with nth 1 the first match takes it to 0
  // and the second is returned.
  for (size_t row = 0; row < rows.size(); ++row)
    for (size_t column = 0; column < rows[row].size(); ++column)
      if (rows[row][column].text == text && nth-- == 0) return {int(row), int(column)};
  return {};
}

QString CellText(const std::vector<std::vector<SheetCell>>& rows, int row, int column) {
  // Positions outside the sheet are allowed, so the -1 of a failed FindCell can be passed straight
  // in and gives an empty text.
  if (row < 0 || column < 0 || size_t(row) >= rows.size() || size_t(column) >= rows[size_t(row)].size())
    return {};
  return rows[size_t(row)][size_t(column)].text;
}

SheetPlace NextInRow(const std::vector<std::vector<SheetCell>>& rows, SheetPlace place) {
  if (place.row < 0 || size_t(place.row) >= rows.size()) return {};
  const std::vector<SheetCell>& row = rows[size_t(place.row)];
  // A column of -1 wraps round to 0 here, so the search then starts with the first cell of the
  // row.
  for (size_t column = size_t(place.column) + 1; column < row.size(); ++column)
    if (!row[column].text.isEmpty()) return {place.row, int(column)};
  return {place.row, -1};
}

std::vector<PdfWord> PdfWords(const QString& pdfFile) {
  const QString xhtml = RunPoppler(QStringLiteral("pdftotext"), {"-bbox", pdfFile, "-"});
  std::vector<PdfWord> words;
  int page = 0;
  for (QXmlStreamReader xml(xhtml); !xml.atEnd();) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("page")) ++page;
    if (xml.name() != QLatin1String("word")) continue;
    // The attributes are taken first because readElementText() moves the reader on to the end of
    // the word.
    const QXmlStreamAttributes at = xml.attributes();
    PdfWord word{page, {}, at.value("xMin").toDouble(), at.value("yMin").toDouble(),
                 at.value("xMax").toDouble(), at.value("yMax").toDouble()};
    word.text = xml.readElementText();
    words.push_back(word);
  }
  return words;
}

QStringList OverlappingWords(const std::vector<PdfWord>& words) {
  constexpr double kHair = 0.5;  // points
  QStringList found;
  for (size_t i = 0; i < words.size(); ++i)
    for (size_t j = i + 1; j < words.size(); ++j) {
      const PdfWord &a = words[i], &b = words[j];
      if (a.page != b.page) continue;
      // Both overlaps are negative when the boxes are apart in that direction.
      const double across = std::min(a.right, b.right) - std::max(a.left, b.left);
      const double down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
      // Two words share a line when they overlap by more than half the height of the lower box.
      // Boxes from 10 to 20 and 14 to 24 overlap by 6, more than 5, and count; 10 to 20 and 16 to
      // 26 overlap by 4 and do not.
      const double lower = std::min(a.bottom - a.top, b.bottom - b.top);
      if (across > kHair && down > lower / 2)
        found << QStringLiteral("%1 | %2 (page %3)").arg(a.text, b.text).arg(a.page);
    }
  return found;
}

std::vector<PdfWord> WordsOf(const std::vector<PdfWord>& words, const QString& text) {
  // Other texts of the line may come between the lines of a wrapped text: the words follow
  // each other within a few lines' worth of words.
  constexpr size_t kWithin = 40;
  const QStringList wanted = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Each occurrence of the first word is tried as a start. From there the next wanted word is
  // taken wherever it comes and other words are passed over: "Pre 12:00 Alarm" holds "Pre Alarm".
  // If the run is incomplete after 40 words, the next occurrence is tried.
  for (size_t start = 0; start < words.size() && !wanted.isEmpty(); ++start) {
    if (words[start].text != wanted.front()) continue;
    std::vector<PdfWord> run{words[start]};
    for (size_t at = start + 1; at < words.size() && at < start + kWithin &&
                                run.size() < size_t(wanted.size());
         ++at)
      if (words[at].page == words[start].page && words[at].text == wanted[qsizetype(run.size())])
        run.push_back(words[at]);
    if (run.size() == size_t(wanted.size())) return run;
  }
  return {};
}

QSet<QString> TextWords(const QString& text) {
  QSet<QString> words;
  for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
    words.insert(word);
  return words;
}

QStringList OfficePdfs(const QStringList& documents, const QString& folder) {
  QProcess office;
  office.setWorkingDirectory(folder);
  // The office suite takes its profile location as a URL, not as a plain path.
  const QString profile = QUrl::fromLocalFile(QDir(folder).filePath("office-profile")).toString();
  office.start(QStringLiteral("soffice"),
               QStringList{"-env:UserInstallation=" + profile, "--headless", "--norestore",
                           "--convert-to", "pdf", "--outdir", folder} +
                   documents);
  // A first start builds its profile: minutes on a busy machine.
  const bool ran = office.waitForFinished(600000) && office.exitCode() == 0;
  EXPECT_TRUE(ran) << "soffice: " << office.readAllStandardError().constData()
                   << office.readAllStandardOutput().constData();
  // Reached with a running process only after the timeout. It is ended and waited for, so that the
  // QProcess is not destroyed while its program runs.
  if (office.state() != QProcess::NotRunning) {
    office.kill();
    office.waitForFinished();
  }
  QStringList pdfs;
  for (const QString& document : documents) {
    // Only the last suffix is replaced: "a.b.rtf" becomes "a.b.pdf". Documents of one call
    // therefore need different base names, or they share one PDF name.
    const QString pdf = QDir(folder).filePath(QFileInfo(document).completeBaseName() + ".pdf");
    EXPECT_TRUE(ran && QFileInfo::exists(pdf)) << "not converted: " << document.toStdString();
    // An empty name keeps the place of a failed document, so results and documents match by index.
    pdfs << (ran && QFileInfo::exists(pdf) ? pdf : QString());
  }
  return pdfs;
}

QString OfficePdf(const QString& document, const QString& folder) {
  return OfficePdfs({document}, folder).value(0);
}

int DarkPixels(const QString& pdfFile, int page, double left, double top, double right,
               double bottom) {
  const QString prefix = pdfFile + "-page";
  // At 72 dots per inch one pixel is one point, so the box can be used as pixel positions. With
  // -singlefile the picture is named prefix.png, without a page number.
  RunPoppler(QStringLiteral("pdftoppm"), {"-r", "72", "-gray", "-png", "-singlefile", "-f",
                                          QString::number(page), "-l", QString::number(page),
                                          pdfFile, prefix});
  const QImage image(prefix + ".png");
  EXPECT_FALSE(image.isNull()) << "no picture of page " << page;
  int dark = 0;
  // Both ends are included after cutting off the fractions: left 10.7 and right 12.2 cover the
  // pixels 10, 11 and 12. Parts of the box outside the picture are skipped, and a picture that
  // failed to load gives 0.
  for (int y = int(top); y <= int(bottom) && y < image.height(); ++y)
    for (int x = int(left); x <= int(right) && x < image.width(); ++x)
      if (x >= 0 && y >= 0 && qGray(image.pixel(x, y)) < 100) ++dark;
  return dark;
}
