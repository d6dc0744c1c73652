#pragma once

#include "Common/UI/BaseViewController.h"

// The page the start window shows until this build has its sign-in pages: the program's logo and name on the
// sign-in background.
class StartPlaceholderViewController final : public BaseViewController {
public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 560;

    void loadView() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "login"; }
};
