#pragma once

// Conventional panels opened from their models' new-panel documents, and what their documents
// store, for the tests of both families.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <pugixml.hpp>

#include "model/panels/conventional/brellmodels.h"
#include "model/panels/conventional/createconvpanel.h"
#include "model/panels/conventional/korrmodels.h"
#include "model/panels/panelfakes.h"

// A model object of the panel type, unopened.
inline std::unique_ptr<TPanelBase> NewConvModel(TPanelType type) { return CreateConvPanel(type); }

// The model's new-panel document written as `name`.XML in the project folder (edited by
// `edit` first when given), opened and initialized.
template <class Panel = TPanelBase>
std::unique_ptr<Panel> OpenConvModel(const ProjectFolder& folder, TPanelType type,
                                     const QString& name = QStringLiteral("Panel1"),
                                     const std::function<QByteArray(QByteArray)>& edit = {}) {
  QByteArray text = NewPanelDocumentText(type, name).toLatin1();
  if (edit) text = edit(text);
  const QString file = folder.write(name + ".XML", text);
  std::unique_ptr<TPanelBase> panel = NewConvModel(type);
  EXPECT_TRUE(panel->OpenPanel(file)) << panel->GetLastError().toStdString();
  panel->Initialize();
  return std::unique_ptr<Panel>(static_cast<Panel*>(panel.release()));
}

// The text an XPath expression selects in the bytes of a document; "(none)" when it selects
// nothing, so that a missing attribute and an empty one differ.
inline QString StoredAt(const QByteArray& document, const char* xpath) {
  pugi::xml_document parsed;
  EXPECT_TRUE(parsed.load_buffer(document.constData(), static_cast<size_t>(document.size())));
  const pugi::xpath_node node = parsed.select_node(xpath);
  if (!node) return QStringLiteral("(none)");
  return QString::fromLatin1(node.attribute() ? node.attribute().value()
                                              : node.node().child_value());
}
