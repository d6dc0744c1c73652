#include "Common/ExternalDevice/GamePad/ExternalDeviceManager.h"
#include "Common/Tools/JsonValue.h"
#include "Platform/fake/FakeGameControllers.h"
#include "tests/Common/Storage/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

using Element = GameControllers::Element;

int64_t member(const std::string& text, const char* key) {
    auto parsed = JsonValue::parse(text);
    EXPECT_TRUE(parsed.ok()) << text;
    const auto* value = parsed->member(key);
    EXPECT_NE(value, nullptr) << key;
    return value && value->integer() ? *value->integer() : -999;
}

TEST(GamePadUpdateModelTest, TheStateTravelsAsTheGamepadReport) {
    GamePadUpdateModel state;
    const std::string initial = state.encode();
    for (const char* key : {"buttons", "left_trigger", "right_trigger", "left_thumb_x", "left_thumb_y", "right_thumb_x",
                            "right_thumb_y", "index"})
        EXPECT_EQ(member(initial, key), 0) << key;
    EXPECT_NE(initial.find(R"("action":"gpd_update")"), std::string::npos);

    state.buttonA = GamePadButtonValue{true};
    state.DPadUpButton = GamePadButtonValue{true};
    EXPECT_EQ(state.buttonMask(), 4097);
    GamePadUpdateModel home;
    home.homeButton = GamePadButtonValue{true};
    EXPECT_EQ(home.buttonMask(), 1024);
    // A value of the wrong kind counts as released or 0.
    home.buttonB = Ruvane::Point{1, 1};
    home.leftTrigger = GamePadButtonValue{true};
    EXPECT_EQ(home.buttonMask(), 1024);

    struct Case {
        float trigger;
        double x;
        int64_t triggerOut, xOut;
    };
    for (const auto& c : std::vector<Case>{{0.999f, -1, 254, -32767}, {1.0f, 0.5, 255, 16383}, {0, 0, 0, 0}}) {
        GamePadUpdateModel model;
        model.index = GamePadIndex::index4;
        model.rightTrigger = c.trigger;
        model.leftThumb = Ruvane::Point{c.x, -c.x};
        const auto text = model.encode();
        EXPECT_EQ(member(text, "right_trigger"), c.triggerOut);
        EXPECT_EQ(member(text, "left_thumb_x"), c.xOut);
        EXPECT_EQ(member(text, "left_thumb_y"), -c.xOut);
        EXPECT_EQ(member(text, "index"), 3);
    }
    GamePadUpdateModel odd;
    odd.leftThumb = Ruvane::Point{std::numeric_limits<double>::infinity(), std::nan("")};
    EXPECT_EQ(member(odd.encode(), "left_thumb_x"), 0);

    const auto connect = GamePadUpdateModel::connectionText(GamePadActionType::connect, GamePadIndex::index2);
    EXPECT_NE(connect.find('\n'), std::string::npos);
    EXPECT_EQ(member(connect, "index"), 1);
}

class ControllerTest : public testing::Test {
protected:
    void SetUp() override {
        manager.setGameControllers(controllers);
        manager.setConnectReporter([this](int64_t count) { counts.push_back(count); });
        manager.connectCallBack = [this](GamePadModel& model) {
            connected.push_back(static_cast<int64_t>(model.index));
        };
        manager.disconnectCallBack = [this](GamePadModel& model) {
            disconnected.push_back(static_cast<int64_t>(model.index));
        };
        manager.keyButtonCallBack = [this](GamePadModel& model, GamePadButton button,
                                           const GamePadInputDataType& data) {
            model.updateInputData(button, data);
            if (model.currentInputData)
                updates.push_back(model.currentInputData->encode());
        };
    }
    void TearDown() override {
        manager.setGameControllers(nullptr);
        manager.setConnectReporter(nullptr);
        manager.connectCallBack = nullptr;
        manager.disconnectCallBack = nullptr;
        manager.keyButtonCallBack = nullptr;
    }
    static GameControllers::Controller pad(int id, GameControllers::Family family = GameControllers::Family::xbox,
                                           bool extended = true) {
        return {id, std::nullopt, "Vendor", "Pad", family, extended};
    }

    ExternalDeviceManager& manager = ExternalDeviceManager::shared();
    std::shared_ptr<FakeGameControllers> controllers = std::make_shared<FakeGameControllers>();
    std::vector<int64_t> counts, connected, disconnected;
    std::vector<std::string> updates;
};

TEST_F(ControllerTest, SlotsAreTheFirstFreeOnesAndAFifthControllerIsNotSetUp) {
    for (int id : {10, 11, 12})
        controllers->plug(pad(id));
    EXPECT_THAT(connected, ElementsAre(0, 1, 2));
    EXPECT_EQ(controllers->playerIndex(11), 1);
    controllers->unplug(11);
    EXPECT_THAT(disconnected, ElementsAre(1));
    controllers->plug(pad(13));
    controllers->plug(pad(14));
    EXPECT_THAT(connected, ElementsAre(0, 1, 2, 1, 3));

    // The fifth keeps whatever index it had and takes no slot; its leaving removes nobody.
    auto fifth = pad(15);
    fifth.playerIndex = 2;
    controllers->plug(fifth);
    EXPECT_EQ(connected.size(), 5u);
    EXPECT_THAT(counts, ElementsAre(1, 2, 3, 3, 4, 4));
    controllers->unplug(15);
    EXPECT_EQ(manager.gamePads.size(), 4u);
    EXPECT_EQ(manager.gamePads.at(GamePadIndex::index3)->controllerId, 12);
}

TEST_F(ControllerTest, EveryElementChangeSendsTheWholeState) {
    controllers->plug(pad(20));
    auto& listener = controllers->listener();
    listener.button(20, Element::buttonA, true, 1);
    listener.axes(20, Element::directionPad, 0, 1);
    EXPECT_EQ(member(updates.back(), "buttons"), 4097);
    listener.axes(20, Element::directionPad, 0.7, -1);
    EXPECT_EQ(member(updates.back(), "buttons"), 0x1000 | 0x0002 | 0x0008);
    listener.trigger(20, Element::leftTrigger, 0.999f);
    EXPECT_EQ(member(updates.back(), "left_trigger"), 254);
    listener.axes(20, Element::rightThumbstick, 0.5, -1);
    EXPECT_EQ(member(updates.back(), "right_thumb_x"), 16383);
    EXPECT_EQ(member(updates.back(), "right_thumb_y"), -32767);
    // A paddle writes nothing but still gives an update.
    const auto before = updates.back();
    listener.button(20, Element::paddle1, true, 1);
    EXPECT_EQ(updates.back(), before);
    EXPECT_EQ(updates.size(), 6u);
    listener.button(20, Element::home, true, 1);
    listener.button(20, Element::buttonA, false, 0);
    EXPECT_EQ(member(updates.back(), "buttons"), 1024 | 0x0002 | 0x0008);
}

TEST_F(ControllerTest, ButtonsAndTriggersAreLoggedWithTheirValue) {
    LogCapture log;
    controllers->plug(pad(40));
    auto& listener = controllers->listener();
    const std::string shoulder = displayName(GamePadButton::leftShoulder);
    const std::string trigger = displayName(GamePadButton::leftTriger);
    listener.button(40, Element::leftShoulder, true, 1);
    listener.button(40, Element::leftShoulder, false, 0);
    listener.trigger(40, Element::leftTrigger, 0.5f);
    const std::vector<std::string> expected{
        "手柄[0] 按键：" + shoulder + " value:1.0 按下",
        "手柄 按下左肩键 序号:0 按键:" + shoulder + " value:1.0 pressed:按下",
        "手柄[0] 按键：" + shoulder + " value:0.0 抬起",
        "手柄[0] 按键：" + trigger + " value:0.5 按下",
    };
    for (const auto& line : expected)
        EXPECT_EQ(log.matching(line).size(), 1u) << line;
    // The release logs no shoulder line of its own.
    EXPECT_EQ(log.matching("按下左肩键").size(), 1u);
}

TEST_F(ControllerTest, FamilyOnlyElementsAndPlainControllers) {
    controllers->plug(pad(30, GameControllers::Family::dualSense));
    controllers->plug(pad(31, GameControllers::Family::others, false));
    auto& listener = controllers->listener();
    listener.button(30, Element::paddle2, true, 1);
    listener.button(30, Element::touchpadButton, true, 1);
    EXPECT_EQ(updates.size(), 1u);
    // A controller without the extended layout connects and leaves but sends no updates.
    listener.button(31, Element::buttonA, true, 1);
    EXPECT_EQ(updates.size(), 1u);
    controllers->unplug(31);
    EXPECT_THAT(connected, ElementsAre(0, 1));
    EXPECT_THAT(disconnected, ElementsAre(1));
}

TEST_F(ControllerTest, RumbleReachesTheSlotsControllerWithBothMotorsInOneCall) {
    controllers->plug(pad(40));
    manager.receiveHaptic(0, 255, 0);
    ASSERT_EQ(controllers->rumbles.size(), 1u);
    EXPECT_EQ(controllers->rumbles[0].left, 65535);
    EXPECT_EQ(controllers->rumbles[0].right, 0);
    EXPECT_EQ(controllers->rumbles[0].milliseconds, 500u);

    // Strengths saturate; the handle that ends first is dropped when it does.
    testLoop().advance(0.2);
    manager.receiveHaptic(0, 900, 128);
    ASSERT_EQ(controllers->rumbles.size(), 2u);
    EXPECT_EQ(controllers->rumbles[1].left, 65535);
    EXPECT_EQ(controllers->rumbles[1].right, 128 * 257);
    manager.receiveHaptic(0, 10, 0);
    testLoop().advance(0.1);
    manager.receiveHaptic(0, 0, 200);
    EXPECT_EQ(controllers->rumbles.back().left, 0);
    EXPECT_EQ(controllers->rumbles.back().right, 200 * 257);

    manager.receiveHaptic(0, 255, 100);
    testLoop().advance(0.3);
    manager.receiveHaptic(0, 0, 100);
    const size_t calls = controllers->rumbles.size();
    testLoop().advance(0.5);
    EXPECT_EQ(controllers->rumbles.size(), calls);

    for (int64_t index : {-1, 4, 1})
        manager.receiveHaptic(index, 255, 255);
    EXPECT_EQ(controllers->rumbles.size(), calls);
    controllers->unplug(40);
    EXPECT_EQ(controllers->rumbles.back().left, 0);
    EXPECT_EQ(controllers->rumbles.back().right, 0);
    const size_t afterClose = controllers->rumbles.size();
    manager.receiveHaptic(0, 255, 255);
    EXPECT_EQ(controllers->rumbles.size(), afterClose);
}

} // namespace
