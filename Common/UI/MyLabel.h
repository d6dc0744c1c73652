#pragma once

#include "Common/UI/MyLabelCell.h"
#include "Ruvane/LayoutConstraint.h"
#include "Ruvane/TextField.h"

// A multi-line label that measures its own text and keeps a height rule equal to the measured height (priority
// 999), re-measured on layout and on changes of its text and font.
class MyLabel : public Ruvane::TextField {
public:
    explicit MyLabel(QWidget* parent = nullptr);

    [[nodiscard]] bool autoSetHeight() const { return autoSetHeight_; }
    void setAutoSetHeight(bool on) { autoSetHeight_ = on; }
    [[nodiscard]] const Ruvane::LayoutConstraint& heightConstraint() const { return heightConstraint_; }
    [[nodiscard]] MyLabelCell& cell() { return cell_; }
    [[nodiscard]] const MyLabelCell& cell() const { return cell_; }

    void setStringValue(const QString& text) override;
    void setAttributedStringValue(const Ruvane::AttributedString& text) override;
    void setTextFont(const QFont& font) override;
    void setMaximumNumberOfLines(int lines) override;

    void updateAutoHeight();

    [[nodiscard]] QFont defaultFont() const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void draw(QPainter& painter) override;

private:
    bool autoSetHeight_ = true;
    Ruvane::LayoutConstraint heightConstraint_{0, false, 999};
    MyLabelCell cell_;
};
