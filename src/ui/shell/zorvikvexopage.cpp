// The parts of the addressable page that follow the panel's settings as they are edited: the
// eight annunciator pictures with their "installed" check boxes, the eight IP account
// pictures of the CMS tab, and the main window's reactions to edits of the panel object (its
// name, its number of loops, its market place).
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexopanel.h"
#include "ui/shell/projecttree.h"
#include "ui/shell/zorvikform.h"

namespace {

constexpr int kAnnunciators = 8;
constexpr int kIPAccounts = 8;
// The picture's image index is kept on it, as the page's image lists number them.
constexpr const char* kImageProperty = "imageIndex";

// Image 0 and image 1 of the two image lists.
const QStyle::StandardPixmap kAnnunciatorImages[] = {QStyle::SP_ComputerIcon,
                                                     QStyle::SP_DialogCancelButton};
const QStyle::StandardPixmap kIPAccountImages[] = {QStyle::SP_DialogCancelButton,
                                                   QStyle::SP_DriveNetIcon};

// A numbered picture on its own panel (the element the inspector marks), in a grid cell.
QLabel* numberedPicture(QWidget* parent, QGridLayout* grid, int n, const QString& panelName,
                        const QString& pictureName, const QString& caption) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(panelName.arg(n));
  panel->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(panel);
  auto* picture = new QLabel(panel);
  picture->setObjectName(pictureName.arg(n));
  picture->setProperty("tag", n);
  layout->addWidget(picture, 0, Qt::AlignHCenter);
  auto* label = new QLabel(caption.arg(n), panel);
  label->setAlignment(Qt::AlignHCenter);
  layout->addWidget(label);
  grid->addWidget(panel, (n - 1) / 4, (n - 1) % 4);
  return picture;
}

void drawImage(QLabel* picture, const QStyle::StandardPixmap (&images)[2], int index) {
  picture->setProperty(kImageProperty, index);
  picture->setPixmap(picture->style()->standardIcon(images[index]).pixmap(48, 48));
  picture->update();
}

// The number (1..count) of the object among a panel's numbered objects; 0 when none.
template <typename Get>
int numberOf(const TPropBase* object, int count, Get get) {
  for (int n = 1; n <= count; ++n)
    if (get(n) == object) return n;
  return 0;
}

}  // namespace

// ---- Building the tabs ----

void TFormZorvik::buildVexoAnnunciatorsTab(QWidget* tsVexoAnnunciators) {
  auto* grid = new QGridLayout(tsVexoAnnunciators);
  for (int n = 1; n <= kAnnunciators; ++n) {
    QLabel* picture = numberedPicture(tsVexoAnnunciators, grid, n,
                                      QStringLiteral("pnlVexoAnnunciator%1"),
                                      QStringLiteral("imgVexoAnnunciator%1"),
                                      TranslateString(QStringLiteral("Annunciator")) + " %1");
    auto* installed = new QCheckBox(TranslateString(QStringLiteral("Installed")),
                                    picture->parentWidget());
    installed->setObjectName(QStringLiteral("cbAnnunciator%1").arg(n));
    picture->parentWidget()->layout()->addWidget(installed);
    connect(installed, &QCheckBox::clicked, this, [this, n] { cbAnnunciatorClick(n); });
  }
  connect(pcVexo, &QTabWidget::currentChanged, this, [this, tsVexoAnnunciators](int index) {
    if (pcVexo->widget(index) == tsVexoAnnunciators) tsVexoAnnunciatorsShow();
  });
}

void TFormZorvik::buildVexoCMSTab(QWidget* tsVexoCMS) {
  auto* grid = new QGridLayout(tsVexoCMS);
  for (int n = 1; n <= kIPAccounts; ++n)
    numberedPicture(tsVexoCMS, grid, n, QStringLiteral("pnlVexoCMSOHReceiver%1"),
                    QStringLiteral("imgVexoCMSOHReceiver%1"),
                    TranslateString(QStringLiteral("IP Account")) + " %1");
}

// ---- Annunciators ----

void TFormZorvik::UpdateAnnunciatorImage(int n) {
  auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
  auto* picture = findChild<QLabel*>(QStringLiteral("imgVexoAnnunciator%1").arg(n));
  auto* installed = findChild<QCheckBox*>(QStringLiteral("cbAnnunciator%1").arg(n));
  if (!panel || !picture || !installed) return;
  const bool off = panel->GetPropAnnunciator(n)->Annunciator_Type() == TLCRAType::Off;
  drawImage(picture, kAnnunciatorImages, off ? 1 : 0);
  const QSignalBlocker detached(installed);
  installed->setChecked(!off);
}

void TFormZorvik::cbAnnunciatorClick(int n) {
  auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
  auto* installed = findChild<QCheckBox*>(QStringLiteral("cbAnnunciator%1").arg(n));
  if (!panel || !installed) return;
  panel->GetPropAnnunciator(n)->SetPropValue(
      QStringLiteral("Annunciator_Type"),
      enumToStr(installed->isChecked() ? TLCRAType::LCD_C : TLCRAType::Off));
  SelectNodeByKind(980 + n, false);
}

void TFormZorvik::tsVexoAnnunciatorsShow() {
  for (int n = 1; n <= kAnnunciators; ++n) UpdateAnnunciatorImage(n);
  const TAuthority user = CurrentAuthority();
  const bool readOnly = user == TAuthority::auOperator || user == TAuthority::Visitor;
  for (int n = 1; n <= kAnnunciators; ++n)
    if (auto* installed = findChild<QCheckBox*>(QStringLiteral("cbAnnunciator%1").arg(n)))
      installed->setEnabled(!readOnly);
}

void TFormZorvik::AnnunciatorChanged(TPropBase* Sender, const QString& PropName) {
  auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
  if (!panel || PropName != QLatin1String("Annunciator_Type")) return;
  const int n = numberOf(Sender, kAnnunciators,
                         [panel](int i) { return panel->GetPropAnnunciator(i); });
  if (n) UpdateAnnunciatorImage(n);
}

// ---- IP accounts ----

void TFormZorvik::UpdateIPAccountImage(int n) {
  auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
  auto* picture = findChild<QLabel*>(QStringLiteral("imgVexoCMSOHReceiver%1").arg(n));
  if (!panel || !picture) return;
  const bool unused = panel->GetPropVexoIPAccounts(n)->Account_ID() == QLatin1String("FFFF");
  drawImage(picture, kIPAccountImages, unused ? 0 : 1);
}

void TFormZorvik::IPAccountChanged(TPropBase* Sender, const QString& PropName) {
  auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
  if (!panel || PropName != QLatin1String("Account_ID")) return;
  const int n = numberOf(Sender, kIPAccounts,
                         [panel](int i) { return panel->GetPropVexoIPAccounts(i); });
  if (n) UpdateIPAccountImage(n);
}

// ---- Edits of the panel object ----

void TFormZorvik::captionPanelNode(const QString& PanelName) {
  QTreeWidgetItem* node = FindPanelNode(fcTVProject->currentItem());
  if (!node || NodeImage(node) <= 2) return;
  fPanelNode = node;
  node->setText(0, PanelName);
}

void TFormZorvik::OnVexoPanelUpdate(TPropBase* Sender, const QString& PropName) {
  auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
  if (!panel || !Sender) return;
  if (PropName == QLatin1String("Panel_Name")) {
    captionPanelNode(Sender->GetPropValue(PropName));
    return;
  }
  if (PropName == QLatin1String("Number_of_Loops")) {
    FillVexoEventList();
    // The devices of the loops given up go without a question.
    const int loops = std::min(4, int(panel->PropLoops().size()));
    for (int loop = panel->NumOfLoop() + 1; loop <= loops; ++loop) panel->DeleteLoopDevices(loop);
    return;
  }
  if (PropName.compare(QLatin1String("Marketplace"), Qt::CaseInsensitive) != 0) return;
  TPropUserKey* key = panel->GetUserKey(0);
  if (!key) return;
  const TUserKeyFunction function = key->User_Key_Function();
  const auto setFunction = [key](TUserKeyFunction value) {
    key->SetPropValue(QStringLiteral("User_Key_Function"), enumToStr(value));
  };
  if (panel->PropPanel()->Marketplace() == TCountry::Canada) {
    if (function == TUserKeyFunction::ufNone || function == TUserKeyFunction::ufAlarmOn ||
        prompt().confirm(TranslateString(QStringLiteral(
            "User Key 1 function will be defaulted to \"Alarm ON\" to\r\ncomply with ULC S527 "
            "requirements.\r\nDo you want to Continue?"))))
      setFunction(TUserKeyFunction::ufAlarmOn);
  } else if (function == TUserKeyFunction::ufAlarmOn) {
    prompt().information(TranslateString(QStringLiteral(
        "User Key 1 function will be defaulted to \"None\" as the\r\nmarket place is no longer "
        "Canada.")));
    setFunction(TUserKeyFunction::ufNone);
  }
}
