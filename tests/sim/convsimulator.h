#pragma once

// A conventional panel on a pseudo-terminal (flag-delimited frames with an XMODEM checksum),
// with injectable faults. Each fault applies to one reply, in the order injected.

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

#include "sim/convsimpanel.h"
#include "sim/simpty.h"

class ConvSimulator : public QObject {
  Q_OBJECT

 public:
  enum class FaultKind {
    None,     // the reply as it is (a fault further on waits behind it)
    Drop,     // no reply
    CrcFlip,  // the checksum's low byte inverted
    Refuse,   // a refusal (len 5, 0xFF, reason `value`) instead of the reply
    Short,    // the reply without its last `value` data bytes (all of them at most)
    Repeat,   // the reply, then the same frame once more
    Random,   // well-framed random data (seeded by `value`) of a random length
    Stale,    // a frame of another request's reply (a 33-byte block), then the reply
    Trailing, // the reply, then a frame of another request's reply (a 33-byte block)
    Answer,   // the reply's data replaced by the two bytes of `value`, high byte first
    Late,     // the reply, then the same frame again `value` milliseconds later (after the
              // program's next request has left)
  };
  struct Fault {
    FaultKind kind;
    int value = 0;
  };

  explicit ConvSimulator(QObject* parent = nullptr);

  ConvSimPanel panel;
  // A slow line: the bytes of each reply go out one at a time, this many milliseconds apart.
  int byteDelayMs = 0;
  // Answers this many requests from now on and then falls silent, as a line that dies in the
  // middle of an operation; -1 answers every request.
  void answerOnly(int count) {
    answerLimit_ = count;
    answered_ = 0;
  }

  // Opens the pseudo-terminal pair; returns the path of the side a program opens.
  QString openPty();
  // Serves the line through `writer` instead of the pseudo-terminal (a modem in between);
  // the line's bytes come in through lineBytes.
  void attachLine(std::function<void(const QByteArray&)> writer) { lineWriter_ = std::move(writer); }
  void lineBytes(const QByteArray& bytes);

  // Keeps every reply from now on until the test lets them go: an operation is then under way
  // for certain, however slowly the test's own steps run. Mind the link's reply timeout.
  void holdReplies() { holding_ = true; }
  // Whether a reply is held (the request it answers has come in).
  bool replyHeld() const { return !held_.isEmpty(); }
  // Sends what was held, in order, and answers as before.
  void releaseReplies();
  // Forgets what was held (nobody is listening any more) and answers as before.
  void dropHeldReplies();

  void inject(Fault fault) { faults_.push_back(fault); }
  const std::vector<ConvSimRequest>& requests() const { return panel.requests(); }
  // Requests whose frame, length or checksum was bad (not answered).
  int badRequests() const { return badRequests_; }

  // The frame of a data stream, worked out here apart from the program's own code.
  static QByteArray frame(const QByteArray& dataStream, bool flipCrc = false);
  static quint16 crc(const QByteArray& bytes);

 private:
  void handleRequest(const QByteArray& dataStream);
  void send(const QByteArray& bytes);
  void sendNextByte();
  void writeLine(const QByteArray& bytes);

  SimPty pty_;
  std::function<void(const QByteArray&)> lineWriter_;
  std::deque<Fault> faults_;
  QByteArray buffer_;
  QByteArray slowBytes_;  // what a slow line still has to send
  QTimer slowTimer_;
  bool inFrame_ = false;
  int badRequests_ = 0;
  bool holding_ = false;
  QByteArray held_;
  int answerLimit_ = -1;
  int answered_ = 0;
};
