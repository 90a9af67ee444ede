/*
 * Puts off fetching a style's standard icon until something paints it, measures it or asks for its
 * pixmap. The QIcon handed out wraps an engine that at first holds just the style and which icon
 * is wanted; the first such request fetches the real icon, which answers later ones too.
 */
#include "ui/widgets/lazystandardicon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace {

// Hands every request to the style's icon, made on the first one.
class LazyStandardIconEngine : public QIconEngine {
 public:
  LazyStandardIconEngine(QStyle* style, QStyle::StandardPixmap icon) : style_(style), icon_(icon) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    real().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return real().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    // The size arrives multiplied by the scale, and QIcon takes it undivided by none: 32x32 at
    // scale 2 becomes 16x16 at ratio 2.
    return real().pixmap(size / scale, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return real().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return real().availableSizes(mode, state);
  }
  QIconEngine* clone() const override {
    auto* copy = new LazyStandardIconEngine(style_, icon_);
    // A copy made after the fetch shares the fetched icon; one made earlier fetches its own.
    copy->real_ = real_;
    return copy;
  }
  QString key() const override { return QStringLiteral("LazyStandardIconEngine"); }
  // A standard icon always has a picture: telling so reads nothing.
  bool isNull() override { return false; }

 private:
  const QIcon& real() {
    if (!real_) {
      // The style may be gone before the first request; the application's style then supplies the
      // icon.
      QStyle* style = style_ ? style_.data() : QApplication::style();
      real_ = style->standardIcon(icon_);
    }
    return *real_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap icon_;
  std::optional<QIcon> real_;
};

}  // namespace

QIcon LazyStandardIcon(const QWidget* widget, QStyle::StandardPixmap icon) {
  // The QIcon owns the engine. The widget must not be null; it is not kept, so the icon may
  // outlive it.
  return QIcon(new LazyStandardIconEngine(widget->style(), icon));
}
