#pragma once

#include "Common/UI/BaseView.h"
#include "Module/ControlDevice/View/NetDetail/NetDetailText.h"

class QLabel;
class ControlStateInfoModel;

// The small translucent box in the picture's lower right corner with the session's live figures, warnings in
// colour. A passive view of the session's statistics.
class NetDetailView final : public BaseView {
public:
    explicit NetDetailView(QWidget* parent = nullptr);

    void bind(const ControlStateInfoModel& model);
    [[nodiscard]] QLabel* desLabel() const { return desLabel_; }
    [[nodiscard]] const NetDetailText& detail() const { return detail_; }
    [[nodiscard]] QSize sizeHint() const override;
    void layoutSubviews() override;

    // The label's markup: the text escaped, coloured stretches in spans.
    [[nodiscard]] static QString markup(const NetDetailText& detail);

private:
    QLabel* desLabel_;
    NetDetailText detail_;
};
