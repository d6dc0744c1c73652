/*
 * Builds the dialog's views from the input and places them. The constructor runs setupViews, which
 * makes the card, title bar, optional text and buttons; layoutSubviews then measures the text and
 * applies the frames that layoutFor computes without touching a widget. A button's tag is its
 * action's index, which clickButton turns back into the action. The input is held weakly, so once
 * it has gone the views remain but clicks do nothing.
 */
#include "Common/Popup/CommonDialogView.h"

#include "Common/Popup/CommonPopTopBar.h"
#include "Common/Popup/CommonPopupView.h"
#include "Common/Popup/NoActionView.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Extension/AppFont.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/GeometryQt.h"
#include "Ruvane/MacButton.h"

using Ruvane::MacButtonState;

CommonDialogView::CommonDialogView(const std::shared_ptr<CommonPopupInput>& input)
    : BaseView(nullptr), containerView_(new NoActionView), input_(input) {
    // During construction this virtual call reaches the versions of setupViews and makeButton in
    // this class, not overrides in a subclass.
    setupViews();
}

// With a text 40 high and two actions, the text spans y 52 to 92, the buttons sit at y 112 with x
// 206 and 20, and the card is 112 + 32 + 20 = 164 high. Two buttons and their gap take exactly the
// 360 points between the margins. With neither text nor actions the card is 52 high.
CommonDialogView::Layout CommonDialogView::layoutFor(std::optional<double> textHeight, int actionCount) {
    Layout layout;
    layout.titleBar = {0, 0, kCardWidth, kBarHeight};
    double upperBottom = kBarHeight;
    if (textHeight) {
        layout.text = Ruvane::Rect(kMargin, kBarHeight + kMargin, kCardWidth - 2 * kMargin, *textHeight);
        upperBottom = layout.text->maxY();
    }
    const double rowTop = upperBottom + kMargin;
    for (int i = 0; i < actionCount; ++i) {
        const double right = kCardWidth - kMargin - i * (kButtonWidth + kButtonGap);
        layout.buttons.push_back({right - kButtonWidth, rowTop, kButtonWidth, kButtonHeight});
    }
    layout.card = {kCardWidth, (actionCount > 0 ? rowTop + kButtonHeight : upperBottom) + kMargin};
    return layout;
}

void CommonDialogView::setupViews() {
    auto input = input_.lock();
    paintPopupBackdrop(*this, input.get());

    auto* card = new NoActionView(this);
    card->setLayerBackgroundColor(Colors::B500.color());
    card->setCornerRadius(8);
    // The placeholder made in the constructor has no parent, so it is deleted by hand. The card
    // that replaces it is a child of this view, and Qt deletes it along with the view.
    delete containerView_;
    containerView_ = card;

    titleBar_ = new CommonPopTopBar(card);
    titleBar_->title()->setStringValue(input ? input->title : QString());
    titleBar_->standardView()->hide();

    // text_ stays null without a subtitle, which layoutSubviews takes as "no text". A subtitle
    // that is present but empty still gets a label and its margin.
    if (input && input->subTitle) {
        text_ = new CustomLabel(card);
        text_->setWantsLayer(true);
        text_->setStringValue(*input->subTitle);
        text_->setTextFont(appFont(13, QFont::Normal));
        text_->setTextColor(Colors::color_common_dialog_sub_title.color());
        text_->setAlignment(Qt::AlignLeft);
        text_->setMaximumNumberOfLines(0);
    }
    if (input && input->actionList) {
        int index = 0;
        for (const auto& action : *input->actionList) {
            Ruvane::MacButton* button = makeButton(*action, index++);
            button->setParent(card);
            buttons_.push_back(button);
        }
    }
    layoutSubviews();
    card->layoutSubtreeIfNeeded();
}

Ruvane::MacButton* CommonDialogView::makeButton(const CommonPopupInputAction& action, int index) {
    auto* button = new Ruvane::MacButton;
    button->setCornerRadius(4);
    button->setButtonFont(appFont(13, QFont::Normal));
    button->setTag(index);
    button->addTarget(this, &CommonDialogView::clickButton);
    switch (action.actionType) {
    case CommonPopupInputActionType::confrim:
        button->setBackgroundColor(Colors::color_main_button_bg_normal.color(), MacButtonState::normal);
        button->setBackgroundColor(Colors::color_main_button_bg_hover.color(), MacButtonState::hover);
        button->setBackgroundColor(Colors::color_main_button_bg_click.color(), MacButtonState::active);
        button->setTitleColor(Colors::color_main_button_title_normal.color(), MacButtonState::normal);
        // The localized word stands in only when no title was given; an empty title is kept as it
        // is.
        button->setTitle(action.actionTitle.value_or(QString::fromStdString(Localizable::Alert::yes())),
                         MacButtonState::normal);
        break;
    case CommonPopupInputActionType::cancel:
        button->setBackgroundColor(Colors::color_minor_button_bg_normal.color(), MacButtonState::normal);
        button->setBackgroundColor(Colors::color_minor_button_bg_hover.color(), MacButtonState::hover);
        button->setBackgroundColor(Colors::color_minor_button_bg_click.color(), MacButtonState::active);
        button->setTitleColor(Colors::color_minor_button_title_normal.color(), MacButtonState::normal);
        button->setTitle(action.actionTitle.value_or(QString::fromStdString(Localizable::Alert::no())),
                         MacButtonState::normal);
        break;
    // Such a button gets no colours or title here, yet it still takes a place in the row and its
    // click still runs its action.
    case CommonPopupInputActionType::unknow:
        break;
    }
    return button;
}

void CommonDialogView::clickButton(Ruvane::MacButton* sender) {
    // This strong reference keeps the action list alive while the callback runs, even if the
    // callback hides the pop-up and the pop-up drops its own reference.
    auto input = input_.lock();
    if (!input || !input->actionList || !sender)
        return;
    const int index = sender->tag();
    // The list is read at click time, so it may be shorter than when the buttons were made; a tag
    // beyond its end is ignored.
    if (index < 0 || index >= static_cast<int>(input->actionList->size()))
        return;
    if (const auto& action = (*input->actionList)[static_cast<size_t>(index)]; action && action->action)
        action->action();
}

void CommonDialogView::layoutSubviews() {
    if (!containerView_)
        return;
    std::optional<double> textHeight;
    // The height is measured at the same 360-point width that layoutFor gives the text; if the two
    // differed, wrapped lines would not fit the frame.
    if (text_)
        textHeight = text_->heightForWidth(static_cast<int>(kCardWidth - 2 * kMargin));
    const Layout layout = layoutFor(textHeight, static_cast<int>(buttons_.size()));
    // The card is centred in this view: 400 by 164 in a view of 1000 by 700 lands at (300, 268).
    // The other frames are relative to the card.
    containerView_->setGeometry(
        Ruvane::toPixels(QRectF((width() - layout.card.width) / 2, (height() - layout.card.height) / 2,
                                layout.card.width, layout.card.height)));
    titleBar_->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.titleBar)));
    if (text_ && layout.text)
        text_->setGeometry(Ruvane::toPixels(Ruvane::toQt(*layout.text)));
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setGeometry(Ruvane::toPixels(Ruvane::toQt(layout.buttons[i])));
}
