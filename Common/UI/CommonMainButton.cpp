#include "Common/UI/CommonMainButton.h"

#include "Common/Log/Log.h"
#include "Common/UI/BaseView.h"
#include "Ruvane/Animation.h"

#include <QPainter>
#include <QPointer>

namespace {

// A small spinning indicator drawn in light strokes, for a dark button face.
class Spinner final : public BaseView {
public:
    static constexpr int kSide = 14;

    explicit Spinner(QWidget* parent) : BaseView(parent) {
        QPointer<Spinner> self(this);
        turn_ = Ruvane::Animation::repeating(1.0, Ruvane::Timing::linear, {[self](double t) {
                                                 if (self) {
                                                     self->phase_ = t;
                                                     self->update();
                                                 }
                                             }});
    }
    ~Spinner() override {
        if (turn_)
            turn_->cancel();
    }

protected:
    void draw(QPainter& painter) override {
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF c(width() / 2.0, height() / 2.0);
        const int spokes = 8;
        for (int i = 0; i < spokes; ++i) {
            const int lead = static_cast<int>(phase_ * spokes);
            const double alpha = 0.25 + 0.75 * ((spokes + i - lead) % spokes) / double(spokes - 1);
            painter.save();
            painter.translate(c);
            painter.rotate(360.0 * i / spokes);
            painter.setPen(
                QPen(QColor(255, 255, 255, static_cast<int>(alpha * 255)), 1.5, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -kSide / 4.0), QPointF(0, -kSide / 2.0 + 1));
            painter.restore();
        }
    }

private:
    std::shared_ptr<Ruvane::Animation> turn_;
    double phase_ = 0;
};

} // namespace

CommonMainButton::CommonMainButton(QWidget* parent) : QPushButton(parent) {}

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
    auto* spinner = new Spinner(overlay);
    spinner->setGeometry((width() - Spinner::kSide) / 2, (height() - Spinner::kSide) / 2, Spinner::kSide,
                         Spinner::kSide);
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
