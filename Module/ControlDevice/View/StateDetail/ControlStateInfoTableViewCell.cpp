/*
 * Lays out a title and a value side by side and sizes the row to the taller of the two.
 * Configuring a cell writes both texts and subscribes to the row's value, with a counter that
 * silences subscriptions from earlier rows. The value's width depends on the row's, so the size
 * hint and the layout both take it from one helper. The separator is a faint line inside a row of
 * its own.
 */
#include "Module/ControlDevice/View/StateDetail/ControlStateInfoTableViewCell.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"

#include <QPointer>
#include <algorithm>

namespace {

const ColorAsset& kTitle = Colors::color_control_device_detail_cell_title;
const ColorAsset& kInfo = Colors::color_control_device_detail_cell_info;
const ColorAsset& kLine = Colors::B000;
constexpr int kTitleLeft = 16, kTitleWidth = 124, kGap = 10, kInfoWidth = 146;

// The labels span 296 points, more than the 280-point panel: in a narrower row the value wraps within what is
// left (keeping half the leading inset on the right) instead of running off the panel's edge.
int infoWidthFor(int rowWidth) {
    // With no width known yet, the full value width is assumed.
    if (rowWidth <= 0)
        return kInfoWidth;
    // A 280-wide row leaves 280 - 150 - 8 = 122 for the value, while 310 would leave 152 and is
    // capped at 146. The lower bound of 1 keeps very narrow rows from giving zero or less.
    return std::clamp(rowWidth - (kTitleLeft + kTitleWidth + kGap) - kTitleLeft / 2, 1, kInfoWidth);
}

CustomLabel* makeLabel(QWidget* parent, const QColor& color) {
    auto* label = new CustomLabel(parent);
    label->setTextFont(appFont(12, QFont::Normal));
    label->setTextColor(color);
    label->setMaximumNumberOfLines(2);
    return label;
}

} // namespace

ControlStateInfoTableViewCell::ControlStateInfoTableViewCell(QWidget* parent)
    : BaseView(parent), title_(makeLabel(this, kTitle.color())), infoLabel_(makeLabel(this, kInfo.color())) {}

void ControlStateInfoTableViewCell::configure(const ControlStateInfoCellModel& model) {
    // Raised before the new observer is added: after a second configure the first observer still
    // holds 1 while the counter stands at 2, so it no longer writes to the label.
    const int generation = ++*generation_;
    title_->setStringValue(QString::fromStdString(model.title));
    infoLabel_->setStringValue(QString::fromStdString(model.value->value()));
    QPointer<ControlStateInfoTableViewCell> weak(this);
    std::weak_ptr<int> current = generation_;
    model.value->addObserver([weak, current, generation](const std::string& text) {
        // The observer may outlive the cell, so it owns neither the cell nor the counter and
        // checks both before use.
        auto now = current.lock();
        if (weak && now && *now == generation)
            weak->infoLabel_->setStringValue(QString::fromStdString(text));
    });
    layoutSubviews();
    updateGeometry();
}

QSize ControlStateInfoTableViewCell::sizeHint() const {
    // Wrapping needs a width, so the row's own is used if it has one, and the parent's if not.
    const int rowWidth = width() > 0 ? width() : (parentWidget() ? parentWidget()->width() : 0);
    const int height =
        std::max(title_->heightForWidth(kTitleWidth), infoLabel_->heightForWidth(infoWidthFor(rowWidth)));
    return {kTitleLeft + kTitleWidth + kGap + kInfoWidth, height};
}

void ControlStateInfoTableViewCell::layoutSubviews() {
    title_->setGeometry(kTitleLeft, 0, kTitleWidth, title_->heightForWidth(kTitleWidth));
    const int infoWidth = infoWidthFor(width());
    const int infoHeight = infoLabel_->heightForWidth(infoWidth);
    // Compared before setGeometry() overwrites the old height. It is true for any change, a
    // smaller height included.
    const bool taller = infoHeight != infoLabel_->height();
    infoLabel_->setGeometry(kTitleLeft + kTitleWidth + kGap, 0, infoWidth, infoHeight);
    // Asks for a new size only when the height changed; asking on every pass could keep the
    // parent's layout running again and again.
    if (taller)
        updateGeometry();
}

ControlStateInfoTableViewLine::ControlStateInfoTableViewLine(QWidget* parent)
    : BaseView(parent), line_(new BaseView(this)) {
    QColor color = kLine.color();
    // Scales the colour's own alpha, leaving a twentieth of it.
    color.setAlphaF(color.alphaF() * 0.05f);
    line_->setLayerBackgroundColor(color);
}

void ControlStateInfoTableViewLine::layoutSubviews() {
    // Inset by 16 on both sides, so a 280-wide row draws a line of 248. At y 4 in the 9-high row
    // it has 4 above and 4 below.
    line_->setGeometry(16, 4, std::max(0, width() - 32), 1);
}
