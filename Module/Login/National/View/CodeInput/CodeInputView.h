#pragma once

#include "Common/UI/CommonTextFiled.h"

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

// One box of the code row: one digit, centred, over a thin bottom line. Empty and filled boxes look the same.
class CodeInputTextField final : public CommonTextFiled {
public:
    static constexpr int kSize = 40;
    static constexpr double kBottomLineWidth = 2;
    static constexpr double kBottomLineOpacity = 0.1;
    explicit CodeInputTextField(QWidget* parent = nullptr);

    // Draws the bottom line again at the box's current size.
    void updateBorder();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void textDidBeginEditing() override;
    void textDidEndEditing() override;

private:
    void applyInsertionPointColor();
    void applyTextLook();
};

// The row of single-digit code boxes. The focus always sits on the first empty box (the last one once all are
// filled), deleting clears the last filled box whichever has the focus, and the page hears of changes, of a
// complete code and of Return through three closures.
class CodeInputView final : public QWidget {
public:
    static constexpr int kStep = 56;

    explicit CodeInputView(int count, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<CodeInputTextField*>& codeInputs() const { return codeInputs_; }
    [[nodiscard]] bool isComplete() const { return isComplete_; }

    std::function<void(const std::string& code)> didCompleteInputCallBack;
    std::function<void()> inputChangeCallBack;
    // When absent, Return is left to the box.
    std::function<void()> insertNewlineCallBack;

    // The first empty box, or the last one when every box is filled; updates isComplete.
    CodeInputTextField* currentInput();
    void deleteLastInput();
    void completeInput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void textEdited(CodeInputTextField* box);

    std::vector<CodeInputTextField*> codeInputs_;
    bool isComplete_ = false;
};
