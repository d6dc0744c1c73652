#pragma once

#include "Ruvane/AttributedString.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QUrl>
#include <functional>

class NSLabelClickableLinks;

// The product web site as a link inside a text: the first mention of its host name, and what a click on it opens.
namespace WebsiteLink {

[[nodiscard]] QString host();
// The text in the font and colour, raised by the font's descender; the host's first mention is a link. Without a
// mention there is no link.
[[nodiscard]] Ruvane::AttributedString describe(const QString& text, const QFont& font, const QColor& color);
// The link looks at rest, under the pointer and pressed.
void applyLooks(NSLabelClickableLinks& label);
// Opens the web site in the default browser when the clicked link is the host; anything else does nothing.
void open(const QString& clickedName);
// Opens an address in the default browser; tests put their own in.
std::function<void(const QUrl&)>& opener();

} // namespace WebsiteLink
