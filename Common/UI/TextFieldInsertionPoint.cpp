#include "Common/UI/TextFieldInsertionPoint.h"

#include "Platform/Timer.h"
#include "Resources/AssetImage.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleHints>

namespace {

constexpr int kWidth = 1;

// The application's style, except that the toolkit's own insertion point has no width.
class NoInsertionPointStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        // The clear button drawn at the screen's pixel ratio, not the toolkit's 16-pixel bitmap.
        return icon == SP_LineEditClearButton ? assetIcon("common_close_icon_normal")
                                              : QProxyStyle::standardIcon(icon, option, widget);
    }
};

QStyle* sharedStyle() {
    // One for every field, owned by the application.
    static QPointer<QStyle> style;
    if (!style) {
        style = new NoInsertionPointStyle();
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

TextFieldInsertionPoint::TextFieldInsertionPoint(QLineEdit& field, QColor color)
    : field_(field), color_(std::move(color)) {
    field_.setStyle(sharedStyle());
}

TextFieldInsertionPoint::~TextFieldInsertionPoint() = default;

void TextFieldInsertionPoint::start() {
    running_ = true;
    restartBlink();
}

void TextFieldInsertionPoint::stop() {
    running_ = false;
    on_ = false;
    blink_.reset();
    field_.update();
}

void TextFieldInsertionPoint::restartBlink() {
    if (!running_)
        return;
    on_ = true;
    blink_.reset();
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // A flash time of zero means a steady insertion point.
    if (flash > 0) {
        QPointer<QLineEdit> field(&field_);
        blink_ = Timer::scheduled(flash / 2000.0, true, [this, field] {
            if (!field)
                return;
            on_ = !on_;
            field->update();
        });
    }
    field_.update();
}

QRect TextFieldInsertionPoint::rectFor(const QRect& cursorRect) {
    // The toolkit's cursor rectangle pads the insertion point on both sides for repainting.
    return {cursorRect.center().x(), cursorRect.y(), kWidth, cursorRect.height()};
}

void TextFieldInsertionPoint::paint(QPainter& painter, const QRect& cursorRect) const {
    if (!isShown() || field_.isReadOnly())
        return;
    painter.fillRect(rectFor(cursorRect), color_);
}
