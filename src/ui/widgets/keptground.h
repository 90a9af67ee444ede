#pragma once

// Qt fills a widget's ground before the widget paints; a kept control on a plain ground of its
// own (PaintsOnOwnGround) then puts a picture that holds every pixel of its paint, ground
// included, over all of that fill. A window painted again and again (the loop map, grabbed loop
// after loop) pays for each such fill, and for the painter Qt makes for it, for nothing.
//
// While the control fills such a ground, Qt is told to leave the ground to the control's paint
// (WA_NoSystemBackground). Qt still counts the control opaque as before, from its fill alone, so
// what the window paints around and under it stays the same. Where the control then draws
// itself rather than putting its picture, it fills its ground first as Qt would have. Qt tells a
// widget nothing when its fill is turned off: on its next paint it fills nothing, as Qt would,
// but drawn alone into a picture (render, as a window's ground) on that paint it lacks the
// window's colour Qt would put first; every later paint is as Qt's.

class QEvent;
class QRegion;
class QWidget;

class KeptGround {
 public:
  // At the start of each paint of the widget: whether Qt left this paint's ground to the widget,
  // which then fills it (Fill) unless it puts a picture over all of it. Whether the next paint's
  // ground is left follows from how the widget stands now.
  bool Paint(QWidget& widget);

  // Whether the event may change how the widget's ground is filled: a change of palette, style,
  // enabled state, parent or activation. Asked before the widget handles the event (which may
  // delete the widget); Changed is called after, so that the change is taken before the paint
  // it causes.
  static bool Changes(const QEvent& event);
  void Changed(QWidget& widget) { keep(widget); }

  // Fills the part `region` of the widget's ground as Qt fills it before a paint.
  static void Fill(QWidget& widget, const QRegion& region);

 private:
  // Leaves the ground to the widget while it fills one plain colour of its own that nothing but
  // the application's style draws, and it is a part of a window rather than a window (which Qt
  // counts opaque or not by this setting too); never where something else asked Qt for this.
  void keep(QWidget& widget);

  bool left_ = false;
};
