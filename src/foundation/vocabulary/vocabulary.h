#pragma once

#include <QStringList>

// The shared English vocabulary: captions, enumeration display texts, event, trouble and
// command names and the messages of the property, panel, communication and shell code.
// Every text appears once, in a fixed order; translation looks a text up here and takes the
// language module's text at the same position, so the order must never change.
// Texts keep their significant blanks, line breaks ("\r\n"), tabs, the no-break space and
// the typographic quotation marks.
const QStringList& vocabularyTexts();
