/*
 * Finds the named links in a label's attributed text and turns pointer events into styles and
 * delegate calls. Setting the text rebuilds links_, which the hit tests and restyle then walk.
 * Styling goes back through setAttributedStringValue, so each change of look parses the links
 * again. Moves test the links' rectangles first, while clicks go by the nearest glyph alone.
 */
#include "Common/UI/NSLabelClickableLinks.h"

#include "Common/UI/HoverTracking.h"
#include "Ruvane/TextLayout.h"

#include <QMouseEvent>

NSLabelClickableLinks::NSLabelClickableLinks(QWidget* parent) : CustomLabel(parent) {
    setMouseTracking(true);
    hover_ = new HoverTracking(this, TrackingActivation::inKeyWindow, [this] { endLinkHover(); });
}

void NSLabelClickableLinks::setAttributedStringValue(const Ruvane::AttributedString& text) {
    CustomLabel::setAttributedStringValue(text);
    parseLinks();
}

void NSLabelClickableLinks::parseLinks() {
    links_.clear();
    const Ruvane::AttributedString text = attributedStringValue();
    for (const auto& run : text.runs()) {
        if (!run.attributes.link)
            continue;
        const auto& [name, urlText] = *run.attributes.link;
        // A later run of the same name replaces the earlier one.
        links_[name] = {run.start, run.length};
        const QUrl url(urlText, QUrl::StrictMode);
        const bool openable =
            url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
        // A link such as a mailto address stays in links_ and can be clicked, but has no URL.
        // Erasing also drops a URL the same name had before.
        if (openable)
            linkUrl_[name] = url;
        else
            linkUrl_.erase(name);
    }
}

std::optional<int> NSLabelClickableLinks::characterAt(QPointF point) const {
    if (stringValue().isEmpty())
        return std::nullopt;
    // The layout must use the width and origin the label draws with, or points would map to the
    // wrong glyphs.
    const Ruvane::TextLayout layout(attributedStringValue(), layoutOptions(textWidth()));
    return layout.characterIndexAt(point - textOrigin());
}

bool NSLabelClickableLinks::isOverLink(QPointF point) const {
    if (stringValue().isEmpty())
        return false;
    const Ruvane::TextLayout layout(attributedStringValue(), layoutOptions(textWidth()));
    const QPointF local = point - textOrigin();
    for (const auto& [name, range] : links_) {
        if (layout.boundingRect(range.location, range.length).contains(local))
            return true;
    }
    return false;
}

std::optional<QString> NSLabelClickableLinks::linkAt(QPointF point) const {
    const auto index = characterAt(point);
    if (!index)
        return std::nullopt;
    for (const auto& [name, range] : links_) {
        // The end is exclusive: a link at 5 with length 3 holds indexes 5 to 7, not 8.
        if (range.contains(*index))
            return name;
    }
    return std::nullopt;
}

void NSLabelClickableLinks::restyle(
    const std::function<std::optional<Ruvane::TextAttributes>(const TextRange&)>& styleFor) {
    Ruvane::AttributedString text = attributedStringValue();
    bool changed = false;
    for (const auto& [name, range] : links_) {
        // An empty style leaves that link as it looks now.
        if (const auto style = styleFor(range)) {
            text.addAttributes(*style, range.location, range.length);
            changed = true;
        }
    }
    // Set after the loop, because setting the text clears and refills links_, the map the loop
    // walks.
    if (changed)
        setAttributedStringValue(text);
}

void NSLabelClickableLinks::mousePressEvent(QMouseEvent* event) {
    // A press of another button gives no name, so it counts as a click outside the links.
    const auto name = event->button() == Qt::LeftButton ? linkAt(event->position()) : std::nullopt;
    if (!name) {
        if (delegate_)
            delegate_->didClickOutsideLinks(*this);
        CustomLabel::mousePressEvent(event);
        return;
    }
    // A copy, since the delegate may set new text and a reference into links_ would then dangle.
    const TextRange range = links_.at(*name);
    if (delegate_) {
        const auto found = linkUrl_.find(*name);
        delegate_->didClickLink(*this, *name, range,
                                found != linkUrl_.end() ? std::optional<QUrl>(found->second) : std::nullopt);
    }
    if (clickLinkAttributed) {
        Ruvane::AttributedString text = attributedStringValue();
        text.addAttributes(*clickLinkAttributed, range.location, range.length);
        setAttributedStringValue(text);
    }
    event->accept();
}

void NSLabelClickableLinks::mouseMoveEvent(QMouseEvent* event) {
    CustomLabel::mouseMoveEvent(event);
    if (!hover_->enter())
        return;
    // The pointer is followed only over the links' rectangles; off them it has left every link.
    if (!isOverLink(event->position())) {
        endLinkHover();
        return;
    }
    setCursor(Qt::PointingHandCursor);
    const auto index = characterAt(event->position());
    // A link that wraps can have a rectangle that also covers plain text. There the hand shows,
    // but no range holds the index, so the links take the normal style.
    restyle([&](const TextRange& range) {
        return index && range.contains(*index) ? hoverLinkAttributed : normalLinkAttributed;
    });
}

void NSLabelClickableLinks::leaveEvent(QEvent* event) {
    CustomLabel::leaveEvent(event);
    if (hover_->leave())
        endLinkHover();
}

void NSLabelClickableLinks::endLinkHover() {
    unsetCursor();
    // Without a normal style just the cursor is reset, and the text is not set again.
    if (normalLinkAttributed)
        restyle([&](const TextRange&) { return normalLinkAttributed; });
}
