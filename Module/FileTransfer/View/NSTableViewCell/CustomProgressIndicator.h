#pragma once

#include "Ruvane/View.h"

#include <QColor>

// A flat progress bar: a rounded track with a rounded fill from the left. Every setter redraws it.
class CustomProgressIndicator : public Ruvane::View {
public:
    explicit CustomProgressIndicator(QWidget* parent = nullptr);

    [[nodiscard]] const QColor& progressColor() const { return progressColor_; }
    void setProgressColor(const QColor& color);
    [[nodiscard]] const QColor& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    // The filled fraction; callers keep it within 0…1.
    [[nodiscard]] double progress() const { return progress_; }
    void setProgress(double progress);
    [[nodiscard]] double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

protected:
    void draw(QPainter& painter) override;

private:
    QColor progressColor_;
    QColor backgroundColor_;
    double progress_ = 0;
    double cornerRadius_ = 2;
};
