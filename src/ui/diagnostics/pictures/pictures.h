#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// A picture drawn for this program (resources/pictures/<name>.svg) at a size in pixels, on a
// ground of one colour (see-through unless given); an empty pixmap when there is no picture of
// that name.
QPixmap DrawnPicture(const QString& name, int width, int height,
                     const QColor& ground = Qt::transparent);
