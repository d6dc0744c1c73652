#pragma once

#include "Common/UI/BaseViewController.h"

class PasteFileProcessView;

// The content of a paste-progress window: its view, filling it.
class PasteFileProcessViewController final : public BaseViewController {
public:
    PasteFileProcessView& processView();
    void loadView() override;
    void viewDidAppear() override;

private:
    PasteFileProcessView* processView_ = nullptr;
};
