#include "Module/Login/National/View/Login/AgreementText.h"

#include "Common/UI/NSLabelClickableLinks.h"

namespace AgreementText {

Ruvane::AttributedString make(const QString& whole, const QFont& font, const QColor& colour, const QColor& linkColour,
                              const std::vector<LinkSpec>& links, std::optional<double> lineHeight) {
    Ruvane::TextAttributes base;
    base.font = font;
    base.foregroundColor = colour;
    base.lineHeight = lineHeight;
    Ruvane::AttributedString text(whole, base);
    for (const LinkSpec& link : links) {
        const auto at = whole.indexOf(link.text);
        if (at < 0 || link.text.isEmpty())
            continue;
        Ruvane::TextAttributes attributes;
        attributes.font = font;
        attributes.foregroundColor = linkColour;
        attributes.lineHeight = lineHeight;
        attributes.link = Ruvane::Link{link.text, link.url};
        text.addAttributes(attributes, int(at), int(link.text.size()));
    }
    return text;
}

void applyLinkStyles(NSLabelClickableLinks& label, const QColor& normal, const QColor& hover, const QColor& click) {
    Ruvane::TextAttributes normalStyle;
    normalStyle.foregroundColor = normal;
    normalStyle.underline = false;
    Ruvane::TextAttributes hoverStyle;
    hoverStyle.foregroundColor = hover;
    hoverStyle.underline = true;
    Ruvane::TextAttributes clickStyle;
    clickStyle.foregroundColor = click;
    clickStyle.underline = true;
    label.normalLinkAttributed = normalStyle;
    label.hoverLinkAttributed = hoverStyle;
    label.clickLinkAttributed = clickStyle;
}

} // namespace AgreementText
