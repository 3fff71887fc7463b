#include "widgets/Zoom.h"

#include "widgets/Layout.h"

#include <QWidget>
#include <cmath>

namespace tessaly {

namespace {

// The property that keeps a font set on a control, at 100 %.
const char* const kBasePointSize = "basePointSize";

QRect scaled(const QRect& rect, double factor)
{
    const auto at = [factor](int value) { return int(std::lround(value * factor)); };
    // Edges scaled, not sizes, so neighbours that touch keep touching and never overlap.
    return QRect(QPoint(at(rect.left()), at(rect.top())), QPoint(at(rect.right() + 1) - 1, at(rect.bottom() + 1) - 1));
}

void zoomOne(QWidget* widget, double factor)
{
    const QVariant place = widget->property(kBasePlace);
    if (place.isValid())
        widget->setGeometry(scaled(place.toRect(), factor));
    if (!widget->testAttribute(Qt::WA_SetFont))
        return;
    if (!widget->property(kBasePointSize).isValid())
        widget->setProperty(kBasePointSize, widget->font().pointSizeF());
    QFont font = widget->font();
    font.setPointSizeF(widget->property(kBasePointSize).toDouble() * factor);
    widget->setFont(font);
}

} // namespace

void applyZoom(QWidget* root, double factor)
{
    zoomOne(root, factor);
    for (QWidget* child : root->findChildren<QWidget*>())
        zoomOne(child, factor);
}

} // namespace tessaly
