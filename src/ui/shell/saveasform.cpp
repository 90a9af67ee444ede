/*
 * Lets the user pick a name, a version number and change notes, and writes the project out under
 * them. setProject_Name looks up the latest version and makes its three numbers the lower limits;
 * from then on the change handlers of the major and minor fields reset the fields after them. The
 * notes are loaded from the project at each show. OK goes through done to SaveNewVersion, which
 * makes all its checks before anything is written.
 */
#include "ui/shell/saveasform.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/project/projectversions.h"
#include "model/properties/project/propproject.h"
#include "ui/shell/projectnamevalidator.h"
#include "ui/widgets/mavrospinedit.h"

namespace {

constexpr int kMaxNotes = 650;

TMavroSpinEdit* versionEdit(QWidget* parent, const char* name) {
  auto* edit = new TMavroSpinEdit(parent);
  edit->setObjectName(QLatin1String(name));
  // The texts of the three fields are joined into the version name, which is read back by fixed
  // positions, so each needs two digits.
  edit->setLeadingZeros(2);
  edit->setMinValue(0);
  edit->setMaxValue(99);
  edit->setValue(0);
  return edit;
}

// Sets a number and its lower limit together: the limit first when it comes down, so the
// number is never pushed up by the old limit.
void setFloor(TMavroSpinEdit* edit, int value) {
  // From limit 5 to value 0, the limit drops to 0 before the number does. From limit 2 to value 7,
  // the limit stays 2 until the number is 7, then follows it.
  edit->setMinValue(std::min(edit->MinValue(), value));
  edit->setValue(value);
  edit->setMinValue(value);
}

}  // namespace

// The project is held by reference and used at show and at save, so it must outlive the dialog.
TFormSaveAs::TFormSaveAs(TPropProject& project, QWidget* parent)
    : QDialog(parent), fProject(project) {
  setObjectName(QStringLiteral("FormSaveAs"));
  setWindowTitle(TranslateString(QStringLiteral("Save As")));
  edProject = new QLineEdit(this);
  edProject->setObjectName(QStringLiteral("edProject"));
  edProject->setMaxLength(32);
  // The same names as a new project may have: a name is one folder under the projects.
  edProject->setValidator(new ProjectNameValidator(edProject));
  seMajorVersion = versionEdit(this, "seMajorVersion");
  seMinorVersion = versionEdit(this, "seMinorVersion");
  seBuildVersion = versionEdit(this, "seBuildVersion");
  connect(seMajorVersion, &QLineEdit::textChanged, this, [this] { MajorChanged(); });
  connect(seMinorVersion, &QLineEdit::textChanged, this, [this] { MinorChanged(); });
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] {
    // The setPlainText below raises textChanged again; that nested call finds the text within the
    // limit and returns here, which ends the recursion.
    if (Memo->toPlainText().size() <= kMaxNotes) return;
    QTextCursor cursor = Memo->textCursor();
    Memo->setPlainText(Memo->toPlainText().left(kMaxNotes));
    cursor.setPosition(std::min(cursor.position(), kMaxNotes));
    Memo->setTextCursor(cursor);
  });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtnOk"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtnCancel"));
  buttons->button(QDialogButtonBox::Cancel)->setText(TranslateString(QStringLiteral("Cancel")));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* version = new QHBoxLayout;
  for (TMavroSpinEdit* edit : {seMajorVersion, seMinorVersion, seBuildVersion})
    version->addWidget(edit);
  auto* form = new QFormLayout;
  form->addRow(TranslateString(QStringLiteral("Project:")), edProject);
  form->addRow(TranslateString(QStringLiteral("Version:")), version);
  form->addRow(TranslateString(QStringLiteral("Description of Changes:")), Memo);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

QString TFormSaveAs::Project_Name() const { return edProject->text().trimmed(); }

void TFormSaveAs::setProject_Name(const QString& name) {
  edProject->setText(name);
  // Only folders named as versions count: a backup folder beside them is no version.
  const QString latest = projectversions::LatestVersion(name);
  // Without an earlier version the numbers and their limits stay as they are.
  if (latest.isEmpty()) return;
  // "03_07_12" gives 3, 7 and 12. The minimums are stored before the fields are touched, because
  // setting a field runs MajorChanged or MinorChanged, which compare against them.
  fMinMajorVersion = latest.mid(0, 2).toInt();
  fMinMinorVersion = latest.mid(3, 2).toInt();
  fMinBuildVersion = latest.mid(6, 2).toInt();
  setFloor(seMajorVersion, fMinMajorVersion);
  setFloor(seMinorVersion, fMinMinorVersion);
  setFloor(seBuildVersion, fMinBuildVersion);
}

void TFormSaveAs::MajorChanged() {
  if (seMajorVersion->Value() != fMinMajorVersion) {
    // The minor number goes before the build number. With latest version 03_00_12, major 4 and
    // minor falling from 5 to 0, MinorChanged sees its minimum and puts the build at 12; the next
    // line then brings it back to 0.
    setFloor(seMinorVersion, 0);
    setFloor(seBuildVersion, 0);
  } else {
    // Back on the latest major number the old limits apply again: after 03_07_12, going to 4 gives
    // 04_00_00 and returning to 3 gives 03_07_12.
    setFloor(seMinorVersion, fMinMinorVersion);
    setFloor(seBuildVersion, fMinBuildVersion);
  }
}

void TFormSaveAs::MinorChanged() {
  if (seMinorVersion->Value() != fMinMinorVersion)
    setFloor(seBuildVersion, 0);
  else
    setFloor(seBuildVersion, fMinBuildVersion);
}

void TFormSaveAs::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Memo->setPlainText(projectversions::DecodeChangeNotes(fProject.Changes()));
}

void TFormSaveAs::done(int result) {
  // The save runs before the dialog closes, so a refused or failed one leaves it open with the
  // input intact.
  if (result == QDialog::Accepted && !SaveNewVersion()) return;
  QDialog::done(result);
}

bool TFormSaveAs::SaveNewVersion() {
  const QString name = Project_Name();
  if (name.isEmpty()) {
    prompt().information(TranslateString(QStringLiteral("Please enter project name")));
    return false;
  }
  // A pasted path must not lead out of the projects folder.
  if (!projectversions::IsPlainFolderName(name) ||
      ProjectNameValidator::Filter(name) != name) {
    // Filter returns a name unchanged only if it holds no blank and no refused character; "a b"
    // would come back as "a_b" and be refused here.
    prompt().information(TranslateString(QStringLiteral("Invalid project name: %1")).arg(name));
    return false;
  }
  // Folder names here tell letter case apart: a name that differs from a project's only in
  // case would make a second project the user cannot tell from the first.
  const QString existing = projectversions::EntryIgnoringCase(VexoFiles().ProjectsDir(), name);
  // An exact match is let through: it means a further version of that existing project.
  if (!existing.isEmpty() && existing != name) {
    prompt().information(
        TranslateString(QStringLiteral("Project %1 already exists")).arg(existing));
    return false;
  }
  // Set before the remaining checks, so it names a written version only after the dialog was
  // accepted.
  Version = seMajorVersion->text() + u'_' + seMinorVersion->text() + u'_' +
            seBuildVersion->text();
  const QString target = VexoFiles().ProjectVersionPath(name, Version);
  // An existing version is never written over. The fields start at the latest version itself, so
  // at least one number has to be raised first.
  if (QDir(target).exists()) {
    prompt().information(TranslateString(
        QStringLiteral("Version already exists, please choose another version number")));
    return false;
  }
  const QString failure = projectversions::WriteNewVersion(
      fProject, name, Version, projectversions::EncodeChangeNotes(Memo->toPlainText()));
  // An empty text means success; otherwise it is the reason to show.
  if (!failure.isEmpty()) {
    prompt().error(failure);
    return false;
  }
  return true;
}
