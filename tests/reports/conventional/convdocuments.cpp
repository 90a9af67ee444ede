/*
 * Builds the input of the panel report tests and reads the output back. PanelDocument() creates a
 * new-panel document and passes it through EditDocument(), and WriteDataFile() puts the bytes into
 * the folder the reports load from. ReportPdfText() saves a report and runs pdftotext on it;
 * PageTextLines() and LineWith() cut the result up for comparison. Failures are recorded with
 * EXPECT, so a helper carries on and still returns a value.
 */
#include "reports/conventional/convdocuments.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <iostream>
#include <pugixml.hpp>
#include <sstream>

#include "documents/builtin/builtinfiles.h"
#include "foundation/files/vexofiles.h"
#include "reports/frame/reportform.h"
#include "reports/testreport.h"

QByteArray PanelDocument(TPanelType type, const std::vector<DocEdit>& edits) {
  return EditDocument(NewPanelDocumentText(type, QStringLiteral("Panel1")).toLatin1(), edits);
}

QByteArray EditDocument(const QByteArray& text, const std::vector<DocEdit>& edits) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_buffer(text.constData(), size_t(text.size()), pugi::parse_full,
                                   pugi::encoding_latin1));
  for (const DocEdit& edit : edits) {
    // The node set is complete before the first change, so elements can be removed while the loop
    // runs over it. An XPath that selects nothing fails the test.
    const pugi::xpath_node_set nodes = document.select_nodes(edit.xpath);
    EXPECT_FALSE(nodes.empty()) << edit.xpath;
    for (const pugi::xpath_node& node : nodes) {
      pugi::xml_node element = node.node();
      if (edit.attribute) {
        pugi::xml_attribute attribute = element.attribute(edit.attribute);
        if (!attribute) attribute = element.append_attribute(edit.attribute);
        // pugixml keeps its strings as UTF-8 in memory; Latin-1 applies only to loading and
        // saving.
        attribute.set_value(edit.value.toUtf8().constData());
      } else {
        element.parent().remove_child(element);
      }
    }
  }
  std::ostringstream out;
  document.save(out, "  ", pugi::format_default, pugi::encoding_latin1);
  return QByteArray::fromStdString(out.str());
}

QString WriteDataFile(const QString& name, const QByteArray& bytes) {
  const QString fileName = VexoFiles().AppPath() + name;
  QFile file(fileName);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << fileName.toStdString();
  file.write(bytes);
  return fileName;
}

QString ReportPdfText(ReportForm& report, const QString& name) {
  const QString fileName = VexoFiles().AppPath() + name;
  report.SavePdf(fileName);
  std::cout << "report PDF: " << fileName.toStdString() << std::endl;
  return RunPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName,
                                                  QStringLiteral("-")});
}

QStringList PageTextLines(const QString& text) {
  QStringList lines;
  for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\n\\f]"))))
    lines << line.trimmed();
  // Empty lines stay in the list, so the next index is the next line of the page, blank or not.
  return lines;
}

QString LineWith(const QString& text, const QString& part) {
  for (const QString& line : PageTextLines(text))
    if (line.simplified().contains(part)) return line.simplified();
  return {};
}
