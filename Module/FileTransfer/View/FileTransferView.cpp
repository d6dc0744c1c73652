/*
 * Builds the file transfer page and lays it out by hand: titles with their tags, a local and a
 * remote pane side by side, and a resizable transfer list box below. The constructor takes the
 * model from the controller, creates the widgets, then binds events, in that order. Reaching a new
 * window loads the initial data, the device titles and the stored box height. Changes to the box
 * height go through setStatusListHeight, which stores the value and runs the full layout. The
 * selection count labels can also be laid out on their own, without moving the panes.
 */
#include "Module/FileTransfer/View/FileTransferView.h"

#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferImageButton.h"
#include "Module/FileTransfer/View/FileTransferInputPathView.h"
#include "Module/FileTransfer/View/FileTransferLoading/FileTransferTableLoadingView.h"
#include "Module/FileTransfer/View/FileTransferSentButton.h"
#include "Module/FileTransfer/View/FileTransferStatusList.h"
#include "Module/FileTransfer/View/FileTransferTableNavigationView.h"
#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/MacButton.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>

namespace {

// Turns an opacity from 0 to 1 into Qt's 0 to 255 alpha; adding 0.5 makes the cast round instead
// of cut. For 0.85 this gives 216.75 + 0.5 = 217.25, so 217.
QColor black(double alpha) {
    return QColor(0, 0, 0, int(alpha * 255 + 0.5));
}

QString text(const char* key) {
    return QString::fromStdString(LocalizedTable::text(key));
}

// Without a color the label keeps its own default. Clipping is the starting line break mode, and
// callers that show names or counts replace it with a truncating one.
CustomLabel* makeLabel(QWidget* parent, int size, QFont::Weight weight, std::optional<QColor> color) {
    auto* label = new CustomLabel(parent);
    label->setTextFont(appFont(size, weight));
    if (color)
        label->setTextColor(*color);
    label->setMaximumNumberOfLines(1);
    label->setLineBreakMode(Ruvane::LineBreakMode::clipping);
    return label;
}

Ruvane::MacButton* makeTag(QWidget* parent, const char* title, const QColor& background) {
    auto* tag = new Ruvane::MacButton(parent);
    tag->setWantsLayer(true);
    tag->setButtonFont(appFont(12));
    tag->setTitle(text(title), Ruvane::MacButton::State::normal);
    tag->setTitleColor(black(0.6), Ruvane::MacButton::State::normal);
    tag->setTitleEdgeInset({0, 4, 0, 4});
    tag->setCornerRadius(4);
    tag->setLayerBackgroundColor(background);
    // A tag only names its side: no key does anything on it, so Tab passes it by.
    tag->setFocusPolicy(Qt::NoFocus);
    return tag;
}

// Masking clips the children to the rounded corners; without it the square corners of the bars and
// tables would cover the border's curve.
BaseView* makeBox(QWidget* parent) {
    auto* box = new BaseView(parent);
    box->setCornerRadius(4);
    box->layer().masksToBounds = true;
    box->setBorder(black(0.1), 1);
    return box;
}

} // namespace

FileTransferView::FileTransferView(FileTransferViewController* controller, const QRect& frame)
    : viewController(controller) {
    setGeometry(frame);
    // The model has to be set before the bind calls, because they pass it to the tables and
    // install callbacks in it only if it can be locked. The views come next, as the same calls
    // dereference them.
    if (controller)
        viewModel = controller->viewModel();
    setupViews();
    bindLocalEvents();
    bindRemoteEvents();
    bindStatusListEvents();
}

FileTransferView::~FileTransferView() {
    // Detached while the remote pane is not loading.
    for (auto& loading : {remoteLoadingView, localLoadingView})
        if (loading && !loading->parentWidget())
            delete loading.data();
}

void FileTransferView::setupViews() {
    // Creates each widget once and sets what doesn't depend on size. Positions are left to
    // layoutSubviews. Parents matter here, since the layout uses coordinates relative to them.
    setWantsLayer(true);
    contentView = new BaseView(this);
    contentView->setLayerBackgroundColor(hexColor(u"#EDEDED"));

    localTitleTabContainerView = new BaseView(contentView);
    remoteTitleTabContainerView = new BaseView(contentView);
    localTitleView = makeLabel(localTitleTabContainerView, 20, QFont::Medium, black(0.85));
    localTitleView->setLineBreakMode(Ruvane::LineBreakMode::truncatingMiddle);
    localComputerTag = makeTag(localTitleTabContainerView, "FileTrans.local", black(0.1));
    remoteTitleView = makeLabel(remoteTitleTabContainerView, 20, QFont::Medium, std::nullopt);
    remoteTitleView->setLineBreakMode(Ruvane::LineBreakMode::truncatingMiddle);
    QColor remoteTag = hexColor(u"#1ADB87");
    remoteTag.setAlphaF(0.3f);
    remoteComputerTag = makeTag(remoteTitleTabContainerView, "FileTrans.remote", remoteTag);
    selectLocalFilesLabel = makeLabel(contentView, 13, QFont::Normal, black(0.5));
    selectRemoteFilesLabel = makeLabel(contentView, 13, QFont::Normal, black(0.5));
    for (auto* label : {selectLocalFilesLabel, selectRemoteFilesLabel}) {
        // The labels start with the zero text, so they have a sensible size hint even before the
        // first selection.
        label->setStringValue(selectedCountText(0));
        label->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
        label->hide();
    }

    sentLocalFilesButton = new FileTransferSentButton(FileTransferSentType::local, contentView);
    sentRemoteFilesButton = new FileTransferSentButton(FileTransferSentType::remote, contentView);
    for (auto* button : {sentLocalFilesButton, sentRemoteFilesButton})
        button->updateState(false);
    // Both send buttons use the same text, so the accessible name adds the pane to tell them
    // apart.
    sentLocalFilesButton->setAccessibleName(FileTransferInputPathView::inPane(
        QString::fromStdString(LocalizedTable::text("FileTrans.sent")), FileTransferListType::local));
    sentRemoteFilesButton->setAccessibleName(FileTransferInputPathView::inPane(
        QString::fromStdString(LocalizedTable::text("FileTrans.sent")), FileTransferListType::remote));

    localTableContainerView = makeBox(contentView);
    localTableNavigationView =
        new FileTransferTableNavigationView(FileTransferListType::local, localTableContainerView);
    localTableView = new FileTransferTableView(FileTransferListType::local, localTableContainerView);
    remoteTableContainerView = makeBox(contentView);
    remoteTableNavigationView =
        new FileTransferTableNavigationView(FileTransferListType::remote, remoteTableContainerView);
    remoteTableView = new FileTransferTableView(FileTransferListType::remote, remoteTableContainerView);
    for (auto* bar : {localTableNavigationView, remoteTableNavigationView})
        bar->setLayerBackgroundColor(Qt::white);
    // The two file lists take the keys: each is known by its pane.
    localTableView->tableView()->setAccessibleName(QString::fromStdString(LocalizedTable::text("FileTrans.local")));
    remoteTableView->tableView()->setAccessibleName(QString::fromStdString(LocalizedTable::text("FileTrans.remote")));
    // Created without a parent on purpose: having a parent is the sign that a loading view is on
    // screen. The show methods, the layout and the destructor all test for it.
    remoteLoadingView = new FileTransferTableLoadingView(nullptr);
    localLoadingView = new FileTransferTableLoadingView(nullptr);

    statusListContainerView = makeBox(contentView);
    statusListContainerView->setLayerBackgroundColor(Qt::white);
    transferListTitle = makeLabel(statusListContainerView, 14, QFont::Normal, black(0.9));
    transferListTitle->setStringValue(text("FileTrans.listTitle"));
    transferListLabel = makeLabel(statusListContainerView, 13, QFont::Normal, black(0.5));
    transferListLabel->setStringValue(QString::fromStdString(LocalizedTable::formatted("FileTrans.selNumber", "0")));
    transferListLabel->hide();
    statusListTopLine = new BaseView(statusListContainerView);
    statusListTopLine->setLayerBackgroundColor(black(0.1));
    // Makes one action button in the disabled state. The transfer list turns it on through
    // refreshButton once its action applies.
    const auto button = [this](const char* title, const char* image, const char* disabled) {
        auto* made =
            new FileTransferImageButton(text(title), assetImage(image), assetImage(disabled), statusListContainerView);
        made->setEnable(false);
        return made;
    };
    startTaskButton = button("FileTrans.start", "icon_file_start", "icon_file_start_dis");
    stopTaskButton = button("FileTrans.stopAll", "icon_file_stop", "icon_file_stop_dis");
    cancelAllButton = button("FileTrans.cancelAll", "icon_file_cancelAll", "icon_file_cancelAll_disable");
    removeDoneButton = button("FileTrans.removeDone", "icon_file_removeAll", "icon_file_removeAll_dis");
    transferStatusTable = new FileTransferStatusList(statusListContainerView);
    // Along the box's top edge, above the list.
    panDivider = new PanDivideView(statusListContainerView);
    panDivider->setDelegate(this);
    QPointer<FileTransferView> weak(this);
    // The divider sits inside the box it resizes, so its gesture is passed up to the view, which
    // knows the total height and owns the box height.
    panDivider->handlePanGesture = [weak](PanDivideView::PanGesture& gesture) {
        if (weak)
            weak->handlePanGesture(gesture);
    };
    // A height for the first layouts, with no stored ratio. restoreStatusListHeight replaces it
    // when the view reaches a window and the device can be looked up.
    statusListHeight_ = FileTransferStatusListHeight::restored(std::nullopt);
}

// ---- Titles and counts --------------------------------------------------------------------------------------------

void FileTransferView::updateDeviceTitles() {
    // Follows the chain from model to page to window controller to input, and any missing link
    // ends the update with the present titles kept. The cast yields null if the controller is of
    // another type.
    auto model = this->model();
    auto controller = model ? model->viewController.lock() : nullptr;
    auto* page = dynamic_cast<FileTransferViewController*>(controller.get());
    auto* windowController = page ? page->windowController() : nullptr;
    if (!windowController || !windowController->input())
        return;
    const auto& input = *windowController->input();
    // Each alias is replaced only when its device info is present, so a missing one leaves the
    // earlier name in place instead of blanking it.
    if (input.localDeviceInfo)
        localAlias_ = QString::fromStdString(input.localDeviceInfo->alias);
    if (input.deviceInfo)
        remoteAlias_ = QString::fromStdString(input.deviceInfo->alias);
    layoutTitles();
}

QString FileTransferView::selectedCountText(int count) {
    // Caps the number to keep the label short: 999 is shown as 999, while 1000 and above become
    // 999+.
    const std::string number = count < 1000 ? std::to_string(count) : std::string("999+");
    return QString::fromStdString(LocalizedTable::formatted("FileTrans.selNumber", number));
}

// The order matters: the text is set first because the label's size hint feeds its width, and the
// titles are placed before the counts because the local count must stop short of the local tag.
void FileTransferView::updateSelectedCount(CustomLabel* label, int count) {
    label->setHidden(count <= 0);
    label->setStringValue(selectedCountText(count));
    layoutTitles();
    layoutSelectedCounts();
}

void FileTransferView::updateLocalSelectedCount(int count) {
    updateSelectedCount(selectLocalFilesLabel, count);
}

void FileTransferView::updateRemoteSelectedCount(int count) {
    updateSelectedCount(selectRemoteFilesLabel, count);
}

void FileTransferView::resetSelectedCount(FileTransferListType side) {
    // Hides the label and restores the zero text without a layout pass. A hidden label needs no
    // position, and updateSelectedCount lays it out again before it is next seen with a count.
    auto* label = side == FileTransferListType::local ? selectLocalFilesLabel : selectRemoteFilesLabel;
    label->hide();
    label->setStringValue(selectedCountText(0));
}

void FileTransferView::updateCompletedCount(int count) {
    // The label starts out with the selection text as a placeholder and is hidden at zero. The
    // full layout follows because the label's width comes from its new text.
    transferListLabel->setHidden(count == 0);
    transferListLabel->setStringValue(
        QString::fromStdString(LocalizedTable::formatted("FileTrans.sendNumber", std::to_string(count))));
    layoutSubviews();
}

// ---- Transfer-list box --------------------------------------------------------------------------------------------

void FileTransferView::setStatusListHeight(FileTransferStatusListHeight height) {
    statusListHeight_ = height;
    layoutSubviews();
}

void FileTransferView::restoreStatusListHeight() {
    // Stays empty when there is no model, no device id or no entry for the device; restored then
    // gets no ratio and chooses the height itself.
    std::optional<double> ratio;
    auto model = this->model();
    if (const auto device = model ? model->deviceId() : std::nullopt) {
        // Kept in a named copy because the iterator found below points into it and must not
        // outlive it.
        const auto stored = KeyValueStorageManager::shared().fileTransHeightRatio.get();
        if (const auto found = stored.find(*device); found != stored.end())
            ratio = found->second;
    }
    setStatusListHeight(FileTransferStatusListHeight::restored(ratio));
}

void FileTransferView::handlePanGesture(PanDivideView::PanGesture& gesture) {
    using State = PanDivideView::PanState;
    // When the drag ends, the highlight and resize cursor stay only if the pointer is still over
    // the divider; otherwise the normal border and arrow return.
    if (gesture.state() == State::ended || gesture.state() == State::cancelled) {
        const QRect divider(panDivider->mapTo(this, QPoint(0, 0)), panDivider->size());
        divider.contains(gesture.locationInWindow().toPoint()) ? enterStatusListView() : exitStatusListView();
    }
    // Resetting the translation after an applied drag makes the next call deliver only the
    // movement since then. Without it the same distance would be added again on each event.
    if (dragStatusList(gesture.translation()))
        gesture.setTranslation(0);
}

bool FileTransferView::dragStatusList(double dy) {
    // Starts from the height the box really has on screen, not from the stored value. An empty
    // result means the drag is refused, and the false returned tells handlePanGesture to leave the
    // translation alone.
    const auto next = FileTransferStatusListHeight::afterDrag(statusListContainerView->height(), dy, height());
    if (!next)
        return false;
    setStatusListHeight(*next);
    return true;
}

void FileTransferView::adjustStatusListHeight() {
    // Resolves the stored height against the view's present height and asks whether it still fits.
    // The height is replaced, and the layout run, only when afterResize returns a new one.
    if (const auto next = FileTransferStatusListHeight::afterResize(statusListHeight_.resolve(height()), height()))
        setStatusListHeight(*next);
}

double FileTransferView::statusListRatio() const {
    // The box's share of the view height, for example 200 of 800 gives 0.25. A view with no height
    // yet gives 0 instead of dividing by zero.
    return height() > 0 ? double(statusListContainerView->height()) / height() : 0;
}

void FileTransferView::enterStatusListView() {
    Log::debug("文件传输-列表边框-显示");
    setCursor(Qt::SizeVerCursor);
    statusListContainerView->setBorder(hexColor(u"#007AFF"), 1);
}

void FileTransferView::exitStatusListView() {
    Log::debug("文件传输-列表边框-隐藏");
    setCursor(Qt::ArrowCursor);
    statusListContainerView->setBorder(black(0.1), 1);
}

// ---- Remote loading and binding -----------------------------------------------------------------------------------

void FileTransferView::showRemoteLoading() {
    // A parent means the loading view is already up, so repeated calls don't restart its
    // animation.
    if (!remoteLoadingView || remoteLoadingView->parentWidget())
        return;
    // Over the whole remote pane, its navigation bar included.
    remoteLoadingView->setParent(remoteTableContainerView);
    remoteLoadingView->setGeometry(remoteTableContainerView->rect());
    // Needed after setParent, which hides a widget in Qt. Raising it then puts it above the bar
    // and the table, which are its siblings.
    remoteLoadingView->show();
    remoteLoadingView->raise();
    remoteLoadingView->restartLoading();
}

void FileTransferView::showLocalLoading() {
    if (!localLoadingView || localLoadingView->parentWidget())
        return;
    // Over the table only: the path field and the bar's buttons stay at hand for a navigation that wins over it.
    localLoadingView->setParent(localTableContainerView);
    localLoadingView->setGeometry(localTableView->geometry());
    localLoadingView->show();
    localLoadingView->raise();
    localLoadingView->restartLoading();
}

void FileTransferView::hideLocalLoading() {
    // Does nothing unless the view is attached, so it can be called without knowing whether
    // loading was ever shown.
    if (localLoadingView && localLoadingView->parentWidget())
        localLoadingView->removeFromSuperview();
}

FileTransferTableView* FileTransferView::tableView(FileTransferListType side) const {
    return side == FileTransferListType::local ? localTableView : remoteTableView;
}

// ---- Window events ------------------------------------------------------------------------------------------------

bool FileTransferView::event(QEvent* event) {
    const bool handled = BaseView::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        // A widget that is its own window has not been placed anywhere yet, so it counts as having
        // no window. Comparing with the last window means that hiding and showing the page in the
        // same window doesn't load the data again; moving it to another window does.
        QWidget* now = window() == this ? nullptr : window();
        if (now && now != lastWindow_) {
            lastWindow_ = now;
            viewDidMoveToWindow();
        }
    }
    return handled;
}

void FileTransferView::viewDidMoveToWindow() {
    // The data and titles need the model, but the height is restored either way, so a view without
    // one still gets a usable box.
    if (auto model = this->model()) {
        model->loadInitialData();
        updateDeviceTitles();
    }
    restoreStatusListHeight();
}

void FileTransferView::focusNothing() {
    // The root holds the keys: it shows no focus and takes none of them, so a Return after a rename sends nothing.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused != this && isAncestorOf(focused))
        focused->clearFocus();
    // Clearing the old focus first ends any edit in a child; the root then takes the focus, so
    // that it doesn't stay with a button or table.
    setFocus(Qt::OtherFocusReason);
}

void FileTransferView::mousePressEvent(QMouseEvent* event) {
    // A click on the background ends a rename or a typed path.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    BaseView::mousePressEvent(event);
}

// ---- Layout -------------------------------------------------------------------------------------------------------

void FileTransferView::layoutTitles() {
    // Each title area is 300 wide; taking off the 8 gap and the tag's minimum width of 60 leaves
    // at most 232 for the name.
    const double titleWidthLimit = 300 - 8 - 60;
    const auto place = [&](CustomLabel* title, const QString& alias, Ruvane::MacButton* tag, bool local) {
        // The label measures and cuts the name as it draws it, in the middle and only when it is too long.
        title->setStringValue(alias);
        // Measured after the new text is set, as the size hint depends on it.
        const double width = std::min(titleWidthLimit, double(title->sizeHint().width()));
        const int titleHeight = title->sizeHint().height();
        const QSize tagHint = tag->sizeHint();
        const int tagWidth = std::max(60, tagHint.width());
        const int tagHeight = std::max(20, tagHint.height());
        const int tagY = (titleHeight - tagHeight) / 2;
        // The local side grows from the left edge and the remote side from the right. With a name
        // 100 wide and a tag of 60, the local tag starts at 108, while the remote name starts at
        // 200 and its tag at 132.
        if (local) {
            title->setGeometry(0, 0, int(width), titleHeight);
            tag->setGeometry(std::min(int(width) + 8, 300 - tagWidth), tagY, tagWidth, tagHeight);
        } else {
            title->setGeometry(300 - int(width), 0, int(width), titleHeight);
            tag->setGeometry(std::max(0, 300 - int(width) - 8 - tagWidth), tagY, tagWidth, tagHeight);
        }
    };
    place(localTitleView, localAlias_, localComputerTag, true);
    place(remoteTitleView, remoteAlias_, remoteComputerTag, false);
}

void FileTransferView::layoutSubviews() {
    const int w = width();
    const int h = height();
    contentView->setGeometry(rect());
    localTitleTabContainerView->setGeometry(24, 45, 300, 32);
    remoteTitleTabContainerView->setGeometry(w - 24 - 300, 45, 300, 32);
    // Comes before the positions below, which read the title's height that this call sets.
    layoutTitles();

    const int titleBottom = 45 + localTitleView->height();
    const int titleCentre = 45 + localTitleView->height() / 2;
    const int boxHeight = int(std::lround(statusListHeight_.resolve(h)));
    // The box is fixed to the bottom and the panes fill what is left. In a 1000 by 800 view with a
    // box height of 200, the box top is 575 and the panes end at 551. If the box leaves no room,
    // the pane height is held at 0 rather than going negative.
    const QRect box(24, h - 25 - boxHeight, w - 48, boxHeight);
    const int panesTop = titleBottom + 16;
    const int panesBottom = box.top() - 24;
    const int localRight = w / 2 - 14;
    const int panesHeight = std::max(0, panesBottom - panesTop);
    // With a width of 1000, localRight is 486: the local pane spans 24 to 486 and the remote one
    // 511 to 976, leaving a gap of 25 between them.
    localTableContainerView->setGeometry(24, panesTop, localRight - 24, panesHeight);
    remoteTableContainerView->setGeometry(localRight + 25, panesTop, std::max(0, w - 24 - localRight - 25),
                                          panesHeight);
    // The table starts where the bar really ends, so the bar must be placed first. In a pane lower
    // than the bar, the bar is cut to the pane and the table gets no height.
    const auto fillPane = [](BaseView* pane, QWidget* bar, QWidget* table, int barHeight) {
        const int paneWidth = pane->width();
        bar->setGeometry(0, 0, paneWidth, std::min(barHeight, pane->height()));
        table->setGeometry(0, bar->height(), paneWidth, std::max(0, pane->height() - bar->height()));
    };
    // The bar's own content holds it at its full height, so both tables start level.
    fillPane(localTableContainerView, localTableNavigationView, localTableView,
             FileTransferTableNavigationView::kHeight);
    fillPane(remoteTableContainerView, remoteTableNavigationView, remoteTableView,
             FileTransferTableNavigationView::kHeight);
    // A loading view on screen has to follow its pane. This runs after the panes are filled,
    // because the local one copies the table's new geometry.
    if (remoteLoadingView && remoteLoadingView->parentWidget())
        remoteLoadingView->setGeometry(remoteTableContainerView->rect());
    if (localLoadingView && localLoadingView->parentWidget())
        localLoadingView->setGeometry(localTableView->geometry());
    sentLocalFilesButton->setGeometry(localRight - 62, titleCentre - 11, 62, 22);
    sentRemoteFilesButton->setGeometry(localRight + 25, titleCentre - 11, 62, 22);

    layoutSelectedCounts();

    statusListContainerView->setGeometry(box);
    layoutStatusListBox(box);
}

// Reads the geometry of the title and the local tag, so layoutTitles must have run before it; both
// callers see to that.
void FileTransferView::layoutSelectedCounts() {
    // The selection counts stand beside the send buttons, at the panes' inner edges.
    const int titleCentre = 45 + localTitleView->height() / 2;
    const int localRight = width() / 2 - 14;
    const int countHeight = 16;
    const int localSendLeft = localRight - 62;
    // A long count (a language with long words, a narrow window) gives way before the Local tag, cut at its end.
    const QRect tag(localComputerTag->mapTo(this, QPoint(0, 0)), localComputerTag->size());
    // QRect's right edge is the last pixel inside, so 1 is added to step past the tag, then 4 for
    // the gap. With the tag ending at pixel 199, the count can't start before 204, however long
    // its text is.
    const int localCountLeft =
        std::max(tag.right() + 1 + 4, localSendLeft - 8 - selectLocalFilesLabel->sizeHint().width());
    selectLocalFilesLabel->setGeometry(localCountLeft, titleCentre - countHeight / 2,
                                       std::max(0, localSendLeft - 8 - localCountLeft), countHeight);
    // The remote count starts 8 past its send button and takes its full text width, with no limit
    // against the remote tag.
    const int remoteSendRight = localRight + 25 + 62;
    selectRemoteFilesLabel->setGeometry(remoteSendRight + 8, titleCentre - countHeight / 2,
                                        selectRemoteFilesLabel->sizeHint().width(), countHeight);
}

// Only the box's size is used, since its children are placed relative to its own corner.
void FileTransferView::layoutStatusListBox(const QRect& box) {
    const QSize title = transferListTitle->sizeHint();
    transferListTitle->setGeometry(16, 16, title.width(), title.height());
    const QSize count = transferListLabel->sizeHint();
    transferListLabel->setGeometry(16 + title.width() + 8, 16 + (title.height() - count.height()) / 2, count.width(),
                                   count.height());
    const int buttonTop = 16 + title.height() / 2 - 11;
    int right = box.width() - 10;
    // Placed from the right edge inward, so the list runs in reverse of the order on screen. In a
    // box 952 wide the first button ends at 942; if it is 80 wide it starts at 862, and the next
    // one ends at 852.
    for (auto* button : {removeDoneButton, cancelAllButton, stopTaskButton, startTaskButton}) {
        const int width = button->sizeHint().width();
        button->setGeometry(right - width, buttonTop, width, 22);
        right -= width + 10;
    }
    // For a title 18 high, the buttons start at 14, the line lies at 46 and the table begins at
    // 47. The table height is held at 0 when the box is lower than that.
    const int lineTop = buttonTop + 22 + 10;
    statusListTopLine->setGeometry(0, lineTop, box.width(), 1);
    transferStatusTable->setGeometry(0, lineTop + 1, box.width(), std::max(0, box.height() - lineTop - 1));
    panDivider->setGeometry(0, 0, box.width(), 2);
    // Kept on top of its siblings so that the thin strip at the box's edge receives the mouse.
    panDivider->raise();
}
