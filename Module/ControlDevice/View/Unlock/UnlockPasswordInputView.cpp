#include "Module/ControlDevice/View/Unlock/UnlockPasswordInputView.h"

#include "Extension/QtHexColor.h"
#include "Module/ControlDevice/View/Unlock/UnlockPasswordFilter.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacButton.h"

#include <QLineEdit>
#include <QPointer>
#include <utility>

using Ruvane::MacButtonState;

namespace {

QLineEdit* makeField(QWidget* parent, QLineEdit::EchoMode mode) {
    auto* field = new QLineEdit(parent);
    field->setEchoMode(mode);
    field->setFrame(false);
    field->setGeometry(0, 0, UnlockPasswordInputView::kWidth, UnlockPasswordInputView::kHeight);
    // The rounded bezel: a white field inside a light line, which marks it on the white sheet.
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: black; border: 1px solid %1; border-radius: 5px; }")
            .arg(Colors::N400.color().name()));
    field->setTextMargins(UnlockPasswordInputView::kTextLeft, 0,
                          UnlockPasswordInputView::kWidth - UnlockPasswordInputView::kTextRight, 0);
    return field;
}

} // namespace

UnlockPasswordInputView::UnlockPasswordInputView(QWidget* parent)
    : BaseView(parent), normalTextFiled_(makeField(this, QLineEdit::Normal)),
      secureTextFiled_(makeField(this, QLineEdit::Password)), eyeButton_(new Ruvane::MacButton(this)) {
    setFixedSize(kWidth, kHeight);
    setLayerBackgroundColor(QColor(Qt::white));
    setCornerRadius(5);
    setBorder(QColor(Qt::white), 1);
    normalTextFiled_->hide();
    eyeButton_->setCornerRadius(4);
    eyeButton_->setGeometry(kWidth - 4 - 30, 2, 30, 20);
    eyeButton_->setImage(assetImage("control_icon_eye_close"), MacButtonState::normal,
                         Ruvane::ImagePosition::imageOnly);
    eyeButton_->setBackgroundColor(hexColor(u"#E9ECF1"), MacButtonState::hover);
    eyeButton_->setBackgroundColor(hexColor(u"#E0E4EA"), MacButtonState::active);
    eyeButton_->updateAppearance();
    eyeButton_->addTarget(this, &UnlockPasswordInputView::changeStackTex);
    eyeButton_->raise();
    // Only the user's own edits are checked: the eye carries the text across as it is, never changing it.
    connect(normalTextFiled_, &QLineEdit::textEdited, this, [this] { textDidChange(normalTextFiled_); });
    connect(secureTextFiled_, &QLineEdit::textEdited, this, [this] { textDidChange(secureTextFiled_); });
}

QString UnlockPasswordInputView::password() const {
    return normalTextFiled_->isHidden() ? secureTextFiled_->text() : normalTextFiled_->text();
}

void UnlockPasswordInputView::textDidChange(QLineEdit* field) {
    const std::u16string text = field->text().toStdU16String();
    const std::u16string kept = UnlockPasswordFilter::filtered(text, field == normalTextFiled_);
    if (kept != text)
        field->setText(QString::fromStdU16String(kept));
}

void UnlockPasswordInputView::changeStackTex() {
    QLineEdit* shown = isUseSecure_ ? secureTextFiled_ : normalTextFiled_;
    QLineEdit* hidden = isUseSecure_ ? normalTextFiled_ : secureTextFiled_;
    shown->show();
    hidden->hide();
    shown->setText(hidden->text());
    eyeButton_->setImage(assetImage(isUseSecure_ ? "control_icon_eye_close" : "control_icon_eye"),
                         MacButtonState::normal, Ruvane::ImagePosition::imageOnly);
    eyeButton_->updateAppearance();
    shown->setFocus(Qt::OtherFocusReason);
    eyeButton_->raise();
    QPointer<QLineEdit> field(shown);
    DispatchQueue::main().async([field] {
        if (field && field->hasFocus())
            field->end(false);
    });
    isUseSecure_ = !isUseSecure_;
}

UnlockPasswordInputView::~UnlockPasswordInputView() {
    restoreInputSource();
}

void UnlockPasswordInputView::showEvent(QShowEvent* event) {
    BaseView::showEvent(event);
    secureTextFiled_->setFocus(Qt::OtherFocusReason);
    if (!inWindow_) {
        inWindow_ = true;
        selectABCInputSource();
    }
}

void UnlockPasswordInputView::hideEvent(QHideEvent* event) {
    BaseView::hideEvent(event);
    restoreInputSource();
}

void UnlockPasswordInputView::selectABCInputSource() {
    auto sources = InputSource::shared();
    if (!sources)
        return;
    if (auto current = sources->current())
        previousInputSource_ = std::move(current);
    for (const auto& source : sources->enabled()) {
        if (source.identifier == kABCInputSource) {
            sources->select(source);
            return;
        }
    }
}

void UnlockPasswordInputView::restoreInputSource() {
    if (!inWindow_)
        return;
    inWindow_ = false;
    auto previous = std::exchange(previousInputSource_, std::nullopt);
    if (!previous)
        return;
    if (auto sources = InputSource::shared())
        sources->select(*previous);
}
