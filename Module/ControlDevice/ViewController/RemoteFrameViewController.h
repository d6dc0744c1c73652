#pragma once

#include "Common/UI/BaseViewController.h"

// Holds the engine's render view: a black view that the window controller keeps behind everything on the page.
// The render view fills it at every size, as it would by autoresizing.
class RemoteFrameViewController final : public BaseViewController {
public:
    void loadView() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
