#pragma once

#include "Common/UI/BaseView.h"

#include <QWidget>
#include <functional>

// A page's root view that lets its controller place the subviews whenever the view's size changes.
class LayoutCallbackView final : public BaseView {
public:
    using BaseView::BaseView;
    std::function<void()> onLayout;

protected:
    void layoutSubviews() override {
        if (onLayout)
            onLayout();
    }
};
