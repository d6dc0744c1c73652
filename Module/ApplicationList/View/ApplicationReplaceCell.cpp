/*
 * Draws one selectable tile and reports clicks on it through didClick. The tile does not pick
 * itself: its owner answers the click by calling update, which sets the picture, the mark and the
 * border together. Hovering changes the border only and leaves isSelect_ alone.
 */
#include "Module/ApplicationList/View/ApplicationReplaceCell.h"

#include "Module/ApplicationList/View/ApplicationReplaceCellIcon.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/ImageView.h"

#include <QMouseEvent>

namespace {

QColor restingBorder() {
    QColor color = Colors::B000.color();
    color.setAlphaF(0.1f);
    return color;
}

} // namespace

ApplicationReplaceCell::ApplicationReplaceCell(QWidget* parent) : BaseView(parent) {
    setupViews();
}

void ApplicationReplaceCell::setupViews() {
    setWantsLayer(true);
    setLayerBackgroundColor(Colors::B500.color());
    setCornerRadius(6);
    applyBorder(false);
    wallpaper_ = new ApplicationReplaceCellIcon(this);
    selectIcon_ = new Ruvane::ImageView(assetImage(QStringLiteral("application_list_replace_select_icon")), this);
    // Lets a click on the mark reach the tile beneath it.
    selectIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    selectIcon_->hide();
    // Comes last because layoutSubviews uses both children without checking them.
    resize(kWidth, kHeight);
}

void ApplicationReplaceCell::layoutSubviews() {
    wallpaper_->setGeometry(rect());
    const QSize markSize = selectIcon_->sizeHint();
    selectIcon_->setGeometry(0, 0, markSize.width(), markSize.height());
}

void ApplicationReplaceCell::applyBorder(bool marked) {
    if (marked)
        setBorder(Colors::color_application_list_replace_cancel_title.color(), 2);
    else
        setBorder(restingBorder(), 1);
}

void ApplicationReplaceCell::update(const std::shared_ptr<ApplicationItemModel>& application, bool selected) {
    wallpaper_->update(application);
    isSelect_ = selected;
    selectIcon_->setVisible(selected);
    applyBorder(selected);
}

void ApplicationReplaceCell::enterEvent(QEnterEvent* event) {
    applyBorder(true);
    BaseView::enterEvent(event);
}

void ApplicationReplaceCell::leaveEvent(QEvent* event) {
    // Falls back to the stored pick, so a picked tile keeps its strong border when the pointer
    // goes.
    applyBorder(isSelect_);
    BaseView::leaveEvent(event);
}

void ApplicationReplaceCell::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes Qt send the matching release to this tile.
    event->accept();
}

void ApplicationReplaceCell::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A press that is dragged off the tile and released outside does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && didClick)
        didClick();
}
