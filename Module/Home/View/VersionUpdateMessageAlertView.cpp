/*
 * Shows a set of update notices as pages side by side in a scroll area, with arrows, dots and up
 * to two buttons over them. setInfos() rebuilds the pages and ends on page 0; from then on the
 * arrows, the dots and the arrow keys all go through scrollToPage(), which keeps the scroll
 * offset, the dots and the action button in step. The page control holds the current page, which
 * the click handlers read back. Buttons report statistics and call the owner's callbacks; the view
 * does not close itself. Pictures load separately and fill their page when they arrive.
 */
#include "Module/Home/View/VersionUpdateMessageAlertView.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/TransparentScroller.h"
#include "Extension/AppFont.h"
#include "Extension/ImageHelpers.h"
#include "Module/Home/View/CustomPageControl.h"
#include "Module/Home/View/VersionUpdateMessagePageView.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/KeyboardActivation.h"
#include "Ruvane/MacButton.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

using Ruvane::ImagePosition;
using Ruvane::MacButton;

namespace {

constexpr int kWidth = int(VersionUpdateMessagePaging::kPageWidth);
constexpr int kHeight = int(VersionUpdateMessagePaging::kPageHeight);
// Below the pages' text: the dots and the buttons. An alert lower than its own height keeps this band whole and
// scrolls the pages above it.
constexpr int kFootHeight = 82;

// Below kHeight the foot is taken off first: an alert 300 high leaves 218 for the pages, and one
// of 82 or less leaves 0.
int pagesHeight(int alertHeight) {
    return alertHeight >= kHeight ? kHeight : std::max(0, alertHeight - kFootHeight);
}

MacButton* imageButton(QWidget* parent, const QString& base) {
    auto* button = new MacButton(parent);
    button->setBackgroundImage(assetImage(base + "_normal"), MacButton::State::normal, 1);
    button->setBackgroundImage(assetImage(base + "_hover"), MacButton::State::hover, 1);
    button->setBackgroundImage(assetImage(base + "_pressed"), MacButton::State::active, 1);
    button->setButtonState(MacButton::State::normal);
    return button;
}

MacButton* textButton(QWidget* parent, const QString& title, const QColor& normal, const QColor& pressed,
                      const QString& background) {
    auto* button = new MacButton(parent);
    button->setButtonFont(appFont(13));
    button->setTitle(title, MacButton::State::normal);
    button->setTitleColor(normal, MacButton::State::normal);
    button->setTitleColor(pressed, MacButton::State::active);
    button->setBackgroundImage(assetImage(background + "_normal"), MacButton::State::normal, 1);
    button->setBackgroundImage(assetImage(background + "_light"), MacButton::State::active, 1);
    button->setButtonState(MacButton::State::normal);
    return button;
}

} // namespace

VersionUpdateMessageAlertView::VersionUpdateMessageAlertView(QWidget* parent)
    : BaseView(parent), mainView_(new QScrollArea(this)), previewButton_(nullptr), nextButton_(nullptr),
      actionButton_(nullptr), cancelButton_(nullptr), pageControl_(new CustomPageControl()) {
    setLayerBackgroundColor(Qt::white);
    setCornerRadius(10);
    setShadow(Ruvane::Shadow{QColor(0, 0, 0, 64), QPointF(0, 8), 3});

    mainView_->setFrameShape(QFrame::NoFrame);
    // Pages move a whole page at a time through the arrows and the arrow keys, never by the scroll area's steps.
    mainView_->setFocusPolicy(Qt::NoFocus);
    mainView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mainView_->setVerticalScrollBar(new TransparentScroller(Qt::Vertical, TransparentScroller::Placement::overContent));
    mainView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content must keep its full width of all pages. Resized to the viewport, it would leave
    // nothing to scroll to and every page offset would be clamped.
    mainView_->setWidgetResizable(false);
    // The pages lie on the alert's own white card.
    mainView_->viewport()->setAutoFillBackground(false);
    mainView_->setStyleSheet("QScrollArea { background: transparent; }");
    previewButton_ = imageButton(this, "icon_update_alert_preview");
    // Arrows with no title or tooltip: assistive technology still needs their names.
    previewButton_->setAccessibleName(QStringLiteral("Previous"));
    previewButton_->addTarget(this, [this](MacButton&) { clickPrevButton(); });
    nextButton_ = imageButton(this, "icon_update_alert_next");
    nextButton_->setAccessibleName(QStringLiteral("Next"));
    nextButton_->addTarget(this, [this](MacButton&) { clickNextButton(); });
    QColor black85(0, 0, 0);
    black85.setAlphaF(0.85);
    actionButton_ = textButton(this, QString::fromStdString(Localizable::Alert::UpdateNotice::knowMore()), black85,
                               black85, "home_alert_version_action_btn");
    actionButton_->addTarget(this, [this](MacButton&) { clickActionButton(); });
    QColor white80(255, 255, 255);
    white80.setAlphaF(0.8);
    cancelButton_ = textButton(this, QString::fromStdString(Localizable::Alert::UpdateNotice::welcome()), Qt::white,
                               white80, "home_alert_version_cancel_btn");
    cancelButton_->addTarget(this, [this](MacButton&) { clickCancelButton(); });
    // Created without a parent, so ownership passes to the alert here.
    pageControl_->setParent(this);
    // The block must not keep the alert alive.
    QPointer<VersionUpdateMessageAlertView> self = this;
    pageControl_->scrollToPageBlock = [self](int page) {
        if (self)
            self->scrollToPage(page);
    };
    resize(kWidth, kHeight);
}

void VersionUpdateMessageAlertView::setInfos(const std::vector<VersionUpdateMessagePopUpInfo>& infos) {
    // An empty list changes nothing: pages already shown stay as they are.
    if (infos.empty())
        return;
    paging_ = VersionUpdateMessagePaging(infos);
    previewButton_->setVisible(paging_.showsArrows());
    nextButton_->setVisible(paging_.showsArrows());

    CustomPageConfig config;
    config.dotCount = paging_.count();
    config.dotSpacing = VersionUpdateMessagePaging::kDotSpacing;
    config.dotSize = VersionUpdateMessagePaging::kDotSize;
    config.inactiveColor = Colors::grey5.color();
    config.activeColor = Colors::Brand_Brand1.color();
    pageControl_->setPageConfig(config);

    auto* content = new QWidget();
    // All pages lie in one row, so three infos make the content 3 * kWidth wide. When the alert is
    // too low for a whole page, the content ends where the foot would begin.
    content->resize(paging_.count() * kWidth, pagesHeight(height()) < kHeight ? kHeight - kFootHeight : kHeight);
    // The old pages are children of the old content, which setWidget() deletes below. Emptying the
    // list first keeps pointers to them from staying behind.
    pages_.clear();
    for (int i = 0; i < paging_.count(); ++i) {
        auto* page = new VersionUpdateMessagePageView(content);
        page->setGeometry(i * kWidth, 0, kWidth, content->height());
        const auto& info = paging_.infos()[size_t(i)];
        if (const auto address = paging_.pictureAddress(i))
            loadPicture(page, *address);
        page->titleLabel().setStringValue(QString::fromStdString(info.title.value_or("")));
        page->descLabel().setStringValue(QString::fromStdString(info.description.value_or("")));
        pages_.push_back(page);
    }
    mainView_->setWidget(content);
    // Must follow setWidget(), which turns the background filling on by itself; set earlier, it
    // would be undone and the content would cover the white card.
    content->setAutoFillBackground(false);
    layoutSubviews();
    scrollToPage(0);
}

void VersionUpdateMessageAlertView::loadPicture(VersionUpdateMessagePageView* page, const std::string& address) {
    // A sheet closed before its pictures came drops them.
    QPointer<VersionUpdateMessagePageView> target(page);
    RemoteImageLoader::shared().load(address, [target](const RemoteImageLoader::Outcome& outcome) {
        // A load that is unfinished or failed leaves the page's picture as it was; only one that
        // finished without an image clears it.
        if (!target || !outcome.finished || outcome.error)
            return;
        if (!outcome.image) {
            target->imageView().clear();
            return;
        }
        const QSizeF area(kWidth, VersionUpdateMessagePaging::kPictureHeight);
        target->imageView().setPixmap(QPixmap::fromImage(resizedToFit(*outcome.image, area)));
    });
}

// Horizontal position in points; page 2 stands at 2 * kWidth.
int VersionUpdateMessageAlertView::scrollOffset() const {
    return mainView_->horizontalScrollBar()->value();
}

void VersionUpdateMessageAlertView::scrollToPage(int page) {
    if (paging_.count() == 0)
        return;
    // The arrows pass the neighbouring number unchecked, so -1 or count() can come in here.
    // Everything below uses the page as an index or an offset and relies on the wrapped value.
    page = paging_.wrap(page);
    mainView_->horizontalScrollBar()->setValue(page * kWidth);
    pageControl_->setCurrentPage(page);
    const bool action = paging_.showsActionButton(page);
    actionButton_->setVisible(action);
    if (action) {
        // btnText is read without a check of its own, so showsActionButton() may be true only for
        // an info that has one.
        actionButton_->setTitle(QString::fromStdString(*paging_.infos()[size_t(page)].btnText),
                                MacButton::State::normal);
        actionButton_->setButtonState(MacButton::State::normal);
    }
    // Comes after the action button's visibility is set, because the place of the cancel button
    // depends on it.
    placeButtons();
    // The sheet is known by the slide it shows.
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(window(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

void VersionUpdateMessageAlertView::clickPrevButton() {
    scrollToPage(pageControl_->currentPage() - 1);
}

void VersionUpdateMessageAlertView::clickNextButton() {
    scrollToPage(pageControl_->currentPage() + 1);
}

void VersionUpdateMessageAlertView::clickActionButton() {
    // Reported before the checks, so the click counts even when the page has no link to pass on.
    StatisticsEvent::report("click_home_popup_more");
    const int page = pageControl_->currentPage();
    // With no infos set, count() is 0 and every page number is turned away here, before paging_ is
    // asked for a link.
    if (page < 0 || page >= paging_.count())
        return;
    if (auto link = paging_.link(page); link && didClickActionButton)
        didClickActionButton(*link);
}

void VersionUpdateMessageAlertView::clickCancelButton() {
    StatisticsEvent::report("click_home_popup_got");
    if (didClickCancelButton)
        didClickCancelButton();
}

// Tells the owner only; unlike the other two clicks it reports no statistics.
void VersionUpdateMessageAlertView::clickCloseButton() {
    if (didClickCloseButton)
        didClickCloseButton();
}

void VersionUpdateMessageAlertView::showEvent(QShowEvent* event) {
    // Focus is moved only if nothing inside the alert has it. Both sources are asked because the
    // application has no focus widget while its window is inactive, yet the window still remembers
    // its own. isAncestorOf() is false for null, so having no focus at all also leads to the
    // cancel button.
    BaseView::showEvent(event);
    // The dismiss button is the alert's default: Return and Space answer it until the user tabs elsewhere.
    if (!isAncestorOf(QApplication::focusWidget()) && !isAncestorOf(window()->focusWidget()))
        cancelButton_->setFocus(Qt::OtherFocusReason);
}

void VersionUpdateMessageAlertView::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is masked out because macOS sets it on the ordinary arrow keys; without that
    // they would not count as plain there.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool paged = paging_.count() > 1;
    if (plain && paged && event->key() == Qt::Key_Left) {
        clickPrevButton();
    } else if (plain && paged && event->key() == Qt::Key_Right) {
        // With a single page the arrow keys skip both paging branches and fall through to the base
        // class.
        clickNextButton();
    } else if (Ruvane::isActivationKey(*event) && event->key() != Qt::Key_Space) {
        // Space is left out on purpose of this shortcut: here it goes on to the base class, while
        // the other activation keys dismiss the alert.
        clickCancelButton();
    } else {
        BaseView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void VersionUpdateMessageAlertView::layoutSubviews() {
    const int pages = pagesHeight(height());
    mainView_->setGeometry(0, 0, width(), pages);
    // The pages' own height when they all show, else only down to their text: the rest lies behind the foot.
    if (QWidget* content = mainView_->widget()) {
        // When the pages' area is lower than this content, the difference is what the vertical
        // scroll bar covers. The width is kept, since it spans all pages.
        content->resize(content->width(), pages < kHeight ? kHeight - kFootHeight : kHeight);
        for (VersionUpdateMessagePageView* page : pages_)
            page->resize(kWidth, content->height());
    }
    previewButton_->setGeometry(0, 130, 40, 40);
    nextButton_->setGeometry(width() - 40, 130, 40, 40);
    placeButtons();
    // The controls and the scroll area are siblings, and at full height the pages reach down
    // behind the buttons and dots. Raising the controls keeps them visible and clickable.
    previewButton_->raise();
    nextButton_->raise();
    actionButton_->raise();
    cancelButton_->raise();
    pageControl_->raise();
}

void VersionUpdateMessageAlertView::placeButtons() {
    const int centre = width() / 2;
    // 16 points of margin below a button 36 high: in an alert 460 high the buttons start at 408.
    const int bottom = height() - 16 - 36;
    actionButton_->setGeometry(centre - 1 - 120, bottom, 120, 36);
    // isVisibleTo() rather than isVisible(), which is false for every child until the alert itself
    // is on screen and would centre the cancel button too early. With a width of 400 the pair
    // starts at 79 and 201, and a lone cancel button at 140.
    if (actionButton_->isVisibleTo(this))
        cancelButton_->setGeometry(centre + 1, bottom, 120, 36);
    else
        cancelButton_->setGeometry(centre - 60, bottom, 120, 36);
    const int dotsWidth = paging_.count() > 0 ? int(paging_.dotsWidth()) : 100;
    // The dots' top is 78 points above the bottom edge, just inside the 82 kept for the foot. In
    // an alert 460 high they span 382 to 390, which leaves 18 points above the buttons. Before any
    // infos are set a width of 100 stands in.
    pageControl_->setGeometry(centre - dotsWidth / 2, height() - 70 - 8, dotsWidth, 8);
}
