#include "Module/FileTransfer/View/FileTransferNavigationButton.h"

#include "Common/UI/BaseView.h"
#include "Extension/QtHexColor.h"

FileTransferNavigationButton::FileTransferNavigationButton(QWidget* parent) : Ruvane::MacButton(parent) {
    setEnabled(true);
    layer().cornerRadius = 5;
    layer().masksToBounds = true;
    setLayerBackgroundColor(QColor(Qt::white));
    QColor shadow(Qt::black);
    shadow.setAlphaF(0.3f);
    setShadow(Ruvane::Shadow{shadow, QPointF(0, 0.5), 1});
    QColor pressed = hexColor(u"#EAEAEA");
    pressed.setAlphaF(0.8f);
    setBackgroundColor(pressed, Ruvane::MacButtonState::active);

    whiteBGView_ = new BaseView(this);
    whiteBGView_->setLayerBackgroundColor(QColor(Qt::white));
    // An overlay, not a target: presses still reach the button.
    whiteBGView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    whiteBGView_->hide();
    layoutSubviews();
}

void FileTransferNavigationButton::layoutSubviews() {
    Ruvane::MacButton::layoutSubviews();
    whiteBGView_->setGeometry(rect());
}

void FileTransferNavigationButton::setSelected(bool selected) {
    Ruvane::MacButton::setSelected(selected);
    updateSelectedAppearance();
}

void FileTransferNavigationButton::updateSelectedAppearance() {
    if (isSelected()) {
        removeState(State::normal);
        insertState(State::selected);
    } else {
        removeState(State::selected);
        insertState(State::normal);
    }
    whiteBGView_->setHidden(!isSelected());
}
