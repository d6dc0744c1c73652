#pragma once

#include "Common/UI/BaseView.h"

#include <functional>

class QLabel;

// A menu row whose title has a second, smaller grey line; the toolkit's standard items draw one line only. It
// shows the menu's own check mark, highlights under the pointer and reports a click.
class FloatingBallDescriptionRow final : public BaseView {
public:
    explicit FloatingBallDescriptionRow(QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subTitle);
    void setChecked(bool checked);
    [[nodiscard]] bool isChecked() const { return checked_; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subTitle() const;

    std::function<void()> clicked;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void draw(QPainter& painter) override;

private:
    void setHighlighted(bool highlighted);

    QLabel* check_;
    QLabel* title_;
    QLabel* subTitle_;
    bool checked_ = false;
};
