#pragma once

#include "tests/integration/ControlEvent/XvfbDisplay.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A private X server and the application drawn on it, for test binaries that type and click with XTest. Tests
// skip when the server cannot start.
// X11's own name for a display connection; its headers stay out of here, their macros clash with Qt's.
struct _XDisplay;

class XvfbApplication final : public testing::Environment {
public:
    // With the web engine, which runs as root here only without its sandbox, and without a GPU.
    explicit XvfbApplication(bool webEngine = false) : webEngine_(webEngine) {}

    void SetUp() override {
        xvfb = std::make_unique<XvfbDisplay>(screenWidth, screenHeight);
        if (!xvfb->isRunning())
            return;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (webEngine_) {
            setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 1);
            setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        }
        if (beforeApplication)
            beforeApplication();
        application = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        application.reset();
        xvfb.reset();
    }

    // Runs the Qt loop and the main queue until the predicate holds (real time: the X server, the service and
    // the engine work in other threads and processes).
    static bool waitFor(const std::function<bool()>& predicate, int seconds = 30) {
        return testLoop().runUntil(
            [&] {
                QApplication::processEvents();
                return predicate();
            },
            std::chrono::seconds(seconds));
    }
    static void settle(int milliseconds = 300) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        (void)waitFor([&] { return std::chrono::steady_clock::now() >= until; }, 5);
    }
    // A real click at the widget's centre, through the X server.
    static void click(_XDisplay* display, QWidget* widget);
    // Real key presses through the X server: one key by its X key symbol, or printable ASCII text.
    static void key(_XDisplay* display, unsigned long keySymbol);
    // Moves the real pointer to a point of the screen.
    static void moveTo(_XDisplay* display, QPoint global);
    static void type(_XDisplay* display, const std::string& text);

    // What a binary starts once the X server runs and before the application object exists (a session bus).
    static inline void (*beforeApplication)() = nullptr;
    // The screen's size in pixels, unless a binary asks for another before its tests start.
    static inline int screenWidth = 1280;
    static inline int screenHeight = 800;
    static inline std::unique_ptr<XvfbDisplay> xvfb;
    static inline std::unique_ptr<QApplication> application;

private:
    bool webEngine_;
    int argc_ = 1;
    char name_[8] = "velkor";
    char* argv_[2] = {name_, nullptr};
};
