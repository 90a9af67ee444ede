#pragma once

// The simulator's side of a pseudo-terminal pair in raw mode: bytes the program writes
// arrive through `received`; `write` sends bytes to the program. The program's side stays
// open here too, so the line survives the program closing and reopening it.

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

class SimPty : public QObject {
  Q_OBJECT

 public:
  explicit SimPty(QObject* parent = nullptr);
  ~SimPty() override;

  // Opens the pair; returns the path of the side a program opens (empty on failure).
  QString open();
  bool isOpen() const { return master_ >= 0; }
  // Closes both sides here: the program's side, if it has it open, sees the line hang up, as
  // when a USB adapter is pulled.
  void close();
  // Sends the bytes in order; what the line's buffer cannot take now follows as it drains.
  void write(const QByteArray& bytes);

 signals:
  void received(const QByteArray& bytes);

 private:
  int master_ = -1;
  int slave_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  QSocketNotifier* writable_ = nullptr;
  QByteArray pending_;

  void flush();
};
