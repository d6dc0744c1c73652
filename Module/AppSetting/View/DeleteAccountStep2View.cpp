/*
 * Builds the step where a code is requested and typed, a confirmation is ticked and the deletion
 * is started. The input handlers write to the view model or call it, and refresh() then sets the
 * controls from what the model answers. The address notice is the exception: it is filled once, in
 * the constructor. The view registers no observer with the model, so a change that starts
 * elsewhere appears only when refresh() is called from outside. Hiding the view is reported to the
 * model through step2Disappeared().
 */
#include "Module/AppSetting/View/DeleteAccountStep2View.h"

#include "Extension/AppFont.h"
#include "Extension/RotatingImageView.h"
#include "Module/AppSetting/View/SettingStyle.h"
#include "Module/AppSetting/ViewModel/DeleteAccountViewModel.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel* textLabel(const std::string& text, int size, QFont::Weight weight, const char* color, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(appFont(size, weight));
    label->setStyleSheet("color:" + assetColorName(color) + ";background:transparent;");
    return label;
}

// Alpha runs from 0 to 255 here, so 64 is about a quarter opaque.
const QString kDimmed = "rgba(0,0,0,64)";
// A regular circular indicator (32 pt) at 0.4 of its size, one turn a second.
constexpr int kSpinnerSide = 13;
constexpr double kSpinnerTurn = 1.0;

} // namespace

DeleteAccountStep2View::DeleteAccountStep2View(DeleteAccountViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(0);
    column->addWidget(
        textLabel(Localizable::Velkor::Account::Delete::Alert::title(), 17, QFont::DemiBold, "Black_90", this));
    column->addSpacing(8);
    column->addWidget(
        textLabel(Localizable::Velkor::Account::Delete::Step2::text1(), 14, QFont::DemiBold, "Black_90", this));
    column->addSpacing(10);

    auto* box = new QFrame(this);
    box_ = box;
    box->setObjectName("codeBox");
    box->setFixedSize(456, 242);
    // Limited by object name so that the labels inside, which are frames too, do not get a border
    // of their own.
    box->setStyleSheet("#codeBox{background:" + assetColorName("Black_2") + ";border:1px solid " +
                       assetColorName("Black_6") + ";border-radius:6px;}");
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(10, 10, 10, 10);
    boxColumn->setSpacing(0);

    // The address is escaped: it comes from the service.
    const auto notice = viewModel_.emailNotice();
    notice_ = new QLabel(box);
    notice_->setWordWrap(true);
    notice_->setFont(appFont(13));
    notice_->setStyleSheet("color:" + assetColorName("Black_60") + ";background:transparent;");
    // The parts are escaped one by one so that the span around the address stays markup while a
    // character such as < in the address is shown as text. Without an address, the prefix alone is
    // the whole notice and the suffix is not used.
    if (notice.address)
        notice_->setText(QString::fromStdString(notice.prefix).toHtmlEscaped() + "<span style=\"color:#3A7BFC\">" +
                         QString::fromStdString(*notice.address).toHtmlEscaped() + "</span>" +
                         QString::fromStdString(notice.suffix).toHtmlEscaped());
    else
        notice_->setText(QString::fromStdString(notice.prefix).toHtmlEscaped());
    // Set explicitly because the text is always escaped. Under automatic detection, a notice
    // without tags could be taken for plain text and show its escapes as written.
    notice_->setTextFormat(Qt::RichText);
    notice_->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so eventFilter() watches for the mouse release. The whole
    // notice reacts, not just the coloured address.
    notice_->installEventFilter(this);
    boxColumn->addWidget(notice_);
    boxColumn->addSpacing(32);
    boxColumn->addWidget(
        textLabel(Localizable::Velkor::Account::Delete::Step2::Code::title(), 14, QFont::Normal, "Black_90", box));
    boxColumn->addSpacing(8);

    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(8);
    code_ = new QLineEdit(box);
    code_->setFixedSize(180, 22);
    code_->setPlaceholderText(QString::fromStdString(Localizable::code()));
    // No label names the field; its placeholder says what goes in.
    code_->setAccessibleName(code_->placeholderText());
    code_->setText(QString::fromStdString(viewModel_.verificationCode.value()));
    // Connected after the initial text is set, so filling the field does not write back to the
    // model. refresh() never touches the field's text, so calling it on every edit neither loops
    // nor moves the cursor.
    connect(code_, &QLineEdit::textChanged, this, [this](const QString& text) {
        viewModel_.verificationCode = text.toStdString();
        refresh();
    });
    send_ = new QPushButton(box);
    send_->setFixedSize(112, 22);
    send_->setFont(appFont(13));
    connect(send_, &QPushButton::clicked, this, [this] {
        viewModel_.sendCode();
        refresh();
    });
    codeRow->addWidget(code_);
    codeRow->addWidget(send_);
    codeRow->addStretch();
    boxColumn->addLayout(codeRow);
    boxColumn->addSpacing(12);

    // The face is the box image and the sentence, which wraps inside the box rather than running past its edge.
    confirm_ = new QPushButton(box);
    confirm_->setFlat(true);
    // A tick box to assistive technology: its sentence names it, the model's answer checks it.
    confirm_->setCheckable(true);
    confirm_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The button has no text of its own; this layout places the image and the sentence inside it.
    auto* face = new QHBoxLayout(confirm_);
    face->setContentsMargins(0, 0, 0, 0);
    face->setSpacing(8);
    confirmImage_ = new QLabel(confirm_);
    // Both labels let the mouse through, so a click on the image or the sentence lands on the
    // button beneath.
    confirmImage_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    confirmText_ = new QLabel(QString::fromStdString(Localizable::Velkor::Account::Delete::Step2::text3()), confirm_);
    confirmText_->setTextFormat(Qt::PlainText);
    confirmText_->setWordWrap(true);
    confirmText_->setFont(appFont(12));
    confirmText_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    confirm_->setAccessibleName(confirmText_->text());
    face->addWidget(confirmImage_, 0, Qt::AlignVCenter);
    face->addWidget(confirmText_, 1);
    // Every way the tick turns (a click, Space, assistive technology's toggle) reaches the model; the model's
    // answer is what the tick then shows.
    connect(confirm_, &QPushButton::toggled, this, [this](bool checked) {
        // refresh() calls setChecked(), which emits toggled again when the tick changes. By then
        // the tick equals the model's value, and this return ends the recursion.
        if (checked == viewModel_.hasConfirmedInformation.value())
            return;
        // During a deletion the model is left as it is. If it holds true and the tick is turned
        // off, refresh() puts the tick back on, and the second signal stops at the comparison
        // above.
        if (!viewModel_.isDeleting.value())
            viewModel_.hasConfirmedInformation = checked;
        refresh();
    });
    boxColumn->addWidget(confirm_);
    boxColumn->addStretch();
    column->addWidget(box);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    back_ = new QPushButton(QString::fromStdString(Localizable::Alert::no()), this);
    back_->setFixedSize(72, 25);
    back_->setFont(appFont(13));
    // Only the step in the model changes here; the view does not switch pages itself.
    connect(back_, &QPushButton::clicked, this, [this] { viewModel_.currentStep = DeleteAccountStep::step1; });
    delete_ = new QPushButton(QString::fromStdString(Localizable::delete_()), this);
    delete_->setFixedSize(72, 25);
    delete_->setFont(appFont(13));
    // A small white activity ring over the button while the deletion runs.
    deleteSpinner_ = new RotatingImageView(delete_);
    deleteSpinner_->setPixmap(assetImage("icon_wallpaper_restart_loading")
                                  .scaled(kSpinnerSide, kSpinnerSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The ring is in no layout, so it is centred by hand: (72 - 13) / 2 gives 29 and (25 - 13) / 2
    // gives 6 in whole pixels. The 72 and 25 repeat the button's fixed size and must change with
    // it.
    deleteSpinner_->setGeometry((72 - kSpinnerSide) / 2, (25 - kSpinnerSide) / 2, kSpinnerSide, kSpinnerSide);
    deleteSpinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    deleteSpinner_->hide();
    // canDelete() is asked again at the moment of the click, and the refresh follows whether or
    // not the deletion was started.
    connect(delete_, &QPushButton::clicked, this, [this] {
        if (viewModel_.canDelete())
            viewModel_.confirmDeletion();
        refresh();
    });
    buttons->addWidget(back_);
    buttons->addWidget(delete_);
    auto* row = new QWidget(this);
    row->setFixedHeight(60);
    row->setLayout(buttons);
    column->addWidget(row);
    refresh();
}

// Uses the controls without null checks, so it may first run once the constructor has created them
// all. The handlers connected earlier fire only on later changes.
void DeleteAccountStep2View::refresh() {
    const bool deleting = viewModel_.isDeleting.value();
    const bool counting = viewModel_.isCountingDown.value();
    code_->setEnabled(!deleting);
    send_->setText(QString::fromStdString(viewModel_.sendButtonTitle()));
    send_->setEnabled(viewModel_.canSendCode());
    // A countdown or a deletion dims the text, but only a countdown also fades the fill and
    // border. While deleting without a countdown, the text is dimmed on a white fill with border
    // alpha 33; while counting, the fill has alpha 128 and the border 15.
    send_->setStyleSheet(QString("QPushButton{color:%1;background:%2;border:1px solid rgba(0,0,0,%3);"
                                 "border-radius:5px;}")
                             .arg(counting || deleting ? kDimmed : assetColorName("Black_85"),
                                  counting ? "rgba(255,255,255,128)" : "white", counting ? "15" : "33"));
    confirm_->setEnabled(!deleting);
    // When this changes the tick, the toggled handler runs at once and returns, because the tick
    // now matches the model.
    confirm_->setChecked(viewModel_.hasConfirmedInformation.value());
    confirmImage_->setPixmap(assetImage(viewModel_.hasConfirmedInformation.value() ? "icon_login_checkbox_on_normal"
                                                                                   : "icon_login_checkbox_off_normal"));
    confirm_->setStyleSheet("QPushButton{border:none;background:transparent;}");
    confirmText_->setStyleSheet(
        QString("color:%1;background:transparent;").arg(deleting ? kDimmed : assetColorName("Black_60")));
    back_->setEnabled(!deleting);
    back_->setStyleSheet(QString("QPushButton{color:%1;background:white;border:1px solid %2;border-radius:5px;}")
                             .arg(deleting ? kDimmed : assetColorName("Black_85"),
                                  deleting ? "rgba(0,0,0,15)" : assetColorName("Black_15")));
    // Asked once, so the enabled flag and the colours below rest on the same answer.
    const bool usable = viewModel_.canDelete();
    // Drawn dimmed, it does nothing, and says so.
    delete_->setEnabled(!deleting && usable);
    // The title is emptied while deleting so that the ring is not drawn over it, and comes back on
    // the first refresh afterwards.
    delete_->setText(deleting ? QString() : QString::fromStdString(Localizable::delete_()));
    deleteSpinner_->setVisible(deleting);
    if (deleting)
        deleteSpinner_->startInfiniteRotation(kSpinnerTurn, true);
    else
        deleteSpinner_->stopInfiniteRotation();
    // There are three looks: a gradient while deleting, solid blue when usable, and dimmed text on
    // white otherwise. The gradient is chosen first, so a running deletion does not look dimmed
    // although the button is disabled.
    delete_->setStyleSheet(
        deleting ? QString("QPushButton{border:none;border-radius:6px;background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
                           "stop:0 #3480E3,stop:1 #0B66DD);}")
                 : QString("QPushButton{color:%1;background:%2;border:1px solid %3;border-radius:6px;}")
                       .arg(usable ? "white" : kDimmed, usable ? "#007AFF" : "white", assetColorName("Black_6")));
}

// Qt also sends hide events when a parent is hidden, and may send them when the window is
// minimised, so the model can get this call more than once in the life of the view.
void DeleteAccountStep2View::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    viewModel_.step2Disappeared();
}

bool DeleteAccountStep2View::eventFilter(QObject* watched, QEvent* event) {
    if (watched == notice_ && event->type() == QEvent::MouseButtonRelease) {
        // Strict parsing makes the URL invalid when the address holds a character not allowed
        // there, such as a space, and nothing is opened. An empty address needs its own test,
        // because the bare scheme can still parse as valid.
        const QUrl url("mailto:" + QString::fromStdString(viewModel_.userEmail), QUrl::StrictMode);
        if (url.isValid() && !viewModel_.userEmail.empty())
            QDesktopServices::openUrl(url);
        // The release is consumed even when no mail program was opened; other events take the
        // normal path below.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
