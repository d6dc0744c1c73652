#include "Module/Login/National/Controller/CodeInputViewController.h"

#include "Common/Tools/MyToast.h"
#include "Common/UI/BaseView.h"
#include "Extension/AppFont.h"
#include "Module/Login/National/View/CodeInput/CodeInputView.h"
#include "Module/Login/National/ViewModel/CodeInputViewModel.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/Animation.h"
#include "Ruvane/MacButton.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {

QLabel* label(QWidget* parent, int size, const QColor& colour) {
    auto* text = new QLabel(parent);
    text->setTextFormat(Qt::PlainText);
    text->setFont(appFont(size));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, colour);
    text->setPalette(palette);
    return text;
}

// The second-step page's root: the sign-in background picture scaled to fit.
class CodePageView final : public BaseView {
public:
    CodePageView() {
        setLayerBackgroundColor(Colors::B500.color());
        setMinimumSize(CodeInputViewController::kWidth, CodeInputViewController::kHeight);
        resize(CodeInputViewController::kWidth, CodeInputViewController::kHeight);
        background_ = assetImage("login_back_image");
    }

protected:
    void draw(QPainter& painter) override {
        BaseView::draw(painter);
        const QSize fitted = background_.size().scaled(size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                           background_);
    }

private:
    QPixmap background_;
};

} // namespace

CodeInputViewController::CodeInputViewController(std::shared_ptr<CodeInputViewModel> model)
    : viewModel_(model ? std::move(model) : CodeInputViewModel::make()) {
    setBackAnimate(true);
}

CodeInputViewController::~CodeInputViewController() = default;

void CodeInputViewController::loadView() {
    setView(new CodePageView);
}

void CodeInputViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QWidget* root = view();
    titleLabel_ = label(root, 20, Colors::color_code_Input_top_title.color());
    titleLabel_->setText(QString::fromStdString(Localizable::CodeVerify::title()));
    titleLabel_->adjustSize();
    titleLabel_->move(kLeft, 110);
    descTitleLabel_ = label(root, 14, Colors::color_code_Input_sub_title.color());
    descTitleLabel_->setText(QString::fromStdString(CodeInputViewModel::descriptionText()));
    descTitleLabel_->adjustSize();
    descTitleLabel_->move(kLeft, titleLabel_->geometry().bottom() + 1 + 12);
    codeInputView_ = new CodeInputView(6, root);
    codeInputView_->setGeometry(kLeft, descTitleLabel_->geometry().bottom() + 1 + 22, 316, 40);
    errorLabel_ = label(root, 14, Colors::color_code_Input_error_title.color());
    errorLabel_->setText(QString::fromStdString(Localizable::CodeVerify::codeIncorrect()));
    errorLabel_->adjustSize();
    errorLabel_->move(kLeft, codeInputView_->geometry().bottom() + 1 + kButtonGap);
    errorLabel_->hide();

    getCodeButton_ = new Ruvane::MacButton(root);
    getCodeButton_->setFont(appFont(14));
    getCodeButton_->setTitleColor(Colors::color_code_Input_re_get_title_noraml.color(),
                                  Ruvane::MacButton::State::normal);
    getCodeButton_->setTitleColor(Colors::color_code_Input_re_get_title_noraml.color(),
                                  Ruvane::MacButton::State::active);
    getCodeButton_->setTitleColor(Colors::color_code_Input_re_get_title_disable.color(),
                                  Ruvane::MacButton::State::disable);
    std::weak_ptr<CodeInputViewModel> model = viewModel_;
    getCodeButton_->addTarget(this, [model](Ruvane::MacButton&) {
        if (auto strong = model.lock())
            strong->didClickRetryButton();
    });

    backButton_ = new Ruvane::MacButton(root);
    backButton_->setImage(assetImage("icon-region-back-normal"), Ruvane::MacButton::State::normal,
                          Ruvane::ImagePosition::imageOnly);
    backButton_->setImage(assetImage("icon-region-back-hover"), Ruvane::MacButton::State::hover,
                          Ruvane::ImagePosition::imageOnly);
    backButton_->setImage(assetImage("icon-region-back-press"), Ruvane::MacButton::State::active,
                          Ruvane::ImagePosition::imageOnly);
    backButton_->setGeometry(108, 112, 24, 24);
    QPointer<CodeInputViewController> self(this);
    backButton_->addTarget(this, [self](Ruvane::MacButton&) {
        if (self)
            self->clickBackButton();
    });

    codeInputView_->inputChangeCallBack = [model] {
        if (auto strong = model.lock())
            strong->inputChanged();
    };
    codeInputView_->didCompleteInputCallBack = [model](const std::string& code) {
        if (auto strong = model.lock())
            strong->didCompleteInput(code);
    };
    viewModel_->onChange = [self] {
        if (self)
            self->update();
    };
    viewModel_->showError = [self](const Error& error) {
        if (self)
            self->myToast().showError(self->view(), error);
    };
    viewModel_->canSendCode = true;
    update();
}

void CodeInputViewController::viewDidAppear() {
    BaseViewController::viewDidAppear();
    if (codeInputView_ && !codeInputView_->codeInputs().empty())
        codeInputView_->codeInputs().front()->setFocus(Qt::OtherFocusReason);
    viewModel_->viewDidAppear();
}

void CodeInputViewController::update() {
    const bool enabled = viewModel_->isGetCodeButtonEnabled();
    const QString title = QString::fromStdString(viewModel_->getCodeButtonTitle());
    getCodeButton_->setTitle(title, enabled ? Ruvane::MacButton::State::normal : Ruvane::MacButton::State::disable);
    getCodeButton_->setEnabled(enabled);
    // The counting title changes within one state: the look is applied again.
    getCodeButton_->updateAppearance();
    getCodeButton_->resize(getCodeButton_->sizeHint());
    errorLabel_->setVisible(viewModel_->isShowingCodeError());
    // The resend button sits under the boxes, or under the error line while it shows.
    const bool underError = viewModel_->isShowingCodeError();
    const int top = underError ? errorLabel_->geometry().bottom() + 1 + kButtonGapBelowError
                               : codeInputView_->geometry().bottom() + 1 + kButtonGap;
    const QPoint to(kLeft - 2, top);
    // The error line coming or going slides the button; a countdown tick leaves it where it is headed.
    if (underError == buttonUnderError_) {
        if (!buttonSlide_ || !buttonSlide_->isRunning())
            getCodeButton_->move(to);
        return;
    }
    buttonUnderError_ = underError;
    if (buttonSlide_)
        buttonSlide_->cancel();
    const QPoint from = getCodeButton_->pos();
    QPointer<QWidget> button = getCodeButton_;
    buttonSlide_ = Ruvane::Animation::run(kSlideDuration, Ruvane::Timing::standard, {[button, from, to](double t) {
                                              if (button)
                                                  button->move(from + (to - from) * t);
                                          }});
    buttonSlide_->drawsIn(getCodeButton_);
}
