// The controlling list and bar on Qt: rows and their buttons, the ticking time, the bar's description, clicks that
// expand and collapse it on the manual clock, and a picture of both.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/Response/ConnectionTimer.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/CustomLabel.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllerCategorySectionView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllerFooterView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllerUserCellView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllingListView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllingMiniStateView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceMaskedCornersView.h"
#include "Module/NowDevice/ViewModel/NowDeviceControllingMiniStateModel.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "tests/Module/NowDevice/Controlling/ControllingFixtures.h"
#include "tests/Module/NowDevice/ControllingUi/RecordingCellDelegate.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <numbers>

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

class ControllingViewsTest : public testing::Test {
protected:
    void TearDown() override {
        StatisticsEvent::setReportObserver({});
        testLoop().drain();
    }

    // Two controllers for control (the first is this computer) and one for assistance, in the service's order.
    static std::shared_ptr<DeviceModel> studio() {
        auto device = std::make_shared<DeviceModel>();
        device->deviceID = "studio";
        device->localDeviceID = "this-pc";
        device->participantsInfo = {controller("B1", 1, "this-pc", 4), controller("A", 2, "laptop", 1),
                                    controller("B2", std::nullopt, "tablet", 2)};
        return device;
    }

    std::shared_ptr<RecordingCellDelegate> delegate = std::make_shared<RecordingCellDelegate>();
};

TEST_F(ControllingViewsTest, RowsShowTheControllersAndTheirButtonsDisconnectThem) {
    NowDeviceControllingListView list;
    list.delegate = delegate;
    list.setDeviceModel(studio());
    list.resize(680, int(list.contentHeight()));
    list.show();

    EXPECT_EQ(list.contentHeight(), 255);
    ASSERT_EQ(list.numberOfRows(), 6);
    auto* assistanceTitle = dynamic_cast<NowDeviceControllerCategorySectionView*>(list.rowView(0));
    auto* assistant = dynamic_cast<NowDeviceControllerUserCellView*>(list.rowView(1));
    auto* controlTitle = dynamic_cast<NowDeviceControllerCategorySectionView*>(list.rowView(3));
    auto* thisComputer = dynamic_cast<NowDeviceControllerUserCellView*>(list.rowView(4));
    auto* tablet = dynamic_cast<NowDeviceControllerUserCellView*>(list.rowView(5));
    ASSERT_TRUE(assistanceTitle && assistant && controlTitle && thisComputer && tablet);
    EXPECT_TRUE(dynamic_cast<NowDeviceControllerFooterView*>(list.rowView(2)));
    EXPECT_EQ(assistanceTitle->sectionTitleLabel()->stringValue(), text(Localizable::NowDevice::Controlled::other()));
    EXPECT_EQ(controlTitle->sectionTitleLabel()->stringValue(), text(Localizable::NowDevice::Controlled::us()));
    EXPECT_EQ(assistant->nameLabel()->stringValue(), QStringLiteral("PC A"));
    EXPECT_EQ(assistant->connectTypeLabel()->stringValue(), text(Localizable::NowDevice::Model::assistance()));
    EXPECT_EQ(thisComputer->connectTypeLabel()->stringValue(), text(Localizable::NowDevice::Model::control()));
    EXPECT_EQ(thisComputer->iconName(), QStringLiteral("icon_macOSPC_40"));
    EXPECT_EQ(tablet->iconName(), QStringLiteral("icon_Androidphone_40"));
    EXPECT_FALSE(thisComputer->isCurrentDeviceView()->isHidden());
    EXPECT_TRUE(tablet->isCurrentDeviceView()->isHidden());
    // Rows stack in order at their own heights.
    EXPECT_EQ(thisComputer->geometry(), QRect(0, 22 + 60 + 17 + 22, 600, 60));

    QTest::mouseClick(thisComputer->disconnectButton(), Qt::LeftButton);
    QTest::mouseClick(assistant->disconnectButton(), Qt::LeftButton);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"disconnect:B1", "disconnect:A"}));

    // A page that refreshes the list at once, from inside the click, empties it safely.
    auto idle = studio();
    idle->participantsInfo.clear();
    delegate->onCall = [&] { list.setDeviceModel(idle); };
    QTest::mouseClick(tablet->disconnectButton(), Qt::LeftButton);
    EXPECT_EQ(delegate->calls.back(), "disconnect:B2");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list.numberOfRows(), 0);
    EXPECT_EQ(list.contentHeight(), 0);

    // With the page gone the buttons do nothing.
    list.setDeviceModel(studio());
    delegate.reset();
    QTest::mouseClick(dynamic_cast<NowDeviceControllerUserCellView*>(list.rowView(5))->disconnectButton(),
                      Qt::LeftButton);

    list.setDeviceModel(nullptr);
    EXPECT_EQ(list.numberOfRows(), 0);
    EXPECT_FALSE(list.participants());
}

TEST_F(ControllingViewsTest, ACollapsedListsButtonsTakeNoKeyboardFocus) {
    QWidget page;
    auto* list = new NowDeviceControllingListView(&page);
    list->setDeviceModel(studio());
    page.resize(680, 400);
    page.show();
    auto* thisComputer = dynamic_cast<NowDeviceControllerUserCellView*>(list->rowView(4));
    ASSERT_TRUE(thisComputer);
    QWidget* button = thisComputer->disconnectButton();
    const auto takesTab = [&] { return button->isVisibleTo(&page) && button->focusPolicy() & Qt::TabFocus; };

    list->setGeometry(0, 0, 680, int(list->contentHeight()));
    EXPECT_TRUE(takesTab()) << "expanded";
    list->setGeometry(0, 0, 680, 0);
    EXPECT_FALSE(takesTab()) << "collapsed";
    list->setGeometry(0, 0, 680, 30);
    EXPECT_TRUE(takesTab()) << "opening again";
}

TEST_F(ControllingViewsTest, ALongNameEndsInAnEllipsisLeftOfTheTagAndButton) {
    auto device = studio();
    device->participantsInfo[0].alias = std::string(120, 'W');
    NowDeviceControllingListView list;
    list.setDeviceModel(device);
    list.resize(680, int(list.contentHeight()));
    list.show();
    auto* row = dynamic_cast<NowDeviceControllerUserCellView*>(list.rowView(4));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->nameLabel()->stringValue().endsWith(QChar(0x2026)));
    EXPECT_LT(row->isCurrentDeviceView()->geometry().right(), row->disconnectButton()->geometry().left());
    EXPECT_LT(row->nameLabel()->geometry().right(), row->isCurrentDeviceView()->geometry().left());
}

TEST_F(ControllingViewsTest, TheTimeTicksInTheLatestRowThatShowsIt) {
    auto device = studio();
    auto& ticking = device->participantsInfo[0];
    ticking.controlledTime = 65;
    ticking.controlledTimeTimer = ConnectionTimer::make();
    ticking.controlledTimeTimer->start(65);
    testLoop().drain();
    auto& unknown = device->participantsInfo[2];
    unknown.controlledTime = -1;

    auto first = std::make_unique<NowDeviceControllingListView>();
    first->setDeviceModel(device);
    auto* row = dynamic_cast<NowDeviceControllerUserCellView*>(first->rowView(4));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->connectTimerLabel()->stringValue(), text(Localizable::NowDevice::Controlled::time("00:01:05")));
    testLoop().advance(1);
    EXPECT_EQ(row->connectTimerLabel()->stringValue(), text(Localizable::NowDevice::Controlled::time("00:01:06")));
    // An unknown time keeps the fresh row's text.
    auto* unknownRow = dynamic_cast<NowDeviceControllerUserCellView*>(first->rowView(5));
    testLoop().advance(1);
    EXPECT_EQ(unknownRow->connectTimerLabel()->stringValue(),
              text(Localizable::NowDevice::Controlled::time("00:00:00")));

    // The page makes a new list on every refresh; the counter follows it and the old rows may go.
    NowDeviceControllingListView second;
    second.setDeviceModel(device);
    first.reset();
    testLoop().advance(1);
    auto* moved = dynamic_cast<NowDeviceControllerUserCellView*>(second.rowView(4));
    EXPECT_EQ(moved->connectTimerLabel()->stringValue(), text(Localizable::NowDevice::Controlled::time("00:01:08")));
}

// The card hovers only while its window is the key window, and loses the hover when the window stops being key.
TEST_F(ControllingViewsTest, TheBarHoversOnlyInTheKeyWindow) {
    auto activate = [](QWidget& window) {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    };
    QWidget window;
    auto* bar = new NowDeviceControllingMiniStateView(&window);
    bar->resize(680, 56);
    auto enter = [bar] {
        const QPointF at(100, 28);
        QEnterEvent event(at, bar->mapTo(bar->window(), at), bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &event);
    };
    auto leave = [bar] {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(bar, &event);
    };
    QWidget other;
    window.show();
    activate(other);
    enter();
    EXPECT_EQ(bar->currentState(), CustomViewState::normal) << "hover in a window that is not key";
    leave();

    activate(window);
    enter();
    EXPECT_EQ(bar->currentState(), CustomViewState::hover);
    activate(other);
    EXPECT_EQ(bar->currentState(), CustomViewState::normal) << "hover kept after the window stopped being key";
}

class BarTest : public ControllingViewsTest {
protected:
    void SetUp() override {
        bar.resize(680, 56);
        bar.show();
        bar.deviceModel = studio();
        bar.updateControlledInfo();
        bar.changeExpandStateCallBack = [this] {
            ++expandChanges;
            // What the page does after re-laying the list.
            NowDeviceControllingMiniStateModel::didChangeExpandState(bar.isExpand());
        };
        bar.clickDisconnectAllCallBack = [this] { ++disconnectAlls; };
        StatisticsEvent::setReportObserver(
            [this](std::string_view eventId, const std::vector<StatisticsParam>&) { events.emplace_back(eventId); });
    }
    void click(QPoint press, QPoint release) {
        QTest::mousePress(&bar, Qt::LeftButton, {}, press);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, release);
    }

    NowDeviceControllingMiniStateView bar;
    int expandChanges = 0;
    int disconnectAlls = 0;
    std::vector<std::string> events;
};

TEST_F(BarTest, DescribesTheControllersWithTheCountInBold) {
    const QString full = QStringLiteral("In use by 3 devices, 1 of them assisting");
    const auto& value = bar.controlledInfoDesc();
    EXPECT_EQ(value.string(), full);
    const int three = int(full.indexOf(QLatin1Char('3')));
    ASSERT_TRUE(value.attributesAt(three).font);
    EXPECT_EQ(value.attributesAt(three).font->weight(), QFont::DemiBold);
    // The assisting count is not the total: it stays regular.
    EXPECT_NE(value.attributesAt(int(full.indexOf(QLatin1Char('1')))).font->weight(), QFont::DemiBold);

    // A wide card shows it whole; a narrow one as much as fits, bold count kept, with an ellipsis.
    bar.resize(1200, 56);
    EXPECT_EQ(bar.controlledInfoDescLabel()->attributedStringValue(), value);
    bar.resize(560, 56);
    const auto shown = bar.controlledInfoDescLabel()->attributedStringValue();
    ASSERT_TRUE(shown.string().endsWith(QChar(0x2026)));
    EXPECT_TRUE(full.startsWith(shown.string().chopped(1)));
    EXPECT_EQ(shown.attributesAt(three).font->weight(), QFont::DemiBold);
    // No room at all: nothing shows.
    bar.resize(200, 56);
    EXPECT_TRUE(bar.controlledInfoDescLabel()->stringValue().isEmpty());

    // Without a record the text stays.
    bar.deviceModel.reset();
    bar.updateControlledInfo();
    EXPECT_EQ(bar.controlledInfoDesc().string(), full);
}

TEST_F(BarTest, AClickOnTheCardExpandsAndAnotherCollapses) {
    const QPoint card(120, 28);
    click(card, card);
    // Handled on the main queue, after the hover look.
    EXPECT_FALSE(bar.isExpand());
    EXPECT_EQ(bar.currentState(), CustomViewState::hover);
    testLoop().drain();
    EXPECT_TRUE(bar.isExpand());
    EXPECT_EQ(bar.cornerMask(), 12);
    testLoop().advance(0.3);
    EXPECT_DOUBLE_EQ(bar.arrowImageView()->rotation(), std::numbers::pi);
    EXPECT_EQ(events, std::vector<std::string>{"click_newUI_home_controlled"});

    click(card, card);
    testLoop().drain();
    testLoop().advance(0.3);
    EXPECT_FALSE(bar.isExpand());
    EXPECT_EQ(bar.cornerMask(), 15);
    EXPECT_DOUBLE_EQ(bar.arrowImageView()->rotation(), 0);
    EXPECT_EQ(expandChanges, 2);
    // Collapsing reports nothing.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(disconnectAlls, 0);
}

TEST_F(BarTest, ReleasingOutsideTheCardDoesNotToggle) {
    // The side margins are outside the card, and so is a release dragged away from it.
    for (const auto& [press, release] :
         {std::pair{QPoint(120, 28), QPoint(120, 90)}, std::pair{QPoint(120, 28), QPoint(10, 28)},
          std::pair{QPoint(10, 28), QPoint(10, 28)}}) {
        click(press, release);
        testLoop().drain();
        EXPECT_EQ(bar.currentState(), CustomViewState::normal);
    }
    EXPECT_FALSE(bar.isExpand());
    EXPECT_EQ(expandChanges, 0);
}

TEST_F(BarTest, TheButtonDisconnectsEveryoneWithoutToggling) {
    QTest::mouseClick(bar.disconnectAllButton(), Qt::LeftButton);
    testLoop().drain();
    EXPECT_EQ(disconnectAlls, 1);
    EXPECT_FALSE(bar.isExpand());

    // Pressed look: thicker border on the pale fill, once its animation ran.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(120, 28));
    testLoop().advance(0.3);
    const auto pressed = NowDeviceControllingMiniStateModel::look(CustomViewState::pressed, false);
    EXPECT_EQ(bar.bgImageView()->borderWidth(), pressed->borderWidth);
    EXPECT_EQ(bar.bgImageView()->fill()->rgba(), QColor::fromRgb(0xBD, 0xE1, 0xFF, 204).rgba());
}

TEST_F(BarTest, PictureOfTheExpandedBarAndList) {
    QWidget page;
    page.resize(680, 56 + 255 + 40);
    QPalette white = page.palette();
    white.setColor(QPalette::Window, Qt::white);
    page.setPalette(white);
    page.setAutoFillBackground(true);
    bar.setParent(&page);
    bar.setGeometry(0, 20, 680, 56);
    NowDeviceControllingListView list(&page);
    auto device = studio();
    for (auto& info : device->participantsInfo) {
        info.controlledTime = 3725;
        info.controlledTimeTimer = ConnectionTimer::make();
        info.controlledTimeTimer->start(3725);
    }
    testLoop().drain();
    bar.deviceModel = device;
    bar.updateControlledInfo();
    list.setDeviceModel(device);
    click(QPoint(120, 28), QPoint(120, 28));
    testLoop().drain();
    testLoop().advance(0.3);
    list.setGeometry(0, 76, 680, int(list.contentHeight()));
    page.show();
    const QImage picture = page.grab().toImage();
    // The card is drawn: its pixels differ from the page's white.
    EXPECT_NE(picture.pixelColor(60, 48), QColor(Qt::white));
    if (const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR")) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        picture.save(QString::fromLocal8Bit(folder) + QStringLiteral("/nowdevice-controlling.png"));
    }
    bar.setParent(nullptr);
}

} // namespace
