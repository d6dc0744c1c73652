#pragma once

#include "Ruvane/View.h"

#include <QPointer>
#include <functional>
#include <type_traits>

// Hosts one self-contained page view (made by a closure) filling this view, edges pinned, no insets. Rebuilding
// replaces the hosted view with a fresh one.
template <class Content> class DeclarativeHostingView : public Ruvane::View {
    static_assert(std::is_base_of_v<QWidget, Content>);

public:
    explicit DeclarativeHostingView(std::function<Content*()> content) : contentProvider(std::move(content)) {
        setupHostingView();
    }

    std::function<Content*()> contentProvider;
    [[nodiscard]] Content* hostingView() const { return hostingView_; }

    void setupHostingView() {
        if (hostingView_) {
            hostingView_->hide();
            hostingView_->setParent(nullptr);
            hostingView_->deleteLater();
        }
        hostingView_ = contentProvider ? contentProvider() : nullptr;
        if (!hostingView_)
            return;
        hostingView_->setParent(this);
        hostingView_->setGeometry(rect());
        hostingView_->show();
    }

    void layoutSubviews() override {
        if (hostingView_)
            hostingView_->setGeometry(rect());
    }

private:
    QPointer<Content> hostingView_;
};
