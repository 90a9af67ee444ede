// The front pages of the six conventional models, drawn by the program: on the Panel tab a red
// frame holding the display lines, the LED block, the zone block with a panel per IDC zone and
// NAC (its caption, LEDs and disable button) and, on the Korr pages, the button block; on the
// Dialer tab the basic and advanced configuration pictures and the two account pictures inside
// the dialer's own page control; on the Peripherals tab the remote-module indicators. Clicks
// select the tree node the element stands for (convpageclicks.h), the frames drag the page,
// and the modem picture shows a call in progress.
#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include "comm/conventional/communication.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/base/panelbase.h"
#include "model/properties/conv/proppanel.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/frontpages/convpageclicks.h"
#include "ui/shell/frontpages/convpictures.h"
#include "ui/shell/frontpages/dialerpagecontrol.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/aled.h"
#include "ui/widgets/childindex.h"

namespace {

void setFill(QWidget* widget, const QColor& fill) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, fill);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// The background of the window around the drawn panel, which its display and buttons show.
QColor plainFill(const QWidget* widget) {
  return QApplication::palette(widget).color(QPalette::Window);
}

// Gives a widget inside a circuit's edged frame the ordinary text colour back.
void setPlainText(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, QApplication::palette(widget).color(QPalette::WindowText));
  widget->setPalette(palette);
}

constexpr const char* kClick = "convClick";
constexpr const char* kCode = "convCode";
constexpr const char* kDragsPage = "dragsPage";
constexpr const char* kDragsSelf = "dragsSelf";
constexpr const char* kDisplayLine = "displayLine";
// The frame of the modem animation shown, as the image list numbers it.
constexpr const char* kImageProperty = "imageIndex";

// Hands the mouse events of the page elements it watches to the window.
class PageMouse : public QObject {
 public:
  using Handler = std::function<bool(QWidget*, QMouseEvent*)>;
  PageMouse(QObject* parent, Handler handler) : QObject(parent), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        if (auto* widget = qobject_cast<QWidget*>(watched))
          return handler_(widget, static_cast<QMouseEvent*>(event));
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Handler handler_;
};

// The common LEDs of a page: the name after "LED" + model, the caption, Korr pages only.
struct LedRow {
  const char* name;
  const char* caption;
  bool korrOnly;
};

// clang-format off
const LedRow kCommonLeds[] = {
    {"Alarm", "Alarm", false},
    {"Trouble", "Trouble", false},
    {"Supervisory", "Supervisory", false},
    {"Power", "Power", false},
    {"Disable", "Disable", false},
    {"AnnunTrouble", "Annunciator Trouble", false},
    {"BattTrouble", "Battery Trouble", false},
    {"GndFault", "Ground Fault", false},
    {"WalkTest", "Walk Test", false},
    {"AlarmSilence", "Alarm Silence", false},
    {"WaterFlow", "Water Flow", true},
    {"RemoteDisconnect", "Remote Disconnect", true},
    {"ServiceDetector", "Service Detector", true},
};

// The front-panel buttons: lit by the status, pressed on the real panel only.
const LedRow kPanelButtons[] = {
    {"Reset", "Reset", false},
    {"PanelSilence", "Panel Silence", false},
    {"WalkTest", "Walk Test", false},
    {"SignalSilence", "Signal Silence", false},
    {"RemoteDisconnect", "Remote Disconnect", false},
};
// clang-format on

// A frame filled with one colour (none: see-through). The colour is its palette's, not a style
// sheet's: under a style sheet every widget inside goes through the style-sheet style, which
// made building the six pages several times dearer. The palette passes to the widgets inside,
// so those that fill their own background (the display, the circuits, the buttons) set theirs.
QFrame* frame(QWidget* parent, const QString& name, const QColor& fill = {}) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  if (fill.isValid()) setFill(f, fill);
  return f;
}

// The colour an LED lights in when its condition holds, as the status display lights it: red
// for an alarm or water flow, lime for power, yellow for every other condition.
QColor signalColour(const QString& ledName) {
  if (ledName.endsWith(QLatin1String("Alarm")) || ledName.endsWith(QLatin1String("WaterFlow")))
    return Qt::red;
  if (ledName.endsWith(QLatin1String("Power"))) return QColor(0x00, 0xFF, 0x00);
  return Qt::yellow;
}

TALed* led(QWidget* parent, const QString& name, const QString& hint) {
  auto* l = new TALed(parent);
  l->setObjectName(name);
  l->setSignalColor(signalColour(name));
  l->setToolTip(hint);
  l->setFixedSize(16, 16);
  return l;
}

// A button of the drawn panel: a raised caption whose text colour the status sets. It is no
// control of this program, so it takes no clicks of its own (they reach the element under it).
QLabel* panelButton(QWidget* parent, const QString& name, const QString& caption) {
  auto* b = new QLabel(caption, parent);
  b->setObjectName(name);
  b->setFrameShape(QFrame::Panel);
  b->setFrameShadow(QFrame::Raised);
  b->setAlignment(Qt::AlignCenter);
  setFill(b, plainFill(b));
  return b;
}

QLabel* picture(QWidget* parent, const QString& name, const QString& hint) {
  auto* p = new QLabel(parent);
  p->setObjectName(name);
  p->setToolTip(hint);
  p->setAlignment(Qt::AlignCenter);
  return p;
}

}  // namespace

// ---- Building the pages ----

QWidget* TFormZorvik::buildConvPanelTab(QWidget* tab, TPanelType model) {
  const QString name = enumToStr(model);
  const bool korr = ConvPageKind(model) >= 6;
  auto* tabLayout = new QVBoxLayout(tab);
  QFrame* red = frame(tab, QStringLiteral("pnl%1RedPanel").arg(name), QColor(0xB0, 0x10, 0x10));
  red->setToolTip(TranslateString(QStringLiteral("Panel Contact")));
  tabLayout->addWidget(red);
  auto* redLayout = new QVBoxLayout(red);
  redLayout->setContentsMargins(18, 18, 18, 18);
  // The Brell pages draw the panel's grey front inside the red frame; the Korr pages put their
  // blocks on the frame itself.
  QWidget* front = red;
  if (!korr) {
    front = frame(red, QStringLiteral("pnl%1Inner").arg(name), QColor(0x8C, 0x8C, 0x8C));
    redLayout->addWidget(front);
    redLayout = new QVBoxLayout(front);
  }
  QWidget* display = frame(front, QStringLiteral("pnl%1Display").arg(name), plainFill(front));
  display->setMaximumHeight(80);
  redLayout->addWidget(display);

  auto* middle = new QHBoxLayout;
  redLayout->addLayout(middle, 1);
  QFrame* leds = frame(front, QStringLiteral("pnl%1LED").arg(name), QColor(0x30, 0x30, 0x30));
  auto* ledGrid = new QGridLayout(leds);
  int row = 0;
  for (const LedRow& l : kCommonLeds) {
    if (l.korrOnly && !korr) continue;
    const QString caption = TranslateString(QLatin1String(l.caption));
    ledGrid->addWidget(led(leds, QStringLiteral("LED%1%2").arg(name, QLatin1String(l.name)),
                           caption),
                       row, 0);
    ledGrid->addWidget(new QLabel(caption, leds), row++, 1);
  }
  middle->addWidget(leds);

  QFrame* zones = frame(front, QStringLiteral("pnl%1Zones").arg(name), QColor(0x50, 0x50, 0x50));
  auto* zoneGrid = new QGridLayout(zones);
  // A panel per circuit ("IDC" or "NAC" n): its caption, its lamps and its disable button.
  const auto circuit = [&name, zones](const QString& kind, int n, const QString& hint,
                                      std::initializer_list<const char*> lamps) {
    const QString prefix = kind + QString::number(n);
    QFrame* panel = frame(zones, QStringLiteral("pnl%1%2").arg(name, prefix), plainFill(zones));
    // A one-pixel grey edge: a plain box is drawn in the text colour, which the caption and
    // the button inside set back to the ordinary one.
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette edge = panel->palette();
    edge.setColor(QPalette::WindowText, QColor(0xA0, 0xA0, 0xA0));
    panel->setPalette(edge);
    panel->setProperty("tag", n);
    panel->setToolTip(hint.arg(n));
    auto* column = new QVBoxLayout(panel);
    auto* caption = new QLabel(kind + QStringLiteral(" %1").arg(n), panel);
    caption->setObjectName(QStringLiteral("pnl%1%2Caption%3").arg(name, kind).arg(n));
    caption->setProperty("tag", n);
    caption->setAlignment(Qt::AlignCenter);
    setPlainText(caption);
    column->addWidget(caption);
    for (const char* lamp : lamps)
      column->addWidget(led(panel, QStringLiteral("LED%1%2%3").arg(name, prefix, QLatin1String(lamp)),
                            TranslateString(QLatin1String(lamp))),
                        0, Qt::AlignHCenter);
    QLabel* disable = panelButton(panel, QStringLiteral("btn%1%2Disable").arg(name, prefix),
                                  TranslateString(QStringLiteral("Disable")));
    setPlainText(disable);
    column->addWidget(disable);
    return panel;
  };
  for (int n = 1; n <= ConvIDCZones(model); ++n)
    zoneGrid->addWidget(circuit(QStringLiteral("IDC"), n, TranslateString(QStringLiteral("IDC Zone %1")),
                                {"Alarm", "Trouble", "Supervisory"}),
                        (n - 1) / 5, (n - 1) % 5);
  for (int n = 1; n <= ConvNACZones(model); ++n)
    zoneGrid->addWidget(circuit(QStringLiteral("NAC"), n, TranslateString(QStringLiteral("NAC Zone %1")),
                                {"Trouble"}),
                        2, n - 1);
  middle->addWidget(zones, 1);

  // The front-panel buttons: their own block on the Korr pages, under the LEDs on the Brell's.
  QWidget* buttons = korr ? frame(front, QStringLiteral("pnl%1Btn").arg(name), QColor(0x40, 0x40, 0x40))
                          : leds;
  auto* buttonLayout = korr ? static_cast<QLayout*>(new QHBoxLayout(buttons)) : nullptr;
  for (const LedRow& b : kPanelButtons) {
    QLabel* button = panelButton(buttons, QStringLiteral("btn%1%2").arg(name, QLatin1String(b.name)),
                                 TranslateString(QLatin1String(b.caption)));
    if (korr)
      buttonLayout->addWidget(button);
    else
      ledGrid->addWidget(button, row++, 0, 1, 2);
  }
  if (korr) redLayout->addWidget(buttons);
  return display;
}

QWidget* TFormZorvik::buildConvDialerTab(QWidget* tab, TPanelType model) {
  const QString name = enumToStr(model);
  auto* layout = new QVBoxLayout(tab);
  QFrame* dialerFrame = frame(tab, QStringLiteral("pnl%1DialerFrame").arg(name));
  layout->addWidget(dialerFrame);
  auto* dialer = new TDialerPageControl(dialerFrame);
  dialer->setObjectName(QStringLiteral("pc%1Dialer").arg(name));
  // Painting the tabs ends a drag of the page, as the panel's own dialer does.
  dialer->setOnDrawTab([this] { fZorvikDrag = false; });
  (new QVBoxLayout(dialerFrame))->addWidget(dialer);
  return dialer;
}

void TFormZorvik::buildConvDialerPictures(QWidget* configuration, QWidget* accounts,
                                          TPanelType model) {
  const QString name = enumToStr(model);
  const auto pictures = [](QWidget* tab, const QList<std::pair<QString, QString>>& items) {
    auto* row = new QHBoxLayout(tab);
    for (const auto& [objectName, caption] : items) {
      auto* column = new QVBoxLayout;
      column->addWidget(picture(tab, objectName, caption), 0, Qt::AlignHCenter);
      auto* text = new QLabel(caption, tab);
      text->setAlignment(Qt::AlignHCenter);
      column->addWidget(text);
      column->addStretch();
      row->addLayout(column);
    }
    row->addStretch();
  };
  pictures(configuration,
           {{QStringLiteral("img%1BasicConfiguration").arg(name),
             TranslateString(QStringLiteral("Basic Configuration"))},
            {QStringLiteral("img%1AdvanceConfiguration").arg(name),
             TranslateString(QStringLiteral("Advance Configuration"))}});
  for (const char* which : {"Basic", "Advance"})
    if (auto* p = configuration->findChild<QLabel*>(
            QStringLiteral("img%1%2Configuration").arg(name, QLatin1String(which))))
      p->setPixmap(ModemFrame(0).scaled(64, 32));
  pictures(accounts, {{QStringLiteral("img%1Account1").arg(name),
                       TranslateString(QStringLiteral("Account %1")).arg(1)},
                      {QStringLiteral("img%1Account2").arg(name),
                       TranslateString(QStringLiteral("Account %1")).arg(2)}});
  for (int n = 1; n <= 2; ++n)
    accounts->findChild<QLabel*>(QStringLiteral("img%1Account%2").arg(name).arg(n))
        ->setProperty("tag", n);
}

void TFormZorvik::buildModemPicture(QWidget* pnlClient) {
  for (int f = 0; f < 4; ++f) ilModem[size_t(f)] = ModemFrame(f);
  imgModem = picture(pnlClient, QStringLiteral("imgModem"), TranslateString(QStringLiteral("Modem")));
  imgModem->setFixedSize(48, 24);
  imgModem->setAttribute(Qt::WA_TranslucentBackground);
  imgModem->setProperty(kDragsSelf, true);
  imgModem->installEventFilter(convPageMouseFilter());
  imgModem->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(imgModem, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupDialerMenu(imgModem->mapToGlobal(at)); });
  imgModem->hide();
  connect(TimerModemLight, &QTimer::timeout, this, [this] { TimerModemLightTimer(); });
}

void TFormZorvik::PopupDialerMenu(const QPoint& at) {
  // The pop-up repeats the Communication menu, and is offered as that menu is.
  const QAction* menu = Item(QStringLiteral("mnuCommunication"));
  if (menu && menu->isEnabled()) PopupMenuDialer->popup(at);
}

void TFormZorvik::StopModemLight() {
  TimerModemLight->stop();
  fModemLightOnCable = false;
  ImageCnt = 1;
  // Frame -1 lights none of the four lights.
  if (imgModem) {
    imgModem->setPixmap(ModemFrame(-1));
    imgModem->setProperty(kImageProperty, -1);
  }
}

void TFormZorvik::SetModemFrame(int frameIndex) {
  if (!imgModem || frameIndex < 0 || frameIndex > 3) return;
  imgModem->setPixmap(ilModem[size_t(frameIndex)]);
  imgModem->setProperty(kImageProperty, frameIndex);
}

void TFormZorvik::TimerModemLightTimer() {
  if (fModemLightOnCable && fCommunication && !fCommunication->OperationOpen()) {
    StopModemLight();
    return;
  }
  if (!imgModem || !imgModem->isVisible()) return;
  ImageCnt = ImageCnt >= 4 ? 1 : ImageCnt + 1;
  SetModemFrame(ImageCnt - 1);
}

void TFormZorvik::ShowModemPicture() {
  if (!imgModem) return;
  QWidget* client = imgModem->parentWidget();
  imgModem->move(0, client->height() - imgModem->height() - 5);
  imgModem->show();
  imgModem->raise();
}

// ---- The mouse on the pages ----

QObject* TFormZorvik::convPageMouseFilter() {
  // Made with whichever comes first: the modem picture, made with the window, or the pages,
  // made when first needed.
  if (!fConvPageMouse)
    fConvPageMouse = new PageMouse(this, [this](QWidget* widget, QMouseEvent* event) {
      return convPageMouse(widget, event);
    });
  return fConvPageMouse;
}

void TFormZorvik::wireConvPage(TPanelType model, const TChildIndex& controls) {
  convPageMouseFilter();
  for (const TConvClickRow& row : ConvPageClicks(model)) {
    auto* element = controls.find<QWidget*>(row.element);
    if (!element) {
      qWarning("No front-page element %s", qPrintable(row.element));
      continue;
    }
    element->setProperty(kClick, int(row.click));
    element->setProperty(kCode, row.code);
    element->setProperty(kDragsPage, row.dragsPage);
    element->installEventFilter(fConvPageMouse);
  }
  const QString name = enumToStr(model);
  for (int line = 1; line <= 2; ++line)
    if (auto* label =
            controls.find<QLabel*>(QStringLiteral("fcLabel%1Display%2").arg(name).arg(line))) {
      label->setProperty(kDisplayLine, line);
      label->installEventFilter(fConvPageMouse);
    }
  // Tab changes the user makes select the tab's node.
  auto* page = controls.find<QTabWidget*>(QStringLiteral("pc") + name);
  auto* dialer = controls.find<QTabWidget*>(QStringLiteral("pc%1Dialer").arg(name));
  connect(page, &QTabWidget::currentChanged, this, [this, page] { pcConvChange(page); });
  // The dialer commands pop up over the page.
  page->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(page, &QWidget::customContextMenuRequested, this,
          [this, page](const QPoint& at) { PopupDialerMenu(page->mapToGlobal(at)); });
  connect(dialer, &QTabWidget::currentChanged, this, [this, dialer] { pcConvDialerChange(dialer); });
}

bool TFormZorvik::convPageMouse(QWidget* widget, QMouseEvent* event) {
  const bool left = event->button() == Qt::LeftButton;
  const QPoint at = event->position().toPoint();
  // The modem picture (and what else drags itself) moves with the mouse, unclamped.
  if (widget->property(kDragsSelf).toBool()) {
    if (event->type() == QEvent::MouseButtonPress && left) {
      fPhoneX = at.x();
      fPhoneY = at.y();
      fPhoneDrag = true;
    } else if (event->type() == QEvent::MouseMove && fPhoneDrag) {
      widget->move(widget->pos() + QPoint(at.x() - fPhoneX, at.y() - fPhoneY));
    } else if (event->type() == QEvent::MouseButtonRelease) {
      fPhoneDrag = false;
    }
    return true;
  }
  if (widget->property(kDisplayLine).toInt()) {
    if (event->type() == QEvent::MouseButtonPress && left && fPanel)
      inspectAndShow(false, nullptr, fPanel->PropBanner());
    return event->type() == QEvent::MouseButtonPress;
  }
  const auto click = TConvClick(widget->property(kClick).toInt());
  const int code = widget->property(kCode).toInt();
  const bool drags = widget->property(kDragsPage).toBool();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (!left) return false;
      if (drags) {
        fZorvikX = at.x();
        fZorvikY = at.y();
        fZorvikDrag = true;
      }
      if (click == TConvClick::Select) {
        fMultiSelected = false;
        SelectNodeByKind(code, false);
      } else if (click == TConvClick::AddWithCtrl) {
        fMultiSelected = event->modifiers().testFlag(Qt::ControlModifier);
        SelectNodeByKind(code, fMultiSelected);
      } else if (click == TConvClick::Click) {
        fPressedArea = widget;
      }
      return true;
    case QEvent::MouseMove:
      if (drags && fZorvikDrag) dragPage(widget, at);
      return drags;
    case QEvent::MouseButtonRelease:
      if (!left) return false;
      fZorvikDrag = false;
      if (click == TConvClick::Click && fPressedArea == widget && widget->rect().contains(at))
        SelectNodeByKind(code, false);
      fPressedArea = nullptr;
      return true;
    default:
      return false;
  }
}

void TFormZorvik::dragPage(QWidget* sender, const QPoint& at) {
  // The nearest page control above the element moves with the mouse.
  QWidget* page = sender->parentWidget();
  while (page && !qobject_cast<QTabWidget*>(page)) page = page->parentWidget();
  if (!page || !page->parentWidget()) return;
  QPoint to = page->pos() + QPoint(at.x() - fZorvikX, at.y() - fZorvikY);
  // It stays inside the client area; reaching an edge ends the drag.
  const QSize area = page->parentWidget()->size();
  const auto clamp = [this](int& value, int limit, bool below) {
    if (below ? value < limit : value > limit) {
      value = limit;
      fZorvikDrag = false;
    }
  };
  clamp(to.rx(), 0, true);
  clamp(to.rx(), std::max(0, area.width() - page->width()), false);
  clamp(to.ry(), 0, true);
  clamp(to.ry(), std::max(0, area.height() - page->height()), false);
  page->move(to);
}

bool TFormZorvik::ZorvikDragging() const { return fZorvikDrag; }

// ---- Tab changes ----

void TFormZorvik::pcConvChange(QTabWidget* page) {
  if (fPageChangeByCode || !page->isVisible()) return;
  QWidget* tab = page->currentWidget();
  if (!tab) return;
  fZorvikDrag = false;
  SelectNodeByKind(tab->property("tag").toInt(), false);
  ShowHelp(QStringLiteral("Brell_CONV/"), page->tabText(page->currentIndex()));
}

void TFormZorvik::pcConvDialerChange(QTabWidget* dialer) {
  if (fPageChangeByCode || !dialer->isVisible()) return;
  QWidget* tab = dialer->currentWidget();
  if (!tab) return;
  const QString name = tab->objectName();
  // A Brell dialer's event lists follow its dialer model: the list is filled before it shows.
  if (name.startsWith(QLatin1String("tsBrell"))) {
    const char* const lists[] = {"DialerEventsSystem", "DialerEventsIDC", "DialerEventsNAC"};
    for (int which = 0; which < 3; ++which)
      if (name.endsWith(QLatin1String(lists[which]))) fillBrellEventList(which);
  }
  SelectNodeByKind(tab->property("tag").toInt(), false);
  if (name.startsWith(QLatin1String("tsBrell502"))) ShowObjectInspector();
}
