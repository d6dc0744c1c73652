#pragma once

#include "Common/UI/ToastLevel.h"
#include "Ruvane/AttributedString.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class Error;
class LoadingView;
class QWidget;
namespace Ruvane {
class View;
}

// A page's toast and loading presenter. At most one toast shows at a time: a request while one is on screen is
// dropped. A toast fades in over 0.3 s, stays `duration` seconds, then fades out over 0.3 s and is removed; the
// completion runs when the fade-out starts. The loading box stays until it is hidden.
class MyToast : public QObject {
public:
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kMaximumWidthFraction = 0.9;

    MyToast();
    ~MyToast() override;

    [[nodiscard]] Ruvane::View* toastBackView();
    [[nodiscard]] Ruvane::View* loadingBackView();
    [[nodiscard]] LoadingView* loadingView();
    [[nodiscard]] bool isShowingToast() const { return isShowingToast_; }

    // `attributedText` is shown instead of `text` when given. `offset` is from the top of `view`.
    virtual void showToast(const QString& text, const std::optional<Ruvane::AttributedString>& attributedText,
                           QWidget* view, bool autoHide, ToastLevel level, double duration, double offset,
                           bool coversView, std::function<void()> completion = {});
    virtual void hideToast();
    virtual void showLoading(QWidget* view);
    virtual void showLoading(QWidget* view, const QString& text, double width);
    virtual void hideLoading();
    // Shows the error's text, or the no-network text while offline, for 1 s. Callable from any thread.
    virtual void showError(QWidget* view, const Error& error);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachLoading(QWidget* view);
    void placeToastBackView();
    void placeLoading();

    QPointer<Ruvane::View> toastBackView_;
    QPointer<Ruvane::View> loadingBackView_;
    QPointer<LoadingView> loadingView_;
    bool isShowingToast_ = false;

    QPointer<QWidget> toastTarget_;
    bool toastCoversView_ = true;
    double toastOffset_ = 0;
    QPointer<QWidget> loadingTarget_;
    static constexpr double kLoadingTextInset = 8;
    double loadingWidth_ = 80;
};
