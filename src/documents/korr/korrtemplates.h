#pragma once

#include <QString>

// The texts of new Korr-family panel documents, by size class: two NAC and three IDC zones,
// two and five, four and ten; each with two accounts and 22 system, 6 IDC and 2 NAC events.
// Model is the panel type's name ("Korr302", "Tarn3", "Sundle302", ...), escaped on the way
// in. The start date and the last change are two readings of the clock; the default access
// code is enciphered twice, once for AccessCode and once for OldAccessCode (an empty text
// where the cipher fails). The 302 text writes a blank after its start date, as panels and
// readers of this document have always seen it.
namespace korrdoc {

QString NewKorr302PanelDocument(const QString& Model);
QString NewKorr502PanelDocument(const QString& Model);
QString NewKorr1004PanelDocument(const QString& Model);

}  // namespace korrdoc
