#pragma once

#include <QString>

// A text made safe to stand between the double quotes of an XML attribute in a document
// written from a template: markup characters and line breaks become references, so the
// parser reads back exactly the text that went in.
QString EscapeXmlAttribute(const QString& text);
