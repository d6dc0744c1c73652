#pragma once

#include "Common/UI/BaseView.h"

class MyLabel;
class QLabel;

// The invitation to install the mobile app: a title, one line of description and the QR code.
class DownloadMobileView final : public BaseView {
public:
    static constexpr int kQRCodeSize = 200;

    explicit DownloadMobileView(QWidget* parent = nullptr);

    [[nodiscard]] MyLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] MyLabel* descrLabel() const { return descrLabel_; }
    [[nodiscard]] QLabel* qRCodeImageView() const { return qRCodeImageView_; }

private:
    MyLabel* titleLabel_ = nullptr;
    MyLabel* descrLabel_ = nullptr;
    QLabel* qRCodeImageView_ = nullptr;
};
