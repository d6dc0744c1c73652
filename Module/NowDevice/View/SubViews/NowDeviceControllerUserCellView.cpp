#include "Module/NowDevice/View/SubViews/NowDeviceControllerUserCellView.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/Response/ConnectionTimer.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/NowDevice/View/SubViews/NowDeviceColor.h"
#include "Module/NowDevice/ViewModel/NowDeviceControllingListModel.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"

#include <QFontMetrics>
#include <QPointer>

namespace {

CustomLabel* label(QWidget* parent, int size, std::string_view color) {
    auto* made = new CustomLabel(parent);
    made->setTextFont(appFont(size));
    made->setTextColor(nowDeviceColor(color));
    return made;
}

} // namespace

NowDeviceControllerUserCellView::NowDeviceControllerUserCellView(QWidget* parent) : BaseView(parent) {
    disconnectButton_ = CommonMainButton::make(this, CommonMainButtonType::secondary,
                                               QString::fromStdString(Localizable::NowDevice::More::disconnect()));
    QObject::connect(disconnectButton_, &QPushButton::clicked, this, [this] { disconnect(); });
    iconName_ = QStringLiteral("icon_WinPC_40");
    imageView_ = new Ruvane::ImageView(assetImage(iconName_), this);
    nameLabel_ = label(this, 14, "Black_90");
    nameLabel_->setMaximumNumberOfLines(1);
    nameLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    nameMeasure_ = label(this, 14, "Black_90");
    nameMeasure_->setMaximumNumberOfLines(1);
    nameMeasure_->hide();
    connectTypeLabel_ = label(this, 12, "Black_60");
    isCurrentDeviceView_ = new BaseView(this);
    isCurrentDeviceView_->setLayerBackgroundColor(nowDeviceColor("Brand_Brand5_50"));
    isCurrentDeviceView_->setCornerRadius(3);
    isCurrentDeviceView_->hide();
    isCurrentDeviceLabel_ = label(isCurrentDeviceView_, 11, "Brand_Brand1");
    isCurrentDeviceLabel_->setAlignment(Qt::AlignCenter);
    isCurrentDeviceLabel_->setMaximumNumberOfLines(1);
    isCurrentDeviceLabel_->setStringValue(QString::fromStdString(Localizable::FileTrans::local()));
    gapLine_ = new BaseView(this);
    gapLine_->setLayerBackgroundColor(nowDeviceColor("Black_15"));
    connectTimerLabel_ = label(this, 12, "Black_60");
    connectTimerLabel_->setStringValue(QString::fromStdString(NowDeviceControllingListModel::timeText(0)));
}

NowDeviceControllerUserCellView::~NowDeviceControllerUserCellView() {
    Log::debug("NowDevice - deinit subCell");
}

void NowDeviceControllerUserCellView::refresh() {
    if (!currentInfo)
        return;
    const auto content = NowDeviceControllingListModel::userCellContent(*currentInfo, thisDeviceId);
    name_ = QString::fromStdString(content.name);
    nameLabel_->setStringValue(name_);
    iconName_ = QString::fromStdString(content.iconName);
    imageView_->setImage(assetImage(iconName_));
    connectTypeLabel_->setStringValue(QString::fromStdString(content.connectType));
    isCurrentDeviceView_->setVisible(content.isCurrentDevice);
    layoutSubviews();
    if (!content.timeText)
        return;
    connectTimerLabel_->setStringValue(QString::fromStdString(*content.timeText));
    layoutSubviews();
    if (const auto& timer = currentInfo->controlledTimeTimer) {
        // The counter keeps only the latest cell that shows it.
        QPointer<NowDeviceControllerUserCellView> weak(this);
        timer->callback = [weak](double seconds) {
            if (!weak)
                return;
            weak->connectTimerLabel_->setStringValue(
                QString::fromStdString(NowDeviceControllingListModel::timeText(seconds)));
            weak->layoutSubviews();
        };
    }
}

void NowDeviceControllerUserCellView::disconnect() {
    if (clickDisconnectCallBack)
        clickDisconnectCallBack(currentInfo);
}

void NowDeviceControllerUserCellView::layoutSubviews() {
    const int h = height();
    const QSize button = disconnectButton_->sizeHint();
    const int buttonWidth = std::min(80, button.width());
    const int buttonLeft = width() - 44 - buttonWidth;
    disconnectButton_->setGeometry(buttonLeft, (h - 22) / 2, buttonWidth, 22);
    imageView_->setGeometry(16, (h - 40) / 2, 40, 40);

    const int textLeft = 16 + 40 + 10;
    // The whole name is measured on its own: the label holds the shown text, which is set once per pass, so a
    // pass that changes nothing asks for no other.
    nameMeasure_->setStringValue(name_);
    const QSize name = nameMeasure_->sizeHint();
    // The tag is 28 wide unless its text needs more; it sits right of the name, and the name gives way so that
    // both stay left of the button.
    const int tagWidth = std::max(28, isCurrentDeviceLabel_->sizeHint().width() + 4);
    const int tagSpace = isCurrentDeviceView_->isHidden() ? 10 : 4 + tagWidth + 10;
    const int nameWidth = std::max(0, std::min(name.width(), buttonLeft - tagSpace - textLeft));
    nameLabel_->setGeometry(textLeft, 12, nameWidth, name.height());
    // A long name ends in an ellipsis instead of being cut.
    nameLabel_->setStringValue(
        nameWidth < name.width()
            ? QFontMetrics(nameLabel_->effectiveFont()).elidedText(name_, Qt::ElideRight, nameWidth)
            : name_);
    isCurrentDeviceView_->setGeometry(textLeft + nameWidth + 4, 12 + (name.height() - 16) / 2, tagWidth, 16);
    isCurrentDeviceLabel_->setGeometry(0, 0, tagWidth, 16);

    const QSize type = connectTypeLabel_->sizeHint();
    connectTypeLabel_->setGeometry(textLeft, h - 12 - type.height(), type.width(), type.height());
    const int gapLeft = textLeft + type.width() + 4;
    gapLine_->setGeometry(gapLeft, h - 12 - type.height() / 2 - 6, 1, 12);
    const QSize time = connectTimerLabel_->sizeHint();
    connectTimerLabel_->setGeometry(gapLeft + 1 + 4, h - 12 - time.height(), time.width(), time.height());
}
