/*
 * Lets the user choose which pinned application gives way to a new one. update stores the new
 * application and the pinned list and clears the earlier pick; a click on a tile goes through
 * selectItem to reloadData, which redraws the marks and enables the confirm button. Confirming,
 * cancelling and closing from the top bar all end in userAction, with the new application first
 * and the pick second, or null when nothing is to be replaced. The view does not close itself.
 */
#include "Module/ApplicationList/View/ApplicationReplaceView.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/ApplicationList/View/ApplicationReplaceCell.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QScrollArea>

using ButtonState = Ruvane::MacButtonState;

namespace {

constexpr int kTopBarHeight = 32;
constexpr int kSideInset = 20;
constexpr int kSubTitleTop = 53;
constexpr int kLineHeight = 20;
constexpr int kGridTop = 116;
// Covers the button's inset of 20 and height of 32 and leaves 20 free between the grid and the
// buttons.
constexpr int kGridBottomInset = 72;
constexpr int kButtonWidth = 236;
constexpr int kButtonHeight = 32;
constexpr int kButtonBottomInset = 20;

CustomLabel* makeLine(QWidget* parent) {
    auto* label = new CustomLabel(parent);
    label->setTextFont(appFont(13, QFont::Normal));
    label->setTextColor(Colors::color_application_list_replace_subTitle.color());
    label->setMaximumNumberOfLines(1);
    label->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    return label;
}

// The line naming the application to pin, its first mention of the name picked out.
Ruvane::AttributedString subTitleText(const std::string& name) {
    const QString text = QString::fromStdString(Localizable::Application::selectReplacePinned(name));
    Ruvane::TextAttributes plain;
    plain.font = appFont(13, QFont::Normal);
    plain.foregroundColor = Colors::color_application_list_replace_subTitle.color();
    Ruvane::AttributedString result(text, plain);
    const QString shownName = QString::fromStdString(name);
    // The name is searched for in the finished sentence because its place depends on the
    // translation. An empty name is ruled out first, since indexOf would find it at 0.
    const auto at = shownName.isEmpty() ? -1 : text.indexOf(shownName);
    if (at >= 0) {
        Ruvane::TextAttributes highlighted;
        highlighted.font = appFont(13, QFont::Medium);
        highlighted.foregroundColor = Colors::color_application_list_replace_subTitle_name.color();
        // Position and length are both counted in QString units; the byte length of the
        // std::string would be too long for names outside ASCII.
        result.addAttributes(highlighted, int(at), int(shownName.size()));
    }
    return result;
}

} // namespace

ApplicationReplaceView::ApplicationReplaceView(QWidget* parent) : BaseView(parent) {
    setupViews();
}

void ApplicationReplaceView::setupViews() {
    setWantsLayer(true);
    layer().masksToBounds = true;
    setCornerRadius(8);
    setLayerBackgroundColor(Colors::B500.color());
    QColor shadow = Colors::B000.color();
    shadow.setAlphaF(0.15f);
    setShadow(Ruvane::Shadow{shadow, QPointF(0, 4), 50});

    topBar_ = new CommonPopTopBar(this);
    // Routes the bar's close button to popTopBarDidClickClose.
    topBar_->delegate = this;
    topBar_->title()->setStringValue(QString::fromStdString(Localizable::Application::pinnedFull()));
    topBar_->setTopCornerRadius(8);

    // General wording that stands until update puts the application's name in.
    subTitle_ = makeLine(this);
    subTitle_->setStringValue(QString::fromStdString(
        Localizable::Application::selectReplacePinned(Localizable::Application::gameOrApplication())));
    subTitleDes_ = makeLine(this);
    subTitleDes_->setStringValue(QString::fromStdString(Localizable::Application::replacePinnedTips()));

    confirmButton_ = new Ruvane::MacButton(this);
    confirmButton_->setAutoSetHeight(false);
    confirmButton_->setCornerRadius(4);
    confirmButton_->setTitle(QString::fromStdString(Localizable::Application::confirmReplace()), ButtonState::normal);
    confirmButton_->setButtonFont(appFont(13, QFont::Medium));
    confirmButton_->setBackgroundColor(Colors::color_main_button_bg_normal.color(), ButtonState::normal);
    confirmButton_->setBackgroundColor(Colors::color_main_button_bg_hover.color(), ButtonState::hover);
    confirmButton_->setBackgroundColor(Colors::color_main_button_bg_click.color(), ButtonState::active);
    confirmButton_->setBackgroundColor(Colors::color_main_button_bg_disable.color(), ButtonState::disable);
    confirmButton_->setTitleColor(Colors::color_main_button_title_normal.color(), ButtonState::normal);
    confirmButton_->setTitleColor(Colors::color_main_button_title_disable.color(), ButtonState::disable);
    confirmButton_->addTarget(this, &ApplicationReplaceView::clickConfirmButton);
    // Stays disabled until reloadData finds a picked tile.
    confirmButton_->setEnabled(false);

    cancelButton_ = new Ruvane::MacButton(this);
    cancelButton_->setAutoSetHeight(false);
    cancelButton_->setCornerRadius(4);
    cancelButton_->setTitle(QString::fromStdString(Localizable::Alert::no()), ButtonState::normal);
    cancelButton_->setButtonFont(appFont(13, QFont::Normal));
    cancelButton_->setBackgroundColor(Colors::color_minor_button_bg_normal.color(), ButtonState::normal);
    cancelButton_->setBackgroundColor(Colors::color_minor_button_bg_hover.color(), ButtonState::hover);
    cancelButton_->setBackgroundColor(Colors::color_minor_button_bg_click.color(), ButtonState::active);
    cancelButton_->setTitleColor(Colors::color_minor_button_title_normal.color(), ButtonState::normal);
    cancelButton_->addTarget(this, &ApplicationReplaceView::clickCancelButton);

    collectionContainer_ = new QScrollArea(this);
    collectionContainer_->setFrameShape(QFrame::NoFrame);
    collectionContainer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionContainer_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area must not stretch the grid, because layoutTiles sets its size from the number
    // of rows.
    collectionContainer_->setWidgetResizable(false);
    collectionContainer_->setStyleSheet(QStringLiteral("background: transparent;"));
    collectionView_ = new QWidget;
    collectionView_->setAttribute(Qt::WA_TranslucentBackground);
    // setWidget takes ownership, which is why the grid is created without a parent.
    collectionContainer_->setWidget(collectionView_);
    // Follows the creation of all children, as layoutSubviews uses them unchecked.
    resize(kWidth, kHeight);
}

void ApplicationReplaceView::layoutSubviews() {
    const int w = width();
    const int h = height();
    topBar_->setGeometry(0, 0, w, kTopBarHeight);
    subTitle_->setGeometry(kSideInset, kSubTitleTop, std::max(0, w - 2 * kSideInset), kLineHeight);
    // QRect::bottom() is the last row inside the rectangle, 53 + 20 - 1 = 72, so one more puts the
    // second line at 73, directly below the first.
    subTitleDes_->setGeometry(kSideInset, subTitle_->geometry().bottom() + 1, std::max(0, w - 2 * kSideInset),
                              kLineHeight);
    confirmButton_->setGeometry(kSideInset, h - kButtonBottomInset - kButtonHeight, kButtonWidth, kButtonHeight);
    cancelButton_->setGeometry(w - kSideInset - kButtonWidth, h - kButtonBottomInset - kButtonHeight, kButtonWidth,
                               kButtonHeight);
    // The maximum keeps the size from going negative when the view is smaller than its insets.
    collectionContainer_->setGeometry(kSideInset, kGridTop, std::max(0, w - 2 * kSideInset),
                                      std::max(0, h - kGridTop - kGridBottomInset));
    layoutTiles();
}

void ApplicationReplaceView::layoutTiles() {
    const size_t count = inputData_ ? inputData_->size() : 0;
    // Rounds up, so a single tile beyond a full row opens another: kColumns + 1 tiles make 2 rows.
    const int rows = int((count + kColumns - 1) / kColumns);
    const int gridWidth = collectionContainer_->width();
    // Spacing lies only between rows, so two rows take 144 plus one kSpacing. Without rows the sum
    // is negative and becomes 0.
    collectionView_->resize(gridWidth, std::max(0, rows * ApplicationReplaceCell::kHeight + (rows - 1) * kSpacing));
    for (size_t i = 0; i < count && i < tiles_.size(); ++i) {
        const int row = int(i) / kColumns;
        const int column = int(i) % kColumns;
        tiles_[i]->setGeometry(column * (ApplicationReplaceCell::kWidth + kSpacing),
                               row * (ApplicationReplaceCell::kHeight + kSpacing), ApplicationReplaceCell::kWidth,
                               ApplicationReplaceCell::kHeight);
    }
}

void ApplicationReplaceView::update(const Application& application,
                                    const std::vector<Application>& pinnedApplications) {
    // Cleared before reloadData, which would otherwise mark a tile of the new list that bears the
    // old pick's name.
    userSelect_ = nullptr;
    // reloadData can enable the button but does not disable it, so the reset belongs here.
    confirmButton_->setEnabled(false);
    replaceData_ = application;
    inputData_ = pinnedApplications;
    // A missing application or name is passed as an empty string, which leaves the line without a
    // highlight.
    subTitle_->setAttributedStringValue(subTitleText(application && application->name ? *application->name : ""));
    reloadData();
}

void ApplicationReplaceView::reloadData() {
    const size_t count = inputData_ ? inputData_->size() : 0;
    // Tiles are kept and reused: the list grows to the longest input seen and does not shrink, so
    // the index each tile captures stays its position.
    while (tiles_.size() < count) {
        auto* tile = new ApplicationReplaceCell(collectionView_);
        const size_t index = tiles_.size();
        tile->didClick = [this, index] { selectItem(index); };
        tiles_.push_back(tile);
    }
    // Needed for new tiles too, since a child added to a visible widget stays hidden until it is
    // shown. Surplus tiles are hidden and keep their old content.
    for (size_t i = 0; i < tiles_.size(); ++i)
        tiles_[i]->setVisible(i < count);
    for (size_t i = 0; i < count; ++i) {
        const Application& application = (*inputData_)[i];
        // Picks are matched by name, as the tiles have always been.
        const bool picked = userSelect_ && userSelect_->name && application && application->name &&
                            *userSelect_->name == *application->name;
        if (picked)
            confirmButton_->setEnabled(true);
        tiles_[i]->update(application, picked);
    }
    layoutTiles();
}

void ApplicationReplaceView::selectItem(std::optional<std::size_t> index) {
    // A missing or out-of-range index leaves the current pick as it is.
    if (!index || !inputData_ || *index >= inputData_->size())
        return;
    userSelect_ = (*inputData_)[*index];
    // This runs inside the clicked tile's own handler, which is possible because reloadData
    // updates tiles and deletes none.
    reloadData();
}

void ApplicationReplaceView::clickConfirmButton() {
    // Clicks arrive only while the button is enabled, which takes a pick; called without one, this
    // would report the same as a cancel.
    if (userAction)
        userAction(replaceData_, userSelect_);
}

void ApplicationReplaceView::clickCancelButton() {
    // The null second argument is how the receiver tells a cancel from a confirmed pick.
    if (userAction)
        userAction(replaceData_, nullptr);
}

void ApplicationReplaceView::closeFromPopupTopBar() {
    // Closing counts as cancelling, so the receiver hears of it in the same way.
    clickCancelButton();
}

void ApplicationReplaceView::popTopBarDidClickClose() {
    closeFromPopupTopBar();
}

std::vector<ApplicationReplaceCell*> ApplicationReplaceView::cells() const {
    const size_t count = inputData_ ? inputData_->size() : 0;
    // Leaves out the surplus hidden tiles; the minimum keeps the end within tiles_ should the
    // input be longer.
    return {tiles_.begin(), tiles_.begin() + std::ptrdiff_t(std::min(count, tiles_.size()))};
}
