/*
 * Ties a pseudo-terminal pair to the Qt event loop. Bytes read from the master leave through a
 * signal; bytes to send queue in pending_, which flush drains as far as the line allows, and again
 * when the write notifier reports room.
 */
#include "sim/simpty.h"

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>

SimPty::SimPty(QObject* parent) : QObject(parent) {}

SimPty::~SimPty() { close(); }

void SimPty::close() {
  // The notifiers go before the descriptors they watch are closed.
  delete notifier_;
  notifier_ = nullptr;
  delete writable_;
  writable_ = nullptr;
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
  // Unsent bytes must not reach a line opened later.
  pending_.clear();
}

QString SimPty::open() {
  char name[256] = {};
  if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return {};
  // Raw on both sides: no echo, no line editing, every byte passed as it is.
  termios settings{};
  if (::tcgetattr(slave_, &settings) == 0) {
    ::cfmakeraw(&settings);
    ::tcsetattr(slave_, TCSANOW, &settings);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char buffer[1024];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) emit received(QByteArray(buffer, static_cast<int>(n)));
  });
  writable_ = new QSocketNotifier(master_, QSocketNotifier::Write);
  // A write notifier keeps firing while the line has room, so it stays off until flush leaves
  // bytes waiting.
  writable_->setEnabled(false);
  connect(writable_, &QSocketNotifier::activated, this, &SimPty::flush);
  return QString::fromLocal8Bit(name);
}

void SimPty::write(const QByteArray& bytes) {
  if (master_ < 0) return;
  pending_.append(bytes);
  flush();
}

void SimPty::flush() {
  qsizetype done = 0;
  while (done < pending_.size()) {
    const ssize_t n = ::write(master_, pending_.constData() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      // The line is gone: nothing more will get through.
      done = pending_.size();
      break;
    }
    // A full line ends the loop: of 100 bytes with 60 taken, 40 stay queued and the notifier is
    // switched on.
    if (n <= 0) break;
    done += n;
  }
  pending_.remove(0, done);
  writable_->setEnabled(!pending_.isEmpty());
}
