#include "Common/Tools/NetworkMonitor.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "Platform/fake/FakeNetworkPathMonitor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>

using testing::ElementsAre;
using Status = NetworkPath::Status;
using Type = NetworkInterfaceType;

namespace {

struct Post {
    bool old;
    bool now;
    // What a reader of the monitor saw while the notification was delivered.
    Type typeDuringPost;
    bool onMonitorQueue;

    friend bool operator==(const Post&, const Post&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Post& post) {
        return out << "{old " << post.old << ", new " << post.now << ", type " << static_cast<int>(post.typeDuringPost)
                   << ", on queue " << post.onMonitorQueue << "}";
    }
};

class NetworkMonitorTest : public testing::Test {
protected:
    NetworkMonitorTest() {
        token.emplace(center.observe(
            NetworkMonitor::connectivityStatusChanged, nullptr, nullptr, [this](const Notification& notification) {
                std::lock_guard lock(mutex);
                posts.push_back({*notification.info<bool>("old"), *notification.info<bool>("new"),
                                 monitor.currentConnectionType(), monitor.queue().isCurrent()});
            }));
        monitor.startMonitoring();
    }

    // Delivers a path and waits until the monitor has handled it.
    void report(const NetworkPath& path) {
        paths->report(path);
        monitor.queue().sync([] {});
    }

    std::vector<Post> takePosts() {
        std::lock_guard lock(mutex);
        return std::exchange(posts, {});
    }

    std::shared_ptr<FakeNetworkPathMonitor> paths = std::make_shared<FakeNetworkPathMonitor>();
    NotificationCenter center;
    NetworkMonitor monitor{paths, center};
    std::optional<NotificationToken> token;
    std::mutex mutex;
    std::vector<Post> posts;
};

TEST_F(NetworkMonitorTest, ReadsAsNotConnectedBeforeTheFirstPath) {
    EXPECT_EQ(paths->starts(), 1);
    EXPECT_FALSE(monitor.isConnected());
    EXPECT_EQ(monitor.currentConnectionType(), Type::other);
}

TEST_F(NetworkMonitorTest, TheFirstSatisfiedPathPostsOldFalseNewTrue) {
    report(FakeNetworkPathMonitor::path(Status::satisfied, {Type::wifi}));

    EXPECT_THAT(takePosts(), ElementsAre(Post{false, true, Type::other, true}));
    EXPECT_TRUE(monitor.isConnected());
    EXPECT_EQ(monitor.currentConnectionType(), Type::wifi);
}

TEST_F(NetworkMonitorTest, AnUnchangedPathPostsNothing) {
    report(FakeNetworkPathMonitor::path(Status::satisfied, {Type::wifi}));
    takePosts();

    report(FakeNetworkPathMonitor::path(Status::satisfied, {Type::wifi}));

    EXPECT_TRUE(takePosts().empty());
}

TEST_F(NetworkMonitorTest, EachNewPathPostsAndTheTypeChangesOnlyAfterThePost) {
    report(FakeNetworkPathMonitor::path(Status::satisfied, {Type::wifi}));
    report(FakeNetworkPathMonitor::path(Status::satisfied, {Type::wiredEthernet}));
    report(FakeNetworkPathMonitor::path(Status::unsatisfied, {}));
    report(FakeNetworkPathMonitor::path(Status::requiresConnection, {Type::cellular}));

    EXPECT_THAT(takePosts(),
                ElementsAre(Post{false, true, Type::other, true}, Post{true, true, Type::wifi, true},
                            Post{true, false, Type::wiredEthernet, true}, Post{false, true, Type::other, true}));
    EXPECT_TRUE(monitor.isConnected());
    EXPECT_EQ(monitor.currentConnectionType(), Type::cellular);
}

TEST_F(NetworkMonitorTest, APathOverSeveralInterfacesReportsTheFirstTypeInTheFixedOrder) {
    const std::pair<std::vector<Type>, Type> cases[] = {
        {{Type::wifi, Type::other}, Type::other},
        {{Type::wiredEthernet, Type::wifi}, Type::wifi},
        {{Type::wiredEthernet, Type::loopback}, Type::loopback},
        {{Type::wiredEthernet, Type::cellular}, Type::cellular},
        {{Type::wiredEthernet}, Type::wiredEthernet},
        {{}, Type::other},
    };
    for (const auto& [types, expected] : cases) {
        report(FakeNetworkPathMonitor::path(Status::unsatisfied, {Type::loopback, Type::wifi, Type::cellular}));
        report(FakeNetworkPathMonitor::path(Status::satisfied, types));
        EXPECT_EQ(monitor.currentConnectionType(), expected) << static_cast<int>(expected);
    }
}

TEST(NetworkMonitorLifetimeTest, APathArrivingAfterTheMonitorIsGoneIsIgnored) {
    auto paths = std::make_shared<FakeNetworkPathMonitor>();
    NotificationCenter center;
    int posted = 0;
    auto token = center.observe(NetworkMonitor::connectivityStatusChanged, nullptr, nullptr,
                                [&](const Notification&) { ++posted; });
    {
        NetworkMonitor monitor(paths, center);
        monitor.startMonitoring();
    }

    paths->report(FakeNetworkPathMonitor::path(Status::satisfied, {Type::wifi}));

    EXPECT_EQ(posted, 0);
}

} // namespace
