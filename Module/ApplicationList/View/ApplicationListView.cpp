/*
 * Builds and lays out the application list: a panel with title bar, search box, status row and
 * table, and a translucent mask over the rest of the view. The table pulls row count, heights and
 * views through callbacks that read the weakly held view model, so without a model it has no rows.
 * Typed text goes through applySearchText, which has the model refresh its rows and then rewrites
 * the status title. The row menu is made with the view, the order and replace views on first use.
 */
#include "Module/ApplicationList/View/ApplicationListView.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/UI/CommonMenuHandler.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/NoScrollerScrollView.h"
#include "Extension/AppFont.h"
#include "Module/ApplicationList/View/ApplicationListMoreMenuView.h"
#include "Module/ApplicationList/View/ApplicationListViewTable.h"
#include "Module/ApplicationList/View/ApplicationReplaceView.h"
#include "Module/ApplicationList/View/ApplictaionSearchCell.h"
#include "Module/ApplicationList/View/ApplictaionSearchEmptyCell.h"
#include "Module/ApplicationList/View/ApplictaionSearchOrderView.h"
#include "Module/ApplicationList/View/ApplictaionSearchTextField.h"
#include "Module/ApplicationList/View/ApplictaionSearchTirpsCell.h"
#include "Module/ApplicationList/ViewModel/ApplicationListViewModel.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPointer>

namespace {

// The three fixed bars stack above the table, whose top therefore lies at 48 + 36 + 48 = 132.
constexpr int kTitleHeight = 48;
constexpr int kSearchHeight = 36;
constexpr int kStatusHeight = 48;
constexpr int kSearchInset = 16;

// Needs three pictures per name: "application_list_close" stands for the assets ending in _normal,
// _hover and _click.
Ruvane::MacButton* iconButton(QWidget* parent, const QString& name, const char* objectName) {
    using State = Ruvane::MacButton::State;
    auto* button = new Ruvane::MacButton(parent);
    button->setObjectName(objectName);
    button->setImage(assetImage(name + "_normal"), State::normal, Ruvane::ImagePosition::imageOnly);
    button->setImage(assetImage(name + "_hover"), State::hover, Ruvane::ImagePosition::imageOnly);
    button->setImage(assetImage(name + "_click"), State::active, Ruvane::ImagePosition::imageOnly);
    return button;
}

// Measured in logical pixels, so a picture of 40 by 40 pixels with a device pixel ratio of 2 takes
// up 20 by 20.
QSize imageSize(const QString& name) {
    return assetImage(name).deviceIndependentSize().toSize();
}

// A child centred vertically in its parent at x, sized to its own picture or text.
void placeCentred(QWidget* child, int x, QSize size) {
    // The parent must already have its final height: a child 20 high in a bar 48 high lands at y =
    // 14. Without a parent the height counts as 0.
    const int parentHeight = child->parentWidget() ? child->parentWidget()->height() : 0;
    child->setGeometry(x, (parentHeight - size.height()) / 2, size.width(), size.height());
}

} // namespace

ApplicationListView::ApplicationListView(QWidget* parent) : BaseView(parent) {
    setObjectName("applicationListView");
    setupViews();
}

ApplicationListView::~ApplicationListView() {
    // The pop-ups live in the window's page stack; they must not call back into a view that is gone.
    for (auto* popup : {&orderViewPopup_, &replacePopup_})
        if (*popup)
            (*popup)->dismissFinishCallBack = nullptr;
    delete itemMenu_;
}

void ApplicationListView::setupViews() {
    backgroudView_ = new BaseView(this);
    backgroudView_->setLayerBackgroundColor(Colors::B500.color());
    maskView_ = new BaseView(this);
    QColor mask = Colors::color_application_list_bg.color();
    mask.setAlphaF(0.6);
    maskView_->setLayerBackgroundColor(mask);

    topTitleView_ = new BaseView(backgroudView_);
    closeButton_ = iconButton(topTitleView_, "application_list_close", "applicationListClose");
    closeButton_->addTarget(this, &ApplicationListView::clickBackButton);
    topTitle_ = new MyLabel(topTitleView_);
    topTitle_->setTextFont(appFont(14, QFont::Normal));
    topTitle_->setTextColor(Colors::color_device_manage_title.color());
    topTitle_->setMaximumNumberOfLines(1);
    topTitle_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    topTitle_->setStringValue(QString::fromStdString(Localizable::Application::gameAndApplication()));

    searchView_ = new BaseView(backgroudView_);
    searchView_->setWantsLayer(true);
    searchCornerView_ = new BaseView(searchView_);
    searchCornerView_->setCornerRadius(4);
    // Gives the box its unfocused colours from the start, before a focus change has been reported.
    updateSearchFocus(false);
    searchIcon_ = new Ruvane::ImageView(assetImage("application_list_search_icon"), searchCornerView_);
    deleteButton_ = iconButton(searchCornerView_, "application_list_delete_icon", "applicationListDelete");
    deleteButton_->hide();
    deleteButton_->addTarget(this, &ApplicationListView::clickDeleteButton);
    searchEdit_ = new ApplictaionSearchTextField(searchCornerView_);
    searchEdit_->inputUpdate = [this](const QString& text) { applySearchText(text); };
    searchEdit_->onFocusChange = [this](bool focused) { updateSearchFocus(focused); };
    searchEdit_->setText(QString());

    statusView_ = new BaseView(backgroudView_);
    orderTitle_ = new CustomLabel(statusView_);
    orderTitle_->setTextFont(appFont(12, QFont::Normal));
    orderTitle_->setTextColor(Colors::color_application_list_order_text_nomal.color());
    orderTitle_->setMaximumNumberOfLines(1);
    orderTitle_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    orderTitle_->setStringValue(QString::fromStdString(Localizable::Application::lastOpenTime()));
    orderButton_ = iconButton(statusView_, "application_list_order_normal_icon", "applicationListOrder");
    orderButton_->addTarget(this, &ApplicationListView::clickOrderButton);

    scrollContainerView_ = new NoScrollerScrollView(backgroudView_);
    scrollContainerView_->setFrameShape(QFrame::NoFrame);
    // The scroll view leaves the table's size alone; layoutSubviews sets the width and keeps the
    // height the table has.
    scrollContainerView_->setWidgetResizable(false);
    QPalette palette = scrollContainerView_->palette();
    palette.setColor(QPalette::Window, Colors::B500.color());
    scrollContainerView_->setPalette(palette);
    // The viewport paints the palette's colour only with auto-fill on; this gives the area not
    // covered by rows the panel's colour.
    scrollContainerView_->viewport()->setAutoFillBackground(true);
    scrollContainerView_->viewport()->setPalette(palette);
    tableView_ = new ApplicationListViewTable;
    tableView_->setObjectName("DeviceManageList");
    scrollContainerView_->setWidget(tableView_);
    tableView_->setScrollView(scrollContainerView_);
    // Each of these reads the model afresh on every call and keeps no copy of the rows, so
    // reloadData is all that is needed after the model's list has changed.
    tableView_->numberOfRows = [this] { return numberOfRows(); };
    tableView_->heightOfRow = [this](int row) { return heightOfRow(row); };
    tableView_->viewForRow = [this](int row) { return viewForRow(row); };

    menuView_ = new ApplicationListMoreMenuView(QString());
    menuView_->listDelegate = this;
    itemMenu_ = new CommonMenuHandler(menuView_, true);
    // Brings the flag and the row's button back to their resting state. The button can be null,
    // since showItemMenu stores whatever sender it was given.
    itemMenu_->resetHandle = [this](QObject*) {
        itemMenu_->isShow = false;
        if (lastMoreButton_)
            lastMoreButton_->setButtonState(Ruvane::MacButton::State::normal);
        StatisticsEvent::report("click_app_list_settings_cancel");
    };
}

// Made on first use, then kept, so later popups show the same object. It waits as a hidden child
// until presentOrderPopup hands it to a popup.
ApplictaionSearchOrderView* ApplicationListView::orderView() {
    if (!orderView_) {
        orderView_ = new ApplictaionSearchOrderView;
        orderView_->setParent(this);
        orderView_->hide();
        // While a popup shows it, the order view may sit outside this view, so its callback checks
        // that this view still exists.
        QPointer<ApplicationListView> weak(this);
        orderView_->userSelect = [weak](ApplicationListOrderType type) {
            if (weak)
                weak->didSelectOrderType(type);
        };
    }
    return orderView_;
}

// Created and kept like the order view. Its answer goes to didFinishReplace, where a null
// application means that nothing is replaced.
ApplicationReplaceView* ApplicationListView::replaceView() {
    if (!replaceView_) {
        replaceView_ = new ApplicationReplaceView;
        replaceView_->setParent(this);
        replaceView_->hide();
        QPointer<ApplicationListView> weak(this);
        replaceView_->userAction = [weak](const std::shared_ptr<ApplicationItemModel>& application,
                                          const std::shared_ptr<ApplicationItemModel>& replaced) {
            if (weak)
                weak->didFinishReplace(application, replaced);
        };
    }
    return replaceView_;
}

// The order of the steps matters: placeCentred reads the parent's height, so each bar gets its
// geometry before its children, and the title and the search field take their widths from the
// buttons placed before them.
void ApplicationListView::layoutSubviews() {
    backgroudView_->setGeometry(0, 0, kPanelWidth, height());
    // The mask covers what lies to the right of the panel; in a view narrower than the panel its
    // width is held at 0 instead of turning negative.
    maskView_->setGeometry(kPanelWidth, 0, std::max(0, width() - kPanelWidth), height());

    topTitleView_->setGeometry(0, 0, kPanelWidth, kTitleHeight);
    const QSize close = imageSize("application_list_close_normal");
    placeCentred(closeButton_, kPanelWidth - 16 - close.width(), close);
    // The title runs from x = 20 to 8 short of the close button and is cut with an ellipsis beyond
    // that.
    const int titleRight = closeButton_->x() - 8;
    placeCentred(topTitle_, 20, QSize(std::max(0, titleRight - 20), 20));

    searchView_->setGeometry(0, kTitleHeight, kPanelWidth, kSearchHeight);
    searchCornerView_->setGeometry(kSearchInset, 0, kPanelWidth - 2 * kSearchInset, kSearchHeight);
    const QSize icon = imageSize("application_list_search_icon");
    placeCentred(searchIcon_, 12, icon);
    const QSize remove = imageSize("application_list_delete_icon_normal");
    placeCentred(deleteButton_, searchCornerView_->width() - 6 - remove.width(), remove);
    // With an icon 16 wide the field starts at 12 + 16 + 8 = 36. It ends 6 before the delete
    // button even while that button is hidden, so its width does not jump when typing starts.
    const int editLeft = 12 + icon.width() + 8;
    placeCentred(searchEdit_, editLeft, QSize(std::max(0, deleteButton_->x() - 6 - editLeft), 20));

    statusView_->setGeometry(0, kTitleHeight + kSearchHeight, kPanelWidth, kStatusHeight);
    layoutStatusRow();

    const int tableTop = kTitleHeight + kSearchHeight + kStatusHeight;
    // In a view lower than the bars the table's area shrinks to height 0.
    scrollContainerView_->setGeometry(0, tableTop, kPanelWidth, std::max(0, height() - tableTop));
    tableView_->resize(scrollContainerView_->viewport()->width(), tableView_->height());
}

void ApplicationListView::layoutStatusRow() {
    const QSize order = imageSize("application_list_order_normal_icon_normal");
    // The title is as wide as its text plus 4, but capped so that the order button still fits
    // behind it; a button 16 wide leaves at most kPanelWidth - 40. The font measured here has to
    // match the one setupViews gives the title, or the text would be cut or leave a gap.
    const int titleWidth =
        std::min(QFontMetrics(appFont(12, QFont::Normal)).horizontalAdvance(orderTitle_->stringValue()) + 4,
                 kPanelWidth - 20 - 4 - order.width());
    placeCentred(orderTitle_, 20, QSize(titleWidth, 18));
    placeCentred(orderButton_, 20 + titleWidth + 4, order);
}

void ApplicationListView::reloadData() {
    tableView_->reloadData();
}

void ApplicationListView::mousePressEvent(QMouseEvent* event) {
    BaseView::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    const QPoint inTitle = orderTitle_->mapFrom(this, point);
    // A visible order button means that the title names the sort order; when it shows a result
    // count instead, a click on it does not open the popup.
    if (orderTitle_->rect().contains(inTitle) && orderButton_->isVisible()) {
        clickOrderTitle();
        return;
    }
    // A click on the mask, beside the panel, works like the close button.
    if (maskView_->geometry().contains(point))
        clickBackButton();
}

// The view does not remove itself: it asks through the model's handler, and nothing happens when
// the model or the handler is missing.
void ApplicationListView::clickBackButton() {
    if (auto model = viewModel.lock(); model && model->applicationViewRemoveHandler)
        model->applicationViewRemoveHandler();
}

// Search.

void ApplicationListView::applySearchText(const QString& text) {
    deleteButton_->setVisible(!text.isEmpty());
    if (auto model = viewModel.lock()) {
        const std::string input = text.toStdString();
        // Text the model already has is not filtered again, so repeated reports of one input cost
        // nothing. An input never set differs from an empty one, so the first empty text still
        // goes through.
        if (!(model->userSearchInput && *model->userSearchInput == input)) {
            model->userSearchInput = input;
            // The rows are rebuilt before the handler runs, so that the handler finds the new
            // list.
            model->refreshCellModelList();
            if (model->applicationFinishHandler)
                model->applicationFinishHandler();
        }
    }
    // Comes after the model's refresh because the result count is read from lastFilterList. It
    // also runs for unchanged text.
    refreshStatusTitle();
}

void ApplicationListView::clickDeleteButton() {
    deleteButton_->hide();
    searchEdit_->setText(QString());
    // Called directly so that clearing does not depend on setText reporting the change. If it was
    // reported, the model already has the empty text and is left alone.
    applySearchText(searchEdit_->text());
}

void ApplicationListView::updateSearchFocus(bool focused) {
    const char* background =
        focused ? "color-application-list-search-bg-active" : "color-application-list-search-bg-normal";
    const char* border =
        focused ? "color-application-list-search-border-active" : "color-application-list-search-border-normal";
    searchCornerView_->setLayerBackgroundColor(ColorAsset::named(background).color());
    searchCornerView_->setBorder(ColorAsset::named(border).color(), 1);
}

void ApplicationListView::focusSearchField() {
    searchEdit_->setFocus(Qt::OtherFocusReason);
    // The caret goes to the end instead of the whole text being selected.
    searchEdit_->deselect();
    searchEdit_->setCursorPosition(int(searchEdit_->text().size()));
}

// Status row.

std::string ApplicationListView::orderName() const {
    const auto model = viewModel.lock();
    if (!model)
        return {};
    // Every order type other than letter is shown as last open time; without a model the name is
    // empty.
    return model->listDataOrderType == ApplicationListOrderType::letter ? Localizable::Application::letterOrder()
                                                                        : Localizable::Application::lastOpenTime();
}

// Shows one of two things: the order's name with its button, or, with search text and no open
// popup, the number of results without the button. An open popup wins, so the order can be seen
// while it is being chosen.
void ApplicationListView::refreshStatusTitle() {
    bool showOrder = true;
    std::string title = orderName();
    if (!isShowOrderViewPopup_ && !searchEdit_->text().isEmpty()) {
        const auto model = viewModel.lock();
        // A missing model or filter list counts as 0 results.
        const auto count = model && model->lastFilterList ? std::int64_t(model->lastFilterList->size()) : 0;
        title = Localizable::Application::Search::findResultCount(count);
        showOrder = false;
    }
    orderTitle_->setStringValue(QString::fromStdString(title));
    orderButton_->setVisible(showOrder);
    // The new text has another width, which moves the button behind it, so the row is laid out
    // again.
    layoutStatusRow();
}

// Table.

int ApplicationListView::numberOfRows() const {
    const auto model = viewModel.lock();
    return model ? int(model->applictaionCellModelList.size()) : 0;
}

double ApplicationListView::heightOfRow(int row) const {
    const auto model = viewModel.lock();
    // The list may have become shorter since the table last asked for its rows. The negative check
    // comes before the cast, which would turn -1 into a huge index.
    if (!model || row < 0 || size_t(row) >= model->applictaionCellModelList.size())
        return 0;
    switch (model->applictaionCellModelList[size_t(row)].cellStatus) {
    case ApplictaionSearchCellStatus::normal:
        return kNormalRowHeight;
    case ApplictaionSearchCellStatus::searchTirp:
        return kTipRowHeight;
    case ApplictaionSearchCellStatus::serrchNoResult:
        return kNoResultRowHeight;
    }
    // Reached only with a status outside the three cases; such a row takes up no height.
    return 0;
}

namespace {

// A row view of the class, reused when the table has one, else made with its identifier and delegate.
template <class Cell>
Cell* dequeue(ApplicationListViewTable& table, ApplicationListProtocol* delegate, const char* identifier) {
    if (auto* cell = table.makeView<Cell>(identifier))
        return cell;
    auto* cell = new Cell;
    cell->setObjectName(identifier);
    cell->delegate = delegate;
    return cell;
}

} // namespace

// Always gives the table a widget and never null: a row outside the list, or one with an unknown
// status, gets a blank view.
QWidget* ApplicationListView::viewForRow(int row) {
    const auto model = viewModel.lock();
    if (!model || row < 0 || size_t(row) >= model->applictaionCellModelList.size()) {
        if (auto* empty = tableView_->makeView<BaseView>(QString()))
            return empty;
        return new BaseView;
    }
    const auto& cellModel = model->applictaionCellModelList[size_t(row)];
    switch (cellModel.cellStatus) {
    case ApplictaionSearchCellStatus::normal: {
        auto* cell = dequeue<ApplictaionSearchCell>(*tableView_, this, "ApplictaionSearchCell");
        // A reused cell still carries the content of its earlier row, so it is configured on every
        // request. The tip and no-result cells below take nothing from the row's model.
        cell->configure(cellModel);
        return cell;
    }
    case ApplictaionSearchCellStatus::searchTirp:
        return dequeue<ApplictaionSearchTirpsCell>(*tableView_, this, "ApplictaionSearchTirpsCell");
    case ApplictaionSearchCellStatus::serrchNoResult:
        return dequeue<ApplictaionSearchEmptyCell>(*tableView_, this, "ApplictaionSearchEmptyCell");
    }
    return new BaseView;
}
