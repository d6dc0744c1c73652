#include "Module/Home/View/MyConputer/HomeMyComputerViewController.h"

#include "Common/Popup/PopupViewController.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/NoScrollerScrollView.h"
#include "Extension/AppFont.h"
#include "Module/Home/View/MyConputer/LocalComputerCellView.h"
#include "Module/Home/View/MyConputer/MobileQRCodeView.h"
#include "Module/Home/View/MyConputer/MyComputerCollectionViewCell.h"
#include "Module/Home/View/TitleMenuView/TitleBarView.h"
#include "Module/Home/ViewController/ComputerDetailsViewController.h"
#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"
#include "Module/Home/ViewModel/HomeListViewModel.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace {

using State = Ruvane::MacButton::State;

// The page's background picture under its colour.
class MyComputerPageView final : public BaseView {
public:
    MyComputerPageView() {
        setWantsLayer(true);
        setLayerBackgroundColor(Colors::B200.color());
        background_ = assetImage("home_background");
    }

protected:
    void draw(QPainter& painter) override {
        if (!background_.isNull())
            painter.drawPixmap(rect(), background_);
    }

private:
    QPixmap background_;
};

} // namespace

HomeMyComputerViewController::Parts HomeMyComputerViewController::programParts() {
    Parts parts;
    parts.makeListViewModel = [] { return std::make_shared<HomeListViewModel>(); };
    parts.makeConnection = [] { return HomeConnectionViewModel::make(); };
    parts.makeDetails = [](const std::string& deviceId) -> std::shared_ptr<Ruvane::ViewController> {
        return std::make_shared<ComputerDetailsViewController>(deviceId);
    };
    parts.makeMobileQRCodeView = []() -> QWidget* { return new MobileQRCodeView(); };
    return parts;
}

std::shared_ptr<HomeMyComputerViewController> makeHomeMyComputerPage() {
    return std::make_shared<HomeMyComputerViewController>();
}

HomeMyComputerViewController::HomeMyComputerViewController(Parts parts) : parts_(std::move(parts)) {}

HomeMyComputerViewController::~HomeMyComputerViewController() = default;

std::shared_ptr<HomeMyComputerViewController> HomeMyComputerViewController::self() {
    return std::static_pointer_cast<HomeMyComputerViewController>(shared_from_this());
}

const std::shared_ptr<HomeListViewModel>& HomeMyComputerViewController::listViewModel() {
    if (!listViewModel_)
        listViewModel_ = parts_.makeListViewModel ? parts_.makeListViewModel() : std::make_shared<HomeListViewModel>();
    return listViewModel_;
}

void HomeMyComputerViewController::loadView() {
    auto* page = new MyComputerPageView();
    page->setCanMoveWindow(false);
    page->resize(1100, 704);
    setView(page);
}

void HomeMyComputerViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupViews();
    auto& list = listViewModel();
    list->computerCardDelegate = self();
    list->containerController = self();
    bindListCallbacks();
    myToast().showLoading(view());
    homeConnectViewModel_ = parts_.makeConnection ? parts_.makeConnection() : nullptr;
    if (!homeConnectViewModel_)
        return;
    homeConnectViewModel_->setDelegate(self());
    bindConnection();
}

void HomeMyComputerViewController::bindConnection() {
    auto* stack = dynamic_cast<NavigationControllerWithTitlebar*>(macNavigationController());
    // Binding the title bar drops the connection's other observers, so this computer's card follows after it.
    if (stack) {
        stack->customTitleBar().bindConnection(homeConnectViewModel_);
        titleBarBound_ = true;
    }
    QPointer<LocalComputerCellView> card(localComputerCell_);
    homeConnectViewModel_->connectionState.addObserver([card](HomeConnectionState state) {
        if (card)
            card->updateConnectionState(state);
    });
}

void HomeMyComputerViewController::viewWillAppear() {
    BaseViewController::viewWillAppear();
    // A page loads before its stack takes it, so the stack's title bar is known from here on.
    if (!titleBarBound_ && homeConnectViewModel_ && macNavigationController())
        bindConnection();
    listViewModel()->reloadDeviceList();
}

void HomeMyComputerViewController::setupViews() {
    QWidget* page = view();
    page->installEventFilter(this);
    localComputerCell_ = new LocalComputerCellView(page);

    downLoadButton_ = new Ruvane::MacButton(page);
    downLoadButton_->setObjectName("downLoadButton");
    downLoadButton_->setButtonFont(appFont(14, QFont::DemiBold));
    downLoadButton_->setTitle(QString::fromStdString(Localizable::HomeView::downLoadMobile()), State::normal);
    downLoadButton_->setBackgroundColor(Colors::N600.color(), State::normal);
    downLoadButton_->setBackgroundColor(Colors::N500.color(), State::hover);
    downLoadButton_->setBackgroundColor(Colors::N400.color(), State::active);
    downLoadButton_->setBackgroundColor(Colors::N600.color(), State::disable);
    downLoadButton_->setTitleColor(Colors::N200.color(), State::normal);
    downLoadButton_->setTitleColor(Colors::N400.color(), State::disable);
    downLoadButton_->setImage(assetImage("home_icon_download_normal"), State::normal, Ruvane::ImagePosition::imageLeft);
    downLoadButton_->setImage(assetImage("home_icon_download_disable"), State::disable,
                              Ruvane::ImagePosition::imageLeft);
    downLoadButton_->setImageEdgeInset({0, -4, 0, 4});
    downLoadButton_->setCornerRadius(10);
    downLoadButton_->setIgnoresMultiClick(true);
    downLoadButton_->addTarget(this, [this](Ruvane::MacButton&) { clickDownloadButton(); });

    collectionContainer_ = new NoScrollerScrollView(page);
    collectionContainer_->setFrameShape(QFrame::NoFrame);
    collectionContainer_->setStyleSheet("background: transparent;");
    collectionView_ = new QWidget();
    collectionView_->setObjectName("collectionView");
    collectionView_->setAttribute(Qt::WA_TranslucentBackground);
    collectionView_->installEventFilter(this);
    collectionContainer_->setWidget(collectionView_);
    collectionContainer_->setWidgetResizable(false);

    computerCardMenu_ = new ComputerCardMenuView(collectionView_);
    computerCardMenu_->setObjectName("computerCardMenu");
    computerCardMenu_->hide();
    computerCardMenu_->delegate = self();

    localComputerCardMenu_ = new ComputerCardMenuView(page);
    localComputerCardMenu_->setObjectName("localComputerCardMenu");
    localComputerCardMenu_->layoutForThisMac();
    localComputerCardMenu_->hide();
    localComputerCardMenu_->delegate = self();
    localComputerCardMenu_->nowIndexPath = -1;

    QPointer<HomeMyComputerViewController> weak(this);
    localComputerCell_->didClickMoreButtonCallBack = [weak](Ruvane::MacButton* sender) {
        if (weak)
            weak->showLocalCardMenu(sender);
    };
    viewWillLayout();
}

void HomeMyComputerViewController::viewWillLayout() {
    QWidget* page = view();
    if (!localComputerCell_)
        return;
    const int top = int(UIAdaptorQt::titleBarHeight()) + 112;
    const QSize local = localComputerCell_->sizeHint();
    localComputerCell_->setGeometry(34, top, local.width(), LocalComputerCellView::kHeight);
    downLoadButton_->setGeometry(localComputerCell_->geometry().right() + 1 + 32,
                                 localComputerCell_->geometry().bottom() + 1 - 64, 148, 64);
    const int gridTop = localComputerCell_->geometry().bottom() + 1 + 34;
    collectionContainer_->setGeometry(34, gridTop, std::max(0, page->width() - 68),
                                      std::max(0, page->height() - gridTop));
    layoutGrid();
    localComputerCardMenu_->raise();
}

void HomeMyComputerViewController::bindListCallbacks() {
    auto& list = listViewModel();
    QPointer<HomeMyComputerViewController> weak(this);
    list->dataFinishHandler = [weak] {
        if (!weak)
            return;
        weak->reloadCollection();
        if (weak->listViewModel_->currentDevice)
            weak->localComputerCell_->bind(weak->listViewModel_->currentDevice);
        weak->viewWillLayout();
        weak->myToast().hideLoading();
    };
    list->errorHandler = [weak](const Error& error) {
        if (!weak)
            return;
        weak->myToast().showError(weak->view(), error);
        weak->myToast().hideLoading();
    };
    list->deleteFinishHandler = [weak] {
        if (weak)
            weak->reloadCollection();
    };
    const auto toast = [weak](const Error& error) {
        if (weak)
            weak->myToast().showError(weak->view(), error);
    };
    list->deleteErrorHandler = toast;
    list->editNameErrorHandler = toast;
}

void HomeMyComputerViewController::reloadCollection() {
    auto& list = listViewModel();
    const int count = list->numberOfItems();
    while (cards_.size() < size_t(count)) {
        auto* card = new MyComputerCollectionViewCell(collectionView_);
        card->setObjectName("MyComputerCollectionViewCell");
        cards_.push_back(card);
    }
    for (int item = 0; item < int(cards_.size()); ++item) {
        auto* card = cards_[size_t(item)];
        if (item < count) {
            card->configure(list->modelForItem(item));
            card->show();
        } else {
            card->configure(nullptr);
            card->hide();
        }
    }
    shownCards_ = size_t(count);
    layoutGrid();
}

void HomeMyComputerViewController::layoutGrid() {
    if (!collectionView_)
        return;
    const int width = collectionContainer_->viewport()->width();
    const int columns = std::max(1, (width + kInterItemSpacing) / (kItemWidth + kInterItemSpacing));
    const int rows = int((shownCards_ + size_t(columns) - 1) / size_t(columns));
    for (size_t i = 0; i < shownCards_; ++i) {
        const int column = int(i) % columns;
        const int row = int(i) / columns;
        cards_[i]->setGeometry(column * (kItemWidth + kInterItemSpacing), row * (kItemHeight + kLineSpacing),
                               kItemWidth, kItemHeight);
    }
    const int height = rows == 0 ? 0 : rows * kItemHeight + (rows - 1) * kLineSpacing;
    collectionView_->resize(width, std::max(height, collectionContainer_->viewport()->height()));
    computerCardMenu_->raise();
}

std::vector<MyComputerCollectionViewCell*> HomeMyComputerViewController::visibleCards() const {
    return {cards_.begin(), cards_.begin() + std::ptrdiff_t(shownCards_)};
}

bool HomeMyComputerViewController::eventFilter(QObject* watched, QEvent* event) {
    // A press that reaches the page or the grid itself (not a button, not a menu row) closes the menus.
    if (event->type() == QEvent::MouseButtonPress && (watched == view() || watched == collectionView_))
        hideMenus();
    return BaseViewController::eventFilter(watched, event);
}

void HomeMyComputerViewController::hideMenus() {
    if (computerCardMenu_)
        computerCardMenu_->hide();
    if (localComputerCardMenu_)
        localComputerCardMenu_->hide();
}

void HomeMyComputerViewController::connectStreamerPush(const std::string&) {
    listViewModel()->reloadDeviceList();
}

void HomeMyComputerViewController::showLoading() {
    BaseViewController::showLoading();
}

void HomeMyComputerViewController::hideLoading() {
    BaseViewController::hideLoading();
}

void HomeMyComputerViewController::showError(const Error& error) {
    myToast().showError(view(), error);
}
