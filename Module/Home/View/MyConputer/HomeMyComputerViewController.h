#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/Home/View/MyConputer/ComputerCardMenuView.h"
#include "Module/Home/ViewModel/ComputerCardDelegate.h"
#include "Module/Home/ViewModel/HomeListPresenter.h"
#include "Module/Room/HomeConnectionDelegate.h"

#include <QPoint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class HomeConnectionViewModel;
class HomeListViewModel;
class LocalComputerCellView;
class MyComputerCollectionViewCell;
class NoScrollerScrollView;
class PopupViewController;
namespace Ruvane {
class MacButton;
}

// The my-computers page of the tabbed home window: this computer's card with the mobile-download button, then a
// scrolling grid of the account's devices with their card menus. It owns a home connection of its own, whose
// state this computer's icon follows and whose pushes reload the list.
class HomeMyComputerViewController final : public BaseViewController,
                                           public HomeListPresenter,
                                           public ComputerCardDelegate,
                                           public ComputerCardMenuDelegate,
                                           public HomeConnectionDelegate {
public:
    static constexpr int kItemWidth = 316;
    static constexpr int kItemHeight = 184;
    static constexpr int kLineSpacing = 40;
    static constexpr int kInterItemSpacing = 32;

    // What the page is made of; the program's by default.
    struct Parts {
        std::function<std::shared_ptr<HomeListViewModel>()> makeListViewModel;
        std::function<std::shared_ptr<HomeConnectionViewModel>()> makeConnection;
        // The device details page for a device id.
        std::function<std::shared_ptr<Ruvane::ViewController>(const std::string& deviceId)> makeDetails;
        // The QR code of the mobile application; without one the download button shows nothing.
        std::function<QWidget*()> makeMobileQRCodeView;
    };
    [[nodiscard]] static Parts programParts();

    explicit HomeMyComputerViewController(Parts parts = programParts());
    ~HomeMyComputerViewController() override;

    const std::shared_ptr<HomeListViewModel>& listViewModel();
    [[nodiscard]] const std::shared_ptr<HomeConnectionViewModel>& homeConnectViewModel() const {
        return homeConnectViewModel_;
    }
    [[nodiscard]] LocalComputerCellView* localComputerCell() const { return localComputerCell_; }
    [[nodiscard]] ComputerCardMenuView* localComputerCardMenu() const { return localComputerCardMenu_; }
    [[nodiscard]] ComputerCardMenuView* computerCardMenu() const { return computerCardMenu_; }
    [[nodiscard]] Ruvane::MacButton* downLoadButton() const { return downLoadButton_; }
    [[nodiscard]] NoScrollerScrollView* collectionContainer() const { return collectionContainer_; }
    [[nodiscard]] QWidget* collectionView() const { return collectionView_; }
    // The cards on show, in grid order.
    [[nodiscard]] std::vector<MyComputerCollectionViewCell*> visibleCards() const;
    [[nodiscard]] const std::shared_ptr<PopupViewController>& shownPopup() const { return popup_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillLayout() override;

    void setupViews();
    void bindListCallbacks();
    // Asks the list model for its cards again.
    void reloadCollection();
    void clickDownloadButton();
    void showMobileDownload();
    void showCardMenu(Ruvane::MacButton* sender, int item);
    void showLocalCardMenu(Ruvane::MacButton* sender);
    void showDeviceDetails(ComputerCardMenuView& menu, int item);
    void hideMenus();

    // Where a card menu goes, left of the more button's origin, its bottom-left corner (in the grid's coordinates,
    // y down).
    [[nodiscard]] static QPoint cardMenuOrigin(QPoint senderOrigin, int menuWidth);
    // Where this computer's menu goes, from the more button's origin in the page's bottom-left coordinates.
    [[nodiscard]] static QPoint localCardMenuOrigin(QPointF senderOriginBottomLeft, double pageHeight, int menuWidth);

    bool presentRemoval(const std::string& title, const std::string& subtitle, std::function<void()> no,
                        std::function<void()> yes) override;
    bool presentRename(const std::string& name, std::function<void()> no,
                       std::function<void(const std::string& text)> yes) override;
    void showLoading() override;
    void hideLoading() override;
    void showError(const Error& error) override;

    void didClickMoreButton(Ruvane::MacButton* sender, int item) override;
    void computerCardMenuDidClickDetail(ComputerCardMenuView& menu, int item) override;
    void computerCardMenuDidClickDelete(ComputerCardMenuView& menu, int item) override;
    void computerCardMenuDidClickEditName(ComputerCardMenuView& menu, int item) override;

    void connectStreamerPush(const std::string& text) override;
    void noticeReconnectSignaling() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] std::shared_ptr<HomeMyComputerViewController> self();
    bool present(const std::shared_ptr<PopupViewController>& popup);
    // Shows the connection in the stack's title bar (once the page is in one) and on this computer's card.
    void bindConnection();
    void layoutGrid();

    Parts parts_;
    std::shared_ptr<HomeListViewModel> listViewModel_;
    std::shared_ptr<HomeConnectionViewModel> homeConnectViewModel_;
    LocalComputerCellView* localComputerCell_ = nullptr;
    ComputerCardMenuView* localComputerCardMenu_ = nullptr;
    Ruvane::MacButton* downLoadButton_ = nullptr;
    NoScrollerScrollView* collectionContainer_ = nullptr;
    QWidget* collectionView_ = nullptr;
    ComputerCardMenuView* computerCardMenu_ = nullptr;
    // Cards are kept and reused across reloads; the first `shownCards_` are on show.
    std::vector<MyComputerCollectionViewCell*> cards_;
    size_t shownCards_ = 0;
    std::shared_ptr<PopupViewController> popup_;
    bool titleBarBound_ = false;
};

// The page as the title bar's actions show it.
[[nodiscard]] std::shared_ptr<HomeMyComputerViewController> makeHomeMyComputerPage();
