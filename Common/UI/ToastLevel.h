#pragma once

#include <QString>

// The icon a toast shows in front of its text.
enum class ToastLevel { noIcon, haveIconWithCorrect, haveIconWithWarn, haveIconWithError };

// The image of a level's icon; empty for noIcon.
[[nodiscard]] inline QString toastIconName(ToastLevel level) {
    switch (level) {
    case ToastLevel::noIcon:
        return {};
    case ToastLevel::haveIconWithError:
        return QStringLiteral("common_toast_error");
    case ToastLevel::haveIconWithWarn:
        return QStringLiteral("common_toast_warn");
    case ToastLevel::haveIconWithCorrect:
        return QStringLiteral("common_toast_correct");
    }
    return {};
}
