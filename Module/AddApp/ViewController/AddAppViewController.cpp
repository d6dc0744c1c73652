/*
 * Builds the sheet's widgets in code and keeps them in step with the view model, which holds the
 * lists and the ticks. On load the page creates the views, binds the model's callbacks and then
 * starts the fetch, so that a reply finds both handlers and widgets in place. Replies and search
 * edits end in dataFinishHandler, which reloads the table. A press travels from the cell to the
 * model and comes back as a one-row reload and a new state of the add button. The callbacks hold
 * the page weakly, because the page owns the model that stores them.
 */
#include "Module/AddApp/ViewController/AddAppViewController.h"

#include "Common/Log/Log.h"
#include "Common/Tools/LoadingView.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/AutoHideShadowLine.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/CommonTextFiled.h"
#include "Common/UI/LayoutCallbackView.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/TransparentScroller.h"
#include "Extension/AppFont.h"
#include "Module/AddApp/View/AddAppTableViewCell.h"
#include "Module/AddApp/View/AddAppTableViewHeader.h"
#include "Platform/DispatchQueue.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

namespace {

namespace Append = Localizable::Device::App::Management::Append;

constexpr int kTopHeight = 62;
constexpr int kBottomHeight = 60;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 22;
// Blank space under the last row; reloadTable adds it to the table's height, while layoutRows
// places no row in it.
constexpr int kTableBottomInset = 8;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

// The first initializer copies the pointer and the second moves it away. This relies on
// deviceModel_ being declared before addAppModel_: members are initialized in declaration order,
// and the reverse order would leave deviceModel_ null.
AddAppViewController::AddAppViewController(std::shared_ptr<DeviceModel> deviceModel, AddAppServices services)
    : deviceModel_(deviceModel), addAppModel_(AddAppViewModel::make(std::move(deviceModel), std::move(services))) {
    fromPage = SpiltHomePageType::nowDevice;
}

std::optional<std::string> AddAppViewController::pageTitle() const {
    Log::debug("埋点-newUIAppAdd-添加快速启动应用页面展示");
    return "newUI_app_add";
}

void AddAppViewController::loadView() {
    // setupViews casts the view back to LayoutCallbackView to hook its layout, so the root has to
    // stay of this type.
    auto* root = new LayoutCallbackView();
    root->setFixedWidth(kSize.width());
    root->setMinimumHeight(kMinimumHeight);
    root->resize(kSize);
    root->setLayerBackgroundColor(Colors::B500.color());
    // The sheet is known by its heading.
    root->setAccessibleName(text(Append::title()));
    setView(root);
}

void AddAppViewController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    // The order matters: the handlers touch widgets that setupViews creates, and the fetch reports
    // through the handlers that bindViewModel sets. The loading mark goes up before the fetch
    // because the fetch's handlers are what takes it down.
    setupViews();
    bindViewModel();
    myToast().loadingView()->setLayerBackgroundColor(Qt::transparent);
    myToast().showLoading(view());
    addAppModel_->startFetchAppList();
}

// Only the height varies, as loadView fixes the width. At the full 600 the list gets 600 - 62 - 60
// = 478; at the minimum of 300 it gets 178, which is the header of 50 and two application rows of
// 64.
void AddAppViewController::layoutViews() {
    const QSize size = view()->size();
    bottomActionView_->move(0, size.height() - kBottomHeight);
    scrollContainerView_->resize(size.width(), std::max(0, size.height() - kTopHeight - kBottomHeight));
}

void AddAppViewController::setupViews() {
    QWidget* root = view();
    const int width = kSize.width();

    topView_ = new BaseView(root);
    topView_->setGeometry(0, 0, width, kTopHeight);
    searchTextFiled_ = new CommonSearchTextFiled(topView_);
    searchTextFiled_->setObjectName("addAppSearch");
    searchTextFiled_->setPlaceholderText(text(Append::search()));
    searchTextFiled_->setAccessibleName(text(Append::search()));
    searchTextFiled_->setClearButtonEnabled(true);
    // The field's own clear button shows an icon only.
    for (auto* clear : searchTextFiled_->findChildren<QToolButton*>())
        clear->setAccessibleName(QStringLiteral("Clear %1").arg(text(Append::search())));
    // With the width of 496 this gives x = 306 and y = 20; the title beside it then gets 306 - 10
    // - 20 = 276, ending 10 short of the field.
    searchTextFiled_->setGeometry(width - 20 - 170, (kTopHeight - 22) / 2, 170, 22);
    topTitleLabel_ = new MyLabel(topView_);
    topTitleLabel_->setTextFont(appFont(17, QFont::Medium));
    topTitleLabel_->setTextColor(Colors::Black_90.color());
    topTitleLabel_->setStringValue(text(Append::title()));
    topTitleLabel_->setAutoSetHeight(false);
    topTitleLabel_->setMaximumNumberOfLines(1);
    // Read after the font and the text are set, since the hint depends on both.
    const int titleHeight = topTitleLabel_->sizeHint().height();
    topTitleLabel_->setGeometry(20, searchTextFiled_->geometry().center().y() - titleHeight / 2,
                                searchTextFiled_->x() - 10 - 20, titleHeight);

    bottomActionView_ = new BaseView(root);
    bottomActionView_->resize(width, kBottomHeight);
    auto* separator = new BaseView(bottomActionView_);
    separator->setLayerBackgroundColor(Colors::Black_6.color());
    separator->setGeometry(0, 0, width, 1);
    appendButton_ = CommonMainButton::make(bottomActionView_, CommonMainButtonType::main, text(Append::add()));
    appendButton_->setObjectName("addAppAppend");
    // x = 496 - 20 - 72 = 404 and y = (60 - 22) / 2 = 19. The cancel button is placed from this
    // one, at 404 - 8 - 72 = 324, so this geometry has to be set first.
    appendButton_->setGeometry(width - 20 - kButtonWidth, (kBottomHeight - kButtonHeight) / 2, kButtonWidth,
                               kButtonHeight);
    // Nothing is ticked yet; chooseCellChangeCallBack sets the state again after each tick or
    // untick.
    appendButton_->setEnabled(false);
    cancelButton_ = CommonMainButton::make(bottomActionView_, CommonMainButtonType::secondary, text(Append::cancel()));
    cancelButton_->setObjectName("addAppCancel");
    cancelButton_->setGeometry(appendButton_->x() - 8 - kButtonWidth, appendButton_->y(), kButtonWidth, kButtonHeight);

    scrollContainerView_ = new QScrollArea(root);
    scrollContainerView_->setFrameShape(QFrame::NoFrame);
    // The keys go to the rows themselves, not to the pane that scrolls them.
    scrollContainerView_->setFocusPolicy(Qt::NoFocus);
    scrollContainerView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollContainerView_->setVerticalScrollBar(new TransparentScroller);
    scrollContainerView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollContainerView_->setStyleSheet("QScrollArea { background: transparent; }");
    scrollContainerView_->viewport()->setAutoFillBackground(false);
    scrollContainerView_->move(0, kTopHeight);
    auto* table = new LayoutCallbackView();
    table->setObjectName("addAppTable");
    tableView_ = table;
    // The page is held weakly so that a layout arriving after it is gone does nothing.
    // weak_from_this yields the base type, hence the cast in each callback.
    std::weak_ptr<Ruvane::ViewController> weakPage = weak_from_this();
    table->onLayout = [weakPage] {
        if (auto self = std::dynamic_pointer_cast<AddAppViewController>(weakPage.lock()))
            self->layoutRows();
    };
    scrollContainerView_->setWidgetResizable(true);
    scrollContainerView_->setWidget(tableView_);
    // The scroll view paints the table it is given; this one shows the sheet through.
    tableView_->setAutoFillBackground(false);

    topLine_ = new AutoHideShadowLine(root);
    topLine_->scrollView = scrollContainerView_;
    topLine_->observeBoundsChanges();
    topLine_->setGeometry(0, 60, width, 2);

    // The scroll area and the shadow line were created later and would stack above the title bar,
    // whose lowest two pixels the line overlaps.
    topView_->raise();
    static_cast<LayoutCallbackView*>(root)->onLayout = [weakPage] {
        if (auto self = std::dynamic_pointer_cast<AddAppViewController>(weakPage.lock()))
            self->layoutViews();
    };
    // Places the parts once by hand; later changes of size come through the hook set above.
    layoutViews();

    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    const auto page = [weak] { return std::dynamic_pointer_cast<AddAppViewController>(weak.lock()); };
    QObject::connect(searchTextFiled_, &QLineEdit::textChanged, root, [page](const QString& typed) {
        auto self = page();
        if (!self)
            return;
        // isSearching still holds the state before this edit, which tells the three cases apart.
        // Typing "m" starts a search, going on to "ma" refines it, and clearing the field ends it.
        // Replacing "ma" with other text in one step is a refinement too.
        if (!self->addAppModel_->isSearching && !typed.isEmpty())
            self->searchFieldDidStartSearching();
        else if (self->addAppModel_->isSearching && typed.isEmpty())
            self->searchFieldDidEndSearching();
        else
            self->controlTextDidChange();
    });
    QObject::connect(appendButton_, &QPushButton::clicked, root, [page] {
        if (auto self = page())
            self->clickAppendButton();
    });
    // Closing takes the sheet down: it happens once the click has been handled.
    QObject::connect(cancelButton_, &QPushButton::clicked, root, [page] {
        DispatchQueue::main().async([page] {
            if (auto self = page())
                self->clickCancelButton();
        });
    });
}

void AddAppViewController::bindViewModel() {
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    const auto page = [weak] { return std::dynamic_pointer_cast<AddAppViewController>(weak.lock()); };
    // Runs after a fetch and after each search change alike; the flag that tells them apart is not
    // used here.
    addAppModel_->dataFinishHandler = [page](bool) {
        if (auto self = page()) {
            self->myToast().hideLoading();
            self->reloadTable();
        }
    };
    addAppModel_->errorHandler = [page](const Error& error) {
        if (auto self = page()) {
            self->myToast().hideLoading();
            self->myToast().showError(self->view(), error);
        }
    };
    // Looks at the whole list of ticks, not at the visible rows, so an application ticked before a
    // search keeps the button enabled while the search hides it.
    addAppModel_->chooseCellChangeCallBack = [page] {
        if (auto self = page())
            self->appendButton_->setEnabled(!self->addAppModel_->choosedApps.empty());
    };
    addAppModel_->reloadTable = [page] {
        if (auto self = page())
            self->reloadTable();
    };
    addAppModel_->reloadRow = [page](int row) {
        if (auto self = page())
            self->reloadRow(row);
    };
}

void AddAppViewController::filter() {
    const QString typed = searchTextFiled_->text();
    if (typed.isEmpty())
        return;
    const std::string needle = typed.toStdString();
    Log::debug("搜索关键字：" + needle);
    // Searches allApps each time instead of the last result, so that deleting a character brings
    // back the names that the longer text had excluded.
    addAppModel_->searchResultApps = AddAppViewModel::searchResult(addAppModel_->allApps, needle);
    if (addAppModel_->dataFinishHandler)
        addAppModel_->dataFinishHandler(true);
}

void AddAppViewController::searchFieldDidStartSearching() {
    Log::debug("开始搜索");
    // Set before filter(), whose reload reads the rows through shownApps(); with the flag still
    // false the table would show the full list.
    addAppModel_->isSearching = true;
    filter();
}

void AddAppViewController::controlTextDidChange() {
    filter();
}

void AddAppViewController::searchFieldDidEndSearching() {
    Log::debug("结束搜索");
    // The flag and the results are reset before the handler runs, so that the reload shows all
    // applications again. The ticks are left as they are.
    addAppModel_->isSearching = false;
    addAppModel_->searchResultApps.clear();
    if (addAppModel_->dataFinishHandler)
        addAppModel_->dataFinishHandler(true);
}

// Gives null for a row outside the table and also for one whose widget has been destroyed, since
// rows_ holds guarded pointers.
QWidget* AddAppViewController::rowView(int row) const {
    return row >= 0 && size_t(row) < rows_.size() ? rows_[size_t(row)].data() : nullptr;
}

// Matches the row widgets to the model, reusing those that exist: surplus rows go from the end,
// missing ones are appended, and every row is then refilled. The model counts the header as a row,
// so the count is at least 1 and row 0 stays the header.
void AddAppViewController::reloadTable() {
    const int count = addAppModel_->numberOfRows();
    while (rows_.size() > size_t(count)) {
        // Deletion is deferred to the event loop, because a reload can run inside a row's own
        // press handling, by way of pressRow and resetPressedCells.
        if (QWidget* extra = rows_.back())
            extra->deleteLater();
        rows_.pop_back();
    }
    int height = kTableBottomInset;
    for (int row = 0; row < count; ++row) {
        if (size_t(row) == rows_.size()) {
            if (row == 0) {
                rows_.emplace_back(new AddAppTableViewHeader(tableView_));
            } else {
                auto* cell = new AddAppTableViewCell(tableView_);
                std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
                cell->onPress = [weak](AddAppTableViewCell& pressed) {
                    if (auto self = std::dynamic_pointer_cast<AddAppViewController>(weak.lock()))
                        self->pressRow(pressed);
                };
                rows_.emplace_back(cell);
            }
        }
        // Qt does not show a child by itself when it is added to a parent that is already visible.
        rows_[size_t(row)]->show();
        reloadRow(row);
        // Three applications give 8 + 50 + 3 * 64 = 250. A table taller than the viewport is what
        // makes the scroll area scroll.
        height += int(addAppModel_->heightOfRow(row));
    }
    // The scroll view keeps the table as wide as what it shows, narrower once its scroller comes in.
    tableView_->setMinimumHeight(height);
    layoutRows();
    // Tab goes down the sheet as it shows: the search, the rows top to bottom, then Cancel and Add.
    QWidget* previous = searchTextFiled_;
    for (const auto& row : rows_)
        if (auto* cell = dynamic_cast<AddAppTableViewCell*>(row.data())) {
            // Each call puts one widget right after the previous one, so the chain has to be built
            // from front to back, and again after each reload because rows may have been added.
            QWidget::setTabOrder(previous, cell);
            previous = cell;
        }
    QWidget::setTabOrder(previous, cancelButton_);
    QWidget::setTabOrder(cancelButton_, appendButton_);
}

// Stacks the rows from the top: the header at 0, the first application at 50, the second at 114.
// It runs on reloads and whenever the table is laid out, so that the rows follow its width.
void AddAppViewController::layoutRows() {
    int y = 0;
    for (size_t row = 0; row < rows_.size(); ++row) {
        const int height = int(addAppModel_->heightOfRow(int(row)));
        if (rows_[row])
            rows_[row]->setGeometry(0, y, tableView_->width(), height);
        // Advances even when the widget is gone, so the rows below keep their places.
        y += height;
    }
}

void AddAppViewController::reloadRow(int row) {
    QWidget* shown = rowView(row);
    if (!shown)
        return;
    const AddAppRowContent content = addAppModel_->contentOfRow(row);
    if (auto* header = dynamic_cast<AddAppTableViewHeader*>(shown)) {
        header->setAppCount(content.appCount);
        return;
    }
    auto* cell = dynamic_cast<AddAppTableViewCell*>(shown);
    if (!cell)
        return;
    cell->appModel = content.app;
    cell->updateContent();
    if (!content.app)
        return;
    // Widgets are reused for other applications, so full opacity has to be written back as well as
    // the dimmed one.
    const double alpha = content.isPinned ? 0.3 : 1.0;
    // A pinned row shows as ticked through isDisable alone, so isChoosed needs no value for it and
    // the function can stop early.
    cell->isDisable = content.isPinned;
    cell->updateCheckBox();
    cell->appImageView()->setAlphaValue(alpha);
    cell->appNameLabel()->setAlphaValue(alpha);
    if (content.isPinned)
        return;
    cell->isChoosed = content.isChosen;
    cell->updateCheckBox();
}

void AddAppViewController::pressRow(const AddAppTableViewCell& cell) {
    // A cell does not know its row, so it is found by address. If it is not in the table, row
    // stays -1, which shouldSelectRow refuses.
    int row = -1;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] == &cell)
            row = int(i);
    // shouldSelectRow does the ticking itself, so it has to come first: pressing the same row
    // again still unticks it and only skips the clearing of pressed marks below.
    if (!addAppModel_->shouldSelectRow(row) || row == selectedRow_)
        return;
    selectedRow_ = row;
    addAppModel_->selectionDidChange();
}

void AddAppViewController::clickAppendButton() {
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    const auto page = [weak] { return std::dynamic_pointer_cast<AddAppViewController>(weak.lock()); };
    addAppModel_->batchPinChoosedApp(
        [page] {
            auto self = page();
            if (!self)
                return;
            // The callback runs while the sheet is still up; closing comes last because it may
            // release the page.
            if (self->hadUpdateAppCallBack)
                self->hadUpdateAppCallBack();
            self->closePage();
        },
        [page](const Error& error) {
            // A failure leaves the sheet open with its ticks, so the user can try again.
            if (auto self = page())
                self->myToast().showError(self->view(), error);
        });
}

void AddAppViewController::clickCancelButton() {
    closePage();
}

void AddAppViewController::closePage() {
    // Dismissing may drop the last other owner of the page; this reference keeps it alive until
    // the call has returned.
    auto keep = shared_from_this();
    if (auto home = delegate())
        home->dismissPresentedPages({SpiltHomeEvent::sheetClosing, static_cast<Ruvane::ViewController*>(this)});
}
