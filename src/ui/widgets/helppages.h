#pragma once

// Where help pages live and how a help address finds its page. The help is plain HTML: a
// help "file" named like "EN_US_Vexo_CU.CHM" is the folder of the same name without the
// extension ("EN_US_Vexo_CU/") beside it in the data folder, and the part of an address after
// "::" is a page inside that folder, with "\" or "/" as separators. Addresses may start with
// "its:" and may name a page with another letter case than the file has.

#include <QString>

class QTextBrowser;

// The page a help file shows when no topic is named.
inline constexpr const char* kHelpDefaultPage = "index.HTM";

// The local file of a help address; empty when the address names no page inside its help
// folder (a page path leading out of the folder, an address of another kind such as
// "http:"). The file itself need not exist.
QString HelpPageFile(const QString& address);

// The address of a page of the program's help file ("Help_topics/Zones.HTM"); an empty page
// is the help file's default page.
QString HelpFileAddress(const QString& page = {});

// The page of the program's help file for a help context number; the default page for a
// number without one.
QString HelpContextPage(int context);
// The help contexts of windows that have no number of their own elsewhere.
inline constexpr int kComPortHelpContext = 13;
inline constexpr int kReportPreviewHelpContext = 14;
inline constexpr int kUserManagerHelpContext = 15;
inline constexpr int kDeviceConfigurationHelpContext = 16;

// Shows the page of `address` in `browser`, or a short note naming the page by its title when
// it is not installed (never the address, which means nothing to a reader). Returns the file
// shown (empty when none).
QString ShowHelpPage(QTextBrowser& browser, const QString& address);

// The title of a help address for a reader: its page's name without folders, extension or
// underscores ("its:...::/Embedded_Topics/Vexo\Firmware_Version.HTM": "Firmware Version").
QString HelpPageTitle(const QString& address);
