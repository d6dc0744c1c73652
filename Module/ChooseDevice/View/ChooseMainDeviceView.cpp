#include "Module/ChooseDevice/View/ChooseMainDeviceView.h"

#include "Common/UI/MyLabel.h"
#include "Common/UI/NoScrollWheelView.h"
#include "Common/UI/SpinningButton.h"
#include "Extension/AppFont.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceCell.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceControlBar.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceScrollView.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceWallpaperView.h"
#include "Module/ChooseDevice/ViewModel/ChooseMainDeviceScrollMath.h"
#include "Module/ChooseDevice/ViewModel/ChooseMainDeviceViewModel.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace {

namespace M = ChooseMainDeviceScrollMath;
constexpr int kSpacing = 16;

template <class Button>
Button* imageButton(QWidget* parent, const QString& name, bool background, const char* objectName) {
    using State = Ruvane::MacButton::State;
    auto* button = new Button(parent);
    button->setObjectName(objectName);
    const std::pair<State, QString> states[] = {
        {State::normal, name + "_normal"}, {State::hover, name + "_hover"}, {State::active, name + "_click"}};
    for (const auto& [state, image] : states) {
        if (background)
            button->setBackgroundImage(assetImage(image), state, 1);
        else
            button->setImage(assetImage(image), state, Ruvane::ImagePosition::imageOnly);
    }
    return button;
}

} // namespace

ChooseMainDeviceView::ChooseMainDeviceView(QWidget* parent) : BaseView(parent) {
    setupViews();
}

void ChooseMainDeviceView::setupViews() {
    setObjectName("chooseMainDeviceView");
    setMouseTracking(true);
    topTitle_ = new MyLabel(this);
    topTitle_->setTextFont(appFont(20, QFont::Medium));
    topTitle_->setTextColor(Colors::color_common_text.color());
    topTitle_->setStringValue(QString::fromStdString(Localizable::Choose::Device::topTitle()));
    scrollView_ = new ChooseMainDeviceScrollView(this);
    scrollView_->hide();
    scrollView_->scrollCallBack = [this](double distance) {
        if (auto x = M::drag(scrollX(), distance, maxCanOffset_))
            scrollTo(*x);
    };
    scrollView_->controlBar()->scrollCallBack = [this](double fraction) {
        if (auto x = M::fromKnob(fraction, maxCanOffset_))
            scrollTo(*x);
    };
    scrollView_->mouseDownCallBack = [this](QPointF global) { clickAt(global); };
    scrollView_->mouseMovedCallBack = [this](QPointF global) { hoverAt(global); };
    collectionContainer_ = new NoScrollWheelView(this);
    collectionContainer_->setObjectName("chooseStrip");
    collectionContainer_->setFrameShape(QFrame::NoFrame);
    collectionContainer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionContainer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionContainer_->setStyleSheet("background: transparent;");
    collectionView_ = new QWidget;
    collectionView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    collectionContainer_->setWidget(collectionView_);
    QObject::connect(collectionContainer_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                     [this] { scrollViewDidScroll(); });
    reloadButton_ = imageButton<SpinningButton>(this, "choose_device_reload", false, "chooseReload");
    reloadButton_->addTarget(this, [this](Ruvane::MacButton&) { clickReloadButton(); });
    goBackButton_ = imageButton<Ruvane::MacButton>(this, "choose_device_back", true, "chooseBack");
    goBackButton_->addTarget(this, [this](Ruvane::MacButton&) {
        if (goBackAction)
            goBackAction();
    });
    layoutSubviews();
}

void ChooseMainDeviceView::layoutSubviews() {
    // The main window's own title area: 39 in the tabbed home window.
    const int top = int(UIAdaptorQt::titleBarHeight());
    const QFontMetrics font(appFont(20, QFont::Medium));
    const int titleWidth = font.horizontalAdvance(topTitle_->stringValue()) + 4;
    topTitle_->setGeometry(92, top + 70, titleWidth, 28);
    const int centre = top + 70 + 14;
    const QSize reload = assetImage("choose_device_reload_normal").deviceIndependentSize().toSize();
    reloadButton_->setGeometry(92 + titleWidth + 4, centre - reload.height() / 2, reload.width(), reload.height());
    goBackButton_->setGeometry(40, centre - 16, 32, 32);
    scrollView_->setGeometry(0, top, width(), std::max(0, height() - top));
    collectionContainer_->setGeometry(0, top + 70 + 28 + 120, width(), ChooseMainDeviceCell::kHeight);
    const double before = scrollX();
    maxCanOffset_ = M::maxCanOffset(collectionView_->width(), collectionContainer_->viewport()->width());
    collectionContainer_->horizontalScrollBar()->setRange(0, int(maxCanOffset_));
    scrollTo(std::min(before, maxCanOffset_));
}

void ChooseMainDeviceView::reloadData(int count) {
    auto model = dataSource_.lock();
    size_t used = 0;
    int x = 0;
    if (model) {
        for (int section = 0; section < ChooseMainDeviceViewModel::numberOfSections(); ++section) {
            const int items = model->numberOfItems(section);
            const auto insets = model->insetForSection(section);
            x += int(insets.left);
            for (int item = 0; item < items; ++item) {
                if (used == cells_.size())
                    cells_.push_back(new ChooseMainDeviceCell(collectionView_));
                auto* cell = cells_[used++];
                cell->configure(model->itemModel(section, item));
                cell->move(x, 0);
                cell->show();
                x += ChooseMainDeviceCell::kWidth + (item + 1 < items ? kSpacing : 0);
            }
            x += int(insets.right);
        }
    }
    for (size_t i = used; i < cells_.size(); ++i)
        cells_[i]->hide();
    collectionView_->resize(x, ChooseMainDeviceCell::kHeight);
    layoutSubviews();
    scrollView_->setVisible(count >= 3);
    scrollView_->lower();
}

double ChooseMainDeviceView::scrollX() const {
    return collectionContainer_->horizontalScrollBar()->value();
}

void ChooseMainDeviceView::scrollTo(double x) {
    collectionContainer_->horizontalScrollBar()->setValue(int(std::lround(x)));
}

void ChooseMainDeviceView::scrollViewDidScroll() {
    auto* bar = scrollView_->controlBar();
    if (bar->isInDragg())
        return;
    if (auto offset = M::knobOffset(scrollX(), maxCanOffset_, bar->state().range()))
        bar->place(*offset);
}

void ChooseMainDeviceView::wheelEvent(QWheelEvent* event) {
    event->accept();
    M::Wheel wheel;
    wheel.momentum = event->phase() == Qt::ScrollMomentum;
    wheel.precise = !event->pixelDelta().isNull();
    if (wheel.precise) {
        wheel.deltaX = event->pixelDelta().x();
        wheel.deltaY = event->pixelDelta().y();
    } else {
        // One notch of a wheel is one line.
        wheel.deltaX = event->angleDelta().x() / 120.0;
        wheel.deltaY = event->angleDelta().y() / 120.0;
    }
    if (auto x = M::wheel(wheel, scrollX(), maxCanOffset_, lastDirection_))
        scrollTo(*x);
}

ChooseMainDeviceCell* ChooseMainDeviceView::cellUnder(QPointF global, bool& onPicture) const {
    onPicture = false;
    const QPoint inStrip = collectionContainer_->viewport()->mapFromGlobal(global.toPoint());
    if (!collectionContainer_->viewport()->rect().contains(inStrip))
        return nullptr;
    const QPoint inDocument = collectionView_->mapFromGlobal(global.toPoint());
    for (auto* cell : cells_) {
        if (!cell->isVisible() || !cell->geometry().contains(inDocument))
            continue;
        onPicture = cell->pictureTakesPress(inDocument - cell->pos());
        return cell;
    }
    return nullptr;
}

void ChooseMainDeviceView::clickAt(QPointF global) {
    bool onPicture = false;
    auto* cell = cellUnder(global, onPicture);
    if (cell && onPicture && cell->wallpaper()->clickWallpaper)
        cell->wallpaper()->clickWallpaper();
}

void ChooseMainDeviceView::hoverAt(QPointF global) {
    bool onPicture = false;
    auto* cell = cellUnder(global, onPicture);
    ChooseMainDeviceCell* now = onPicture ? cell : nullptr;
    if (now == hovered_)
        return;
    if (hovered_ && hovered_->wallpaper()->exitWallpaper)
        hovered_->wallpaper()->exitWallpaper();
    hovered_ = now;
    if (now && now->wallpaper()->enterWallpaper)
        now->wallpaper()->enterWallpaper();
}

void ChooseMainDeviceView::mousePressEvent(QMouseEvent* event) {
    clickAt(event->globalPosition());
    event->accept();
}

void ChooseMainDeviceView::mouseMoveEvent(QMouseEvent* event) {
    hoverAt(event->globalPosition());
}

void ChooseMainDeviceView::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    hoverAt(QPointF(-1e6, -1e6));
}

void ChooseMainDeviceView::clickReloadButton() {
    reloadButton_->spinOnce();
    if (reloadAction)
        reloadAction();
}
