#pragma once

#include "Common/UI/BaseViewController.h"
#include "Ruvane/AttributedString.h"
#include "Ruvane/Geometry.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LayerAnimateView;
class MyLabel;
class PopupPanel;
namespace Ruvane {
class MacButton;
}

enum class PopUpActionStyle { cancel = 0, confirm = 1 };

// One button of a modal pop-up. Confirm makes a primary button, anything else a secondary one; buttons find their
// action by style, not by position.
class PopUpAction {
public:
    using Handler = std::function<void(PopUpAction& action, Ruvane::MacButton* button)>;

    PopUpAction(QString title, std::optional<PopUpActionStyle> style, bool shouldDisMiss, Handler handler = {})
        : title(std::move(title)), style(style), handler(std::move(handler)), shouldDisMiss(shouldDisMiss) {}

    std::optional<QString> title;
    std::optional<PopUpActionStyle> style;
    Handler handler;
    // A click dismisses the pop-up first; the handler then runs 0.15 s later.
    bool shouldDisMiss;
};

// The kit's modal message pop-up: a backdrop over a window's content with a centred card holding a title, an
// optional subtitle or a caller's view, an optional close button and one row of buttons. It lives in a panel
// shared by all modal pop-ups and pops in with a small overshoot. Made with std::make_shared.
class PopupViewController : public BaseViewController {
public:
    static constexpr double kCardWidth = 520;
    static constexpr double kButtonWidth = 120;
    static constexpr double kButtonHeight = 40;
    static constexpr double kButtonGap = 40;
    static constexpr double kButtonMargin = 34;
    static constexpr double kDismissDelay = 0.15;

    PopupViewController(QString title, std::optional<QString> subTitle,
                        std::optional<Ruvane::AttributedString> attributedSubTitle, bool isShowCloseButton);
    PopupViewController(QWidget* customView, bool isShowCloseButton, double horizontalInset, double verticalInset);

    double horizontalInset = 34;
    double verticalInset = 34;
    QString titleString;
    std::optional<QString> subTitle;
    std::optional<Ruvane::AttributedString> attributedSubString;
    std::vector<std::shared_ptr<PopUpAction>> actions;
    QPointer<QWidget> customView;
    bool isShowCloseButton = false;

    [[nodiscard]] QWidget* containerWindow() const { return containerWindow_; }
    [[nodiscard]] LayerAnimateView* containerView() const { return containerView_; }
    [[nodiscard]] MyLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] MyLabel* subTitleLabel() const { return subTitleLabel_; }
    [[nodiscard]] Ruvane::MacButton* closeButton() const { return closeButton_; }
    [[nodiscard]] const std::vector<Ruvane::MacButton*>& actionButtons() const { return actionButtons_; }

    // Shows the pop-up over the page's window. Once per pop-up.
    virtual void present(Ruvane::ViewController& page);
    virtual void setupViews();
    virtual void clickCancelButton();
    virtual void clickConfirmButton();
    void clickCloseButton();

    void loadView() override;
    void viewWillLayout() override;

    // The panel every modal pop-up shares; made on first use.
    [[nodiscard]] static PopupPanel* sharedPopupPanel();

    // No buttons at all for no actions, two of one style, or a lone cancel.
    [[nodiscard]] static bool isActionSetValid(const std::vector<std::optional<PopUpActionStyle>>& styles);
    // Left edges of a row of `count` buttons centred in a card `cardWidth` wide.
    [[nodiscard]] static std::vector<double> buttonLefts(double cardWidth, int count);

    struct CardLayout {
        Ruvane::Size card;
        Ruvane::Rect title;
        std::optional<Ruvane::Rect> subtitle;
        std::optional<Ruvane::Rect> custom;
        std::optional<Ruvane::Rect> close;
        std::vector<Ruvane::Rect> buttons;
    };
    struct CardContent {
        double horizontalInset = 34;
        double verticalInset = 34;
        double titleHeight = 0;
        std::optional<double> subtitleHeight;
        std::optional<Ruvane::Size> customSize;
        std::optional<Ruvane::Size> closeSize;
        int buttonCount = 0;
    };
    // Frames inside the card, top-down. The card is as short as its content allows.
    [[nodiscard]] static CardLayout cardLayout(const CardContent& content);

private:
    void runAction(const std::shared_ptr<PopUpAction>& action);
    [[nodiscard]] CardContent currentContent() const;

    QPointer<QWidget> containerWindow_;
    LayerAnimateView* containerView_ = nullptr;
    MyLabel* titleLabel_ = nullptr;
    MyLabel* subTitleLabel_ = nullptr;
    Ruvane::MacButton* closeButton_ = nullptr;
    std::vector<Ruvane::MacButton*> actionButtons_;
};
