#include "ui/shell/frontpages/convpageclicks.h"

#include "foundation/enumtype.h"

namespace {

// A numbered element: code = times * k + plus + n for n = 1 .. count.
struct NumberedRow {
  const char* element;  // %1 the model, %2 the number
  int times;
  int plus;
  int count;  // 0: the model's IDC zones, -1: its NACs, else that many
  TConvClick click;
};

// clang-format off
const NumberedRow kNumbered[] = {
    {"pnl%1IDC%2",        100, 19,  0, TConvClick::Select},
    {"pnl%1IDCCaption%2", 100, 19,  0, TConvClick::Select},
    {"pnl%1NAC%2",        100, 30, -1, TConvClick::Select},
    {"img%1Account%2",   1000, 420, 2, TConvClick::AddWithCtrl},
};
// clang-format on

// What a panel area selects on each family of pages: P the panel (k), C the contact (10k),
// - nothing but a drag (or no such area).
struct AreaRow {
  const char* element;  // %1 the model
  char brell302;
  char brell;  // Brell502 and Brell1004
  char korr;   // Korr302 and Korr502
  char korr1004;
  bool dragsPage;
};

// clang-format off
const AreaRow kAreas[] = {
    {"pnl%1LED",              'P', 'P', 'P', 'P', false},
    {"pnl%1Zones",            'P', 'P', 'P', 'P', false},
    {"pnl%1Btn",              '-', '-', 'P', 'P', false},
    {"pnl%1RedPanel",         'C', 'C', 'C', 'P', true},
    {"pnl%1Inner",            'C', 'C', '-', '-', false},
    {"pnl%1PeripheralsFrame", 'P', 'P', '-', '-', true},
    {"pnl%1DialerFrame",      '-', '-', '-', '-', true},
};
// clang-format on

}  // namespace

int ConvPageKind(TPanelType aPageModel) {
  const int type = static_cast<int>(aPageModel);
  return type <= 2 ? type + 3 : type;
}

bool ConvPageModel(TPanelType aPanelType, TPanelType& aPageModel) {
  switch (aPanelType) {
    case TPanelType::Brell302:
    case TPanelType::Brell502:
    case TPanelType::Brell1004:
    case TPanelType::Korr302:
    case TPanelType::Korr502:
    case TPanelType::Korr1004: aPageModel = aPanelType; return true;
    case TPanelType::Tarn3:
    case TPanelType::Sundle302: aPageModel = TPanelType::Korr302; return true;
    case TPanelType::Tarn5:
    case TPanelType::Sundle502: aPageModel = TPanelType::Korr502; return true;
    case TPanelType::Tarn10:
    case TPanelType::Sundle1004: aPageModel = TPanelType::Korr1004; return true;
    default: return false;
  }
}

int ConvIDCZones(TPanelType aPageModel) {
  switch (aPageModel) {
    case TPanelType::Brell302:
    case TPanelType::Korr302: return 3;
    case TPanelType::Brell502:
    case TPanelType::Korr502: return 5;
    default: return 10;
  }
}

int ConvNACZones(TPanelType aPageModel) {
  return aPageModel == TPanelType::Brell1004 || aPageModel == TPanelType::Korr1004 ? 4 : 2;
}

std::vector<TConvClickRow> ConvPageClicks(TPanelType aPageModel) {
  const QString model = enumToStr(aPageModel);
  const int k = ConvPageKind(aPageModel);
  std::vector<TConvClickRow> rows;
  for (const NumberedRow& row : kNumbered) {
    const int count = row.count == 0    ? ConvIDCZones(aPageModel)
                      : row.count == -1 ? ConvNACZones(aPageModel)
                                        : row.count;
    for (int n = 1; n <= count; ++n)
      rows.push_back({QString::fromLatin1(row.element).arg(model).arg(n),
                      row.times * k + row.plus + n, row.click, false});
  }
  // The dialer's basic and advanced configuration pictures.
  rows.push_back({QStringLiteral("img%1BasicConfiguration").arg(model), 1000 * k + 411,
                  TConvClick::Select, false});
  rows.push_back({QStringLiteral("img%1AdvanceConfiguration").arg(model), 1000 * k + 412,
                  TConvClick::Select, false});
  for (const AreaRow& row : kAreas) {
    const char what = k == 3 ? row.brell302 : k <= 5 ? row.brell : k <= 7 ? row.korr : row.korr1004;
    const QString element = QString::fromLatin1(row.element).arg(model);
    if (what == 'P')
      rows.push_back({element, k, TConvClick::Click, row.dragsPage});
    else if (what == 'C')
      rows.push_back({element, 10 * k, TConvClick::Click, row.dragsPage});
    else if (row.dragsPage)
      rows.push_back({element, 0, TConvClick::None, true});
  }
  return rows;
}
