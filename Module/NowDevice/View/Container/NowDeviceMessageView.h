#pragma once

#include <QWidget>

// A plain message area of the device page, built in code only.
class NowDeviceMessageView final : public QWidget {
public:
    using QWidget::QWidget;
};
