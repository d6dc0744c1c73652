#pragma once

#include "Common/UI/BaseViewController.h"

#include <memory>
#include <optional>
#include <string>

class ApplicationListView;
class ApplicationListViewModel;
class QWidget;

// The page of all applications of one device, laid over the device card of the tabbed home: a clear page holding
// the list panel and its model, turning the model's reports into toasts, the replace view and its own removal.
class ApplicationListViewController final : public BaseViewController {
public:
    // Without a model the page makes its own on first use.
    explicit ApplicationListViewController(std::shared_ptr<ApplicationListViewModel> model = nullptr);
    ~ApplicationListViewController() override;

    [[nodiscard]] const std::shared_ptr<ApplicationListViewModel>& applicationListViewModel();
    [[nodiscard]] ApplicationListView* applicationListView();

    void viewDidLoad() override;
    void viewDidAppear() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "app_list"; }

    // Lays the page's view over `card` and keeps it covering the card as the card is resized.
    void placeOver(QWidget* card);
    // Takes the page off the card: the card's overlay flag drops, the view leaves and the page leaves its parent. The
    // page and its model stay alive until the main queue's next turn, as this may run inside their own call-backs.
    void removeFromCard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupView();
    void bindViewModel();
    void reloadList();
    [[nodiscard]] bool listIsShown();

    std::shared_ptr<ApplicationListViewModel> applicationListViewModel_;
    ApplicationListView* applicationListView_ = nullptr;
    // Placed over a card and not yet taken off.
    bool overCard_ = false;
};
