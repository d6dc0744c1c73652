#pragma once

#include "Ruvane/AttributedString.h"
#include "Ruvane/LayoutConstraint.h"
#include "Ruvane/MacButtonActions.h"
#include "Ruvane/MacButtonCell.h"
#include "Ruvane/MacButtonTypes.h"
#include "Ruvane/View.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

namespace Ruvane {

// The push button of the widget set. The owner stores a title, attributed title, title colour, image and
// background image for each of seven variants; the button applies the variant that matches its state set whenever
// the set, the enabled flag or the layout changes. Clicks go to target-action pairs, each with an event mask; a
// registered double click holds back the single click for 0.3 s.
class MacButton : public View {
public:
    using State = MacButtonState;
    using Event = MacButtonEvent;
    using Variant = MacButtonVariant;
    using Action = std::function<void(MacButton&)>;

    struct BackImage {
        QPixmap image;
        double alpha = 1;
    };
    struct Image {
        QPixmap image;
        ImagePosition position = ImagePosition::imageOnly;
    };
    // The five optional values of one variant.
    struct Appearance {
        std::optional<BackImage> backImage;
        std::optional<Image> image;
        std::optional<AttributedString> attributedTitle;
        std::optional<QString> title;
        std::optional<QColor> titleColor;
    };

    explicit MacButton(QWidget* parent = nullptr);
    ~MacButton() override;

    [[nodiscard]] bool autoSetHeight() const { return autoSetHeight_; }
    void setAutoSetHeight(bool on) { autoSetHeight_ = on; }
    [[nodiscard]] const LayoutConstraint& heightConstraint() const { return heightConstraint_; }

    // Every change, also one that leaves the set as it was, updates the appearance.
    [[nodiscard]] State buttonState() const { return buttonState_; }
    void setButtonState(State state);
    void insertState(State state);
    void removeState(State state);
    [[nodiscard]] bool isSelected() const { return isSelected_; }
    virtual void setSelected(bool selected);

    [[nodiscard]] EdgeInsets titleEdgeInset() const { return cell_.titleEdgeInset; }
    void setTitleEdgeInset(EdgeInsets insets) { cell_.titleEdgeInset = insets; }
    [[nodiscard]] EdgeInsets imageEdgeInset() const { return cell_.imageEdgeInset; }
    void setImageEdgeInset(EdgeInsets insets) { cell_.imageEdgeInset = insets; }

    [[nodiscard]] const Appearance& appearance(Variant variant) const {
        return appearances_[static_cast<size_t>(variant)];
    }

    // Per-state setters: the value goes to the variant the state names (see variantForSetter); nothing redraws
    // until the next appearance update.
    void setTitleColor(const QColor& color, State state);
    void setTitle(const QString& title, State state);
    void setAttributedTitle(const AttributedString& title, State state);
    // A one-point swatch of the colour made opaque, with the colour's alpha as the background's alpha.
    void setBackgroundColor(const QColor& color, State state);
    void setBackgroundImage(const std::optional<QPixmap>& image, State state, double alpha);
    void setImage(const std::optional<QPixmap>& image, State state, ImagePosition position);

    // A pair listening to touch up inside; the target is held weakly and the pair is skipped once it is gone.
    void addTarget(QObject* target, Action action);
    void addTarget(QObject* target, Action action, Event events);
    template <class T> void addTarget(T* target, void (T::*method)(MacButton*), Event events = Event::touchUpInside) {
        addTarget(
            target, [target, method](MacButton& button) { (target->*method)(&button); }, events);
    }
    template <class T> void addTarget(T* target, void (T::*method)(), Event events = Event::touchUpInside) {
        addTarget(
            target, [target, method](MacButton&) { (target->*method)(); }, events);
    }
    [[nodiscard]] const MacButtonActions& targetActions() const { return actions_; }
    // A whole click without the pointer (a key, assistive technology): down and up inside, when enabled.
    void performClick();

    // What the button shows now; the per-state values overwrite these at every appearance update.
    [[nodiscard]] const QString& title() const { return cell_.title; }
    void setPlainTitle(const QString& title);
    [[nodiscard]] const AttributedString& attributedTitle() const { return cell_.attributedTitle; }
    void setPlainAttributedTitle(const AttributedString& title);
    [[nodiscard]] const std::optional<QPixmap>& image() const { return cell_.image; }
    void setPlainImage(const std::optional<QPixmap>& image);
    [[nodiscard]] ImagePosition imagePosition() const { return cell_.imagePosition; }
    void setImagePosition(ImagePosition position);
    [[nodiscard]] const QFont& buttonFont() const { return cell_.font; }
    void setButtonFont(const QFont& font);
    [[nodiscard]] Qt::Alignment alignment() const { return cell_.alignment; }
    void setAlignment(Qt::Alignment alignment);
    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    [[nodiscard]] bool ignoresMultiClick() const { return ignoresMultiClick_; }
    void setIgnoresMultiClick(bool ignores) { ignoresMultiClick_ = ignores; }
    [[nodiscard]] int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] MacButtonCell& cell() { return cell_; }
    [[nodiscard]] const MacButtonCell& cell() const { return cell_; }
    [[nodiscard]] bool isDownInButton() const { return isDownInButton_; }

    virtual void updateHeight();
    virtual AttributedString makeAttributedTitle(const QColor& color, const QString& title,
                                                 std::optional<Qt::Alignment> alignment) const;
    virtual void applyTitle(const std::optional<AttributedString>& attributedTitle, const std::optional<QString>& title,
                            const std::optional<QColor>& titleColor);
    virtual void applyBackgroundImage(const std::optional<BackImage>& backImage, const std::optional<Image>& image);
    virtual void updateAppearance();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void draw(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Appearance& slot(State state, bool& found);
    // The button, not one of its subviews or a view over it, lies under the point (window coordinates).
    [[nodiscard]] bool hitTest(QPointF windowPoint) const;
    void layoutPass();
    void mouseDown(QMouseEvent* event, int clickCount);

    bool autoSetHeight_ = true;
    LayoutConstraint heightConstraint_{0, false, 999};
    State buttonState_ = State::normal;
    MacButtonActions actions_;
    bool isDownInButton_ = false;
    std::array<Appearance, kMacButtonVariantCount> appearances_;
    bool isSelected_ = false;
    bool highlighted_ = false;
    bool ignoresMultiClick_ = false;
    int tag_ = 0;
    MacButtonCell cell_;
};

} // namespace Ruvane
