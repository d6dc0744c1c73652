// Gives a test binary that shows pages of the web engine its application object. Add this file to the SOURCES of
// such a binary in place of QtTestApplication.cpp.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The web engine runs as root here only without its sandbox, and without a GPU in an offscreen session. It is
// loaded after the application exists, as in the program.
class WebEngineApplicationEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 1);
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        if (!QApplication::instance())
            application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[8] = "velkor";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new WebEngineApplicationEnvironment);

} // namespace
