#pragma once

#include "Common/UI/BaseView.h"

class QLabel;

// A one-line hint naming the keys that leave game mouse mode: Ctrl + Opt + Enter drawn as key caps, then the text.
class GameModelPromptView final : public BaseView {
public:
    explicit GameModelPromptView(QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;

private:
    QLabel* textLabel_;
};
