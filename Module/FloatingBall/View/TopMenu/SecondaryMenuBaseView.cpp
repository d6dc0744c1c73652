#include "Module/FloatingBall/View/TopMenu/SecondaryMenuBaseView.h"

#include "Module/FloatingBall/View/TopMenu/ControlTopMenuDelegate.h"
#include "Module/FloatingBall/View/TopMenu/TopMenuSession.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

SecondaryMenuBaseView::SecondaryMenuBaseView(QStringList titles, bool canScroll, double buttonWidth, QWidget* parent)
    : BaseView(parent), titles_(std::move(titles)), canScroll_(canScroll), buttonWidth_(buttonWidth) {
    auto* container = new QVBoxLayout(this);
    container->setContentsMargins(0, 4, 0, 4);
    container->setSpacing(0);
    for (const QString& title : titles_) {
        auto* button = new QPushButton(title, this);
        button->setCheckable(true);
        button->setFlat(true);
        button->setFixedWidth(int(buttonWidth_));
        // The selection moves only through clickButton.
        QObject::connect(button, &QPushButton::clicked, this, [this, button] {
            button->setChecked(!button->isChecked());
            clickButton(button);
        });
        container->addWidget(button);
        buttons_.push_back(button);
    }
    (void)canScroll_;
}

bool SecondaryMenuBaseView::isSelected(int index) const {
    return index >= 0 && size_t(index) < buttons_.size() && buttons_[size_t(index)]->isChecked();
}

void SecondaryMenuBaseView::setSelected(int index, bool selected) {
    if (index >= 0 && size_t(index) < buttons_.size())
        buttons_[size_t(index)]->setChecked(selected);
}

void SecondaryMenuBaseView::updateDeviceIdentify() {
    deviceIdentify = windowDeviceKey(*this);
}

void SecondaryMenuBaseView::layoutSubviews() {
    BaseView::layoutSubviews();
    const int listWidth = layout() ? layout()->sizeHint().width() : width();
    if (listWidth != width())
        setFixedWidth(listWidth);
}

void SecondaryMenuBaseView::showEvent(QShowEvent* event) {
    BaseView::showEvent(event);
    updateDeviceIdentify();
    setSelected(nowSelectedIndex, true);
}

void SecondaryMenuBaseView::clickButton(QPushButton* sender) {
    if (!sender || sender->isChecked())
        return;
    setSelected(nowSelectedIndex, false);
    sender->setChecked(true);
    const auto found = std::find(buttons_.begin(), buttons_.end(), sender);
    nowSelectedIndex = found == buttons_.end() ? 0 : int(found - buttons_.begin());
    if (delegate)
        delegate->clickSecondaryMenu(this, sender);
}

// Presses on the menu's own area stop here.
void SecondaryMenuBaseView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
