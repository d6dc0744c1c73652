/*
 * Puts the hosted page view on a white root with a background picture and connects the model to
 * the window. The model reaches the page through three callbacks set in viewDidLoad(): a toast,
 * the window to present a sign-in over, and the failure alert. Each one checks that the controller
 * still exists before using it, because the model is shared and can outlive the page. The page
 * view is made through a factory that holds the model weakly, and its links are opened by
 * openWebPage().
 */
#include "Module/Login/Velkor/Controller/VelkorLoginViewController.h"

#include "Common/Common/ProgramContext.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/Alerts.h"
#include "Module/Login/Velkor/ViewModel/VelkorLoginViewModel.h"
#include "Platform/Workspace.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/View.h"

#include <QPainter>
#include <QPointer>
#include <QUrl>

namespace {

// The page's root: white, with the background picture scaled to fit and centred behind everything.
class LoginBackgroundView final : public Ruvane::View {
public:
    LoginBackgroundView() {
        setWantsLayer(true);
        setLayerBackgroundColor(QColor(Qt::white));
        background_ = assetImage("login_back_image");
        // The start window takes its size from the page on top.
        setMinimumSize(VelkorLoginViewController::kWidth, VelkorLoginViewController::kHeight);
        resize(VelkorLoginViewController::kWidth, VelkorLoginViewController::kHeight);
    }

protected:
    void draw(QPainter& painter) override {
        Ruvane::View::draw(painter);
        if (background_.isNull())
            return;
        // Fits the whole picture without cropping, and the white layer shows in what is left over.
        // A 1280 by 720 picture in a 640 by 480 view is drawn at 640 by 360 with 60 free above and
        // below.
        const QSize fitted = background_.size().scaled(size(), Qt::KeepAspectRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                           background_);
    }

public:
    // Kept on the root's four edges.
    void pin(QWidget* content) {
        // Lays the content out at once rather than waiting for the next layout pass. The pointer
        // is guarded, so content deleted later is simply skipped.
        pinned_ = content;
        layoutSubviews();
    }
    void layoutSubviews() override {
        if (pinned_)
            pinned_->setGeometry(rect());
    }

private:
    QPixmap background_;
    QPointer<QWidget> pinned_;
};

// Appends the path to the site's base address. An invalid result, no current program or no
// workspace ends the call silently.
void openWebPage(const QString& path) {
    const QUrl url(QString::fromStdString(Environment::webSiteURL()) + path);
    if (!url.isValid())
        return;
    auto program = ProgramContext::current();
    if (auto workspace = program ? program->workspace() : nullptr)
        workspace->openURL(url.toString().toStdString());
}

} // namespace

VelkorLoginViewController::VelkorLoginViewController(std::shared_ptr<VelkorLoginViewModel> model)
    : viewModel_(model ? std::move(model) : VelkorLoginViewModel::make()) {}

VelkorLoginViewController::~VelkorLoginViewController() = default;

// Creates the hosting view on the first call and returns the same one afterwards. The factory
// gives no page view if the model has gone by the time it runs.
DeclarativeHostingView<VelkorLoginView>* VelkorLoginViewController::velkorLoginView() {
    if (!velkorLoginView_) {
        std::weak_ptr<VelkorLoginViewModel> model = viewModel_;
        velkorLoginView_ = new DeclarativeHostingView<VelkorLoginView>([model]() -> VelkorLoginView* {
            auto strong = model.lock();
            return strong ? new VelkorLoginView(strong, openWebPage) : nullptr;
        });
    }
    return velkorLoginView_;
}

void VelkorLoginViewController::loadView() {
    setView(new LoginBackgroundView);
}

void VelkorLoginViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto* hosting = velkorLoginView();
    // Giving a widget a new parent hides it, so show() has to come after setParent().
    hosting->setParent(view());
    hosting->show();
    if (auto* root = dynamic_cast<LoginBackgroundView*>(view()))
        root->pin(hosting);
    viewModel_->pageDidLoad();

    QPointer<VelkorLoginViewController> self(this);
    viewModel_->showToast = [self](const std::string& text) {
        if (self)
            self->myToast().showToast(QString::fromStdString(text), std::nullopt, self->view(), true,
                                      ToastLevel::noIcon, 1, kToastOffset, true);
    };
    // Answers with nothing while the page is not inside a real window; a root view that is its own
    // window counts as not being in one. The presenter guards the window separately, since it may
    // be called after that window was destroyed.
    viewModel_->presentingWindow = [self]() -> std::optional<SignInPresenter> {
        if (!self || !self->isViewLoaded())
            return std::nullopt;
        QPointer<QWidget> window = self->view()->window();
        if (!window || !window->isWindow() || window == self->view())
            return std::nullopt;
        return SignInPresenter{[window] {
            if (!window)
                return;
            window->raise();
            window->activateWindow();
        }};
    };
    viewModel_->showLoginFailedAlert = [self](const std::string& message) {
        if (!self || !self->isViewLoaded())
            return;
        QWidget* window = self->view()->window();
        // A sign-in window the user closed while the attempt ran takes no alert: there is nothing to show it on.
        if (!window || window == self->view() || !window->isVisible())
            return;
        // Reached only with a visible window that is not the page's own root view.
        showAlert(window, QString::fromStdString(Localizable::VelkorLoginView::LoginFailed::Alert::title()),
                  QString::fromStdString(message), assetImage("icon_alert_warning"),
                  {QString::fromStdString(Localizable::ok())}, {});
    };
}
