#pragma once

#include <QWidget>
#include <functional>

class QPushButton;
class QScrollArea;

// The terms of deletion; the next button becomes usable once their end has been scrolled into view.
class DeleteAccountStep1View final : public QWidget {
public:
    static constexpr double kScrollViewHeight = 142;

    DeleteAccountStep1View(std::function<void()> onNext, std::function<void()> onCancel, QWidget* parent = nullptr);

    [[nodiscard]] bool hasScrolledToBottom() const { return hasScrolledToBottom_; }
    [[nodiscard]] QScrollArea* termsBox() const { return terms_; }
    [[nodiscard]] QPushButton* nextButton() const { return next_; }
    [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }

    // Every showing starts with the terms unread.
    void reset();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void checkScrolledToBottom();
    void updateNextButton();

    std::function<void()> onNext_;
    std::function<void()> onCancel_;
    QScrollArea* terms_ = nullptr;
    QWidget* marker_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool hasScrolledToBottom_ = false;
};
