#pragma once

#include <QHash>
#include <QString>

// New documents are written from template texts compiled in as resources under
// ":/templates/". A template marks each value that is only known when the document is made
// with %Key%.

// The text of the template resource `name` (a file of resources/templates/), read as 8-bit
// text. A template that is not compiled in fails with a QuenbyError.
QString templateResource(const QString& name);

// `text` with every %Key% replaced by its value, in one pass, so a value that itself holds
// "%" is never read as a key. A key without a value fails with a QuenbyError.
QString fillTemplate(const QString& text, const QHash<QString, QString>& values);

// The text of a built-in table compiled in as a resource under ":/lookups/" (a file of
// resources/lookups/), read as 8-bit text. A table that is not compiled in fails with a
// QuenbyError.
QString lookupResource(const QString& name);

// The text of a built-in transformation file compiled in as a resource under ":/transforms/"
// (a file of resources/transforms/), read as 8-bit text; a QuenbyError when it is not there.
QString transformResource(const QString& name);

// The current moment as templates insert it: a day count with "." as decimal point.
QString templateMoment();
