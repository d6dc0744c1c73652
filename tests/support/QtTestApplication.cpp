// Gives a test binary that draws with Qt its application object. Add this file to the SOURCES of such a binary;
// the common test main stays as it is.
#include "Platform/DispatchQueue.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QtApplicationEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        if (!QApplication::instance()) {
            application_ = std::make_unique<QApplication>(argc_, argv_);
        }
    }
    void TearDown() override {
        // Pictures still being drawn on the shared workers need the application until they finish.
        DispatchQueue::global().barrierSync([] {});
        application_.reset();
    }

private:
    int argc_ = 1;
    char name_[8] = "velkor";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
