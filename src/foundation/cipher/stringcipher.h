#pragma once

#include <QString>

// Passwords, access codes and the fields of the user list are stored through these two.
// The stored form is Base64 (A-Z, a-z, 0-9, "+", "/", "="), so it needs no escaping in XML.
// The text is taken as Latin-1; characters outside it do not survive.
// Neither ever fails: an empty text, or any error on the way, gives an empty text.
QString EncryptString(const QString& text);
QString DecryptString(const QString& text);
