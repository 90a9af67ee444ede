// Whether the panel on the line is the one the project expects, and whether its firmware is
// new enough.

#include "wire/vexo/vexobasecommunication.h"
#include "wire/commtext.h"
#include "wire/vexo/vexolinkpanel.h"
#include "wire/vexo/vexomainwindow.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"

namespace {

constexpr quint8 kModel64 = 'd';
constexpr quint8 kModel250 = 'e';
constexpr quint8 kModel500 = 'f';
constexpr quint8 kModel1000 = 'g';


// Replaces each "%s" of the text by the next argument.
QString formatS(QString text, const QStringList& args) {
  // The search resumes behind each inserted text, so a "%s" inside an argument is not filled by
  // the next one. Surplus arguments are dropped, and surplus placeholders stay in the text.
  qsizetype from = 0;
  for (const QString& arg : args) {
    const qsizetype at = text.indexOf(QStringLiteral("%s"), from);
    if (at < 0) break;
    text.replace(at, 2, arg);
    from = at + arg.size();
  }
  return text;
}

// Two channels share brand 3, so the brand alone does not identify the channel. Other channels
// give 0.
quint8 expectedBrand(TChannel channel) {
  switch (channel) {
    case TChannel::Vexo_Tarn: return 3;
    case TChannel::Vexo_Mavro: return 2;
    case TChannel::Vexo_Yorl: return 1;
    case TChannel::Vexo_Fennic: return 3;
    default: return 0;
  }
}

// Models of different brands share a code, Tarn64 and Pelm64 for instance, so the code means
// something only together with the brand.
quint8 expectedModelCode(TPanelType model) {
  switch (model) {
    case TPanelType::Tarn64:
    case TPanelType::Pelm64:
    case TPanelType::Olvar1:
    case TPanelType::Quarn64: return kModel64;
    case TPanelType::Tarn254:
    case TPanelType::Quarn250: return kModel250;
    case TPanelType::Pelm500:
    case TPanelType::Olvar2: return kModel500;
    case TPanelType::Tarn1000:
    case TPanelType::Pelm1000:
    case TPanelType::Olvar4: return kModel1000;
    default: return 0;
  }
}

}  // namespace

// Both values must match one row: brand 3 with kModel500 has none and gives the invalid type text.
QString PanelModelName(quint8 cPanelBrand, quint8 cPanelType) {
  struct Row {
    quint8 brand;
    quint8 type;
    const char* name;
  };
  static constexpr Row kNames[] = {
      {1, kModel64, "Olvar1"},  {1, kModel500, "Olvar2"},   {1, kModel1000, "Olvar4"},
      {2, kModel64, "Pelm64"},  {2, kModel500, "Pelm500"},  {2, kModel1000, "Pelm1000"},
      {3, kModel64, "Tarn64"},  {3, kModel250, "Tarn254"},  {3, kModel1000, "Tarn1000"},
  };
  for (const Row& row : kNames)
    if (row.brand == cPanelBrand && row.type == cPanelType) return QString::fromLatin1(row.name);
  return sysText("Invalid Panel Type");
}

// Returns true only when brand and model both match. Otherwise it warns the user or, for certain
// larger panels, offers a migration first.
bool TVexoBaseCommunication::VerifyCurrentPanelType(quint8 cPanelType, quint8 cPanelBrand) {
  const quint8 EB = expectedBrand(CurrentChannel);
  // The remainder brings a stored value of 130 down to 2, while -1 marks that no panel is set.
  const int panelType = FVexoPanel ? (FVexoPanel->Panel_Type() % 128) : -1;
  // The range is checked before the cast to the enum. An unknown type leaves the expected code 0
  // and the name empty.
  const bool known = panelType >= 0 && panelType < enumType<TPanelType>().count();
  const TPanelType model = known ? static_cast<TPanelType>(panelType) : TPanelType{};
  const quint8 ET = known ? expectedModelCode(model) : 0;
  const QString N = known ? enumToStr(model) : QString();

  const QString mismatch =
      formatS(sysText("Panel Type Mismatch: Expecting \"%s\" panel but connected to \"%s\" panel."),
              {N, PanelModelName(cPanelBrand, cPanelType)});

  QString target;
  // Migration is offered only within the same brand and towards the largest model: if Olvar2 is
  // expected and the panel reports brand 1 with kModel1000, the target is "Olvar4?". The question
  // mark closes the sentence built below.
  if (cPanelType == kModel1000 && cPanelBrand == EB && ET == kModel500) {
    if (cPanelBrand == 1) target = QStringLiteral("Olvar4?");
    if (cPanelBrand == 2) target = QStringLiteral("Pelm1000?");
  } else if (cPanelType == kModel1000 && cPanelBrand == EB && ET == kModel250 &&
             N == QLatin1String("Tarn254")) {
    // Quarn250 shares its model code with Tarn254, so the comparison by name is what keeps it out
    // of this offer.
    target = QStringLiteral("Tarn1000?");
  }

  if (!target.isEmpty()) {
    const QString question =
        mismatch + sysText("Do you wish to migrate from ") + N + sysText(" To ") + target;
    const Prompt::Button answer =
        prompt().message(Prompt::Kind::Warning, {}, question, Prompt::Yes | Prompt::No,
                         Prompt::Yes);
    if (answer == Prompt::Yes) {
      ComErrorHandler(TComErrorType::etNone);
      if (FVexoPanel && FVexoPanel->ConnectionType() == TConnectionType::ctComPort)
        prompt().warning(sysText("Please set \"RS232 CU Enable\" option again after migration."));
      if (VexoMainWindow* window = vexoMainWindow()) {
        window->PanelMigration(true);
        window->Connect_Disconnect();
      }
      // Accepting the migration still returns false, because the connected panel does not match
      // the current project.
      return false;
    }
  }

  // Answering No leads here as well, so the user then gets the plain mismatch warning.
  if (cPanelBrand == EB && cPanelType == ET) return true;
  prompt().warning(mismatch);
  // Both errors are raised, brand first, when neither value matches.
  if (cPanelBrand != EB) ComErrorHandler(TComErrorType::etWrongPanelBrand);
  if (cPanelType != ET) ComErrorHandler(TComErrorType::etWrongPanelType);
  return false;
}

// Only the database version decides, and the minimum itself passes; the version text serves just
// the message.
bool TVexoBaseCommunication::VerifyFirmwareVersion(int cFWDBVersion, const QString& cFWVersion) {
  if (cFWDBVersion >= kMinFirmwareDBVersion) return true;
  prompt().error(formatS(sysText("This Version of CU is not compatible with %s firmware version. "
                            "Please check the release notes and CU help for compatible "
                            "firmware versions."),
                         {cFWVersion}));
  ComErrorHandler(TComErrorType::etWrongPanelFWVersion);
  return false;
}
