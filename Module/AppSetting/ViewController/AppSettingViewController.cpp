#include "Module/AppSetting/ViewController/AppSettingViewController.h"

#include "Common/Log/Log.h"
#include "Common/UI/Alerts.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/BaseWindow.h"
#include "Common/UI/DeclarativeWrapperViewController.h"
#include "Module/AppSetting/View/DeleteAccountView.h"
#include "Module/AppSetting/ViewController/ModalInputBlock.h"
#include "Module/AppSetting/ViewModel/AppSettingViewModel.h"
#include "Module/AppSetting/ViewModel/DeleteAccountFlow.h"
#include "Module/AppSetting/ViewModel/DeleteAccountViewModel.h"
#include "Resources/AssetImage.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

namespace {

// Over the steps' 20-point top padding, where nothing takes a click.
constexpr int kDeleteAccountTitleStrip = 20;

std::function<void()>& logoutHook() {
    static std::function<void()> hook;
    return hook;
}

// The deletion window's close: the window's own delegate, so a close from outside ends the session too.
class DeleteAccountWindowDelegate final : public BaseWindowDelegate {
public:
    explicit DeleteAccountWindowDelegate(std::function<void()> closed) : closed_(std::move(closed)) {}
    void windowWillClose(BaseWindow&) override { closed_(); }

private:
    std::function<void()> closed_;
};

} // namespace

void AppSettingViewController::setLogout(std::function<void()> logout) {
    logoutHook() = std::move(logout);
}

AppSettingViewController::AppSettingViewController() : appSettingModel_(std::make_shared<AppSettingViewModel>()) {}

AppSettingViewController::~AppSettingViewController() {
    closeDeleteAccountWindow();
}

void AppSettingViewController::loadView() {
    BaseViewController::loadView();
    QPointer<AppSettingViewController> self(this);
    appSettingModel_->onShowDeleteAccountWindow = [self] {
        if (self)
            self->showDeleteAccountWindow();
    };
    auto model = appSettingModel_;
    appSettingView_ =
        new DeclarativeHostingView<AppSettingSwiftUIView>([model] { return new AppSettingSwiftUIView(model); });
    view()->setFixedSize(pageSize(appSettingView_->hostingView()->fittingSize()));
    appSettingView_->setParent(view());
    appSettingView_->setGeometry(view()->rect());
    appSettingView_->show();
}

QSize AppSettingViewController::pageSize(QSize fitting) {
    // At least the page's own 494 × 247, grown to what the rows need on this system's fonts, and never past the
    // window's 921 × 680.
    return QSize(std::clamp(fitting.width(), kWidth, kMaximumWidth),
                 std::clamp(fitting.height(), kHeight, kMaximumHeight));
}

void AppSettingViewController::showDeleteAccountWindow() {
    if (deleteAccountWindow_) {
        deleteAccountWindow_->activateWindow();
        return;
    }
    auto viewModel = std::make_shared<DeleteAccountViewModel>();
    QPointer<AppSettingViewController> self(this);
    DeleteAccountFlow::Presenter presenter;
    presenter.endModalSession = [self] {
        if (self)
            self->endDeleteAccountModalSession();
    };
    presenter.resumeModalSession = [self] {
        if (self)
            self->resumeDeleteAccountModalSession();
    };
    presenter.closeWindow = [self] {
        if (self)
            self->closeDeleteAccountWindow();
    };
    // The sign-out closes every user window; the deletion window's block must be gone first.
    presenter.logout = [self] {
        if (self)
            self->closeDeleteAccountWindow();
        if (logoutHook())
            logoutHook()();
    };
    // Alerts belong to the deletion window, whichever window happens to be active.
    presenter.showAlert = [self](const std::string& message, const std::string& text, const std::string& button,
                                 std::function<void()> done) {
        QWidget* window = self ? static_cast<QWidget*>(self->deleteAccountWindow_.data()) : nullptr;
        if (!window && self)
            window = self->view()->window();
        showAlert(window, QString::fromStdString(message), QString::fromStdString(text),
                  assetImage("icon_alert_warning"), {QString::fromStdString(button)}, [done](int) { done(); });
    };
    flow_ = std::make_shared<DeleteAccountFlow>(std::move(presenter));
    flow_->attach(viewModel);

    auto content =
        std::make_shared<DeclarativeWrapperViewController<DeleteAccountView>>(new DeleteAccountView(viewModel));
    auto* window =
        new BaseWindow(Ruvane::Rect(0, 0, DeleteAccountView::kWidth, DeleteAccountView::kHeight), BaseWindow::titled);
    // Kept above the Settings window, as a modal panel is. Its title bar is see-through and carries no buttons: a
    // window manager given a title bar would add its own, so the window draws none and its top strip moves it.
    window->setParent(view()->window(), Qt::Dialog | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setStyleSheet("background:white;");
    QWidget* page = content->view();
    page->setParent(window);
    page->setGeometry(window->rect());
    page->show();
    auto* titleStrip = new BaseView(window);
    titleStrip->setCanMoveWindow(true);
    titleStrip->setGeometry(0, 0, window->width(), kDeleteAccountTitleStrip);
    titleStrip->show();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, window, [viewModel] { viewModel->cancelOperation(); });
    deleteAccountContent_ = content;
    auto* delegate = new DeleteAccountWindowDelegate([self] {
        if (self && self->deleteAccountWindow_)
            self->closeDeleteAccountWindow();
    });
    window->setDelegate(delegate);
    connect(window, &QObject::destroyed, [delegate] { delete delegate; });
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    deleteAccountWindow_ = window;
    window->show();
    window->raise();
    window->activateWindow();
    resumeDeleteAccountModalSession();
}

void AppSettingViewController::resumeDeleteAccountModalSession() {
    if (deleteAccountWindow_ && !modalSession_)
        modalSession_ = std::make_unique<ModalInputBlock>(deleteAccountWindow_);
}

void AppSettingViewController::endDeleteAccountModalSession() {
    modalSession_.reset();
}

void AppSettingViewController::closeDeleteAccountWindow() {
    modalSession_.reset();
    if (QPointer<BaseWindow> window = deleteAccountWindow_) {
        deleteAccountWindow_ = nullptr;
        window->setDelegate(nullptr);
        window->close();
    }
    deleteAccountContent_.reset();
}
