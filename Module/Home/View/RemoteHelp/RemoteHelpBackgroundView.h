#pragma once

#include "Common/UI/BaseView.h"

#include <functional>

// The root view of the remote-help pages: the home background picture over its colour. It does not move the
// window when dragged; a click on it takes the focus from the fields.
class RemoteHelpBackgroundView final : public BaseView {
public:
    explicit RemoteHelpBackgroundView(QWidget* parent = nullptr);

    std::function<void()> onLayout;

protected:
    void layoutSubviews() override;
    void draw(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
};
