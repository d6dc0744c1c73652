#include "Common/UI/CommonMainButton.h"

#include "Common/Log/Log.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/SpinningIndicator.h"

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
