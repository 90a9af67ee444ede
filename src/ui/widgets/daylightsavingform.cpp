/*
 * Lets the user edit one daylight-saving rule and writes it to a list of objects. The first show
 * loads the first object's values into the fields and keeps the loaded texts, to put back when an
 * entry is refused. The lists work by position: TConvDaylightSaving turns value names into
 * positions on loading and positions into names on OK, so the displayed texts are not read back.
 * The three number fields are checked through the event filter as the user types and leaves them,
 * and OK repeats the checks on leaving before it writes object by object.
 */
#include "ui/widgets/daylightsavingform.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "foundation/common/prompt.h"
#include "ui/widgets/exceptiontext.h"

namespace {

constexpr const char* kAdjustment = "DST_ADjustment";
constexpr const char* kStartHour = "DST_Start_Hour";
constexpr const char* kEndHour = "DST_End_Hour";

// Puts the object's name before the message, so that a joined list of failures shows which object
// each line belongs to; an unnamed object gives the bare message.
QString failureText(const TPropBase& object, const std::exception& error) {
  const QString text = ExceptionText(error);
  return object.objectName().isEmpty() ? text : object.objectName() + QStringLiteral(": ") + text;
}

// An empty text fails the conversion and so is no hour. "07" and "23" pass; "24" converts but is
// out of range.
bool isHour(const QString& text) {
  bool ok = false;
  const int hour = text.toInt(&ok);
  return ok && hour >= 0 && hour <= 23;
}

}  // namespace

// ---- TConvDaylightSaving ----

int TConvDaylightSaving::Ordinal(const QString& propName, const QString& valueName) {
  // A temporary object does the conversion, so no edited object is touched. propName must be one
  // of its own properties: Month, Week or Day.
  TConvDaylightSaving conv;
  conv.SetPropValue(propName, valueName);
  const TPropDesc* desc = conv.Props().find(propName);
  return desc->enumeration->ordinalOf(conv.GetPropValue(propName));
}

QString TConvDaylightSaving::ValueName(const QString& propName, int ordinal) {
  TConvDaylightSaving conv;
  const TPropDesc* desc = conv.Props().find(propName);
  if (!desc) throw QuenbyError(QStringLiteral("Unknown property %1").arg(propName));
  // The name is set and read back, so the caller gets the spelling the property itself reports.
  conv.SetPropValue(propName, desc->enumeration->valueName(ordinal));
  return conv.GetPropValue(propName);
}

// ---- TFormDaylightSaving ----

TFormDaylightSaving::TFormDaylightSaving(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Daylight Saving Time Settings"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  const auto numeric = [this](const char* text, int maxLength) {
    auto* edit = new QLineEdit(QString::fromLatin1(text), this);
    edit->setMaxLength(maxLength);
    edit->setFixedWidth(48);
    // The filter is what limits typing to digits and checks the entry when focus leaves it; a
    // number field made without it would have neither.
    edit->installEventFilter(this);
    return edit;
  };
  const auto list = [this](const char* name) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
  };
  edDSTAdjustment = numeric("60", 3);
  edDSTStartHour = numeric("2", 2);
  edDSTEndHour = numeric("2", 2);
  cbDSTStartMonth = list("cbDSTStartMonth");
  cbDSTStartWeek = list("cbDSTStartWeek");
  cbDSTStartDay = list("cbDSTStartDay");
  cbDSTEndMonth = list("cbDSTEndMonth");
  cbDSTEndWeek = list("cbDSTEndWeek");
  cbDSTEndDay = list("cbDSTEndDay");
  // The design's choices, shown until the first object's rule is loaded.
  const auto designItems = [](QComboBox* combo, const EnumType& type, int selected) {
    for (const QString& name : type.names()) combo->addItem(name);
    // The enum value serves directly as the list position, which holds as long as names() lists
    // the names in ordinal order.
    combo->setCurrentIndex(selected);
  };
  designItems(cbDSTStartMonth, enumType<TMonth>(), static_cast<int>(TMonth::April));
  designItems(cbDSTEndMonth, enumType<TMonth>(), static_cast<int>(TMonth::October));
  designItems(cbDSTStartWeek, enumType<TDSTWeek>(), static_cast<int>(TDSTWeek::First));
  designItems(cbDSTEndWeek, enumType<TDSTWeek>(), static_cast<int>(TDSTWeek::Last));
  designItems(cbDSTStartDay, enumType<TWeekDay>(), static_cast<int>(TWeekDay::Sunday));
  designItems(cbDSTEndDay, enumType<TWeekDay>(), static_cast<int>(TWeekDay::Sunday));

  auto* adjustmentRow = new QHBoxLayout;
  adjustmentRow->addWidget(new QLabel(QStringLiteral("Adjustment"), this));
  adjustmentRow->addWidget(edDSTAdjustment);
  adjustmentRow->addWidget(new QLabel(QStringLiteral("Minute(s)"), this));
  adjustmentRow->addStretch();

  auto* table = new QGridLayout;
  const char* columns[] = {"Month", "Week", "Day", "Hour"};
  for (int c = 0; c < 4; ++c) {
    table->addWidget(new QLabel(QString::fromLatin1(columns[c]), this), 0, c + 1);
  }
  table->addWidget(new QLabel(QStringLiteral("Start"), this), 1, 0);
  table->addWidget(cbDSTStartMonth, 1, 1);
  table->addWidget(cbDSTStartWeek, 1, 2);
  table->addWidget(cbDSTStartDay, 1, 3);
  table->addWidget(edDSTStartHour, 1, 4);
  table->addWidget(new QLabel(QStringLiteral("End"), this), 2, 0);
  table->addWidget(cbDSTEndMonth, 2, 1);
  table->addWidget(cbDSTEndWeek, 2, 2);
  table->addWidget(cbDSTEndDay, 2, 3);
  table->addWidget(edDSTEndHour, 2, 4);

  BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
  BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtnOk->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(adjustmentRow);
  layout->addLayout(table);
  layout->addLayout(buttons);
  // Keeps the dialog at its layout's size hint, so it follows when loading refills the lists with
  // wider or narrower texts.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // textEdited fires for the user's edits only, so the setText calls that load or restore the
  // field do not run this check again.
  connect(edDSTAdjustment, &QLineEdit::textEdited, this, [this] { edDSTAdjustmentChange(); });
  connect(BitBtnOk, &QPushButton::clicked, this, [this] { BitBtnOkClick(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormDaylightSaving::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!fLoaded) FormShow();
}

void TFormDaylightSaving::fillList(QComboBox* list, const QString& propName) {
  list->clear();
  // One item per enumeration value, in the enumeration's order, keeps position and ordinal equal
  // whatever text DisplayValue gives. A property without an enumeration leaves the list empty.
  const TPropDesc* desc = Prop->Props().find(propName);
  if (!desc || !desc->enumeration) return;
  for (const QString& name : desc->enumeration->names()) {
    list->addItem(Prop->DisplayValue(propName, name));
  }
}

void TFormDaylightSaving::selectValue(QComboBox* list, const QString& convName,
                                      const QString& propName) {
  // The object's property and the converter's have different names, such as DST_Start_Month and
  // Month, but share value names; the name read from the first is looked up in the second.
  list->setCurrentIndex(TConvDaylightSaving::Ordinal(convName, Prop->GetPropValue(propName)));
}

void TFormDaylightSaving::FormShow() {
  // fLoaded stays false for an empty CompList, so a later show tries again and until then the
  // design's choices remain.
  if (CompList.isEmpty()) return;
  fLoaded = true;
  Prop = CompList.first();
  const struct {
    QComboBox* list;
    const char* conv;
    const char* prop;
  } lists[] = {
      {cbDSTStartMonth, "Month", "DST_Start_Month"}, {cbDSTStartWeek, "Week", "DST_Start_Week"},
      {cbDSTStartDay, "Day", "DST_Start_Weekday"},   {cbDSTEndMonth, "Month", "DST_End_Month"},
      {cbDSTEndWeek, "Week", "DST_End_Week"},        {cbDSTEndDay, "Day", "DST_End_Weekday"},
  };
  // Each list is filled before its value is selected, since clearing it drops the current
  // position.
  for (const auto& l : lists) {
    fillList(l.list, QString::fromLatin1(l.prop));
    selectValue(l.list, QString::fromLatin1(l.conv), QString::fromLatin1(l.prop));
  }
  edDSTAdjustment->setText(QString::number(Prop->GetPropValue(kAdjustment).toInt()));
  edDSTStartHour->setText(Prop->GetPropValue(kStartHour));
  edDSTEndHour->setText(Prop->GetPropValue(kEndHour));
  // Taken from the fields after loading, so a refused entry goes back to exactly the text first
  // shown.
  OldAdjustment = edDSTAdjustment->text();
  OldStartHour = edDSTStartHour->text();
  OldEndHour = edDSTEndHour->text();
}

void TFormDaylightSaving::edDSTAdjustmentChange() {
  // An empty field is let through here so that the user can clear it and type a new number;
  // edDSTAdjustmentExit refuses it later.
  if (!Prop || edDSTAdjustment->text().isEmpty()) return;
  const int maximum = Prop->MaxValue(kAdjustment);
  // Checked at every edit: with a maximum of 120, typing 1, 2, 5 passes 1 and 12, then refuses 125
  // and shows the value stored in the object again.
  if (edDSTAdjustment->text().toInt() > maximum) {
    prompt().information(QStringLiteral("Adjustment value must be from 0 to %1").arg(maximum));
    edDSTAdjustment->setText(QString::number(Prop->GetPropValue(kAdjustment).toInt()));
  }
}

bool TFormDaylightSaving::edDSTAdjustmentExit() {
  bool ok = false;
  // Only the success of the conversion matters here; the upper limit is checked while typing.
  edDSTAdjustment->text().toInt(&ok);
  if (ok) return true;
  prompt().information(QStringLiteral("Adjustment Time Should not be empty."));
  edDSTAdjustment->setText(OldAdjustment);
  return false;
}

bool TFormDaylightSaving::edDSTHourExit(QLineEdit* hour) {
  if (isHour(hour->text())) return true;
  prompt().information(QStringLiteral("Hour must be between 0 and 23"));
  // These are the texts FormShow loaded, not the last accepted ones, and both fields get them
  // whichever of the two was refused.
  edDSTStartHour->setText(OldStartHour);
  edDSTEndHour->setText(OldEndHour);
  return false;
}

// Values are paired with property names as text, ready for SetPropValue; the list positions go
// back to value names through the converter.
QList<QPair<QString, QString>> TFormDaylightSaving::fieldValues() const {
  const auto name = [](const char* conv, QComboBox* list) {
    return TConvDaylightSaving::ValueName(QString::fromLatin1(conv), list->currentIndex());
  };
  return {
      {kAdjustment, edDSTAdjustment->text()},
      {QStringLiteral("DST_Start_Month"), name("Month", cbDSTStartMonth)},
      {QStringLiteral("DST_End_Month"), name("Month", cbDSTEndMonth)},
      {QStringLiteral("DST_Start_Week"), name("Week", cbDSTStartWeek)},
      {QStringLiteral("DST_End_Week"), name("Week", cbDSTEndWeek)},
      {QStringLiteral("DST_Start_Weekday"), name("Day", cbDSTStartDay)},
      {QStringLiteral("DST_End_Weekday"), name("Day", cbDSTEndDay)},
      {kStartHour, edDSTStartHour->text()},
      {kEndHour, edDSTEndHour->text()},
  };
}

void TFormDaylightSaving::BitBtnOkClick() {
  // The entries are checked as on leaving them, also when OK is reached without leaving one.
  if (!edDSTAdjustmentExit() || !edDSTHourExit(edDSTStartHour) || !edDSTHourExit(edDSTEndHour)) {
    return;
  }
  // Read once before the loop, so every object receives the same nine values.
  const QList<QPair<QString, QString>> values = fieldValues();
  QStringList failures;
  for (TPropBase* object : CompList) {
    Prop = object;
    QStringList oldValues;
    // Read before the first write and in the order of values, so that index i below names the same
    // property in both lists.
    for (const auto& [propName, value] : values) oldValues << object->GetPropValue(propName);
    try {
      for (const auto& [propName, value] : values) object->SetPropValue(propName, value);
    } catch (const std::exception& error) {
      // The object keeps its whole rule; the others are still written.
      failures << failureText(*object, error);
      // Puts back all nine, as the loop does not know which write failed. If the fifth throws, the
      // first four return to their old values and the last four are given what they already hold.
      for (qsizetype i = 0; i < values.size(); ++i) {
        // Each value has its own try, so one that cannot be put back does not stop the rest.
        try {
          object->SetPropValue(values[i].first, oldValues[i]);
        } catch (const std::exception&) {
        }
      }
    }
  }
  // The loop moved Prop along the objects; the field checks and their messages go by the first
  // object, as after loading.
  Prop = CompList.isEmpty() ? nullptr : CompList.first();
  if (!failures.isEmpty()) prompt().error(failures.join(QLatin1Char('\n')));
  // The dialog closes even when some objects failed; their messages have been shown together just
  // before.
  accept();
}

bool TFormDaylightSaving::eventFilter(QObject* watched, QEvent* e) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && e->type() == QEvent::KeyPress) {
    // Digits, Backspace and Enter only.
    auto* key = static_cast<QKeyEvent*>(e);
    const QString text = key->text();
    // Tab, the arrows and Ctrl combinations give no printable text and so pass on to the field.
    // Only printable text is judged: "7" passes, while "a", "-" or a space is refused.
    const bool typesText = !text.isEmpty() && text.at(0).isPrint();
    const bool passes = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
                        key->key() == Qt::Key_Enter || (typesText && text.at(0).isDigit());
    if (typesText && !passes) {
      prompt().beep();
      // Returning true ends the event here, so the field never receives the character.
      return true;
    }
  } else if (edit && e->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    // A message box or pop-up taking over is no leaving of the entry.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && Prop) {
      if (edit == edDSTAdjustment) {
        edDSTAdjustmentExit();
      } else {
        // The filter is installed on three fields only, so any other than the adjustment is an
        // hour.
        edDSTHourExit(edit);
      }
    }
  }
  return QDialog::eventFilter(watched, e);
}
