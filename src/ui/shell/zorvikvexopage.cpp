// The parts of the addressable page that follow the panel's settings as they are edited: the
// eight annunciator pictures with their "installed" check boxes, the eight IP account
// pictures of the CMS tab, and the main window's reactions to edits of the panel object (its
// name, its number of loops, its market place).
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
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
#include "ui/shell/presshook.h"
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

// A picture on its own panel (the element the inspector marks) above its caption; the
// caption is named when a name is given.
QLabel* pictureOnPanel(QWidget* parent, const QString& panelName, const QString& pictureName,
                       const QString& caption, const QString& captionName = QString()) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(panelName);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(panel);
  auto* picture = new QLabel(panel);
  picture->setObjectName(pictureName);
  layout->addWidget(picture, 0, Qt::AlignHCenter);
  auto* label = new QLabel(caption, panel);
  label->setObjectName(captionName);
  label->setAlignment(Qt::AlignHCenter);
  layout->addWidget(label);
  return picture;
}

// Picture n of a numbered set, four to a row of the grid.
QLabel* numberedPicture(QWidget* parent, QGridLayout* grid, int n, const QString& panelName,
                        const QString& pictureName, const QString& caption,
                        const QString& captionName = QString()) {
  QLabel* picture = pictureOnPanel(parent, panelName.arg(n), pictureName.arg(n), caption.arg(n),
                                   captionName.isEmpty() ? QString() : captionName.arg(n));
  picture->setProperty("tag", n);
  grid->addWidget(picture->parentWidget(), (n - 1) / 4, (n - 1) % 4);
  return picture;
}

// Shows `image`, number `index` of its list, on the picture. The images come from the
// window's cache: drawing them from the style again at every open of a panel was nearly all
// of the page's own work at an open.
void drawImage(QLabel* picture, const QPixmap& image, int index) {
  if (picture->property(kImageProperty) == index &&
      picture->pixmap().cacheKey() == image.cacheKey())
    return;
  picture->setProperty(kImageProperty, index);
  picture->setPixmap(image);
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
  // The annunciator area: a press beside the annunciators shows them all.
  auto* area = new QFrame(tsVexoAnnunciators);
  area->setObjectName(QStringLiteral("pnlVexoGrayAnnunciators"));
  (new QVBoxLayout(tsVexoAnnunciators))->addWidget(area);
  auto* grid = new QGridLayout(area);
  OnPress({area}, [this](bool) { SelectNodeByKind(98, false); });
  for (int n = 1; n <= kAnnunciators; ++n) {
    QLabel* picture = numberedPicture(area, grid, n, QStringLiteral("pnlVexoAnnunciator%1"),
                                      QStringLiteral("imgVexoAnnunciator%1"),
                                      TranslateString(QStringLiteral("Annunciator")) + " %1",
                                      QStringLiteral("lblVexoAnnunciator%1"));
    QWidget* panel = picture->parentWidget();
    auto* installed = new QCheckBox(TranslateString(QStringLiteral("Installed")), panel);
    installed->setObjectName(QStringLiteral("cbAnnunciator%1").arg(n));
    panel->layout()->addWidget(installed);
    connect(installed, &QCheckBox::clicked, this, [this, n] { cbAnnunciatorClick(n); });
    OnPress({picture, panel, panel->findChild<QLabel*>(QStringLiteral("lblVexoAnnunciator%1").arg(n))},
            [this, n](bool ctrl) { frontPageClick(980 + n, ctrl); });
  }
  connect(pcVexo, &QTabWidget::currentChanged, this, [this, tsVexoAnnunciators](int index) {
    if (pcVexo->widget(index) == tsVexoAnnunciators) tsVexoAnnunciatorsShow();
  });
}

void TFormZorvik::buildVexoCMSTab(QWidget* tsVexoCMS) {
  auto* layout = new QVBoxLayout(tsVexoCMS);
  // The telephone dialer, its two accounts and the off-premises defaults.
  auto* telco = new QHBoxLayout;
  layout->addLayout(telco);
  struct Single {
    const char* panel;
    const char* picture;
    const char* caption;
    QStyle::StandardPixmap icon;
    int kind;
  };
  const Single singles[] = {
      {"pnlVexoCMSDialer", "imgVexoCMSDialer", "Dialer", QStyle::SP_DriveNetIcon, 941},
      {"pnlVexoCMSAccount1", "imgVexoCMSAccount1", "Account 1", QStyle::SP_FileDialogInfoView, 943},
      {"pnlVexoCMSAccount2", "imgVexoCMSAccount2", "Account 2", QStyle::SP_FileDialogInfoView, 944},
      {"pnlVexoCMSOffPremiseDefaults", "imgVexoCMSOffPremiseDefaults", "Off-Premises Defaults",
       QStyle::SP_FileDialogDetailedView, 946},
  };
  for (const Single& single : singles) {
    QLabel* picture = pictureOnPanel(tsVexoCMS, QLatin1String(single.panel),
                                     QLatin1String(single.picture),
                                     TranslateString(QLatin1String(single.caption)));
    // The second account shows the first one's picture.
    if (single.kind != 944) picture->setPixmap(StandardPicture(single.icon));
    telco->addWidget(picture->parentWidget());
    const int kind = single.kind;
    OnPress({picture, picture->parentWidget()}, [this, kind](bool ctrl) { frontPageClick(kind, ctrl); });
  }
  telco->addStretch();
  // The IP dialers, then the IP accounts (receivers).
  struct Numbered {
    const char* panel;
    const char* picture;
    const char* caption;
    int kind;  // of number 0
  };
  const Numbered sets[] = {
      {"pnlVexoCMSIPDialer%1", "imgVexoCMSIPDialer%1", "IP Dialer", 9420},
      {"pnlVexoCMSOHReceiver%1", "imgVexoCMSOHReceiver%1", "IP Account", 9450},
  };
  for (const Numbered& set : sets) {
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    for (int n = 1; n <= kIPAccounts; ++n) {
      QLabel* picture = numberedPicture(tsVexoCMS, grid, n, QLatin1String(set.panel),
                                        QLatin1String(set.picture),
                                        TranslateString(QLatin1String(set.caption)) + " %1");
      if (set.kind == 9420) picture->setPixmap(StandardPicture(QStyle::SP_ComputerIcon));
      const int kind = set.kind + n;
      OnPress({picture, picture->parentWidget()}, [this, kind](bool ctrl) { frontPageClick(kind, ctrl); });
    }
  }
  layout->addStretch();
}

QPixmap TFormZorvik::StandardPicture(int icon) {
  auto found = fStandardPictures.constFind(icon);
  if (found == fStandardPictures.cend())
    found = fStandardPictures.insert(
        icon, style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)).pixmap(48, 48));
  return *found;
}

void TFormZorvik::PrepareStatePictures() {
  for (const auto& images : {kAnnunciatorImages, kIPAccountImages})
    for (size_t n = 0; n < 2; ++n) StandardPicture(images[n]);
}

void TFormZorvik::buildVexoPictureTab(QWidget* tab, int kind) {
  // The NAC pictures are numbered; the zones and the printer have one picture each.
  auto* layout = new QVBoxLayout(tab);
  if (kind == 92) {
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    for (int n = 1; n <= 4; ++n) {
      QLabel* picture = numberedPicture(tab, grid, n, QStringLiteral("pnlVexoNAC%1"),
                                        QStringLiteral("imgVexoNAC%1"),
                                        TranslateString(QStringLiteral("NAC")) + " %1",
                                        QStringLiteral("lblVexoNAC%1"));
      // The other NACs show the first one's picture.
      if (n == 1) picture->setPixmap(StandardPicture(QStyle::SP_MediaVolume));
      QWidget* panel = picture->parentWidget();
      OnPress({picture, panel, panel->findChild<QLabel*>(QStringLiteral("lblVexoNAC%1").arg(n))},
              [this, n](bool ctrl) { imgVexoNACsMouseDown(n, ctrl); });
    }
  } else {
    const bool zones = kind == 93;
    QLabel* picture = pictureOnPanel(
        tab, zones ? QStringLiteral("pnlVexoZones") : QStringLiteral("pnlVexoPrinter"),
        zones ? QStringLiteral("ImgVexoZones") : QStringLiteral("imgVexoPrinter"),
        TranslateString(zones ? QStringLiteral("Zones") : QStringLiteral("Printer")));
    picture->setPixmap(
        StandardPicture(zones ? QStyle::SP_FileDialogListView : QStyle::SP_DialogSaveButton));
    layout->addWidget(picture->parentWidget(), 0, Qt::AlignLeft);
    // A press on the zones picture opens the zone editor: one zone never joins a selection.
    OnPress({picture}, [this, kind, zones](bool ctrl) { frontPageClick(kind, ctrl && !zones); });
  }
  layout->addStretch();
}

void TFormZorvik::frontPageClick(int kind, bool ctrl) {
  fMultiSelected = ctrl;
  SelectNodeByKind(kind, fMultiSelected);
}

// ---- Annunciators ----

void TFormZorvik::UpdateAnnunciatorImage(int n) {
  auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
  auto* picture =
      frontControl<QLabel*>(TPanelFamily::Vexo, QStringLiteral("imgVexoAnnunciator%1").arg(n));
  auto* installed =
      frontControl<QCheckBox*>(TPanelFamily::Vexo, QStringLiteral("cbAnnunciator%1").arg(n));
  if (!panel || !picture || !installed) return;
  const bool off = panel->GetPropAnnunciator(n)->Annunciator_Type() == TLCRAType::Off;
  drawImage(picture, StandardPicture(kAnnunciatorImages[off ? 1 : 0]), off ? 1 : 0);
  const QSignalBlocker detached(installed);
  installed->setChecked(!off);
}

void TFormZorvik::cbAnnunciatorClick(int n) {
  auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
  auto* installed =
      frontControl<QCheckBox*>(TPanelFamily::Vexo, QStringLiteral("cbAnnunciator%1").arg(n));
  if (!panel || !installed) return;
  panel->GetPropAnnunciator(n)->SetPropValue(
      QStringLiteral("Annunciator_Type"),
      enumToStr(installed->isChecked() ? TLCRAType::LCD_C : TLCRAType::Off));
  SelectNodeByKind(980 + n, false);
}

void TFormZorvik::tsVexoAnnunciatorsShow() {
  for (int n = 1; n <= kAnnunciators; ++n) UpdateAnnunciatorImage(n);
  const bool editable = ValuesEditable(ControlContext());
  for (int n = 1; n <= kAnnunciators; ++n)
    if (auto* installed =
            frontControl<QCheckBox*>(TPanelFamily::Vexo, QStringLiteral("cbAnnunciator%1").arg(n)))
      installed->setEnabled(editable);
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
  auto* picture =
      frontControl<QLabel*>(TPanelFamily::Vexo, QStringLiteral("imgVexoCMSOHReceiver%1").arg(n));
  if (!panel || !picture) return;
  const bool unused = panel->GetPropVexoIPAccounts(n)->Account_ID() == QLatin1String("FFFF");
  drawImage(picture, StandardPicture(kIPAccountImages[unused ? 0 : 1]), unused ? 0 : 1);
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
