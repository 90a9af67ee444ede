#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/fixedfolder.h"
#include "common/recordingprompt.h"
#include "documents/builtin/builtinfiles.h"
#include "foundation/files/vexofiles.h"
#include "model/panels/base/panelservices.h"

// The main window as the panels see it: what it was asked, one line per call.
class RecordingShell : public PanelShell {
 public:
  RecordingShell() { setPanelShell(this); }
  ~RecordingShell() override { setPanelShell(nullptr); }
  bool DisplayPanel(TPanelType type) override {
    calls << "display:" + enumToStr(type);
    return true;
  }
  void ShowWaitingForm() override { calls << "show wait"; }
  void CloseWaitingForm() override { calls << "close wait"; }
  void ForgetWaitingForm() override { calls << "forget wait"; }

  QStringList calls;
};

// A project version folder of its own, installed as the open one for the test's lifetime.
class ProjectFolder {
 public:
  ProjectFolder() : source_(dir_.path() + u'/') { VexoFiles().SetPropProject(&source_); }
  ~ProjectFolder() { VexoFiles().SetPropProject(nullptr); }

  QString path(const QString& name) const { return dir_.filePath(name); }
  // Writes a new panel document of the type as `fileName` in the folder; returns its path.
  QString writePanel(TPanelType type, const QString& fileName,
                     const QString& panelName = QStringLiteral("Panel1")) const {
    return write(fileName, NewPanelDocumentText(type, panelName).toLatin1());
  }
  QString write(const QString& fileName, const QByteArray& bytes) const {
    const QString file = path(fileName);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
    out.write(bytes);
    return file;
  }
  QByteArray read(const QString& fileName) const {
    QFile in(path(fileName));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }
  QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }

 private:
  QTemporaryDir dir_;
  FixedFolder source_;
};
