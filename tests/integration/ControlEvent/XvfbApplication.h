#pragma once

#include "tests/integration/ControlEvent/XvfbDisplay.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

// A test binary's private X server and the Qt application drawing on it, for the whole run. Without Xvfb both
// stay empty and the tests skip themselves.
class XvfbApplication final : public testing::Environment {
public:
    void SetUp() override {
        xvfb = std::make_unique<XvfbDisplay>();
        if (!xvfb->isRunning())
            return;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        application = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        application.reset();
        xvfb.reset();
    }
    static inline std::unique_ptr<XvfbDisplay> xvfb;
    static inline std::unique_ptr<QApplication> application;

private:
    int argc_ = 1;
    char name_[8] = "velkor";
    char* argv_[2] = {name_, nullptr};
};
