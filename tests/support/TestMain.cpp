#include "tests/support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <openssl/crypto.h>

namespace {

class FreshMainLoop final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { installFreshTestLoop(); }
    void OnTestEnd(const testing::TestInfo&) override { installFreshTestLoop(); }
};

} // namespace

int main(int argc, char** argv) {
    // Client threads may still be in a handshake when a test process ends; TLS must not be torn down under them.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    testing::InitGoogleTest(&argc, argv);
    installFreshTestLoop();
    testing::UnitTest::GetInstance()->listeners().Append(new FreshMainLoop);
    const int status = RUN_ALL_TESTS();
    releaseTestLoop();
    // Work the tests started may still run on worker threads (a late analytics post, a trust store being read): the
    // libraries' exit handlers must not tear TLS, fonts and the heap's statics down under them. Every result is
    // reported by now.
    std::fflush(nullptr);
    std::_Exit(status);
}
