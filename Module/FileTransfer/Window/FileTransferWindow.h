#pragma once

#include "Common/UI/BaseWindow.h"

#include <functional>

// The file-transfer window of one device: 962 × 616 and never smaller, titled, closable, resizable. A close by the
// user first asks `shouldClose`; a close from outside (`closeWithoutAsking`) does not.
class FileTransferWindow final : public BaseWindow {
public:
    static constexpr double kWidth = 962;
    static constexpr double kHeight = 616;

    FileTransferWindow();

    // Asked before a close the user started; false keeps the window.
    std::function<bool()> shouldClose;
    void closeWithoutAsking();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closingFromOutside_ = false;
};
