#include "Common/Tools/MyToast.h"

#include "Common/Tools/LoadingView.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/NetworkReachability.h"
#include "Common/UI/ToastUI.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Error.h"
#include "Resources/Localizable.h"
#include "Ruvane/Animation.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

Ruvane::View* makeClearContainer() {
    auto* view = new Ruvane::View;
    view->setLayerBackgroundColor(QColor(Qt::transparent));
    return view;
}

int px(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

MyToast::MyToast()
    : toastBackView_(makeClearContainer()), loadingBackView_(makeClearContainer()), loadingView_(new LoadingView) {}

MyToast::~MyToast() {
    delete toastBackView_.data();
    delete loadingView_.data();
    delete loadingBackView_.data();
}

// The containers live as long as the presenter; one that went down with a destroyed target is made again.
Ruvane::View* MyToast::toastBackView() {
    if (!toastBackView_)
        toastBackView_ = makeClearContainer();
    return toastBackView_;
}

Ruvane::View* MyToast::loadingBackView() {
    if (!loadingBackView_)
        loadingBackView_ = makeClearContainer();
    return loadingBackView_;
}

LoadingView* MyToast::loadingView() {
    if (!loadingView_)
        loadingView_ = new LoadingView;
    return loadingView_;
}

void MyToast::showToast(const QString& text, const std::optional<Ruvane::AttributedString>& attributedText,
                        QWidget* view, bool autoHide, ToastLevel level, double duration, double offset, bool coversView,
                        std::function<void()> completion) {
    if (isShowingToast_ || !view)
        return;
    isShowingToast_ = true;

    Ruvane::View* back = toastBackView();
    if (toastTarget_)
        toastTarget_->removeEventFilter(this);
    back->removeFromSuperview();
    back->setParent(view);
    toastTarget_ = view;
    toastCoversView_ = coversView;
    // A toast only shows something: the container over the whole view lets the pointer through to what lies below.
    back->setAttribute(Qt::WA_TransparentForMouseEvents, coversView);
    toastOffset_ = offset;
    view->installEventFilter(this);

    auto* toast = new ToastUI;
    toast->setAlphaValue(0);
    if (attributedText)
        toast->label()->setAttributedStringValue(*attributedText);
    else
        toast->label()->setStringValue(text);
    toast->setup(level);
    // The width limit is taken once, from the target as it is now.
    if (coversView)
        toast->setMaximumToastWidth(kMaximumWidthFraction * view->width());
    toast->setParent(back);
    toast->show();
    placeToastBackView();
    back->show();
    back->raise();

    QPointer<MyToast> self(this);
    Ruvane::AnimationGroup fadeIn(kFadeDuration);
    for (QObject* child : back->children()) {
        if (auto* subview = dynamic_cast<Ruvane::View*>(child)) {
            QPointer<Ruvane::View> guard(subview);
            const double from = subview->alphaValue();
            fadeIn.add([guard, from](double t) {
                if (guard)
                    guard->setAlphaValue(Ruvane::lerp(from, 1, t));
            });
        }
    }
    fadeIn.run([self, autoHide, duration, completion = std::move(completion)] {
        if (!self)
            return;
        if (!autoHide) {
            self->isShowingToast_ = false;
            return;
        }
        DispatchQueue::main().asyncAfter(duration, [self, completion] {
            DispatchQueue::main().async([self, completion] {
                if (!self)
                    return;
                self->hideToast();
                if (completion)
                    completion();
            });
        });
    });
}

void MyToast::placeToastBackView() {
    Ruvane::View* back = toastBackView_;
    QWidget* target = toastTarget_;
    if (!back || !target)
        return;
    const double width = target->width();
    if (toastCoversView_) {
        back->setGeometry(target->rect());
        for (QObject* child : back->children()) {
            if (auto* toast = dynamic_cast<ToastUI*>(child)) {
                const QSize size = toast->sizeHint();
                toast->setGeometry(px((width - size.width()) / 2), px(toastOffset_), size.width(), size.height());
            }
        }
        return;
    }
    for (QObject* child : back->children()) {
        if (auto* toast = dynamic_cast<ToastUI*>(child)) {
            const QSize size = toast->sizeHint();
            back->setGeometry(px((width - size.width()) / 2), px(toastOffset_), size.width(), size.height());
            toast->setGeometry(0, 0, size.width(), size.height());
        }
    }
}

void MyToast::hideToast() {
    Ruvane::View* back = toastBackView();
    QPointer<MyToast> self(this);
    Ruvane::AnimationGroup fadeOut(kFadeDuration);
    for (QObject* child : back->children()) {
        if (auto* subview = dynamic_cast<Ruvane::View*>(child)) {
            QPointer<Ruvane::View> guard(subview);
            const double from = subview->alphaValue();
            fadeOut.add([guard, from](double t) {
                if (guard)
                    guard->setAlphaValue(Ruvane::lerp(from, 0, t));
            });
        }
    }
    fadeOut.run([self] {
        if (!self)
            return;
        if (Ruvane::View* back = self->toastBackView_) {
            QList<QWidget*> subviews;
            for (QObject* child : back->children()) {
                if (child->isWidgetType())
                    subviews.append(static_cast<QWidget*>(child));
            }
            for (QWidget* subview : subviews) {
                subview->hide();
                subview->setParent(nullptr);
                subview->deleteLater();
            }
            back->removeFromSuperview();
        }
        if (self->toastTarget_)
            self->toastTarget_->removeEventFilter(self);
        self->toastTarget_ = nullptr;
        self->isShowingToast_ = false;
    });
}

void MyToast::attachLoading(QWidget* view) {
    hideLoading();
    Ruvane::View* back = loadingBackView();
    back->setParent(view);
    LoadingView* box = loadingView();
    box->setParent(back);
    box->show();
    back->show();
    back->raise();
    if (loadingTarget_)
        loadingTarget_->removeEventFilter(this);
    loadingTarget_ = view;
    view->installEventFilter(this);
}

void MyToast::placeLoading() {
    Ruvane::View* back = loadingBackView_;
    LoadingView* box = loadingView_;
    QWidget* target = loadingTarget_;
    if (!back || !box || !target || back->parentWidget() != target)
        return;
    back->setGeometry(target->rect());
    const double height = 80;
    box->setGeometry(px((target->width() - loadingWidth_) / 2), px((target->height() - height) / 2), px(loadingWidth_),
                     px(height));
}

void MyToast::showLoading(QWidget* view) {
    if (!view)
        return;
    attachLoading(view);
    loadingView()->label()->setStringValue(QString());
    loadingView()->setTextLayout(false);
    loadingWidth_ = 80;
    placeLoading();
}

void MyToast::showLoading(QWidget* view, const QString& text, double width) {
    if (!view)
        return;
    attachLoading(view);
    loadingView()->label()->setStringValue(text);
    loadingView()->setTextLayout(true);
    // The width the caller gives, unless the text would touch the box's edges in this font: then the box takes the
    // text with room at its sides.
    const double textWidth = loadingView()->label()->sizeHint().width();
    loadingWidth_ = std::max(width, textWidth + 2 * kLoadingTextInset);
    placeLoading();
}

void MyToast::hideLoading() {
    Ruvane::View* back = loadingBackView_;
    if (!back)
        return;
    for (QObject* child : back->children()) {
        if (auto* box = dynamic_cast<LoadingView*>(child))
            box->removeFromSuperview();
    }
    bool hasSubviews = false;
    for (QObject* child : back->children())
        hasSubviews = hasSubviews || child->isWidgetType();
    if (!hasSubviews) {
        back->removeFromSuperview();
        if (loadingTarget_)
            loadingTarget_->removeEventFilter(this);
        loadingTarget_ = nullptr;
    }
}

void MyToast::showError(QWidget* view, const Error& error) {
    QPointer<MyToast> self(this);
    QPointer<QWidget> target(view);
    const QString description = QString::fromStdString(error.description());
    DispatchQueue::main().async([self, target, description] {
        if (!self || !target)
            return;
        const QString text = NetworkReachability::isReachable()
                                 ? description
                                 : QString::fromStdString(Localizable::Error::networkNotAvailable());
        self->showToast(text, std::nullopt, target, true, ToastLevel::haveIconWithWarn, 1, 80, true);
    });
}

bool MyToast::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == toastTarget_)
            placeToastBackView();
        if (watched == loadingTarget_)
            placeLoading();
    }
    return QObject::eventFilter(watched, event);
}
