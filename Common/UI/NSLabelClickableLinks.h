#pragma once

#include "Common/UI/CustomLabel.h"
#include "Ruvane/AttributedString.h"

#include <QUrl>
#include <map>
#include <optional>

class HoverTracking;
class NSLabelClickableLinks;

struct TextRange {
    int location = 0;
    int length = 0;
    [[nodiscard]] bool contains(int index) const { return index >= location && index < location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// Told about clicks on a label with links. Held weakly: the delegate outlives its label or clears itself.
class NSLabelClickableLinksDelegate {
public:
    virtual ~NSLabelClickableLinksDelegate() = default;
    // The URL is missing when the link's URL text is not an http or https address.
    virtual void didClickLink(NSLabelClickableLinks& label, const QString& name, TextRange range,
                              const std::optional<QUrl>& url) = 0;
    virtual void didClickOutsideLinks(NSLabelClickableLinks&) {}
};

// A label whose attributed text carries named links (runs with a link attribute: a name and a URL text). The
// pointer becomes a hand over a link's rectangle, links take hover and click styles, and clicks reach the delegate.
// A click counts for the glyph nearest to it, so one just past a link that ends a line, or below a link on the last
// line, is a click on that link.
class NSLabelClickableLinks : public CustomLabel {
public:
    explicit NSLabelClickableLinks(QWidget* parent = nullptr);

    void setAttributedStringValue(const Ruvane::AttributedString& text) override;

    std::optional<Ruvane::TextAttributes> normalLinkAttributed;
    std::optional<Ruvane::TextAttributes> hoverLinkAttributed;
    std::optional<Ruvane::TextAttributes> clickLinkAttributed;

    [[nodiscard]] const std::map<QString, TextRange>& links() const { return links_; }
    [[nodiscard]] const std::map<QString, QUrl>& linkUrl() const { return linkUrl_; }
    [[nodiscard]] NSLabelClickableLinksDelegate* clickableDelegate() const { return delegate_; }
    void setClickableDelegate(NSLabelClickableLinksDelegate* delegate) { delegate_ = delegate; }

    // The character whose glyph lies nearest to a point in the label's coordinates; none without text.
    [[nodiscard]] std::optional<int> characterAt(QPointF point) const;
    // Whether a point lies in the bounding rectangle of a link's glyphs.
    [[nodiscard]] bool isOverLink(QPointF point) const;
    // The link under a point, if any (the first in name order when links overlap).
    [[nodiscard]] std::optional<QString> linkAt(QPointF point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void parseLinks();
    void endLinkHover();
    void restyle(const std::function<std::optional<Ruvane::TextAttributes>(const TextRange&)>& styleFor);

    std::map<QString, TextRange> links_;
    std::map<QString, QUrl> linkUrl_;
    NSLabelClickableLinksDelegate* delegate_ = nullptr;
    HoverTracking* hover_ = nullptr;
};
