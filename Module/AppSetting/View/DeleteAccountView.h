#pragma once

#include <QWidget>
#include <memory>

class DeleteAccountStep1View;
class DeleteAccountStep2View;
class DeleteAccountViewModel;

// The account-deletion window's content: the terms step or the code step, as the model's step says. Owns the model.
class DeleteAccountView final : public QWidget {
public:
    static constexpr int kWidth = 496;
    static constexpr int kHeight = 400;

    explicit DeleteAccountView(std::shared_ptr<DeleteAccountViewModel> viewModel, QWidget* parent = nullptr);
    ~DeleteAccountView() override;

    [[nodiscard]] DeleteAccountViewModel& viewModel() const { return *viewModel_; }
    [[nodiscard]] DeleteAccountStep1View* step1() const { return step1_; }
    [[nodiscard]] DeleteAccountStep2View* step2() const { return step2_; }

private:
    void showCurrentStep();

    std::shared_ptr<DeleteAccountViewModel> viewModel_;
    DeleteAccountStep1View* step1_ = nullptr;
    DeleteAccountStep2View* step2_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
