#pragma once

#include "Common/UI/BaseView.h"
#include "Module/NowDevice/ViewModel/ParticipantCellType.h"

class CustomLabel;

// The title row of a section of the controlling list.
class NowDeviceControllerCategorySectionView final : public BaseView {
public:
    explicit NowDeviceControllerCategorySectionView(QWidget* parent = nullptr);

    ParticipantCellType::Kind sectionType = ParticipantCellType::Kind::inner;
    // Shows the title of `sectionType`.
    void refresh();

    [[nodiscard]] CustomLabel* sectionTitleLabel() const { return sectionTitleLabel_; }

    void layoutSubviews() override;

private:
    CustomLabel* sectionTitleLabel_ = nullptr;
};
