#pragma once

#include "Platform/Error.h"

#include <string>

// What the chooser page's flows ask of the page on screen.
class ChooseMainDevicePresenter {
public:
    virtual ~ChooseMainDevicePresenter() = default;
    virtual void reloadStrip(int count) = 0;
    virtual void showLoading(const std::string& text) = 0;
    virtual void hideLoading() = 0;
    virtual void showError(const Error& error) = 0;
    // Leaves the page stack without animation.
    virtual void pop() = 0;
};
