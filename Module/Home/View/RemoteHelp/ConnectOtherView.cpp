/*
 * Joins two input fields, a list of earlier codes, an error line and a help link to a
 * ConnectOtherViewModel. The connect button and the Return key both lead to connect, which hands
 * the two texts to the model; the model answers through the callbacks set in bindModel, which show
 * or hide the error and the loading box or close the window. layoutSubviews computes all
 * positions, and helpSlide_ runs it again on each step while the help link moves. The history list
 * follows the selected state of the button in the id field, so whatever hides the list must also
 * clear that state.
 */
#include "Module/Home/View/RemoteHelp/ConnectOtherView.h"

#include "BuildSettings.h"
#include "Common/Common/ProgramContext.h"
#include "Common/UI/BaseViewController.h"
#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/Home/View/RemoteHelp/RemoteCodeHistoryView.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpInputNumberFormatter.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpInputTextField.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpViewKit.h"
#include "Module/Home/ViewModel/ConnectOtherViewModel.h"
#include "Platform/Workspace.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/Fade.h"
#include "Ruvane/MacButton.h"

#include <QMouseEvent>
#include <QPointer>
#include <cmath>

namespace {

constexpr int kTitleToField = 20;
// Measured from the bottom of the first title, so it spans the id field too: 120 less the gap of
// 20 and the field's 60 leaves 40 above the second title.
constexpr int kTitleToTitle = 120;
constexpr int kFieldToError = 20;
constexpr int kErrorToHelp = 10;
// Counted from the password field and not from the error line, so the button stays put when an
// error appears.
constexpr int kFieldToButton = 93;
constexpr int kFieldToHistory = 10;
constexpr QSize kButtonSize{184, 48};

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

RemoteHelpInputTextField* field(QWidget* parent, const std::string& placeholder) {
    auto* made = new RemoteHelpInputTextField(parent);
    made->resize(ConnectOtherView::kFieldWidth, ConnectOtherView::kFieldHeight);
    made->setPlaceholderText(text(placeholder));
    // palette() gives a read-only reference, so a copy is changed and set back.
    QPalette p = made->palette();
    p.setColor(QPalette::PlaceholderText, Colors::N300.color());
    made->setPalette(p);
    // The placeholder in the regular weight, what is typed in the field's medium.
    const auto weigh = [made] {
        QFont font = made->font();
        font.setWeight(made->text().isEmpty() ? QFont::Normal : QFont::Medium);
        made->setFont(font);
    };
    // With the field itself as context, the connection ends when the field is deleted.
    QObject::connect(made, &QLineEdit::textChanged, made, weigh);
    // textChanged fires only on a change, so the weight for the empty field has to be set once by
    // hand.
    weigh();
    made->setValidator(new RemoteHelpInputNumberFormatter(ConnectOtherView::kMaxLength, made));
    return made;
}

// Without a current program or its workspace the click has no effect.
void openInBrowser(const QUrl& url) {
    auto program = ProgramContext::current();
    if (auto workspace = program ? program->workspace() : nullptr)
        workspace->openURL(url.toString().toStdString());
}

} // namespace

using RemoteHelpViewKit::label;

// An empty model is replaced by a fresh one, so model_ can be used without a null check.
ConnectOtherView::ConnectOtherView(QWidget* parent, std::shared_ptr<ConnectOtherViewModel> model)
    : BaseView(parent), openURL(openInBrowser), model_(model ? std::move(model) : ConnectOtherViewModel::make()) {
    setWantsLayer(true);
    // Must exist before setupUI, which ends in layoutSubviews and reads the slide's value there.
    // The callback may hold a plain this because the panel owns the slide.
    helpSlide_ = std::make_unique<Ruvane::Fade>([this](double) { layoutSubviews(); });
    setupUI();
    bindModel();
}

// Defined here because the header only declares Ruvane::Fade, and the unique_ptr needs the full
// type to delete it.
ConnectOtherView::~ConnectOtherView() = default;

void ConnectOtherView::setupUI() {
    const QFont title = appFont(24, QFont::DemiBold);
    sharedIdTitleLabel_ = label(this, title, Colors::N100.color(), Localizable::HomeView::RemoteHelp::remoteId());
    remoteIdInput_ = field(this, Localizable::HomeView::RemoteHelp::remoteIdPlaceholder());
    codeTitleLabel_ = label(this, title, Colors::N100.color(), Localizable::HomeView::RemoteHelp::remotePassword());
    remoteCodeInput_ = field(this, Localizable::HomeView::RemoteHelp::remotePasswordPlaceHoler());
    remoteCodeInput_->setEchoMode(QLineEdit::Password);
    errorLabel_ = label(this, appFont(16), Colors::D500.color(), Localizable::HomeView::RemoteHelp::remoteError());
    errorLabel_->hide();
    // Hidden and transparent both, so that the first showError fades in from zero.
    errorLabel_->setAlphaValue(0);

    getCodeHelp_ = new NSLabelClickableLinks(this);
    const QString tips = text(Localizable::HomeView::RemoteHelp::helpTips());
    Ruvane::TextAttributes look;
    look.font = appFont(16);
    look.foregroundColor = Colors::color_text_normal.color();
    look.link = Ruvane::Link{tips, QString::fromUtf8(BuildSettings::kCodeHelpURL)};
    getCodeHelp_->setAttributedStringValue(Ruvane::AttributedString(tips, look));
    getCodeHelp_->setClickableDelegate(this);

    connectButton_ = new MainButton(this);
    connectButton_->setTitle(text(Localizable::HomeView::RemoteHelp::connectRemote()),
                             Ruvane::MacButton::State::normal);
    // The size is fixed once here; layoutSubviews only moves the button.
    connectButton_->setFixedSize(kButtonSize);
    connectButton_->addTarget(this, &ConnectOtherView::clickConnectButton);

    // Last, so the list lies over the password title and field.
    historyView_ = new RemoteCodeHistoryView(this);
    historyView_->hide();
    historyView_->setAlphaValue(0);
    QPointer<ConnectOtherView> weak = this;
    historyView_->didClickHistory = [weak](const std::string& code) {
        if (!weak)
            return;
        weak->remoteIdInput_->setText(text(code));
        weak->remoteIdInput_->cleanButton()->show();
        weak->hideHistory();
    };
    // Called when the list has no codes left: an empty list must not stay open. The true passed on
    // means an empty history, as in HomeRemoteViewController::viewDidAppear, which passes the
    // result of empty().
    historyView_->historyIsEmpty = [weak] {
        if (!weak)
            return;
        weak->hideHistory();
        weak->remoteIdInput_->setHistoryButton(true);
    };

    remoteIdInput_->didClickHistoryButton = [weak](Ruvane::MacButton* button) {
        if (weak)
            weak->toggleHistory(button);
    };
    // Return in either field counts as a click on the button, and so is ignored while the button
    // is disabled.
    for (auto* input : {remoteIdInput_, remoteCodeInput_}) {
        input->didPressReturn = [weak] {
            if (weak && weak->connectButton_->isEnabled())
                weak->connect();
        };
    }
    setTabOrder(remoteIdInput_, remoteCodeInput_);
    layoutSubviews();
}

// Qt passes a Tab from a focused child up to its parents, which lets the panel answer for its
// fields. With two fields both directions lead to the same place, and returning true ends the
// search, so Tab does not go from a field to the button. Focus elsewhere follows Qt's usual order.
bool ConnectOtherView::focusNextPrevChild(bool next) {
    if (remoteIdInput_->hasFocus()) {
        remoteCodeInput_->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    if (remoteCodeInput_->hasFocus()) {
        remoteIdInput_->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return BaseView::focusNextPrevChild(next);
}

// The model is shared and can outlive the panel, so its callbacks hold a weak pointer and do
// nothing once the panel is gone. A second panel built on the same model would take these
// callbacks over.
void ConnectOtherView::bindModel() {
    QPointer<ConnectOtherView> weak = this;
    model_->hideError = [weak] {
        if (weak)
            weak->hideError();
    };
    model_->showError = [weak](const std::optional<std::string>& message) {
        if (weak)
            weak->showError(message);
    };
    model_->showLoading = [weak] {
        // The page is looked up at each call, since the panel may be created without a parent and
        // be placed on its page only later. With no page found, no loading box is shown.
        if (auto* host = weak ? weak->hostPage() : nullptr)
            host->showLoading();
    };
    model_->hideLoading = [weak] {
        if (auto* host = weak ? weak->hostPage() : nullptr)
            host->hideLoading();
    };
    model_->didConnect = [weak] {
        // The page's own window goes, wherever the page is shown.
        if (weak && weak->window())
            weak->window()->close();
    };
}

// Climbs from the panel to the nearest widget whose controller is a BaseViewController;
// controllers of another kind are passed over.
BaseViewController* ConnectOtherView::hostPage() const {
    for (const QWidget* widget = this; widget; widget = widget->parentWidget()) {
        if (auto* page = dynamic_cast<BaseViewController*>(Ruvane::ViewController::owning(widget)))
            return page;
    }
    return nullptr;
}

// Places everything from the top down, each position built on the one before. With titles 30 high,
// the id field starts at 50, the second title at 150, the password field at 200 and the button at
// 353.
void ConnectOtherView::layoutSubviews() {
    const int left = (width() - kFieldWidth) / 2;
    const auto place = [left](QWidget* view, int top) { RemoteHelpViewKit::place(view, left, top); };
    place(sharedIdTitleLabel_, 0);
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the row below
    // it.
    const int idTop = sharedIdTitleLabel_->geometry().bottom() + 1 + kTitleToField;
    remoteIdInput_->setGeometry(left, idTop, kFieldWidth, kFieldHeight);
    place(codeTitleLabel_, sharedIdTitleLabel_->geometry().bottom() + 1 + kTitleToTitle);
    const int codeTop = codeTitleLabel_->geometry().bottom() + 1 + kTitleToField;
    remoteCodeInput_->setGeometry(left, codeTop, kFieldWidth, kFieldHeight);
    const int fieldBottom = codeTop + kFieldHeight;
    // The error line starts at the fields' left edge but runs to the panel's right edge, giving
    // long messages more room than the field width.
    errorLabel_->setGeometry(left, fieldBottom + kFieldToError, width() - left,
                             errorLabel_->heightForWidth(width() - left));
    const int underFields = fieldBottom + kFieldToError;
    const int underError = errorLabel_->geometry().bottom() + 1 + kErrorToHelp;
    // At 0 the link takes the error line's own place, at 1 it sits below it. With the error line
    // at 280 and 20 high the ends are 280 and 310, so halfway is 295.
    place(getCodeHelp_, int(std::lround(Ruvane::lerp(underFields, underError, helpSlide_->value()))));
    connectButton_->move((width() - kButtonSize.width()) / 2, fieldBottom + kFieldToButton);
    historyView_->setGeometry(left, idTop + kFieldHeight + kFieldToHistory, kFieldWidth, historyView_->contentHeight());
    historyView_->raise();
}

// No message means the general error text; an empty message is shown as empty.
void ConnectOtherView::showError(const std::optional<std::string>& message) {
    errorLabel_->setStringValue(text(message.value_or(Localizable::HomeView::RemoteHelp::remoteError())));
    errorLabel_->show();
    errorLabel_->animateAlphaValue(1, kErrorFade, Ruvane::Timing::standard);
    showingError_ = true;
    layoutSubtreeIfNeeded();
    // Each step runs layoutSubviews, which measures the label again, so the link ends below the
    // new message however high that is.
    helpSlide_->animateTo(1, kErrorFade, Ruvane::Timing::standard);
}

// isShowingError turns false at once, while the label stays visible until its fade has ended and
// only then is hidden.
void ConnectOtherView::hideError() {
    QPointer<MyLabel> label = errorLabel_;
    errorLabel_->animateAlphaValue(0, kErrorFade, Ruvane::Timing::standard, [label] {
        if (label)
            label->hide();
    });
    showingError_ = false;
    layoutSubtreeIfNeeded();
    helpSlide_->animateTo(0, kErrorFade, Ruvane::Timing::standard);
}

void ConnectOtherView::showHistory() {
    // The number of codes may have changed since the last layout, so the height is taken afresh;
    // the position is kept.
    historyView_->setGeometry(historyView_->x(), historyView_->y(), kFieldWidth, historyView_->contentHeight());
    historyView_->show();
    historyView_->raise();
    historyView_->animateAlphaValue(1, kHistoryFade, Ruvane::Timing::standard);
}

// Hides at once, without a fade, and resets the alpha so that the next showHistory fades in from
// zero.
void ConnectOtherView::hideHistory() {
    // toggleHistory flips this state. Were it left selected after a pick from the list, the next
    // click would only deselect it, and the list would take two clicks to open.
    remoteIdInput_->historyButton()->setSelected(false);
    historyView_->setAlphaValue(0);
    historyView_->hide();
}

void ConnectOtherView::toggleHistory(Ruvane::MacButton* button) {
    if (!button)
        return;
    button->setSelected(!button->isSelected());
    if (button->isSelected())
        showHistory();
    else
        hideHistory();
}

void ConnectOtherView::clickConnectButton() {
    connect();
}

// Passes the texts on as typed, even when empty; judging them is left to the model. Inside this
// class the name hides QObject::connect, which must be written out in full.
void ConnectOtherView::connect() {
    model_->connect(remoteIdInput_->text().toStdString(), remoteCodeInput_->text().toStdString());
}

void ConnectOtherView::didClickLink(NSLabelClickableLinks&, const QString&, TextRange, const std::optional<QUrl>& url) {
    if (url && openURL)
        openURL(*url);
}

// A press gets here when it hits the panel's bare surface or a child that ignores it, so clicking
// beside the list closes it.
void ConnectOtherView::mousePressEvent(QMouseEvent* event) {
    BaseView::mousePressEvent(event);
    hideHistory();
}
