#pragma once

#include <QIcon>
#include <QStyle>

// A standard icon of the style that reads its picture files only when it is first drawn or
// measured. The style's own icon reads every size of its picture at once (a millisecond or so
// each), which a window's tool buttons would pay while it is built, long before it shows.
QIcon LazyStandardIcon(const QWidget* widget, QStyle::StandardPixmap icon);
