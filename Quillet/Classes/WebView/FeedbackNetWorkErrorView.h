#pragma once

#include <QWidget>
#include <functional>

class QLabel;

namespace Quillet {

// Shown when the feedback token cannot be had; a click anywhere on it retries.
class FeedbackNetWorkErrorView final : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackNetWorkErrorView(QWidget* parent = nullptr);

    bool isFullScreenEnable = true;
    std::function<void()> onRetry;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* image_;
    QLabel* title_;
};

} // namespace Quillet
