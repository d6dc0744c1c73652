#pragma once

#include "Ruvane/MacButton.h"

class BaseView;

// A small white rounded button of a pane's navigation bar. When selected, a white overlay covers it.
class FileTransferNavigationButton final : public Ruvane::MacButton {
public:
    explicit FileTransferNavigationButton(QWidget* parent = nullptr);

    [[nodiscard]] BaseView* whiteBGView() const { return whiteBGView_; }
    void setSelected(bool selected) override;

    void layoutSubviews() override;

private:
    void updateSelectedAppearance();

    BaseView* whiteBGView_ = nullptr;
};
