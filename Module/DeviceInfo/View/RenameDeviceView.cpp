#include "Module/DeviceInfo/View/RenameDeviceView.h"

#include "Common/Log/Log.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/LocalKeyDownMonitor.h"
#include "Extension/AppFont.h"
#include "Module/DeviceInfo/RenameDeviceTextRules.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>

namespace {

CustomLabel* label(QWidget* parent, const QFont& font, Qt::Alignment alignment) {
    auto* made = new CustomLabel(parent);
    made->setTextFont(font);
    made->setTextColor(Colors::Black_85.color());
    made->setAlignment(alignment);
    return made;
}

} // namespace

RenameDeviceView::RenameDeviceView(const QString& name, QWidget* parent) : BaseView(parent) {
    setupViews();
    textInput_->setText(name);
    updateCountView();
    startLocalMonitor();
}

RenameDeviceView::~RenameDeviceView() {
    stopListen();
}

void RenameDeviceView::setupViews() {
    setFixedSize(392, 152);
    setLayerBackgroundColor(Colors::B500.color());
    title_ = label(this, appFont(13, QFont::DemiBold), Qt::AlignLeft);
    title_->setStringValue(QString::fromStdString(Localizable::Home::Computer::editDeviceName()));
    title_->setGeometry(20, 20, 352, 20);
    textInput_ = new QLineEdit(this);
    textInput_->setObjectName("renameField");
    textInput_->setFont(appFont(13));
    QPalette palette = textInput_->palette();
    palette.setColor(QPalette::Text, Colors::Black_85.color());
    textInput_->setPalette(palette);
    textInput_->setClearButtonEnabled(true);
    textInput_->setPlaceholderText(QString::fromStdString(Localizable::Alert::EditComputer::placeholder()));
    textInput_->setGeometry(20, 50, 352, 22);
    // The field takes any length: the counter and Save show the limit, so nothing typed, pasted or already held is
    // thrown away.
    QObject::connect(textInput_, &QLineEdit::textChanged, this, [this] { updateCountView(); });
    countTips_ = label(this, appFont(11), Qt::AlignLeft);
    countTips_->setStringValue(QString::fromStdString(
        Localizable::Home::Computer::editNameTips(std::to_string(RenameDeviceTextRules::kLimit))));
    countTips_->setGeometry(20, 78, 240, 16);
    countTitle_ = label(this, appFont(11), Qt::AlignRight);
    countTitle_->setObjectName("renameCounter");
    countTitle_->setGeometry(392 - 20 - 100, 78, 100, 16);
    confirmButton_ = CommonMainButton::make(this, CommonMainButtonType::main,
                                            QString::fromStdString(Localizable::Home::Computer::saveEdit()));
    confirmButton_->setObjectName("renameSave");
    confirmButton_->setGeometry(392 - 20 - 100, 152 - 20 - 22, 100, 22);
    cancelButton_ =
        CommonMainButton::make(this, CommonMainButtonType::secondary, QString::fromStdString(Localizable::Alert::no()));
    cancelButton_->setObjectName("renameCancel");
    cancelButton_->setGeometry(confirmButton_->x() - 8 - 72, 152 - 20 - 22, 72, 22);
    QObject::connect(confirmButton_, &QPushButton::clicked, this, [this] { clickConfirmButton(); });
    QObject::connect(cancelButton_, &QPushButton::clicked, this, [this] { clickCancelButton(); });
}

void RenameDeviceView::setName(const QString& name) {
    textInput_->setText(name);
    updateCountView();
}

void RenameDeviceView::startLocalMonitor() {
    Log::info("EditMyComputerNameView-startLocalMonitor");
    QPointer<RenameDeviceView> weak(this);
    localKeyboardMonitor_ = std::make_unique<LocalKeyDownMonitor>([weak](const QKeyEvent& event, QWidget* window) {
        if (!LocalKeyDownMonitor::isReturnKey(event))
            return;
        // A Return typed into another window is that window's.
        if (!weak || window != weak->window())
            return;
        const std::string text = weak->textInput_->text().toStdString();
        if (!text.empty() && RenameDeviceTextRules::count(text) <= RenameDeviceTextRules::kLimit) {
            Log::info("EditMyComputerNameView-receive enter");
            weak->clickConfirmButton();
        } else {
            Log::info("EditMyComputerNameView-textInput is empty or >= " +
                      std::to_string(RenameDeviceTextRules::kLimit));
        }
    });
}

void RenameDeviceView::stopListen() {
    Log::info("EditMyComputerNameView-stopLocalKeyboardMonitor");
    if (localKeyboardMonitor_) {
        Log::info("EditMyComputerNameView-has monitor");
        localKeyboardMonitor_.reset();
    }
}

void RenameDeviceView::updateCountView() {
    const std::string text = textInput_->text().toStdString();
    countTitle_->setStringValue(QString::fromStdString(RenameDeviceTextRules::counterText(text)));
    const std::string colour = RenameDeviceTextRules::counterColor(text);
    countTitle_->setTextColor(ColorAsset::named(colour.c_str()).color());
    const bool enabled = RenameDeviceTextRules::saveEnabled(text);
    confirmButton_->setDisable(!enabled);
    confirmButton_->setEnabled(enabled);
}

void RenameDeviceView::clickConfirmButton() {
    if (confirmButton_->isLoading() || textInput_->text().isEmpty())
        return;
    confirmButton_->startLoading();
    stopListen();
    if (confirm)
        confirm();
}

void RenameDeviceView::clickCancelButton() {
    stopListen();
    if (cancel)
        cancel();
}
