#pragma once

#include "Ruvane/View.h"
#include "Ruvane/ViewController.h"

#include <QWidget>
#include <memory>
#include <type_traits>

// A page that hosts one self-contained page view through a child controller, filling its own plain view. Without
// a hosted view its view stays empty.
template <class Content> class DeclarativeWrapperViewController : public Ruvane::ViewController {
    static_assert(std::is_base_of_v<QWidget, Content>);

public:
    DeclarativeWrapperViewController() = default;
    explicit DeclarativeWrapperViewController(Content* rootView) : hostingController(std::make_shared<Hosting>()) {
        hostingController->setView(rootView);
    }

    struct Hosting final : Ruvane::ViewController {};
    std::shared_ptr<Hosting> hostingController;

    void loadView() override {
        setView(new Ruvane::View);
        if (!hostingController)
            return;
        addChildViewController(hostingController);
        QWidget* hosted = hostingController->view();
        hosted->setParent(view());
        hosted->setGeometry(view()->rect());
        hosted->show();
    }

    void viewWillLayout() override {
        if (hostingController && hostingController->isViewLoaded())
            hostingController->view()->setGeometry(view()->rect());
    }
};
