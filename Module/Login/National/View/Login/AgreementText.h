#pragma once

#include "Ruvane/AttributedString.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>
#include <vector>

class NSLabelClickableLinks;

// The agreement sentences of the sign-in pages: a whole text with some passages turned into links.
namespace AgreementText {

struct LinkSpec {
    QString text;
    QString url;
};

// The whole text in the base font and colour; the first occurrence of each link text becomes a link in the link
// colour. A link text missing from the whole text stays unlinked. A line height, when given, is that of every line.
[[nodiscard]] Ruvane::AttributedString make(const QString& whole, const QFont& font, const QColor& colour,
                                            const QColor& linkColour, const std::vector<LinkSpec>& links,
                                            std::optional<double> lineHeight = std::nullopt);
// Links show no underline normally, and an underline in their colour while hovered or pressed.
void applyLinkStyles(NSLabelClickableLinks& label, const QColor& normal, const QColor& hover, const QColor& click);

} // namespace AgreementText
