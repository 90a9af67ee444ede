#pragma once

#include <QWidget>

// The training pointer: a borderless window that stays on top of the others, shaped as a
// hand whose index finger points at the window's top left corner, so the window's position
// is the point shown.
class TFormPointer : public QWidget {
 public:
  static constexpr int kWidth = 115;
  static constexpr int kHeight = 80;

  explicit TFormPointer(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
