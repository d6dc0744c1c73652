#include "Module/Home/View/MyConputer/MyComputerCollectionViewCell.h"

#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/Home/ViewModel/ComputerCellModel.h"
#include "Platform/Clock.h"
#include "Platform/Timer.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

using State = Ruvane::MacButton::State;

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

QColor cardBase(double alpha) {
    QColor c = Colors::color_card_base.color();
    c.setAlphaF(float(alpha));
    return c;
}

Ruvane::ImageView* imageView(QWidget* parent, const char* name) {
    auto* view = new Ruvane::ImageView(assetImage(name), parent);
    view->resize(view->sizeHint());
    return view;
}

MyLabel* semibold(QWidget* parent, const QColor& color) {
    auto* label = new MyLabel(parent);
    label->setTextFont(appFont(14, QFont::DemiBold));
    label->setTextColor(color);
    label->setMaximumNumberOfLines(1);
    return label;
}

} // namespace

MyComputerCollectionViewCell::MyComputerCollectionViewCell(QWidget* parent) : BaseView(parent) {
    setWantsLayer(true);
    setCornerRadius(8);
    setBorder(Colors::color_primary_normal.color(), 0);
    setMouseTracking(true);
    resize(kWidth, kHeight);
    setupViews();
}

MyComputerCollectionViewCell::~MyComputerCollectionViewCell() = default;

void MyComputerCollectionViewCell::setupViews() {
    systemLogoImage_ = imageView(this, "list_icon_win_normal");
    connectingIcon_ = imageView(this, "list_icon_link_active");
    connectingTime_ = semibold(this, Colors::color_primary_normal.color());
    moreButton_ = new Ruvane::MacButton(this);
    moreButton_->setObjectName("moreButton");
    moreButton_->setImage(assetImage("list_icon_more_normal"), State::normal, Ruvane::ImagePosition::imageOnly);
    for (const State state : {State::active, State::active | State::selected})
        moreButton_->setImage(assetImage("list_icon_more_active"), state, Ruvane::ImagePosition::imageOnly);
    for (const State state : {State::hover, State::hover | State::selected})
        moreButton_->setImage(assetImage("list_icon_more_hover"), state, Ruvane::ImagePosition::imageOnly);
    moreButton_->resize(20, 20);
    moreButton_->addTarget(this, [this](Ruvane::MacButton& sender) { clickMoreButton(&sender); });
    nameLabel_ = semibold(this, Colors::N200.color());
    nameLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    connectButton_ = new ConnectButton(this);
    connectButton_->setObjectName("connectButton");
    connectButton_->setTitle(text(Localizable::HomeView::ComputerCard::connect()), State::normal);
    connectButton_->setTitle(text(Localizable::HomeView::ComputerCard::offLine()), State::disable);
    connectButton_->setBackgroundColor(Colors::color_primary_normal.color(), State::selected);
    connectButton_->setTitleColor(Colors::B000.color(), State::selected);
    connectButton_->setSelected(false);
    connectButton_->resize(104, 44);
    connectButton_->addTarget(this, [this](Ruvane::MacButton&) { clickConnectButton(); });
    connectingIcon_->hide();
    connectingTime_->hide();
}

void MyComputerCollectionViewCell::layoutSubviews() {
    systemLogoImage_->move(24, 24);
    const int logoCentre = systemLogoImage_->geometry().center().y();
    connectingIcon_->move(systemLogoImage_->geometry().right() + 1 + 14, logoCentre - connectingIcon_->height() / 2);
    connectingTime_->adjustSize();
    connectingTime_->move(connectingIcon_->geometry().right() + 1 + 5, logoCentre - connectingTime_->height() / 2);
    moreButton_->move(width() - 14 - moreButton_->width(), 24);
    nameLabel_->setGeometry(24, systemLogoImage_->geometry().bottom() + 1 + 24, width() - 48, 22);
    connectButton_->move(width() - 24 - connectButton_->width(), height() - 24 - connectButton_->height());
}

void MyComputerCollectionViewCell::draw(QPainter& painter) {
    // Bottom-left to top-right, brighter while hovered.
    // From the top-left corner to the bottom-right one.
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    gradient.setColorAt(0, cardBase(hovered_ ? 0.08 : 0.04));
    gradient.setColorAt(1, cardBase(hovered_ ? 0.12 : 0.08));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, gradient);
    BaseView::draw(painter);
}

void MyComputerCollectionViewCell::configure(const std::shared_ptr<ComputerCellModel>& model) {
    if (auto old = cellModel_.lock()) {
        old->alias.removeAllObservers();
        old->isConnecting.removeAllObservers();
    }
    cellModel_ = model;
    if (!model) {
        timer_.reset();
        return;
    }
    nameLabel_->setStringValue(text(model->displayName()));
    QPointer<MyComputerCollectionViewCell> weak(this);
    model->alias.addObserver([weak](const std::optional<std::string>& alias) {
        if (weak)
            weak->nameLabel_->setStringValue(text(alias.value_or(std::string())));
    });
    const bool online = model->status == DeviceStatus::connected;
    connectButton_->setEnabled(online);
    systemLogoImage_->setImage(assetImage(online ? "list_icon_win_active" : "list_icon_win_normal"));
    updateConnectingState(model->isConnecting.value());
    model->isConnecting.addObserver([weak](bool connecting) {
        if (weak)
            weak->updateConnectingState(connecting);
    });
}

void MyComputerCollectionViewCell::updateConnectingState(bool connecting) {
    timer_.reset();
    if (connecting) {
        connectButton_->setTitle(text(Localizable::HomeView::ComputerCard::Show::window()), State::normal);
        connectingIcon_->show();
        connectingTime_->show();
        QPointer<MyComputerCollectionViewCell> weak(this);
        const auto tick = [weak] {
            if (weak)
                weak->updateConnectingTime();
        };
        timer_ = Timer::scheduled(1, true, tick);
        tick();
    } else {
        connectButton_->setTitle(text(Localizable::HomeView::ComputerCard::connect()), State::normal);
        connectingIcon_->hide();
        connectingTime_->hide();
    }
    // Titles are read when the button's state is applied.
    connectButton_->setButtonState(connectButton_->buttonState());
    connectButton_->layoutSubtreeIfNeeded();
}

void MyComputerCollectionViewCell::updateConnectingTime() {
    auto model = cellModel_.lock();
    const long long seconds = model ? model->connectingSeconds(Clock::current().wallTime()) : 0;
    connectingTime_->setStringValue(text(ComputerCellModel::connectingTimeText(seconds)));
    layoutSubviews();
}

void MyComputerCollectionViewCell::clickMoreButton(Ruvane::MacButton* sender) {
    auto model = cellModel_.lock();
    if (model && model->clickMoreInfoButton)
        model->clickMoreInfoButton(sender);
}

void MyComputerCollectionViewCell::clickConnectButton() {
    auto model = cellModel_.lock();
    if (model && model->clickConnectButton)
        model->clickConnectButton();
}

bool MyComputerCollectionViewCell::pointerIsOverCard() const {
    // The widget under the pointer is this card or one of its parts only when nothing covers it there.
    for (QWidget* under = QApplication::widgetAt(QCursor::pos()); under; under = under->parentWidget())
        if (under == this)
            return true;
    return false;
}

void MyComputerCollectionViewCell::showHover() {
    hovered_ = true;
    layer().borderWidth = 2;
    update();
}

void MyComputerCollectionViewCell::resetHoverState() {
    hovered_ = false;
    layer().borderWidth = 0;
    connectButton_->setSelected(false);
    update();
}

void MyComputerCollectionViewCell::enterEvent(QEnterEvent* event) {
    if (!window() || !pointerIsOverCard())
        return;
    BaseView::enterEvent(event);
    showHover();
}

void MyComputerCollectionViewCell::mouseMoveEvent(QMouseEvent* event) {
    if (!window())
        return;
    if (!pointerIsOverCard()) {
        resetHoverState();
        return;
    }
    BaseView::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    connectButton_->setSelected(!connectButton_->geometry().contains(at) && rect().contains(at));
    showHover();
}

void MyComputerCollectionViewCell::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    resetHoverState();
}

void MyComputerCollectionViewCell::mouseReleaseEvent(QMouseEvent* event) {
    BaseView::mouseReleaseEvent(event);
    const QPoint at = window() ? mapFromGlobal(QCursor::pos()) : QPoint();
    if (!rect().contains(at))
        resetHoverState();
    else if (!connectButton_->geometry().contains(at))
        connectButton_->setSelected(true);
}
