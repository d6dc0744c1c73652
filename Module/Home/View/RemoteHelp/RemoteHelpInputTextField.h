#pragma once

#include "Common/UI/CommonTextFiled.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpInputTextFieldCellView.h"

#include <functional>

namespace Ruvane {
class MacButton;
}

// The rounded entry field of a device code or access password: a clear button while there is text, an optional
// history button, a lighter background under the pointer and a coloured border while it has the focus.
class HoverTracking;

class RemoteHelpInputTextField final : public CommonTextFiled {
public:
    static constexpr int kButtonInset = 16;

    explicit RemoteHelpInputTextField(QWidget* parent = nullptr);

    std::function<void(Ruvane::MacButton*)> didClickHistoryButton;
    // Return or Enter in the field; the key goes no further whether or not this is set.
    std::function<void()> didPressReturn;

    [[nodiscard]] Ruvane::MacButton* cleanButton() const { return cleanButton_; }
    [[nodiscard]] Ruvane::MacButton* historyButton() const { return historyButton_; }
    [[nodiscard]] bool isShowHistoryButton() const { return isShowHistoryButton_; }
    [[nodiscard]] const RemoteHelpInputTextFieldCellView& cell() const { return cell_; }
    // Where the text is edited and drawn.
    [[nodiscard]] QRect textFrame() const;
    [[nodiscard]] bool isHovered() const;

    void setHistoryButton(bool hidden);
    void clearText();
    void clickHistoryButton(Ruvane::MacButton* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void textDidBeginEditing() override;
    void textDidEndEditing() override;

private:
    void setupUI();
    void placeButtons();
    void applyCell();
    void resetColours();

    RemoteHelpInputTextFieldCellView cell_;
    Ruvane::MacButton* cleanButton_ = nullptr;
    Ruvane::MacButton* historyButton_ = nullptr;
    bool isShowHistoryButton_ = false;
    HoverTracking* hover_ = nullptr;
    bool focused_ = false;
};
