#include "Quarn/Wire/ByteWriter.h"
#include "tests/Quarn/LoopbackFixture.h"
#include "tests/Quarn/RawMember.h"

namespace {

using quarn::wire::ByteWriter;
using quarn::wire::PeerOp;

class StalledPeerTest : public LoopbackFixture {};

// The device stops reading once the session is up. Every buffer between the two fills with the controller's file
// data; the caller must get an error instead of hanging, and the link must keep carrying the device's frames,
// including one the reader has to answer while the sends are stuck.
TEST_F(StalledPeerTest, AStoppedPeerNeitherFreezesTheCallerNorTheReader) {
    RawMember device(broker->address(), quarn::wire::Side::controlled, broker->issueToken("desk", Role::controlled));
    ASSERT_TRUE(device.loggedIn());
    const uint32_t handle = loginController("desk");
    const ConnectParams none{nullptr, 0, nullptr, 0};
    ASSERT_EQ(controller().connect(handle, &none), QuarnSuccess);
    const auto member = device.acceptConnect();
    ASSERT_TRUE(member);
    ASSERT_TRUE(engine.waitForState(handle, Kind::peerState, ConnectionPeerConnected));

    const std::string chunk(1 << 20, 'f');
    int32_t result = QuarnSuccess;
    // Far more than the socket buffers and the link's queue hold together.
    for (int i = 0; i < 512 && result == QuarnSuccess; ++i)
        result = controllerSend(handle, QuarnChannelFile, chunk);
    EXPECT_EQ(result, QuarnSendControlDataFailed);

    device.sendPeerOp(*member, PeerOp::open, {QuarnChannelText});
    device.sendRaw(quarn::wire::kControl, ByteWriter().u32(*member).raw("still here").take());
    EXPECT_TRUE(engine.waitFor([&] { return received(handle, QuarnChannelControl).size() == 1; }));
    EXPECT_EQ(received(handle, QuarnChannelControl), std::vector<std::string>{"still here"});

    controllers.clear();
    EXPECT_EQ(engine.exit(handle), QuarnSuccess);
    EXPECT_EQ(controllerSend(handle, QuarnChannelFile, "late"), QuarnUnknownHandle);
}

} // namespace
