#include "Module/MessageCenter/ViewController/DeepLinkHandler.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = Quillet::FeedbackPath::Kind;

struct Opened {
    std::vector<std::string> urls;
    std::vector<Quillet::FeedbackPath> pages;
    DeepLinkActions actions() {
        return {[this](const std::string& url) { urls.push_back(url); },
                [this](const Quillet::FeedbackPath& path) { pages.push_back(path); }};
    }
};

TEST(DeepLinkHandlerTest, LinksGiveTheirResultsAndOpenAtMostOneThing) {
    struct Case {
        const char* link;
        DeepLinkResult result;
        std::optional<std::string> opensURL;
        std::optional<Kind> opensPage;
        std::string pageId;
    };
    const Case cases[] = {
        {"dorvane://internal/openBrowser?url=https://a.test", DeepLinkResult::success, "https://a.test", {}, ""},
        {"DORVANE://INTERNAL/openBrowser?url=http%3A%2F%2Fb.test%2Fx",
         DeepLinkResult::success,
         "http://b.test/x",
         {},
         ""},
        {"http://a", DeepLinkResult::schemeError, {}, {}, ""},
        {"https://a", DeepLinkResult::openHttpsSuccess, {}, {}, ""},
        {"a.test/openBrowser", DeepLinkResult::schemeError, {}, {}, ""},
        {"dorvane://internal/openBrowser?url=file:///etc/passwd", DeepLinkResult::urlError, {}, {}, ""},
        {"dorvane://internal/openBrowser?url=javascript:alert(1)", DeepLinkResult::urlError, {}, {}, ""},
        {"dorvane://internal/openBrowser?url=https://a b", DeepLinkResult::urlError, {}, {}, ""},
        {"dorvane://internal/openBrowser", DeepLinkResult::urlError, {}, {}, ""},
        {"dorvane://internal/OpenBrowser?url=https://a.test", DeepLinkResult::unsupportedFeature, {}, {}, ""},
        {"dorvane://other/feedback", DeepLinkResult::unsupportedFeature, {}, {}, ""},
        {"dorvane:///feedback", DeepLinkResult::hostError, {}, {}, ""},
        {"dorvane:feedback", DeepLinkResult::hostError, {}, {}, ""},
        {"dorvane://internal/upgrade", DeepLinkResult::unsupportedFeature, {}, {}, ""},
        {"dorvane://internal/feedback?path=faq&id=5", DeepLinkResult::success, {}, Kind::detail, "5"},
        {"dorvane://internal/feedback/", DeepLinkResult::success, {}, Kind::home, ""},
        {"dorvane://internal//feedback/", DeepLinkResult::unsupportedFeature, {}, {}, ""},
        {"dorvane://internal/feedback/?path=faq", DeepLinkResult::success, {}, Kind::home, ""},
        {"dorvane://internal/feedback?path=new&id=1", DeepLinkResult::success, {}, Kind::add, ""},
        {"dorvane://internal/feedback?path=history", DeepLinkResult::success, {}, Kind::recordList, ""},
        {"dorvane://internal/feedback?path=detail&id=9", DeepLinkResult::success, {}, Kind::recordDetail, "9"},
        {"dorvane://internal/feedback?path=detail", DeepLinkResult::success, {}, Kind::home, ""},
        {"dorvane://internal/feedback?path=main&id=3", DeepLinkResult::success, {}, Kind::home, ""},
        {"dorvane://internal/feedback?path=faq&id=5&id", DeepLinkResult::success, {}, Kind::home, ""},
        {"dorvane://internal/feedback?path=faq&id=5&id=6", DeepLinkResult::success, {}, Kind::detail, "6"},
        {"dorvane://internal/feedback?path=faq&id=%zz", DeepLinkResult::success, {}, Kind::home, ""},
        // Pages hand over links as they stand, raw spaces and non-ASCII letters included.
        {"dorvane://internal/feedback?path=faq&id=a b", DeepLinkResult::success, {}, Kind::detail, "a b"},
        {"dorvane://internal/feedback?path=detail&id=übersicht",
         DeepLinkResult::success,
         {},
         Kind::recordDetail,
         "übersicht"},
        {"dorvane://internal/feedback?path=faq&id=%C3%BC", DeepLinkResult::success, {}, Kind::detail, "ü"},
        {"dorvane://ïnternal/feedback", DeepLinkResult::unsupportedFeature, {}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        Opened opened;
        EXPECT_EQ(DeepLinkHandler::handle(c.link, opened.actions()), c.result);
        EXPECT_EQ(opened.urls, c.opensURL ? std::vector<std::string>{*c.opensURL} : std::vector<std::string>{});
        ASSERT_EQ(opened.pages.size(), c.opensPage ? 1u : 0u);
        if (c.opensPage) {
            EXPECT_EQ(opened.pages[0].kind(), *c.opensPage);
            EXPECT_EQ(opened.pages[0].id(), c.pageId);
        }
    }
}

TEST(DeepLinkHandlerTest, WithoutInstalledActionsALinkIsStillAnswered) {
    DeepLinkHandler::setActions({});
    EXPECT_EQ(DeepLinkHandler::handle("dorvane://internal/feedback"), DeepLinkResult::success);
    Opened opened;
    DeepLinkHandler::setActions(opened.actions());
    EXPECT_EQ(DeepLinkHandler::handle("dorvane://internal/openBrowser?url=https://a.test"), DeepLinkResult::success);
    DeepLinkHandler::setActions({});
    EXPECT_EQ(opened.urls, std::vector<std::string>{"https://a.test"});
}

} // namespace
