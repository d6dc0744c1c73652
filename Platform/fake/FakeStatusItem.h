#pragma once

#include "Platform/StatusItem.h"

#include <stdexcept>

// A status item that draws nothing; tests open its menu and choose items by title.
class FakeStatusItem final : public StatusItem {
public:
    bool isAvailable() const override { return available; }
    void setAvailabilityChanged(std::function<void()> changed) override { availabilityChanged = std::move(changed); }
    // The desktop's status area comes or goes.
    void setAvailable(bool now) {
        available = now;
        if (availabilityChanged)
            availabilityChanged();
    }
    void setImage(const std::string& assetName, bool isTemplate) override {
        imageName = assetName;
        imageIsTemplate = isTemplate;
    }
    void setMenu(std::shared_ptr<Menu> menu) override { menu_ = std::move(menu); }
    std::shared_ptr<Menu> menu() const override { return menu_; }

    // The items as the user would see them now.
    const std::vector<MenuItem>& open() {
        if (!menu_)
            throw std::logic_error("the status item has no menu");
        if (menu_->needsUpdate)
            menu_->needsUpdate(*menu_);
        return menu_->items;
    }
    void choose(const std::string& title) {
        for (const auto& item : open()) {
            if (!item.isSeparator && item.title == title) {
                if (item.perform)
                    item.perform(item);
                return;
            }
        }
        throw std::logic_error("no status menu item titled " + title);
    }

    bool available = true;
    std::function<void()> availabilityChanged;
    std::string imageName;
    bool imageIsTemplate = false;

private:
    std::shared_ptr<Menu> menu_;
};
