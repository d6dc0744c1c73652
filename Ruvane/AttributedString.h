#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>
#include <vector>

namespace Ruvane {

// A named link carried by a run of text: the link's name and its URL text.
struct Link {
    QString name;
    QString url;
    friend bool operator==(const Link&, const Link&) = default;
};

// The attributes of a run. Unset members fall back to the drawing view's defaults.
struct TextAttributes {
    std::optional<QFont> font;
    std::optional<QColor> foregroundColor;
    // Horizontal paragraph alignment of the text the run starts.
    std::optional<Qt::Alignment> alignment;
    // Fixed height of every line of the paragraph the run starts (its minimum and maximum line height); the space a
    // line's own font leaves goes above its text.
    std::optional<double> lineHeight;
    std::optional<bool> underline;
    std::optional<Link> link;

    // Members set in `over` replace these.
    void merge(const TextAttributes& over);
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// Text with attributed runs. Always plain text underneath: nothing in it is ever interpreted as markup.
class AttributedString {
public:
    struct Run {
        int start = 0;
        int length = 0;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(QString text, TextAttributes attributes = {});

    [[nodiscard]] const QString& string() const { return text_; }
    [[nodiscard]] int length() const { return static_cast<int>(text_.size()); }
    [[nodiscard]] bool isEmpty() const { return text_.isEmpty(); }
    // Contiguous runs covering the whole text, neighbours with equal attributes merged.
    [[nodiscard]] const std::vector<Run>& runs() const { return runs_; }

    [[nodiscard]] TextAttributes attributesAt(int index) const;
    // Lays attributes over a range (clamped to the text); members not set in `attributes` stay as they are.
    void addAttributes(const TextAttributes& attributes, int start, int length);
    void addAttributes(const TextAttributes& attributes) { addAttributes(attributes, 0, length()); }
    void append(const AttributedString& other);

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    void split(int at);
    void coalesce();

    QString text_;
    std::vector<Run> runs_;
};

} // namespace Ruvane
