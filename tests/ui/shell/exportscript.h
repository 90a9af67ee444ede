#pragma once

// Project > Export answered as a user answers it: the project chosen, the folder typed, then
// the archive's name in the file window.

#include <QFileDialog>
#include <deque>

#include "shellfixture.h"
#include "ui/shell/exportform.h"

inline std::deque<ModalScript::Answer> exportAnswers(const QString& project,
                                                     const QString& folder,
                                                     const QString& archive) {
  return {
      [project, folder](QDialog* window) {
        auto* dialog = static_cast<TFormExport*>(window);
        for (auto* item : dialog->lvProject->findItems(project, Qt::MatchExactly))
          dialog->lvProject->setCurrentItem(item);
        typeInto(window, "edFilePath", folder);
        click(window, "sbDir");
        click(window, "BitBtnOk");
      },
      [archive](QDialog* window) {
        auto* files = qobject_cast<QFileDialog*>(window);
        ASSERT_TRUE(files);
        // A file there already: the file window's own question is taken as answered Yes.
        files->setOption(QFileDialog::DontConfirmOverwrite);
        files->selectFile(archive);
        // As the dialog's own Save button does.
        static_cast<QDialog*>(files)->accept();
      },
  };
}
