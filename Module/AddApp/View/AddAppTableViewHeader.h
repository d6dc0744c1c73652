#pragma once

#include "Common/UI/BaseView.h"

class MyLabel;

// The first row of the add-applications table: how many applications it lists.
class AddAppTableViewHeader final : public BaseView {
public:
    explicit AddAppTableViewHeader(QWidget* parent = nullptr);

    [[nodiscard]] int appCount() const { return appCount_; }
    // Sets the count and the title that states it.
    void setAppCount(int count);
    [[nodiscard]] MyLabel* titleLabel() const { return titleLabel_; }

protected:
    void layoutSubviews() override;

private:
    MyLabel* titleLabel_;
    int appCount_ = 0;
};
