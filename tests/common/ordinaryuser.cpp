/*
 * While still root, hands the folder tree over, then forks so that only the child gives up its
 * identity; the check's result comes back as the child's exit status.
 */
#include "common/ordinaryuser.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

int asOrdinaryUser(const QString& folder, const std::function<int()>& check) {
  if (geteuid() != 0) return check();
  constexpr uid_t kNobody = 65534;
  const QByteArray top = QFile::encodeName(folder);
  if (lchown(top.constData(), kNobody, kNobody) != 0) return kNoOrdinaryUser;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    if (lchown(QFile::encodeName(it.next()).constData(), kNobody, kNobody) != 0)
      return kNoOrdinaryUser;
  }
  const pid_t child = fork();
  if (child < 0) return kNoOrdinaryUser;
  if (child == 0) {
    // The groups go first, because after setresuid the child no longer has the privilege to change
    // them.
    if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0 ||
        access(top.constData(), R_OK | W_OK | X_OK) != 0)
      _exit(kNoOrdinaryUser);
    _exit(check());
  }
  int status = 0;
  // A child ended by a signal has no exit status, so it reports -1.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
