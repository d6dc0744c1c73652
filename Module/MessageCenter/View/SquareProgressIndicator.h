#pragma once

#include <QWidget>

// The page host's load bar: a 4-point strip from the left edge, as wide as the bounds times value over maximum.
class SquareProgressIndicator final : public QWidget {
public:
    explicit SquareProgressIndicator(QWidget* parent = nullptr);

    static constexpr double kMaximum = 100;

    [[nodiscard]] double doubleValue() const { return value_; }
    void setDoubleValue(double value);
    [[nodiscard]] static QRectF barRect(const QRectF& bounds, double value, double maximum);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_ = 0;
};
