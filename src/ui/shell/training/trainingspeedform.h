#pragma once

#include <QDialog>

class QSlider;

// The speed of the training pointer, from 1 (slow) to 10 (fast): the pixels it moves per
// step. "&Close" takes the speed, "Cancel" (the default button) keeps the old one.
class TFormTrainingSpeed : public QDialog {
 public:
  explicit TFormTrainingSpeed(QWidget* parent = nullptr);
  int Speed() const;
  void SetSpeed(int speed);
  QSlider* TrackBar1 = nullptr;
};
