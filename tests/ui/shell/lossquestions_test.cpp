// Every question whose Yes deletes or overwrites has No as its default: a Return meant for
// something else answers No. The program's own list of such questions is walked through the
// program's message boxes, and the commands that ask them are given through the main window.
#include <QMessageBox>
#include <QTemporaryDir>

#include "exportscript.h"
#include "foundation/common/prompt.h"
#include "projectfixture.h"
#include "ui/shell/messageboxprompt.h"
#include "ui/shell/projectform.h"
#include "ui/shell/templateform.h"
#include "wire/linkfakes.h"

namespace {

// The answer of the program's message box to `text` when the user presses Return.
Prompt::Button answerToReturn(const QString& text, Prompt::Button callersDefault) {
  TMessageBoxPrompt boxes;
  setPrompt(&boxes);
  bool pressed = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    QTest::keyClick(box, Qt::Key_Return);
    pressed = true;
  });
  const bool yes = prompt().confirm(text, callersDefault);
  setPrompt(nullptr);
  EXPECT_TRUE(pressed) << text.toStdString();
  return yes ? Prompt::Yes : Prompt::No;
}

TEST(LossQuestions, ReturnAnswersNoToEveryQuestionThatDeletesOrOverwrites) {
  ASSERT_GE(LossQuestions().size(), 10u);
  int met = 0;
  for (const char* question : LossQuestions()) {
    QString text = QString::fromLatin1(question);
    text = text.contains(u'%') ? text.arg("Lab") : text + "Lab?";
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(IsLossQuestion(text));
    // Whatever default the caller gives.
    EXPECT_EQ(answerToReturn(text, Prompt::Yes), Prompt::No);
    ++met;
  }
  EXPECT_EQ(met, int(LossQuestions().size()));
  // A question that loses nothing keeps the caller's default.
  EXPECT_FALSE(IsLossQuestion("Do you want to read data from panel?"));
  EXPECT_EQ(answerToReturn("Do you want to read data from panel?", Prompt::Yes), Prompt::Yes);
}

// The questions the commands put, given through the main window: each is one of the list, and
// was put with No as its default.
TEST(LossQuestions, TheCommandsThatDeleteOrOverwriteAskWithNoAsDefault) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.showPanel("P1", TPanelType::Brell302);
  TUsers& users = *shell.window().Users();
  ASSERT_TRUE(users.AddUserProj(users.CurrentUser()->UserNum, "Lab"));
  shell.messages.answer = Prompt::No;
  QTemporaryDir outside;
  const QString archive = outside.filePath("Lab.zip");
  ASSERT_TRUE(QFile(archive).open(QIODevice::WriteOnly));
  const auto pick = [&](const char* item) {
    QAction* action = shell.window().Item(QLatin1String(item));
    ASSERT_TRUE(action && action->isEnabled()) << item;
    action->trigger();
  };
  const auto saveTemplate = [&] {
    shell.tree().setCurrentItem(shell.node("P1"));
    ModalScript script({[](QDialog* window) {
      typeInto(window, "EditPanelName", "Lobby");
      click(window, "BitBtnSaveAs");
    }});
    pick("mnuSaveAsTemplate");
  };
  saveTemplate();
  ASSERT_TRUE(QFile::exists(VexoFiles().TemplateFileName("Lobby", false)));
  const struct {
    const char* asks;
    std::function<void()> give;
  } commands[] = {
      {"Are you sure to delete the panel?",
       [&] {
         shell.tree().setCurrentItem(shell.node("P1"));
         pick("mnuDelete");
       }},
      {"Overwrite existing template Lobby?", saveTemplate},
      {"Overwrite existing export file Lab.zip?",
       [&] {
         ModalScript script(exportAnswers("Lab", outside.path(), archive));
         pick("mnuExport");
       }},
      {"Are you sure you want to delete project Lab",
       [&] {
         ModalScript script({[](QDialog* window) {
           selectRow(*dynamic_cast<TFormProject*>(window)->lvProject, "Lab");
           click(window, "BitBtnDeleteProject");
           if (window->isVisible()) window->reject();
         }});
         pick("mnuNewProject");
       }},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.asks);
    shell.messages.shown.clear();
    shell.messages.defaults.clear();
    command.give();
    drainEvents();
    const int at = int(shell.messages.shown.indexOf(command.asks));
    ASSERT_GE(at, 0) << shell.messages.shown.join('|').toStdString();
    EXPECT_TRUE(IsLossQuestion(command.asks));
    EXPECT_EQ(shell.messages.defaults[size_t(at)], Prompt::No);
  }
  // Answered No: nothing went.
  EXPECT_TRUE(QFileInfo::exists(VexoFiles().ProjectPath("Lab") + ShellProject::kVersion +
                                "/P1.XML"));
  EXPECT_EQ(QFileInfo(archive).size(), 0);
}

}  // namespace
