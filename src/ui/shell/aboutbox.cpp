/*
 * Builds the about box and the compatibility grid that folds out below it. The constructor turns
 * the version into its short text and creates the widgets, filling the grid from a fixed table
 * whose cells a delegate paints. Grid headings, final column widths, the toggle button's caption
 * and the folded size wait for the first showEvent. From then on btnProCombClick switches between
 * the two heights, with bExpand recording which one is in force.
 */
#include "ui/shell/aboutbox.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"

namespace {

// Program release, panel firmware of the same release, and the older firmware it also serves.
struct CompatibilityRow {
  const char* release;
  const char* firmware;
  // Starts with a space that the grid draws as it stands; " --" fills the cell of a release with
  // no older firmware to list.
  const char* alsoCompatible;
};

// clang-format off
const CompatibilityRow kCompatibility[TAboutBox::kCompatibilityRows] = {
    {"4.2x", "4.2x", " 4.1x, 4.0x, 2.3x, 2.2, 2.1, 2.0"},
    {"4.1x", "4.1x", " 4.0x, 2.3x, 2.2, 2.1, 2.0"},
    {"4.0",  "4.0x", " 2.3x, 2.2, 2.1, 2.0"},
    {"3.5",  "2.3x", " 2.2, 2.1, 2.0, 1.2"},
    {"3.4",  "2.2",  " 2.1, 2.0, 1.2"},
    {"3.32", "2.1",  " 2.0, 1.2"},
    {"3.31", "2.1",  " 2.0, 1.2"},
    {"3.2",  "2.0",  " 1.2"},
    {"3.1",  "1.2",  " --"},
    {"3.0",  "1.2",  " --"},
};
// clang-format on

constexpr int kColumnWidth = 140;
// Replaces kColumnWidth for column 1 at the first show. Column 2 is measured there, so only column
// 0 keeps the 140 pixels.
constexpr int kFirmwareColumnWidth = 30;
const QColor kFirmwareColour(0, 128, 0);

// Grid cells in bold, 1 pixel right of and 2 below the cell's corner; the firmware column
// in green.
class CompatibilityDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Draws the whole cell without calling the base class, so no selection, focus or style
  // decoration appears and the background has to be filled here.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The view paints its other cells with the same painter, so the bold font and green pen must
    // not outlast this cell.
    painter->save();
    painter->fillRect(option.rect, option.palette.base());
    QFont font = option.font;
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(index.column() == 1 ? kFirmwareColour : option.palette.text().color());
    painter->drawText(option.rect.adjusted(1, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      index.data().toString());
    painter->restore();
  }
};

// Makes a heading without text; the first showEvent sets the text and a width matching the grid
// columns below it.
QLabel* headerLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setFrameStyle(QFrame::Panel | QFrame::Raised);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

QString ShortReleaseText(const QString& version) {
  const QStringList fields = version.split(u'.');
  QString text;
  // A missing field reads as empty and fails toInt, so "4.20" throws just as "4.x.0" does. A
  // fourth field is never looked at.
  for (int i = 0; i < 3; ++i) {
    const QString field = fields.value(i).trimmed();
    bool ok = false;
    const int number = field.toInt(&ok);
    if (!ok) throw QuenbyError(QStringLiteral("'%1' is not a valid integer value").arg(field));
    if (i > 0) text += u'.';
    // Capping at 99 and padding to two digits gives each non-negative number exactly two
    // characters. The tests by position below rely on that: the second number sits at 3 and 4, the
    // third at 6 and 7.
    text += QStringLiteral("%1").arg(qMin(number, 99), 2, 10, QLatin1Char('0'));
  }
  // "04.20.00" -> "04.2", "04.21.00" -> "04.21"; then no leading zero.
  if (text.mid(4, 4) == QLatin1String("0.00"))
    text.truncate(4);
  else if (text.mid(5, 3) == QLatin1String(".00"))
    text.truncate(5);
  // Removes one zero at most, so "00.05" becomes "0.05" and "10.0" stays whole.
  if (text.startsWith(u'0')) text.remove(0, 1);
  return text;
}

TAboutBox::TAboutBox(const QString& version, QWidget* parent) : QDialog(parent) {
  // The release text first: a version that cannot be read opens no box.
  const QString release = version.isEmpty() ? QString() : ShortReleaseText(version);
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(TranslateString(QStringLiteral("About")));

  ProgramIcon = new QLabel(this);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  ProgramIcon->setFixedSize(32, 32);
  ProductName = new QLabel(QApplication::applicationDisplayName(), this);
  ProductName->setObjectName(QStringLiteral("ProductName"));
  QFont title = ProductName->font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * 1.4);
  ProductName->setFont(title);
  Version = new QLabel(QStringLiteral("Version"), this);
  Version->setObjectName(QStringLiteral("Version"));
  // With an empty version the label keeps the plain "Version" it was created with.
  if (!version.isEmpty()) Version->setText(TranslateString(QStringLiteral("Version: ")) + release);
  // The name the program was started under, without its ".exe".
  QString exeName = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
  if (const qsizetype exe = exeName.indexOf(QLatin1String(".exe"), 0, Qt::CaseInsensitive);
      exe >= 0)
    exeName.remove(exe, 4);
  ProgramName = new QLabel(TranslateString(QStringLiteral("Program Name: ")) + exeName, this);
  ProgramName->setObjectName(QStringLiteral("ProgramName"));

  btnProComb = new QPushButton(this);
  btnProComb->setObjectName(QStringLiteral("btnProComb"));
  connect(btnProComb, &QPushButton::clicked, this, [this] { btnProCombClick(); });
  btnOK = new QPushButton(TranslateString(QStringLiteral("OK")), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

  pnlclient = new QWidget(this);
  pnlclient->setObjectName(QStringLiteral("pnlclient"));
  HdrCUVersion = headerLabel(pnlclient, "HdrCUVersion");
  HdrComFWver = headerLabel(pnlclient, "HdrComFWver");
  sgProdComp = new QTableWidget(kCompatibilityRows, 3, pnlclient);
  sgProdComp->setObjectName(QStringLiteral("sgProdComp"));
  sgProdComp->verticalHeader()->hide();
  sgProdComp->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  sgProdComp->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Without labels of its own the table would number its columns 1, 2, 3; the real headings are
  // the two labels above the grid.
  sgProdComp->setHorizontalHeaderLabels({QString(), QString(), QString()});
  sgProdComp->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgProdComp->setSelectionMode(QAbstractItemView::NoSelection);
  sgProdComp->setFocusPolicy(Qt::NoFocus);
  // setItemDelegate does not take ownership, so the grid is made the delegate's parent and deletes
  // it.
  sgProdComp->setItemDelegate(new CompatibilityDelegate(sgProdComp));
  // kCompatibilityRows sizes both the array and the grid, so a release added to the table needs
  // that constant raised as well.
  for (int row = 0; row < kCompatibilityRows; ++row) {
    const CompatibilityRow& entry = kCompatibility[row];
    const char* texts[] = {entry.release, entry.firmware, entry.alsoCompatible};
    for (int column = 0; column < 3; ++column)
      sgProdComp->setItem(row, column, new QTableWidgetItem(QLatin1String(texts[column])));
  }

  auto* labels = new QVBoxLayout;
  labels->addWidget(ProductName);
  labels->addWidget(Version);
  labels->addWidget(ProgramName);
  labels->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(ProgramIcon, 0, Qt::AlignTop);
  top->addLayout(labels, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnProComb);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  auto* headers = new QHBoxLayout;
  // No gaps between the headings, or they would drift from the column edges they are sized to.
  headers->setSpacing(0);
  headers->addWidget(HdrCUVersion);
  headers->addWidget(HdrComFWver);
  headers->addStretch();
  auto* panel = new QVBoxLayout(pnlclient);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);
  panel->addLayout(headers);
  panel->addWidget(sgProdComp, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
  // The stretch of 100 against 1 gives the open grid nearly all the spare height; while it is
  // hidden, the top part takes it.
  layout->addWidget(pnlclient, 100);
}

void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event each time the box appears. Running the setup again would fold a grid the
  // user had left open.
  if (fShownOnce) return;
  fShownOnce = true;
  HdrCUVersion->setText(TranslateString(QStringLiteral("CU Versions")));
  HdrComFWver->setText(TranslateString(QStringLiteral("Compatible Firmware Versions")));
  sgProdComp->setColumnWidth(1, kFirmwareColumnWidth);
  QFont bold = sgProdComp->font();
  bold.setBold(true);
  // Measured in bold because the delegate paints in bold. Row 0 holds the longest list, and the
  // width is right only while that stays so.
  sgProdComp->setColumnWidth(
      2, QFontMetrics(bold).horizontalAdvance(QLatin1String(kCompatibility[0].alsoCompatible)) +
             50);
  HdrCUVersion->setFixedWidth(sgProdComp->columnWidth(0));
  // The second heading spans both firmware columns: 30 pixels plus the measured width of column 2.
  HdrComFWver->setFixedWidth(sgProdComp->columnWidth(1) + sgProdComp->columnWidth(2));
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  pnlclient->hide();
  resize(qMax(width(), kMinimumWidth), kMinimumHeight);
  btnProComb->setText(TranslateString(QStringLiteral("Show Product Compatibility")));
  bExpand = false;
}

// Opening sets the height to 455 whatever it was before; closing takes off only the panel's own
// height. The width is kept both ways.
void TAboutBox::btnProCombClick() {
  if (!bExpand) {
    pnlclient->show();
    resize(width(), kExpandedHeight);
    btnProComb->setText(TranslateString(QStringLiteral("Hide Product Compatibility")));
    bExpand = true;
  } else {
    // Read before hiding, while the layout still gives the panel its room. At 455 with a panel of
    // 180, the box goes to 275; the minimum of 256 limits how far it can shrink.
    const int panelHeight = pnlclient->height();
    pnlclient->hide();
    resize(width(), height() - panelHeight);
    btnProComb->setText(TranslateString(QStringLiteral("Show Product Compatibility")));
    bExpand = false;
  }
}
