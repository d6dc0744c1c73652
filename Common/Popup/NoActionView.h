#pragma once

#include "Common/UI/BaseView.h"

#include <functional>

// A layer-backed view that swallows the primary mouse press (nothing behind it or above it in the chain sees it)
// and offers a hook on its layer, called whenever the layer is about to show.
class NoActionView : public BaseView {
public:
    explicit NoActionView(QWidget* parent = nullptr);

    std::function<void(Ruvane::View&)> setLayer;

    void updateLayer() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
