// The floor of the start benchmark: a bare Qt Widgets program that shows one window, a modal
// dialog with a caption, two fields and a button, and reports its first frame through the same
// probe as the program.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "firstframeprobe.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FirstFrameProbe::installIfAsked();
  QDialog window;
  window.setObjectName(QStringLiteral("BareWindow"));
  window.setWindowTitle(QStringLiteral("Log on"));
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLineEdit(&window));
  layout->addWidget(new QLineEdit(&window));
  layout->addWidget(new QPushButton(QStringLiteral("OK"), &window));
  return window.exec();
}
