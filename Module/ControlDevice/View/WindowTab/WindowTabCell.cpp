#include "Module/ControlDevice/View/WindowTab/WindowTabCell.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/HoverTracking.h"
#include "Extension/QtHexColor.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBarRules.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabGradientView.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabHoverView.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

constexpr int kSpacing = int(ControlDeviceTitleBarRules::kTabSpacing);
constexpr int kFoot = int(WindowTabHoverView::kFootRadius);

QString iconName(ScreenSourceModelScreenType type) {
    switch (type) {
    case ScreenSourceModelScreenType::virtualScreen:
        return QStringLiteral("control_icon_computer_virsual_24");
    case ScreenSourceModelScreenType::super:
        return QStringLiteral("control_icon_computer_super_24");
    case ScreenSourceModelScreenType::physics:
        break;
    }
    return QStringLiteral("control_icon_computer_24");
}

} // namespace

WindowTabCell::WindowTabCell(std::shared_ptr<WindowTabCellModel> cellModel, QWidget* parent)
    : BaseView(parent), cellModel_(std::move(cellModel)), cornerView_(new WindowTabHoverView(parent)),
      computeImage_(new Ruvane::ImageView(this)), titleLabel_(new CustomLabel(this)),
      gradientView_(new WindowTabGradientView(this)), dividerLine_(new BaseView(this)),
      hover_(new HoverTracking(this, TrackingActivation::inKeyWindow, [this] {
          if (reportsHover() && mouseExitBlock)
              mouseExitBlock();
      })) {
    QColor title(Qt::black);
    title.setAlphaF(0.9f);
    titleLabel_->setTextColor(title);
    titleLabel_->setTextFont([] {
        QFont font = QApplication::font();
        font.setPixelSize(12);
        return font;
    }());
    titleLabel_->setMaximumNumberOfLines(1);
    titleLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    dividerLine_->setLayerBackgroundColor(hexColor(u"#B6BCC2"));
    dividerLine_->setCornerRadius(1);
    // The shape lies under its own tab's icon and name, made after the tab though it is.
    cornerView_->stackUnder(this);
    update(*cellModel_, std::nullopt);
}

WindowTabCell::~WindowTabCell() {
    if (cornerView_)
        cornerView_->deleteLater();
}

QString WindowTabCell::title() const {
    if (cellModel_->screenModel->screenType == ScreenSourceModelScreenType::super)
        return QString::fromStdString(LocalizedTable::text("Screen.SuperScreen.title"));
    return QString::fromStdString(cellModel_->screenModel->displayName);
}

bool WindowTabCell::dividerShown() const {
    return !dividerLine_->isHidden();
}

void WindowTabCell::update(const WindowTabCellModel& current, std::optional<int> hoverID) {
    dividerLine_->setHidden(WindowTabStrip::dividerHidden(cellModel_->orderID, current.orderID, hoverID));
    cellState_ = WindowTabStrip::cellState(*cellModel_, current, hoverID);
    isShown_ = cellModel_->orderID == current.orderID;
    titleLabel_->setStringValue(title());
    computeImage_->setImage(assetImage(iconName(cellModel_->screenModel->screenType)));
    if (cornerView_)
        cornerView_->apply(cellState_);
    gradientView_->setCellState(cellState_);
}

void WindowTabCell::raiseAboveNeighbours() {
    if (cornerView_)
        cornerView_->raise();
    raise();
}

void WindowTabCell::placeCornerView() {
    if (!cornerView_)
        return;
    // The shape's own rectangle is the cell less 6 on the right and at the top; the feet reach 12 past both sides.
    cornerView_->setGeometry(x() - kFoot, y() + 6, std::max(0, width() - 6) + 2 * kFoot, std::max(0, height() - 6));
    cornerView_->show();
}

void WindowTabCell::layoutSubviews() {
    const int h = height();
    computeImage_->setGeometry(4, (h - 24) / 2, 24, 24);
    const int titleLeft = 4 + 24 + 6;
    const int titleRight = width() - (kSpacing + 4);
    const int titleHeight = titleLabel_->sizeHint().height();
    titleLabel_->setGeometry(titleLeft, (h - titleHeight) / 2, std::max(0, titleRight - titleLeft), titleHeight);
    gradientView_->setGeometry(width() - 10 - 8, 6, 8, std::max(0, h - 12));
    dividerLine_->setGeometry(width() - 2 - 2, (h - 16) / 2, 2, 16);
    placeCornerView();
}

void WindowTabCell::moveEvent(QMoveEvent* event) {
    BaseView::moveEvent(event);
    placeCornerView();
}

void WindowTabCell::mousePressEvent(QMouseEvent* event) {
    if (action == ControlDeviceTitleBarActionType::canCallSupperDown) {
        event->ignore();
        return;
    }
    event->accept();
    if (action != ControlDeviceTitleBarActionType::canCallSelfAll)
        return;
    if (event->button() == Qt::RightButton) {
        if (QApplication::activeWindow() == window() && showScreenMenu)
            showScreenMenu(event, cellModel_->screenModel->screenId);
        return;
    }
    if (event->button() == Qt::LeftButton && switchScreen)
        switchScreen(cellModel_);
}

bool WindowTabCell::reportsHover() const {
    return action == ControlDeviceTitleBarActionType::canCallSelfAll && cellState_ != WindowTabCellState::highlight;
}

void WindowTabCell::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    if (hover_->enter() && reportsHover() && mouseEnterBlock)
        mouseEnterBlock(cellModel_->orderID);
}

void WindowTabCell::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (hover_->leave() && reportsHover() && mouseExitBlock)
        mouseExitBlock();
}
