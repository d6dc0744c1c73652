#include "Common/UI/CommonMainButton.h"

#include "Common/Log/Log.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/SpinningIndicator.h"
#include "Extension/AppFont.h"
#include "Resources/ColorAssets.h"

#include <QPainter>

namespace {

constexpr int kHeight = 22;
constexpr int kTitleInset = 10;
constexpr int kSmallestTitleSize = 11;
constexpr double kCornerRadius = 5;

struct ButtonLook {
    QColor fill;
    QColor border;
    QColor title;
};

ButtonLook look(bool main, bool enabled, bool pressed) {
    if (main) {
        if (!enabled)
            return {Colors::color_main_button_bg_disable.color(), Qt::transparent,
                    Colors::color_main_button_title_disable.color()};
        if (pressed)
            return {Colors::color_main_button_bg_click.color(), Qt::transparent,
                    Colors::color_main_button_title_click.color()};
        return {Colors::color_main_button_bg_normal.color(), Qt::transparent,
                Colors::color_main_button_title_normal.color()};
    }
    if (!enabled)
        return {Colors::White.color(), Colors::Black_10.color(), Colors::N400.color()};
    if (pressed)
        return {Colors::color_minor_button_bg_hover.color(), Colors::Black_20.color(),
                Colors::color_minor_button_title_normal.color()};
    return {Colors::White.color(), Colors::Black_15.color(), Colors::color_minor_button_title_normal.color()};
}

} // namespace

CommonMainButton::CommonMainButton(QWidget* parent) : QPushButton(parent) {
    setFont(appFont(13));
}

CommonMainButton::~CommonMainButton() {
    Log::verbose("释放了-CommonMainButton");
}

void CommonMainButton::applyConfig() {
    setText(config_ ? config_->title : QString());
    if (config_ && config_->type == CommonMainButtonType::main) {
        keyEquivalent_ = QStringLiteral("\r");
        setShortcut(QKeySequence(Qt::Key_Return));
    }
}

void CommonMainButton::startLoading() {
    if (loadingView_)
        return;
    auto* overlay = new BaseView(this);
    overlay->setGeometry(rect());
    overlay->setLayerBackgroundColor(QColor(Qt::transparent));
    auto* spinner = new SpinningIndicator(overlay);
    spinner->move((width() - SpinningIndicator::kSide) / 2, (height() - SpinningIndicator::kSide) / 2);
    spinner->startAnimation();
    overlay->show();
    loadingView_ = overlay;
    tempTitle_ = text();
    setText(QString());
    isLoading_ = true;
}

void CommonMainButton::stopLoading() {
    if (tempTitle_) {
        setText(*tempTitle_);
        tempTitle_.reset();
    }
    if (loadingView_)
        delete loadingView_.data();
    isLoading_ = false;
}

CommonMainButton* CommonMainButton::make(QWidget* parent, CommonMainButtonType type, const QString& title) {
    auto* button = new CommonMainButton(parent);
    auto config = std::make_shared<CommonMainButtonConfig>();
    config->type = type;
    config->title = title;
    button->setConfig(config);
    button->applyConfig();
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QFont CommonMainButton::titleFont() const {
    QFont title = font();
    const int room = width() - 2 * kTitleInset;
    const QString shown = text();
    while (title.pixelSize() > kSmallestTitleSize && QFontMetrics(title).horizontalAdvance(shown) > room)
        title.setPixelSize(title.pixelSize() - 1);
    return title;
}

QSize CommonMainButton::sizeHint() const {
    return {QFontMetrics(font()).horizontalAdvance(text()) + 2 * kTitleInset, kHeight};
}

QSize CommonMainButton::minimumSizeHint() const {
    return sizeHint();
}

void CommonMainButton::paintEvent(QPaintEvent*) {
    const bool main = config_ && config_->type == CommonMainButtonType::main;
    const ButtonLook colours = look(main, isEnabled(), isDown());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(colours.border.alpha() ? QPen(colours.border, 1) : Qt::NoPen);
    painter.setBrush(colours.fill);
    painter.drawRoundedRect(frame, kCornerRadius, kCornerRadius);
    if (text().isEmpty())
        return;
    painter.setFont(titleFont());
    painter.setPen(colours.title);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
