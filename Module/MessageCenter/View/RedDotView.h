#pragma once

#include <QSize>
#include <QWidget>

class QLabel;

// The red unread badge on a toolbar item: hidden at 0, "99+" from 100 on. Clicks go through to the item.
class RedDotView final : public QWidget {
public:
    explicit RedDotView(QWidget* parent = nullptr);

    void setNumber(int number);
    [[nodiscard]] int number() const { return number_; }
    [[nodiscard]] QLabel* label() const { return label_; }
    // The badge's size for its current text, without resizing it; owners size their layouts with it.
    [[nodiscard]] QSize fitSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateFrame();

    QLabel* label_;
    int number_ = 0;
};
