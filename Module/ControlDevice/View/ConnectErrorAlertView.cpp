#include "Module/ControlDevice/View/ConnectErrorAlertView.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/AttributedString.h"
#include "Ruvane/ImageView.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

const ColorAsset& kTitle = Colors::N100;
const ColorAsset& kReason = Colors::N200;

// The reason text, its lines 12 apart.
class ReasonLabel final : public MyLabel {
public:
    static constexpr double kLineSpacing = 12;

    using MyLabel::MyLabel;

    [[nodiscard]] QSize sizeHint() const override {
        const QSizeF used = laidOut(nullptr, 0);
        return {int(std::ceil(used.width())), int(std::ceil(used.height()))};
    }
    [[nodiscard]] int heightForWidth(int width) const override {
        return int(std::ceil(laidOut(nullptr, width).height()));
    }

protected:
    void draw(QPainter& painter) override { (void)laidOut(&painter, width()); }

private:
    // Lays the text out at `width` (0: unbounded) and draws it when a painter is given; answers the size used.
    QSizeF laidOut(QPainter* painter, int width) const {
        const auto& text = attributedStringValue();
        QString string = text.string();
        // Line breaks of the text are hard breaks.
        string.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(string, text.isEmpty() ? defaultFont() : text.attributesAt(0).font.value_or(defaultFont()));
        double y = 0;
        double used = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width > 0 ? width : 1e6);
            if (y > 0)
                y += kLineSpacing;
            line.setPosition(QPointF(0, y));
            y += line.height();
            used = std::max(used, line.naturalTextWidth());
        }
        layout.endLayout();
        if (painter) {
            painter->setPen(kReason.color());
            layout.draw(painter, QPointF(0, 0));
        }
        return {used, y};
    }
};

} // namespace

ConnectErrorAlertView::ConnectErrorAlertView(QWidget* parent)
    : BaseView(parent), titleLabel_(new MyLabel(this)), reasonLabel_(new ReasonLabel(this)),
      errorLogo_(new Ruvane::ImageView(assetImage("control_icon_connectError"), this)) {
    resize(452, 190);
    titleLabel_->setTextFont(appFont(20, QFont::DemiBold));
    titleLabel_->setTextColor(kTitle.color());
    titleLabel_->setStringValue(QString::fromStdString(LocalizedTable::text("Control.ConnectError.title")));
    Ruvane::TextAttributes attributes;
    attributes.font = appFont(16, QFont::Medium);
    attributes.foregroundColor = kReason.color();
    reasonLabel_->setMaximumNumberOfLines(0);
    reasonLabel_->setAttributedStringValue(Ruvane::AttributedString(
        QString::fromStdString(LocalizedTable::text("Control.ConnectError.reason")), attributes));
}

void ConnectErrorAlertView::layoutSubviews() {
    const QSize title = titleLabel_->sizeHint();
    titleLabel_->setGeometry(0, 0, title.width(), title.height());
    const QSize reason = reasonLabel_->sizeHint();
    reasonLabel_->setGeometry(0, title.height() + 16, reason.width(), reason.height());
    const QSize logo = errorLogo_->sizeHint();
    errorLogo_->setGeometry(title.width() + 32, (height() - logo.height()) / 2, logo.width(), logo.height());
}
