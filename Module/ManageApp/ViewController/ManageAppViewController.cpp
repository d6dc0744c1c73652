/*
 * Builds the sheet in which a device's applications are reordered or removed: a title bar, the
 * scrolling table, and a bar with the finish and cancel buttons. The view model is made with the
 * page and shared with the table. loadView creates and places the views, and viewDidLoad then
 * connects the buttons and the model's change callback. Finish hands the changes to the model and
 * closes the page on success, while a failure shows the error and leaves it open. The callbacks
 * hold the page weakly and do nothing once it is gone.
 */
#include "Module/ManageApp/ViewController/ManageAppViewController.h"

#include "Common/Log/Log.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/AutoHideShadowLine.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/LayoutCallbackView.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/TransparentScroller.h"
#include "Extension/AppFont.h"
#include "Module/ManageApp/View/ManageAppTableView.h"
#include "Platform/DispatchQueue.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QScrollArea>
#include <algorithm>

namespace {

constexpr int kTopHeight = 62;
constexpr int kBottomHeight = 60;

} // namespace

// The model exists before any view does, so setupViews can hand it straight to the table.
ManageAppViewController::ManageAppViewController(std::shared_ptr<DeviceModel> deviceModel,
                                                 std::vector<std::shared_ptr<ApplicationItemModel>> apps,
                                                 ManageAppViewModel::BatchPin send)
    : manageAppModel_(std::make_shared<ManageAppViewModel>(std::move(deviceModel), std::move(apps), std::move(send))) {
    fromPage = SpiltHomePageType::nowDevice;
}

void ManageAppViewController::loadView() {
    auto* root = new LayoutCallbackView();
    // The width is fixed and only the height may change, so layoutViews moves and resizes just the
    // parts that depend on the height.
    root->setFixedWidth(kSize.width());
    root->setMinimumHeight(kMinimumHeight);
    root->resize(kSize);
    root->setLayerBackgroundColor(Colors::B500.color());
    setupViews(root);
    // Has to come before layoutViews, which reads the size from view().
    setView(root);
    layoutViews();
}

void ManageAppViewController::setupViews(BaseView* root) {
    const int width = kSize.width();
    topView_ = new BaseView(root);
    topView_->setGeometry(0, 0, width, kTopHeight);
    topLineView_ = new BaseView(topView_);
    // A 0.3-point hairline: one pixel row at the share of it the line covers.
    QColor hairline = Colors::Black_6.color();
    // Scales the colour's own alpha instead of replacing it: 0.1 would become 0.03.
    hairline.setAlphaF(hairline.alphaF() * 0.3f);
    topLineView_->setLayerBackgroundColor(hairline);
    topLineView_->setGeometry(0, kTopHeight - 1, width, 1);
    topTitleLabel_ = new MyLabel(topView_);
    topTitleLabel_->setTextFont(appFont(17, QFont::Medium));
    topTitleLabel_->setTextColor(Colors::Black_90.color());
    topTitleLabel_->setStringValue(QString::fromStdString(Localizable::NowDevice::Quick::manager()));
    const int titleHeight = topTitleLabel_->heightForWidth(width - 40);
    // Centred by the measured height: a title 22 high starts at (62 - 22) / 2 = 20.
    topTitleLabel_->setGeometry(20, (kTopHeight - titleHeight) / 2, width - 40, titleHeight);

    bottomActionView_ = new BaseView(root);
    // Only the size is set here; the vertical position depends on the page's height and comes from
    // layoutViews.
    bottomActionView_->resize(width, kBottomHeight);
    auto* separator = new BaseView(bottomActionView_);
    separator->setLayerBackgroundColor(Colors::Black_6.color());
    separator->setGeometry(0, 0, width, 1);
    finishButton_ =
        CommonMainButton::make(bottomActionView_, CommonMainButtonType::main,
                               QString::fromStdString(Localizable::Device::App::Management::Append::finish()));
    finishButton_->setObjectName("manageAppFinish");
    finishButton_->setGeometry(width - 20 - 72, (kBottomHeight - 22) / 2, 72, 22);
    // Stays disabled until updateFinishButton finds changes to send.
    finishButton_->setEnabled(false);
    cancelButton_ =
        CommonMainButton::make(bottomActionView_, CommonMainButtonType::secondary,
                               QString::fromStdString(Localizable::Device::App::Management::Append::cancel()));
    cancelButton_->setObjectName("manageAppCancel");
    // Placed from the finish button, which must have its geometry by now: 8 + 72 further left, at
    // the same height.
    cancelButton_->setGeometry(finishButton_->x() - 8 - 72, finishButton_->y(), 72, 22);

    scrollContainerView_ = new QScrollArea(root);
    scrollContainerView_->setObjectName("manageAppScroll");
    // The rows' own buttons take the keys, not the pane that scrolls them.
    scrollContainerView_->setFocusPolicy(Qt::NoFocus);
    scrollContainerView_->setFrameShape(QFrame::NoFrame);
    scrollContainerView_->setAutoFillBackground(false);
    scrollContainerView_->viewport()->setAutoFillBackground(false);
    scrollContainerView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollContainerView_->setVerticalScrollBar(new TransparentScroller(Qt::Vertical));
    scrollContainerView_->move(0, kTopHeight);
    tableView_ = new ManageAppTableView();
    // Set before the model, because setModel reloads the table and its height is fitted to this
    // area's viewport.
    tableView_->setScrollView(scrollContainerView_);
    // Lets the area stretch the table to the visible width, which the table passes on to its cells
    // when it is resized.
    scrollContainerView_->setWidgetResizable(true);
    // The scroll area takes ownership of the table here.
    scrollContainerView_->setWidget(tableView_);
    // The scroll area turns its document's background on; the list has none.
    tableView_->setAutoFillBackground(false);
    tableView_->setModel(manageAppModel_);

    topLine_ = new AutoHideShadowLine(root);
    // Covers the last two pixels of the 62-high title bar, right above the list, and is raised so
    // that the views made before it do not hide it.
    topLine_->setGeometry(0, 60, width, 2);
    topLine_->scrollView = scrollContainerView_;
    topLine_->observeBoundsChanges();
    topLine_->raise();
    // Needs a shared pointer that already owns the page, so the views must not be built from the
    // constructor.
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    // The cast relies on loadView having created the root as a LayoutCallbackView; another kind of
    // root must not be passed in.
    static_cast<LayoutCallbackView*>(root)->onLayout = [weak] {
        if (auto self = std::dynamic_pointer_cast<ManageAppViewController>(weak.lock()))
            self->layoutViews();
    };
}

void ManageAppViewController::layoutViews() {
    const QSize size = view()->size();
    bottomActionView_->move(0, size.height() - kBottomHeight);
    // In a page 500 high the bottom bar starts at 440 and the list gets 500 - 62 - 60 = 378. A
    // page lower than both bars gives a list of height zero.
    scrollContainerView_->resize(size.width(), std::max(0, size.height() - kTopHeight - kBottomHeight));
}

void ManageAppViewController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    // Looks the page up anew at each call, so holding this function does not keep the page alive.
    const auto page = [weak] { return std::dynamic_pointer_cast<ManageAppViewController>(weak.lock()); };
    manageAppModel_->appAdjustFinishedCallback = [page] {
        if (auto self = page())
            self->updateFinishButton();
    };
    // The actions may close this sheet: they run once the click has been handled.
    const auto later = [page](void (ManageAppViewController::*action)()) {
        // The page is looked up when the queued action runs, not at the click, so an action whose
        // page has gone in between is dropped.
        return [page, action] {
            DispatchQueue::main().async([page, action] {
                if (auto self = page())
                    (self.get()->*action)();
            });
        };
    };
    // With the view as context, the connection ends when the view is destroyed.
    QObject::connect(finishButton_, &QPushButton::clicked, view(), later(&ManageAppViewController::clickFinishButton));
    QObject::connect(cancelButton_, &QPushButton::clicked, view(), later(&ManageAppViewController::clickCancelButton));
}

// Not a silent getter: each call also writes a line to the debug log.
std::optional<std::string> ManageAppViewController::pageTitle() const {
    Log::debug("埋点-newUIAppListEdit-应用管理页面展示");
    return "newUI_app_list_edit";
}

void ManageAppViewController::updateFinishButton() {
    // The button exists only after the views have been built.
    if (finishButton_)
        finishButton_->setEnabled(manageAppModel_->hasChanges());
}

void ManageAppViewController::clickFinishButton() {
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    const auto page = [weak] { return std::dynamic_pointer_cast<ManageAppViewController>(weak.lock()); };
    manageAppModel_->updateIfAppManageChanged(
        [page] {
            // Keeps the page alive through both steps, even if the update callback lets go of it.
            auto self = page();
            if (!self)
                return;
            // Whoever opened the page hears of the update before the page starts to close.
            if (self->hadUpdateAppCallBack)
                self->hadUpdateAppCallBack();
            self->closePage();
        },
        [page](const Error& error) {
            // The message needs a view to appear over, so a page without one shows nothing.
            if (auto self = page(); self && self->isViewLoaded())
                self->myToast().showError(self->view(), error);
        });
}

void ManageAppViewController::clickCancelButton() {
    // Leaves without passing the edits to updateIfAppManageChanged.
    closePage();
}

void ManageAppViewController::closePage() {
    // Dismissing may release the last other owner; this reference keeps the page alive until the
    // call has returned.
    auto keep = shared_from_this();
    // Without a delegate nothing is dismissed. The event carries the page itself, so the receiver
    // can tell which sheet is closing.
    if (auto home = delegate())
        home->dismissPresentedPages({SpiltHomeEvent::sheetClosing, static_cast<Ruvane::ViewController*>(this)});
}
