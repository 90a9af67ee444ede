#pragma once

// The user list (Users.XML): every user's details in a grid of ruled boxes, deciphered, with
// the projects assigned to the user. No password prints.

#include <QString>

#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"

class TResStrings;

class TFormReportUser : public ReportForm {
 public:
  // `strings`: the translation of the user type; the program's when not given.
  explicit TFormReportUser(const TResStrings* strings = nullptr);

  // The users document; reading it fills the rows. A document that cannot be read fails
  // with an error naming it.
  const QString& FileName() const { return fFileName; }
  void SetFileName(const QString& fileName);

 private:
  Dataset* users() const;

  mutable ReportDataFeed feed_;
  QString fFileName;
};

// The projects memo of a user: one blank, then the deciphered names separated by ", ".
QString UserProjectsText(const QStringList& storedNames);

// A user's type as the user manager names it, from its stored enumeration name.
QString AuthorityText(const QString& stored);
