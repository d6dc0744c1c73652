#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

// The main of tests that build widgets: one QApplication for the whole binary, and the same fresh manual-clock main
// loop around every test as the plain test main, so widget timings run on the dispatch clock too.
namespace {

class FreshMainLoop final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { installFreshTestLoop(); }
    void OnTestEnd(const testing::TestInfo&) override {
        // Widgets deleted later by the test must go before the next test starts.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        installFreshTestLoop();
    }
};

} // namespace

int main(int argc, char** argv) {
    // Run without a display unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    installFreshTestLoop();
    testing::UnitTest::GetInstance()->listeners().Append(new FreshMainLoop);
    return RUN_ALL_TESTS();
}
