// The add-applications sheet on Qt against a stand-in home and scripted requests: what it shows while loading and
// after, ticking by clicks, the search field, the add and cancel buttons and how the sheet closes; the rows' looks
// under the pointer and their icons.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/CommonTextFiled.h"
#include "Common/UI/MyLabel.h"
#include "Module/AddApp/View/AddAppTableViewCell.h"
#include "Module/AddApp/View/AddAppTableViewHeader.h"
#include "Module/AddApp/ViewController/AddAppViewController.h"
#include "Ruvane/ImageView.h"
#include "tests/support/PendingReplies.h"
#include "tests/support/RemoteImageTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QScrollArea>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ListReply = DataResponse<ApplicationListResponse>;

class FakeHome final : public SpiltHomeBaseDelegate {
public:
    void addListen(const std::shared_ptr<SpiltHomeBaseProtocol>&) override {}
    void removeListen(const SpiltHomeBaseProtocol*) override {}
    void showPage(const SwitchDeviceItemData&) override {}
    void dismissPresentedPages(const SpiltHomeEvent& event) override {
        const auto* sheet = std::any_cast<Ruvane::ViewController*>(&event.value);
        log->push_back("closed " + std::to_string(event.code) + (sheet && *sheet == expected ? " sheet" : ""));
    }
    void handleViewModelCallback(SpiltHomeViewModelCallbackType) override {}
    void retryHomeConnection() override {}
    Ruvane::ViewController& presentingController() override { return *host; }

    std::shared_ptr<Ruvane::ViewController> host = std::make_shared<Ruvane::ViewController>();
    std::vector<std::string>* log = nullptr;
    Ruvane::ViewController* expected = nullptr;
};

std::shared_ptr<ApplicationItemModel> app(const std::string& id, std::optional<std::int64_t> pinedAt = {},
                                          std::optional<std::string> name = std::nullopt) {
    auto a = std::make_shared<ApplicationItemModel>();
    a->dappId = id;
    a->name = name ? name : "App " + id;
    a->pinedAt = pinedAt;
    return a;
}

ListReply reply(ApplicationItems apps) {
    ListReply r;
    r.data.deviceAppList = std::move(apps);
    return r;
}

void enter(QWidget* widget) {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

class AddAppSheetTest : public testing::Test {
protected:
    void SetUp() override {
        testLoop().drain();
        home->log = &log;
        auto device = std::make_shared<DeviceModel>();
        device->deviceID = "dev-01";
        AddAppServices services;
        services.appList = [this](const std::string& id) { return lists.push(id); };
        services.batchPin = [this](const std::string& id, std::vector<std::string> appIDs) {
            std::string line = "pin " + id + ":";
            for (const auto& a : appIDs)
                line += " " + a;
            log.push_back(line);
            return pins.push(line);
        };
        page = std::make_shared<AddAppViewController>(device, services);
        home->expected = page.get();
        page->setSpiltHomeBaseVCDelegate(home);
        page->hadUpdateAppCallBack = [this] { log.push_back("updated"); };
        page->view()->setParent(&window);
        window.resize(AddAppViewController::kSize);
        window.show();
    }
    void TearDown() override {
        page->view()->setParent(nullptr);
        testLoop().drain();
    }

    AddAppTableViewCell* cell(int row) const { return dynamic_cast<AddAppTableViewCell*>(page->rowView(row)); }
    AddAppTableViewHeader* header() const { return dynamic_cast<AddAppTableViewHeader*>(page->rowView(0)); }
    void click(int row) const {
        auto* shown = cell(row);
        ASSERT_NE(shown, nullptr) << row;
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->rect().center());
    }
    // The names of the shown rows with their checkbox: "+" ticked, "#" pinned, "-" neither.
    std::vector<std::string> rows() const {
        std::vector<std::string> result;
        for (int row = 1; page->rowView(row); ++row) {
            const auto* shown = cell(row);
            const auto box = shown->checkBoxImageName();
            const char* mark = box == "icon_checkbox_selected_disable"  ? "#"
                               : box == "icon_checkbox_selected_normal" ? "+"
                                                                        : "-";
            result.push_back(mark + shown->appNameLabel()->stringValue().toStdString());
        }
        return result;
    }
    void load(ApplicationItems apps) {
        lists.fulfill(reply(std::move(apps)));
        QApplication::processEvents();
    }

    QWidget window;
    std::shared_ptr<FakeHome> home = std::make_shared<FakeHome>();
    std::shared_ptr<AddAppViewController> page;
    Pending<ListReply> lists;
    Pending<ListReply> pins;
    std::vector<std::string> log;
};

TEST_F(AddAppSheetTest, LoadsTheDevicesApplicationsWithThePinnedOnesGreyed) {
    EXPECT_THAT(lists.arguments, ElementsAre("dev-01"));
    EXPECT_EQ(page->topTitleLabel()->stringValue(), "Add Apps");
    EXPECT_EQ(page->searchTextFiled()->placeholderText(), "Search");
    EXPECT_EQ(page->appendButton()->text(), "Add");
    EXPECT_EQ(page->cancelButton()->text(), "Cancel");
    EXPECT_FALSE(page->appendButton()->isEnabled());
    EXPECT_TRUE(page->myToast().loadingBackView()->isVisible());
    EXPECT_EQ(page->rowView(0), nullptr);

    load({app("a"), app("p", 0), app("b", std::nullopt, "")});
    EXPECT_FALSE(page->myToast().loadingBackView()->isVisible());
    ASSERT_NE(header(), nullptr);
    EXPECT_EQ(header()->titleLabel()->stringValue(), "Available Apps (3)");
    EXPECT_THAT(rows(), ElementsAre("-App a", "#App p", "-"));
    EXPECT_EQ(cell(2)->appImageView()->alphaValue(), 0.3);
    EXPECT_EQ(cell(2)->appNameLabel()->alphaValue(), 0.3);
    EXPECT_EQ(cell(1)->appNameLabel()->alphaValue(), 1.0);
    EXPECT_EQ(header()->height(), 50);
    EXPECT_EQ(cell(1)->height(), 64);
    EXPECT_EQ(cell(1)->y(), 50);
}

TEST_F(AddAppSheetTest, ALongListFitsBesideItsScroller) {
    ApplicationItems apps;
    for (int i = 0; i < 12; ++i)
        apps.push_back(app(std::to_string(i)));
    load(apps);
    const int visible = page->scrollContainerView()->viewport()->width();
    EXPECT_LT(visible, AddAppViewController::kSize.width());
    EXPECT_EQ(cell(12)->width(), visible);
    EXPECT_EQ(page->tableView()->height(), 50 + 12 * 64 + 8);
}

TEST_F(AddAppSheetTest, AFailedLoadLeavesTheHeaderAndShowsTheError) {
    lists.reject(APIError::make(1100, "refused")->toError());
    testLoop().drain();
    EXPECT_FALSE(page->myToast().loadingBackView()->isVisible());
    EXPECT_TRUE(page->myToast().isShowingToast());
    EXPECT_EQ(page->rowView(1), nullptr);
}

TEST_F(AddAppSheetTest, ClicksTickAndUntickAndTheAddButtonFollowsPinnedRowsIgnoreThem) {
    load({app("a"), app("p", 5), app("b")});
    click(2);
    EXPECT_FALSE(page->appendButton()->isEnabled());
    EXPECT_EQ(cell(2)->cardColorName(), std::string("Black_2"));
    click(1);
    EXPECT_TRUE(page->appendButton()->isEnabled());
    click(3);
    click(1);
    EXPECT_TRUE(page->appendButton()->isEnabled());
    EXPECT_THAT(rows(), ElementsAre("-App a", "#App p", "+App b"));
    click(3);
    EXPECT_FALSE(page->appendButton()->isEnabled());
    EXPECT_THAT(rows(), ElementsAre("-App a", "#App p", "-App b"));
    EXPECT_THAT(pins.arguments, IsEmpty());
}

TEST_F(AddAppSheetTest, TheSearchFiltersByNameAndClearingItKeepsTheTicks) {
    load({app("1", std::nullopt, "Photoshop"), app("2", std::nullopt, "Steam"), app("3", 9, "Photos")});
    click(2);
    QTest::keyClicks(page->searchTextFiled(), "PHO");
    EXPECT_TRUE(page->addAppModel().isSearching);
    EXPECT_THAT(rows(), ElementsAre("-Photoshop", "#Photos"));
    EXPECT_EQ(header()->appCount(), 2);
    click(1);
    QTest::keyClicks(page->searchTextFiled(), "x");
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_EQ(header()->titleLabel()->stringValue(), "Available Apps (0)");
    page->searchTextFiled()->clear();
    EXPECT_FALSE(page->addAppModel().isSearching);
    EXPECT_THAT(rows(), ElementsAre("+Photoshop", "+Steam", "#Photos"));
}

TEST_F(AddAppSheetTest, AddSendsOnceRefreshesTheOpenerThenCloses) {
    load({app("p", 3), app("a"), app("b")});
    click(3);
    click(2);
    page->appendButton()->click();
    EXPECT_THAT(log, ElementsAre("pin dev-01: p b a"));
    pins.reject(APIError::make(1100, "refused")->toError());
    EXPECT_TRUE(page->myToast().isShowingToast());
    EXPECT_THAT(log, ElementsAre("pin dev-01: p b a"));
    EXPECT_TRUE(page->appendButton()->isEnabled());
    page->appendButton()->click();
    pins.fulfill(reply({app("p", 1), app("b", 2), app("a", 3)}));
    EXPECT_THAT(log, ElementsAre("pin dev-01: p b a", "pin dev-01: p b a", "updated", "closed 13 sheet"));
}

TEST_F(AddAppSheetTest, CancelClosesWithoutARequest) {
    load({app("a"), app("b")});
    click(1);
    page->cancelButton()->click();
    testLoop().drain();
    EXPECT_THAT(log, ElementsAre("closed 13 sheet"));
}

TEST_F(AddAppSheetTest, RowLooksUnderThePointer) {
    AddAppTableViewCell row;
    row.resize(400, 64);
    row.appModel = app("a");
    row.updateContent();
    int presses = 0;
    row.onPress = [&](AddAppTableViewCell&) { ++presses; };
    const auto look = [&] { return std::string(row.cardColorName()); };

    enter(&row);
    EXPECT_EQ(look(), "Black_3");
    QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(look(), "Black_6");
    EXPECT_TRUE(row.appModel->isPressed);
    EXPECT_EQ(presses, 1);
    enter(&row);
    EXPECT_EQ(look(), "Black_6");
    leave(&row);
    EXPECT_EQ(look(), "Black_2");
    EXPECT_FALSE(row.appModel->isPressed);

    row.isDisable = true;
    row.updateCheckBox();
    EXPECT_EQ(row.checkBoxImageName(), "icon_checkbox_selected_disable");
    enter(&row);
    QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(look(), "Black_2");
    EXPECT_FALSE(row.appModel->isPressed);
    EXPECT_EQ(presses, 1);
    // A pressed mark left on a pinned application does not show.
    row.appModel->isPressed = true;
    row.applyPressedColor();
    EXPECT_EQ(look(), "Black_2");
}

TEST_F(AddAppSheetTest, AnIconShowsOnlyOnTheRowStillShowingItsAddress) {
    // The pictures wait on disk, so the loader answers from a worker, after the row was given another application.
    ScratchFolder scratch;
    const std::string first = "https://127.0.0.1:1/first-icon.png";
    const std::string second = "https://127.0.0.1:1/second-icon.png";
    putPictureInDiskCache(scratch.path() / "images", first, QSize(64, 64), Qt::magenta);
    putPictureInDiskCache(scratch.path() / "images", second, QSize(64, 64), Qt::cyan);
    const auto centre = [](const AddAppTableViewCell& row) {
        const QImage image = row.appImageView()->image().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };

    AddAppTableViewCell row;
    row.resize(400, 64);
    row.appModel = app("a");
    row.appModel->iconUrl = first;
    row.updateContent();
    row.appModel = app("b");
    row.updateContent();
    settleRemoteImage(first);
    EXPECT_EQ(row.iconImageName(), AddAppTableViewCell::kDefaultIcon);
    EXPECT_EQ(row.appNameLabel()->stringValue(), "App b");

    row.appModel = app("c");
    row.appModel->iconUrl = first;
    row.updateContent();
    row.appModel = app("d");
    row.appModel->iconUrl = second;
    row.updateContent();
    settleRemoteImage(first);
    settleRemoteImage(second);
    QApplication::processEvents();
    EXPECT_TRUE(row.iconImageName().isEmpty());
    EXPECT_EQ(centre(row), QColor(Qt::cyan));
    RemoteImageLoader::shared().setDiskCacheFolder({});
}

} // namespace
