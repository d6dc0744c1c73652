#include "Dravin/Dravin.h"
#include "Dravin/DravinManager.h"
#include "Dravin/WebURL.h"
#include "tests/Dravin/FakeTransport.h"

#include <gtest/gtest.h>

using namespace Dravin;

namespace {

class DravinConfigTest : public testing::Test {
protected:
    void SetUp() override { saved_ = DravinConfig::shared(); }
    void TearDown() override { DravinConfig::shared() = saved_; }
    std::shared_ptr<DravinConfig> saved_;
};

TEST_F(DravinConfigTest, SetupRefusesAnEmptyProjectNameAndChangesNothing) {
    DravinConfig::shared() =
        std::make_shared<DravinConfig>("logs", Environment::production, FileAccessType::privateAccess);
    auto error = setup("", Environment::development, FileAccessType::publicAccess);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is(DravinConfigError::domain, DravinConfigError::emptyProjectName));
    EXPECT_EQ(error->description(), "project name should not be empty");
    EXPECT_EQ(DravinConfig::shared()->projectName, "logs");
    EXPECT_EQ(DravinConfig::shared()->environment, Environment::production);
}

TEST_F(DravinConfigTest, SetupReplacesTheThreeValuesAndKeepsTheRetrySettings) {
    DravinConfig::shared()->maxRetryCount = 4;
    DravinConfig::shared()->retryTimeDelay = 2.5;
    EXPECT_FALSE(setup("attachments", Environment::production, FileAccessType::privateAccess));
    const auto& config = *DravinConfig::shared();
    EXPECT_EQ(config.projectName, "attachments");
    EXPECT_EQ(config.environment, Environment::production);
    EXPECT_EQ(config.accessType, FileAccessType::privateAccess);
    EXPECT_EQ(config.maxRetryCount, 4u);
    EXPECT_EQ(config.retryTimeDelay, 2.5);
}

TEST_F(DravinConfigTest, HostFollowsEnvironmentAndAccess) {
    DravinConfig dev("", Environment::development, FileAccessType::publicAccess);
    DravinConfig devPrivate("", Environment::development, FileAccessType::privateAccess);
    DravinConfig prodPublic("p", Environment::production, FileAccessType::publicAccess);
    DravinConfig prodPrivate("p", Environment::production, FileAccessType::privateAccess);
    EXPECT_FALSE(dev.host().empty());
    EXPECT_EQ(dev.host(), devPrivate.host());
    EXPECT_NE(prodPublic.host(), prodPrivate.host());
    EXPECT_NE(prodPublic.host(), dev.host());
    // With the default empty project the path starts with two slashes.
    EXPECT_EQ(dev.url(), "https://" + dev.host() + "//file/new/");
    EXPECT_EQ(prodPrivate.url(), "https://" + prodPrivate.host() + "/p/file/new/");
}

TEST_F(DravinConfigTest, RawValuesOutsideTheTablesGiveNothing) {
    EXPECT_EQ(fromRawValue<Environment>(1), Environment::production);
    EXPECT_FALSE(fromRawValue<Environment>(2));
    EXPECT_FALSE(fromRawValue<FileAccessType>(-1));
    EXPECT_EQ(fromRawValue<Dravin::HTTPMethod>("PATCH"), Dravin::HTTPMethod::patch);
    EXPECT_FALSE(fromRawValue<Dravin::HTTPMethod>("post"));
    EXPECT_FALSE(fromRawValue<DravinTaskStatus>(6));
}

TEST_F(DravinConfigTest, DefaultManagerHasItsOwnConfiguration) {
    auto manager = DravinManager::defaultManager();
    EXPECT_EQ(manager, DravinManager::defaultManager());
    EXPECT_NE(manager->dravinConfig(), DravinConfig::shared());
    EXPECT_EQ(manager->dravinConfig()->maxRetryCount, 1u);
    EXPECT_EQ(manager->dravinConfig()->retryTimeDelay, 1.0);
    EXPECT_FALSE(manager->startRequestsImmediately);
}

TEST_F(DravinConfigTest, ManagersGetTheirOwnQueues) {
    auto config = std::make_shared<DravinConfig>("", Environment::development, FileAccessType::publicAccess);
    auto a = DravinManager::make(std::make_shared<DravinSessionDelegate>(), config, std::make_shared<FakeTransport>(),
                                 DispatchQueue::main());
    auto b = DravinManager::make(std::make_shared<DravinSessionDelegate>(), config, std::make_shared<FakeTransport>(),
                                 DispatchQueue::main());
    EXPECT_TRUE(a->queueLabel().starts_with("org.dravin.session-manager."));
    EXPECT_NE(a->queueLabel(), b->queueLabel());
}

TEST(DravinBase64Test, DecodingIsStrictAndReadsUTF8) {
    EXPECT_EQ(base64Decoded(base64Encoded("héllo")), "héllo");
    EXPECT_FALSE(base64Decoded("aGVs\nbG8="));
    EXPECT_FALSE(base64Decoded("aGVsbG8"));
    EXPECT_FALSE(base64Decoded("/w=="));
}

TEST(WebURLTest, TakesTextApart) {
    auto url = WebURL::parse("https://user:pw@Example.com:8443/a%20b/c/?x=1&y=2#frag");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->host(), "Example.com");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->path(), "/a b/c");
    EXPECT_EQ(url->query(), "x=1&y=2");
    EXPECT_EQ(url->fragment(), "frag");
    EXPECT_TRUE(url->sameOrigin(*WebURL::parse("HTTPS://example.COM:8443/other")));
    EXPECT_FALSE(url->sameOrigin(*WebURL::parse("http://example.com:8443/")));
    EXPECT_TRUE(WebURL::parse("https://h/")->sameOrigin(*WebURL::parse("https://h:443/x")));
    for (const char* bad : {"", "https://h/a b", "https://h/%zz", "https://h/\"", "https://h:99999/"})
        EXPECT_FALSE(WebURL::parse(bad)) << bad;
}

} // namespace
