#include "Module/DeviceList/ViewController/DeviceListViewController.h"

#include "Common/UI/LayoutCallbackView.h"
#include "Common/UI/MyLabel.h"
#include "Module/DeviceGuide/ViewController/DeviceGuideViewController.h"
#include "Module/DeviceInfo/ViewController/DeviceInfoViewController.h"
#include "Module/DeviceList/View/DeviceListCell.h"
#include "Module/DeviceList/View/DeviceListGuideView.h"
#include "Module/DeviceList/View/DeviceListSectionHeaderView.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/DispatchQueue.h"

#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int kSideInset = 40;

} // namespace

DeviceListViewController::DeviceListViewController() : viewModel_(std::make_unique<DeviceListViewModel>()) {}

DeviceListViewController::~DeviceListViewController() {
    if (tableView_) {
        tableView_->dataSource = nullptr;
        tableView_->delegate = nullptr;
    }
}

void DeviceListViewController::loadView() {
    auto* root = new LayoutCallbackView();
    root->setLayerBackgroundColor(Qt::white);
    root->resize(680, 680);
    tableView_ = new CustomOutlineScrollView(root);
    tableView_->setObjectName("deviceListOutline");
    // The rows keep their 40-point insets; the scroller lies in the right margin beside them, not over their edges.
    const int gutter = std::min(kSideInset, tableView_->verticalScrollBar()->sizeHint().width());
    tableView_->setScrollerGutter(gutter);
    root->onLayout = [this, gutter] {
        if (tableView_)
            tableView_->setGeometry(kSideInset, 0, std::max(0, view()->width() - 2 * kSideInset) + gutter,
                                    view()->height());
    };
    setView(root);
}

void DeviceListViewController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    bindViewModel();
    tableView_->dataSource = this;
    tableView_->delegate = this;
    tableView_->reloadData();
    viewModel_->loadInitialData();
    SpiltHomeDeviceData::shared().refetchMyAllDeviceList(true);
}

void DeviceListViewController::bindViewModel() {
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    viewModel_->deviceListDataFinishHandler = [weak] {
        if (auto self = std::dynamic_pointer_cast<DeviceListViewController>(weak.lock()); self && self->tableView_)
            self->tableView_->reloadData();
    };
    // The model never reports a failed fetch: the page keeps what it shows.
    viewModel_->errorHandler = [](const Error&) {};
}

void DeviceListViewController::reloadData() {
    SpiltHomeDeviceData::shared().refetchMyAllDeviceList(true);
}

std::shared_ptr<DeviceListCellModel> DeviceListViewController::rowAt(OutlineIndexPath path) const {
    const auto& sections = viewModel_->sectionModels;
    if (path.section < 0 || path.section >= int64_t(sections.size()))
        return nullptr;
    const auto& rows = sections[size_t(path.section)]->cellModels;
    if (path.row < 0 || path.row >= int64_t(rows.size()))
        return nullptr;
    return rows[size_t(path.row)];
}

std::optional<int64_t> DeviceListViewController::numOfSection(CustomOutlineScrollView&) {
    return int64_t(viewModel_->sectionModels.size());
}

std::optional<int64_t> DeviceListViewController::rowOf(CustomOutlineScrollView&, int64_t section) {
    if (section < 0 || section >= int64_t(viewModel_->sectionModels.size()))
        return 0;
    return int64_t(viewModel_->sectionModels[size_t(section)]->cellModels.size());
}

std::optional<double> DeviceListViewController::heightOf(CustomOutlineScrollView&, int64_t section) {
    return section == 0 ? 64 : 48;
}

CustomOutlineSectionView* DeviceListViewController::sectionViewOf(CustomOutlineScrollView& list, int64_t section) {
    if (section < 0 || section >= int64_t(viewModel_->sectionModels.size()))
        return nullptr;
    DeviceListSectionHeaderView* header = nullptr;
    const auto& held = list.sectionViews();
    if (section < int64_t(held.size()))
        header = dynamic_cast<DeviceListSectionHeaderView*>(held[size_t(section)].data());
    if (!header) {
        header = new DeviceListSectionHeaderView();
        header->resize(600, 48);
    }
    const auto& model = *viewModel_->sectionModels[size_t(section)];
    header->titleLabel()->setStringValue(QString::fromStdString(model.title));
    header->countLabel()->setStringValue(QString::number(model.count));
    header->topInset = section == 0 ? 8 : 0;
    header->updateTopInset();
    return header;
}

std::optional<Ruvane::EdgeInsets> DeviceListViewController::sectionContentInset(CustomOutlineScrollView&,
                                                                                int64_t section) {
    if (section + 1 == int64_t(viewModel_->sectionModels.size()))
        return Ruvane::EdgeInsets{0, 0, 4, 0};
    return Ruvane::EdgeInsets{0, 0, 0, 0};
}

CustomOutlineCellView* DeviceListViewController::rowCellViewOf(CustomOutlineScrollView&, OutlineIndexPath path) {
    auto model = rowAt(path);
    if (!model)
        return nullptr;
    auto* cell = new DeviceListCell();
    cell->configure(model);
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    const auto page = [weak] { return std::dynamic_pointer_cast<DeviceListViewController>(weak.lock()); };
    cell->clickArrowButton = [page](const std::shared_ptr<DeviceListCellModel>& row) {
        DispatchQueue::main().async([page, row] {
            if (auto self = page())
                self->selectDeviceInSidebar(row);
        });
    };
    cell->clickDetailButton = [page](const std::shared_ptr<DeviceListCellModel>& row) {
        if (auto self = page())
            self->showDeviceInfo(row);
    };
    cell->clickSettingButton = [page](const std::shared_ptr<DeviceListCellModel>&) {
        auto self = page();
        if (auto home = self ? self->delegate() : nullptr)
            home->showAppSettingWindow();
    };
    return cell;
}

std::optional<double> DeviceListViewController::heightOfHeaderView(CustomOutlineScrollView&) {
    return viewModel_->haveShowDeviceGuideView ? 0 : DeviceListGuideView::kHeight;
}

QWidget* DeviceListViewController::headerView(CustomOutlineScrollView&) {
    if (viewModel_->haveShowDeviceGuideView)
        return nullptr;
    auto* banner = new DeviceListGuideView();
    banner->resize(600, DeviceListGuideView::kHeight);
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    banner->closeAction = [weak] {
        if (auto self = std::dynamic_pointer_cast<DeviceListViewController>(weak.lock()))
            self->closeGuideBanner();
    };
    banner->showGuideVC = [weak] {
        auto self = std::dynamic_pointer_cast<DeviceListViewController>(weak.lock());
        if (auto home = self ? self->delegate() : nullptr)
            (void)DeviceGuideViewController::present(home);
    };
    return banner;
}

std::optional<bool> DeviceListViewController::isExpandOf(CustomOutlineScrollView&, int64_t section) {
    if (section < 0 || section >= int64_t(viewModel_->sectionModels.size()))
        return true;
    return viewModel_->sectionModels[size_t(section)]->isExpandOf;
}

void DeviceListViewController::didSelectSectinViewOf(CustomOutlineScrollView& list, int64_t section) {
    if (section < 0 || section >= int64_t(viewModel_->sectionModels.size()))
        return;
    auto& model = *viewModel_->sectionModels[size_t(section)];
    model.isExpandOf = !model.isExpandOf;
    list.setSection(section, model.isExpandOf, true);
    const auto& held = list.sectionViews();
    if (section < int64_t(held.size()))
        if (auto* header = dynamic_cast<DeviceListSectionHeaderView*>(held[size_t(section)].data()))
            header->rotateArrow(model.isExpandOf);
}

void DeviceListViewController::didSelectCellViewOf(CustomOutlineScrollView&, OutlineIndexPath path) {
    // The pick replaces this page, list and all: it waits until the list has finished with the click.
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    auto row = rowAt(path);
    DispatchQueue::main().async([weak, row] {
        if (auto self = std::dynamic_pointer_cast<DeviceListViewController>(weak.lock()))
            self->selectDeviceInSidebar(row);
    });
}

void DeviceListViewController::selectDeviceInSidebar(const std::shared_ptr<DeviceListCellModel>& model) {
    auto home = delegate();
    if (!model || !model->deviceData || !home)
        return;
    for (const auto& page : home->listenPages(SpiltHomePageType::switchDevice))
        page->receiveHomeEvent({SpiltHomeEvent::selectDevice, model->deviceData});
}

void DeviceListViewController::showDeviceInfo(const std::shared_ptr<DeviceListCellModel>& model) {
    auto home = delegate();
    if (!model || !model->deviceData || !home)
        return;
    (void)DeviceInfoViewController::present(home, model->deviceData, viewModel_->canDeleteDevice(*model->deviceData));
}

void DeviceListViewController::closeGuideBanner() {
    viewModel_->closeDeviceGuide();
    if (tableView_)
        tableView_->reloadHeader(true);
}
