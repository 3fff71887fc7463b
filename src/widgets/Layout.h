#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

namespace tessaly {

// Places are kept in twips, the unit the windows were drawn in; 15 twips make a pixel.
inline constexpr int kTwipsPerPixel = 15;

inline QRect twips(int left, int top, int width, int height)
{
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

// The property that keeps a control's place at 100 % zoom.
inline const char* const kBasePlace = "basePlace";

// Names a new control (the name tests find it by) and puts it in its place,
// remembered for zooming.
template <typename Widget>
Widget* place(Widget* widget, const QString& name, const QRect& where)
{
    widget->setObjectName(name);
    widget->setGeometry(where);
    widget->setProperty(kBasePlace, where);
    return widget;
}

} // namespace tessaly
