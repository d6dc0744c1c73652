#include "Module/ControlDevice/View/NetDetail/NetDetailView.h"

#include "Extension/AppFont.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"

#include <QLabel>
#include <vector>

namespace {

const ColorAsset& kText = Colors::B500;
const ColorAsset& kBackground = Colors::B000;
const ColorAsset& kMid = Colors::color_control_device_net_detail_mid;
const ColorAsset& kHigh = Colors::color_control_device_net_detail_high;
constexpr int kInset = 4;

QColor withAlpha(const QColor& color, double alpha) {
    QColor result = color;
    result.setAlphaF(float(color.alphaF() * alpha));
    return result;
}

QString rgba(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

} // namespace

NetDetailView::NetDetailView(QWidget* parent) : BaseView(parent), desLabel_(new QLabel(this)) {
    setLayerBackgroundColor(withAlpha(kBackground.color(), 0.4));
    setCornerRadius(4);
    desLabel_->setFont(namedFont(u"CourierNewPS-BoldMT", 12));
    desLabel_->setTextFormat(Qt::RichText);
    desLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    desLabel_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

QString NetDetailView::markup(const NetDetailText& detail) {
    // Colours per UTF-8 byte, later rules over earlier ones, then spans over runs of one colour.
    std::vector<const ColorAsset*> colours(detail.text.size(), nullptr);
    for (const auto& range : detail.ranges)
        for (size_t i = range.start; i < range.start + range.length && i < colours.size(); ++i)
            colours[i] = range.colour == NetDetailText::Colour::high ? &kHigh : &kMid;
    QString html = QStringLiteral("<span style=\"color:%1\">").arg(rgba(withAlpha(kText.color(), 0.7)));
    size_t i = 0;
    while (i < detail.text.size()) {
        size_t end = i;
        while (end < detail.text.size() && colours[end] == colours[i])
            ++end;
        QString run = QString::fromUtf8(detail.text.data() + i, qsizetype(end - i)).toHtmlEscaped();
        run.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        if (colours[i])
            html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(rgba(colours[i]->color()), run);
        else
            html += run;
        i = end;
    }
    return html + QStringLiteral("</span>");
}

void NetDetailView::bind(const ControlStateInfoModel& model) {
    detail_ = NetDetailText::make(model);
    desLabel_->setText(markup(detail_));
    updateGeometry();
    layoutSubviews();
}

QSize NetDetailView::sizeHint() const {
    const QSize label = desLabel_->sizeHint();
    return {96, detail_.text.empty() ? 0 : label.height() + 2 * kInset};
}

void NetDetailView::layoutSubviews() {
    desLabel_->setGeometry(kInset, kInset, std::max(0, width() - 2 * kInset), std::max(0, height() - 2 * kInset));
}
