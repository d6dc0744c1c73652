#include "updater/UpdaterViewController.h"

#include "Common/Common/LanguageHelper.h"
#include "Common/Log/Log.h"
#include "Common/UI/BaseView.h"
#include "updater/AppDelegate.h"
#include "updater/AppInfo.h"
#include "updater/View/UpdaterView.h"

#include <QResizeEvent>

namespace VelkorUpdater {

namespace {

// Keeps the page filling its controller's view and the drag strip across its top.
class PageFitter final : public QObject {
public:
    PageFitter(QWidget* view, QWidget* page, QWidget* strip, int stripHeight)
        : QObject(view), view_(view), page_(page), strip_(strip), stripHeight_(stripHeight) {
        view->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_ && event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        page_->setGeometry(view_->rect());
        strip_->setGeometry(0, 0, view_->width(), stripHeight_);
        strip_->raise();
    }
    QWidget* view_;
    QWidget* page_;
    QWidget* strip_;
    int stripHeight_;
};

} // namespace

UpdaterViewController::UpdaterViewController(std::shared_ptr<AppDelegate> delegate, DownloadViewModelServices services,
                                             std::vector<std::string> arguments)
    : delegate_(std::move(delegate)), services_(std::move(services)), arguments_(std::move(arguments)) {}

UpdaterViewController::~UpdaterViewController() = default;

const std::shared_ptr<DownloadViewModel>& UpdaterViewController::viewModel() {
    if (!viewModel_)
        viewModel_ = std::make_shared<DownloadViewModel>(services_);
    return viewModel_;
}

void UpdaterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QWidget* content = view();
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content->setPalette(palette);
    content->resize(640, 480);

    LanguageHelper::shared().setLanguage(LanguageType::english);
    delegate_->setupApp(arguments_);
    viewModel()->configure(delegate_->appArgs);
    attachPage();
    viewModel()->downloadFile();
    Log::info("版本信息: " + AppInfo::versionName() + " (" + AppInfo::versionCode() + ")");
}

void UpdaterViewController::attachPage() {
    QWidget* content = view();
    updaterView_ = new UpdaterView(content->rect(), content);
    auto* strip = new BaseView(content);
    strip->setCanMoveWindow(true);
    moveWindowView_ = strip;
    new PageFitter(content, updaterView_, strip, int(titlebarHeight_));
    updaterView_->configWithViewModel(viewModel());
}

} // namespace VelkorUpdater
