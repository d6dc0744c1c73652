#include "Common/UI/ColorClampFilter.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QWidget>

namespace {

class ColorClampEffect final : public QGraphicsEffect {
public:
    explicit ColorClampEffect(const QColor& color) : color_(color) {}

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (source.isNull())
            return;
        QImage tinted = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            // The source's alpha stays; its colour goes.
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), QColor(color_.red(), color_.green(), color_.blue()));
        }
        painter->drawImage(offset, tinted);
    }

private:
    QColor color_;
};

} // namespace

void makeColorClampFilter(QWidget* view, const QColor& color) {
    if (!view)
        return;
    const QColor device = color.isValid() ? color.toRgb() : QColor();
    if (!device.isValid()) {
        view->setGraphicsEffect(nullptr);
        return;
    }
    view->setGraphicsEffect(new ColorClampEffect(device));
}
