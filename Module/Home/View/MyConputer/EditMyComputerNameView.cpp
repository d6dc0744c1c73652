#include "Module/Home/View/MyConputer/EditMyComputerNameView.h"

#include "Common/Log/Log.h"
#include "Common/Popup/CommonPopupContentViewController.h"
#include "Common/Popup/PopupViewController.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/LocalKeyDownMonitor.h"
#include "Common/UI/TextFieldInsertionPoint.h"
#include "Extension/AppFont.h"
#include "Module/Home/ViewModel/EditMyComputerNameRules.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPointer>

namespace {

using State = Ruvane::MacButton::State;

QColor color(const std::string& asset) {
    return ColorAsset::named(asset.c_str()).color();
}

CustomLabel* hint(QWidget* parent, Qt::Alignment alignment) {
    auto* made = new CustomLabel(parent);
    made->setTextFont(appFont(12));
    made->setTextColor(color("color-edit-computer-name-input-holder"));
    made->setAlignment(alignment);
    return made;
}

Ruvane::MacButton* actionButton(QWidget* parent, const char* kind, const QString& title, bool disabledLook,
                                const char* objectName) {
    auto* button = new Ruvane::MacButton(parent);
    button->setObjectName(objectName);
    const std::string base = std::string("color-") + kind + "-button-";
    button->setBackgroundColor(color(base + "bg-normal"), State::normal);
    button->setBackgroundColor(color(base + "bg-hover"), State::hover);
    button->setBackgroundColor(color(base + "bg-click"), State::active);
    button->setTitleColor(color(base + "title-normal"), State::normal);
    if (disabledLook) {
        button->setBackgroundColor(color(base + "bg-disable"), State::disable);
        button->setTitleColor(color(base + "title-disable"), State::disable);
    }
    button->setTitle(title, State::normal);
    button->setButtonFont(appFont(13));
    button->setCornerRadius(4);
    return button;
}

// The name field: its insertion point in the sign-in field's colour, not the inverted text colour.
class EditNameField final : public QLineEdit {
public:
    explicit EditNameField(QWidget* parent)
        : QLineEdit(parent), insertionPoint_(*this, color("color-login-input-point-color")) {
        QObject::connect(this, &QLineEdit::textEdited, this, [this] { insertionPoint_.restartBlink(); });
        QObject::connect(this, &QLineEdit::cursorPositionChanged, this, [this] { insertionPoint_.restartBlink(); });
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        insertionPoint_.start();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        insertionPoint_.stop();
    }
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        insertionPoint_.paint(painter, cursorRect());
    }

private:
    TextFieldInsertionPoint insertionPoint_;
};

} // namespace

EditMyComputerNameView::EditMyComputerNameView(const QString& name, QWidget* parent) : BaseView(parent) {
    setupViews();
    textInput_->setText(name);
    updateInputState();
    startLocalMonitor();
}

EditMyComputerNameView::~EditMyComputerNameView() {
    // The pop-up may be closed by other means than the view's own buttons.
    localKeyboardMonitor_.reset();
}

void EditMyComputerNameView::setupViews() {
    setObjectName("editMyComputerNameView");
    setFixedSize(kWidth, kHeight);
    setLayerBackgroundColor(Colors::B500.color());
    // The pop-up's container casts it for the view (see CommonPopupView).
    QColor shadow = Colors::B000.color();
    shadow.setAlphaF(0.15f);
    setShadow(Ruvane::Shadow{shadow, QPointF(0, 4), 50});

    topBar_ = new CommonPopTopBar(this);
    topBar_->title()->setStringValue(QString::fromStdString(Localizable::Home::Computer::editDeviceName()));
    topBar_->delegate = this;
    topBar_->setGeometry(0, 0, kWidth, 32);

    textInputView_ = new BaseView(this);
    textInputView_->setCornerRadius(4);
    textInputView_->setLayerBackgroundColor(Colors::color_edit_computer_name_input_bg.color());
    textInputView_->setGeometry(20, 32 + 20, kWidth - 40, 36);
    textInput_ = new EditNameField(textInputView_);
    textInput_->setObjectName("editNameField");
    textInput_->setFrame(false);
    textInput_->setFont(appFont(13));
    textInput_->setTextMargins(12, 0, 0, 0);
    textInput_->setPlaceholderText(QString::fromStdString(Localizable::Alert::EditComputer::placeholder()));
    textInput_->setStyleSheet(QString("QLineEdit { background: transparent; color: %1; }")
                                  .arg(Colors::color_edit_computer_name_title.color().name(QColor::HexArgb)));
    QPalette palette = textInput_->palette();
    palette.setColor(QPalette::PlaceholderText, color("color-edit-computer-name-input-holder"));
    textInput_->setPalette(palette);
    textInput_->setGeometry(0, 0, textInputView_->width() - 34, 36);
    QObject::connect(textInput_, &QLineEdit::textChanged, this, [this] { updateInputState(); });

    cleanButton_ = new Ruvane::MacButton(textInputView_);
    cleanButton_->setObjectName("editNameClean");
    cleanButton_->setImage(assetImage("common_close_icon_normal"), State::normal, Ruvane::ImagePosition::imageOnly);
    cleanButton_->setImage(assetImage("common_close_icon_hover"), State::hover, Ruvane::ImagePosition::imageOnly);
    cleanButton_->setImage(assetImage("common_close_icon_active"), State::active, Ruvane::ImagePosition::imageOnly);
    cleanButton_->setGeometry(textInputView_->width() - 6 - 20, 8, 20, 20);
    cleanButton_->addTarget(this, [this](Ruvane::MacButton&) { clickDeleteButton(); });
    cleanButton_->hide();

    countTips_ = hint(this, Qt::AlignLeft);
    countTips_->setStringValue(QString::fromStdString(
        Localizable::Home::Computer::editNameTips(std::to_string(EditMyComputerNameRules::kLimit))));
    countTips_->setGeometry(22, textInputView_->geometry().bottom() + 1 + 5, 260, 17);
    countTitle_ = hint(this, Qt::AlignRight);
    countTitle_->setObjectName("editNameCounter");
    countTitle_->setStringValue("0/40");
    countTitle_->setGeometry(kWidth - 22 - 80, countTips_->y(), 80, 17);

    const int buttonsTop = countTips_->y() + 17 + 20;
    confirmButton_ = actionButton(this, "main", QString::fromStdString(Localizable::Home::Computer::saveEdit()), true,
                                  "editNameSave");
    confirmButton_->setGeometry(20, buttonsTop, 174, 32);
    confirmButton_->addTarget(this, [this](Ruvane::MacButton&) { clickConfirmButton(); });
    cancelButton_ =
        actionButton(this, "minor", QString::fromStdString(Localizable::Alert::no()), false, "editNameCancel");
    cancelButton_->setGeometry(kWidth - 20 - 174, buttonsTop, 174, 32);
    cancelButton_->addTarget(this, [this](Ruvane::MacButton&) { clickCancelButton(); });
}

void EditMyComputerNameView::startLocalMonitor() {
    Log::info("EditMyComputerNameView-startLocalMonitor");
    QPointer<EditMyComputerNameView> weak(this);
    localKeyboardMonitor_ = std::make_unique<LocalKeyDownMonitor>([weak](const QKeyEvent& event, QWidget* window) {
        if (!LocalKeyDownMonitor::isReturnKey(event))
            return;
        // A Return typed into another window is that window's.
        if (weak && window != weak->window())
            return;
        if (weak && !EditMyComputerNameRules::returnConfirms(weak->textInput_->text().toStdString())) {
            Log::info("EditMyComputerNameView-textInput >= 40");
            return;
        }
        Log::info("EditMyComputerNameView-receive enter");
        if (!weak)
            return;
        weak->stopListen();
        if (weak->confirm)
            weak->confirm();
    });
}

void EditMyComputerNameView::stopListen() {
    Log::info("EditMyComputerNameView-stopLocalKeyboardMonitor");
    if (localKeyboardMonitor_) {
        Log::info("EditMyComputerNameView-has monitor");
        localKeyboardMonitor_.reset();
    }
}

void EditMyComputerNameView::updateInputState() {
    const auto s = EditMyComputerNameRules::state(textInput_->text().toStdString());
    cleanButton_->setVisible(!s.cleanHidden);
    countTitle_->setStringValue(QString::fromStdString(s.counterText));
    countTitle_->setTextColor(color(s.counterColor));
    textInputView_->setBorder(color(s.borderColor), s.borderWidth);
    confirmButton_->setEnabled(s.confirmEnabled);
}

void EditMyComputerNameView::clickDeleteButton() {
    textInput_->setText("");
    updateInputState();
}

void EditMyComputerNameView::clickConfirmButton() {
    stopListen();
    if (confirm)
        confirm();
}

bool EditMyComputerNameView::dismissFromPopup() {
    stopListen();
    for (QWidget* w = this; w; w = w->parentWidget()) {
        if (auto* content = dynamic_cast<CommonPopupContentViewController*>(Ruvane::ViewController::owning(w))) {
            content->dismiss();
            content->input.reset();
            return true;
        }
        if (auto* popup = dynamic_cast<PopupViewController*>(Ruvane::ViewController::owning(w))) {
            popup->dismiss();
            return true;
        }
    }
    return false;
}

void EditMyComputerNameView::popTopBarDidClickClose() {
    (void)dismissFromPopup();
}

void EditMyComputerNameView::clickCancelButton() {
    QPointer<EditMyComputerNameView> weak(this);
    auto after = cancel;
    if (dismissFromPopup() && after)
        after();
}

void EditMyComputerNameView::focusTextInput() {
    // The pop-up's window takes the typing.
    textInput_->window()->activateWindow();
    textInput_->setFocus(Qt::OtherFocusReason);
    textInput_->deselect();
    textInput_->setCursorPosition(int(textInput_->text().size()));
}
