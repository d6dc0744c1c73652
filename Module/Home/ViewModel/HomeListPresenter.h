#pragma once

#include "Platform/Error.h"

#include <functional>
#include <string>

// What the my-computers models ask of the page that shows them: the confirmation pop-ups, the loading box and
// the error toast. A pop-up's handlers run after it has gone; none runs when it is closed another way.
class HomeListPresenter {
public:
    virtual ~HomeListPresenter() = default;

    // False when there is nowhere to show it (the page has no page stack).
    virtual bool presentRemoval(const std::string& title, const std::string& subtitle, std::function<void()> no,
                                std::function<void()> yes) = 0;
    // `yes` gets the field's text as typed.
    virtual bool presentRename(const std::string& name, std::function<void()> no,
                               std::function<void(const std::string& text)> yes) = 0;
    virtual void showLoading() = 0;
    virtual void hideLoading() = 0;
    virtual void showError(const Error& error) = 0;
};
