#pragma once

#include "Ruvane/AttributedString.h"
#include "Ruvane/TextLayout.h"
#include "Ruvane/View.h"

#include <QColor>
#include <QFont>
#include <optional>

namespace Ruvane {

// A read-only text control: a plain or attributed value, a font, a text colour, an alignment, a line limit and a
// line-break mode. Subclasses decide how the text is measured and drawn.
class TextField : public View {
public:
    explicit TextField(QWidget* parent = nullptr);

    [[nodiscard]] QString stringValue() const { return value_.string(); }
    virtual void setStringValue(const QString& text);
    // The attributed value: as set, or the plain value in the field's font, colour and alignment.
    [[nodiscard]] AttributedString attributedStringValue() const;
    virtual void setAttributedStringValue(const AttributedString& text);
    [[nodiscard]] bool hasAttributedValue() const { return attributed_; }

    [[nodiscard]] const std::optional<QFont>& textFont() const { return font_; }
    virtual void setTextFont(const QFont& font);
    [[nodiscard]] const std::optional<QColor>& textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    [[nodiscard]] Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    [[nodiscard]] int maximumNumberOfLines() const { return maximumNumberOfLines_; }
    virtual void setMaximumNumberOfLines(int lines);
    [[nodiscard]] LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    virtual void setLineBreakMode(LineBreakMode mode);

    [[nodiscard]] bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    [[nodiscard]] bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    [[nodiscard]] bool isBordered() const { return bordered_; }
    void setBordered(bool bordered) { bordered_ = bordered; }
    [[nodiscard]] bool isBezeled() const { return bezeled_; }
    void setBezeled(bool bezeled) { bezeled_ = bezeled; }

    // The options a layout of this field's text starts from.
    [[nodiscard]] TextLayoutOptions layoutOptions(double width) const;
    [[nodiscard]] QFont effectiveFont() const;
    // The font used when none is set.
    [[nodiscard]] virtual QFont defaultFont() const;

protected:
    virtual void textChanged() {}

private:
    AttributedString value_;
    bool attributed_ = false;
    std::optional<QFont> font_;
    std::optional<QColor> textColor_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    int maximumNumberOfLines_ = 0;
    LineBreakMode lineBreakMode_ = LineBreakMode::wordWrapping;
    bool editable_ = true;
    bool selectable_ = true;
    bool bordered_ = true;
    bool bezeled_ = true;
};

} // namespace Ruvane
