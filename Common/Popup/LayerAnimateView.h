#pragma once

#include "Common/UI/BaseView.h"

#include <functional>

// The modal pop-up's backdrop and card: layer-backed, swallowing the primary mouse press so a click beside the
// card's controls does nothing, with a hook called whenever its layer is about to show.
class LayerAnimateView : public BaseView {
public:
    explicit LayerAnimateView(QWidget* parent = nullptr);

    std::function<void(Ruvane::View&)> setLayer;

    void updateLayer() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
