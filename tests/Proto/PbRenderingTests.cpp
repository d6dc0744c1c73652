#include "Proto/PbRendering.h"
#include "Proto/PbUtf8.h"
#include "Proto/VexoPb.h"

#include <gtest/gtest.h>

namespace {

TEST(PbRendering, TextFormatUsesSchemaNames) {
    VexoPb_LaunchApp app;
    app.set_dapp_id("d1");
    app.set_target_path("C:/x.exe");
    EXPECT_EQ(PbRendering::text(app), "dapp_id: \"d1\"\ntarget_path: \"C:/x.exe\"\n");
}

TEST(PbRendering, JsonUsesLowerCamelCaseOfTheSchemaNames) {
    VexoPb_Message envelope;
    envelope.set_seq(3);
    auto* screen = envelope.mutable_screens()->add_screens();
    screen->set_display_name("Main");
    screen->set_screen_type(vexo_pb::ScreenType_Virtual);
    envelope.mutable_screens()->set_current_screen_id(1);
    EXPECT_EQ(PbRendering::json(envelope), "{\"seq\":\"3\",\"screens\":{\"screens\":[{\"screenType\":"
                                           "\"ScreenType_Virtual\",\"displayName\":\"Main\"}],"
                                           "\"currentScreenId\":1}}");

    VexoPb_VirtualDisplayMode mode;
    mode.set_vsync(60);
    EXPECT_EQ(PbRendering::json(mode), "{\"VSync\":60}");
    VexoPb_EncoderCap encoder;
    encoder.set_corec_type(vexo_pb::CodecType_H264);
    EXPECT_EQ(PbRendering::json(encoder), "{\"corecType\":\"CodecType_H264\"}");
    VexoPb_SimpleAction unnamed;
    unnamed.set_action(static_cast<VexoPb_SimpleAction::ActionType>(30));
    EXPECT_EQ(PbRendering::json(unnamed), "{\"action\":30}");
}

TEST(PbRendering, LogSummaryNamesTheCaseSequenceAndPayloadSizeOnly) {
    VexoPb_Message envelope;
    envelope.set_seq(12);
    auto* block = envelope.mutable_rpc_request()->mutable_file_transfer_ftp_request()->mutable_file_block();
    block->set_data(std::string(1000, 'z'));
    const std::string summary = PbRendering::logSummary(envelope);
    EXPECT_EQ(summary, "rpcRequest seq=12 size=" + std::to_string(envelope.rpc_request().ByteSizeLong()));

    EXPECT_EQ(PbRendering::logSummary(VexoPb_Message{}), "none seq=0 size=0");
    VexoPb_Message query;
    query.mutable_query_system_state();
    EXPECT_EQ(PbRendering::logSummary(query), "querySystemState seq=0 size=0");
}

TEST(PbRendering, DebugRenderingLeavesOutSecretsAndBulk) {
    VexoPb_Message unlock;
    unlock.mutable_simple_action()->set_action(VexoPb_SimpleAction::ACTION_TYPE_AUTO_UNLOCK_SYSTEM);
    unlock.mutable_simple_action()->set_args("{\"key\":\"hunter2\"}");
    const std::string rendered = PbRendering::debugJson(unlock);
    EXPECT_EQ(rendered.find("hunter2"), std::string::npos);
    EXPECT_NE(rendered.find("ACTION_TYPE_AUTO_UNLOCK_SYSTEM"), std::string::npos);
    EXPECT_EQ(unlock.simple_action().args(), "{\"key\":\"hunter2\"}") << "the message itself is untouched";

    VexoPb_Message echo;
    echo.mutable_simple_action()->set_action(VexoPb_SimpleAction::ACTION_TYPE_ECHO_RESPONSE);
    echo.mutable_simple_action()->set_args("{\"seq\":7}");
    EXPECT_NE(PbRendering::debugJson(echo).find("seq\\\":7"), std::string::npos);

    VexoPb_Message clip;
    auto* block = clip.mutable_rpc_request()->mutable_clip_request()->mutable_data_block();
    block->set_block_key("7_13_300");
    block->set_data("secret clipboard text");
    const std::string clipRendering = PbRendering::debugJson(clip);
    EXPECT_NE(clipRendering.find("7_13_300"), std::string::npos);
    EXPECT_EQ(clipRendering.find("\"data\""), std::string::npos);
    EXPECT_EQ(clipRendering.find("c2VjcmV0"), std::string::npos) << "nor its base64 form";

    VexoPb_ClipboardTextChangeRequest change;
    change.set_data("copied words");
    EXPECT_EQ(PbRendering::debugJson(change).find("copied"), std::string::npos);
}

TEST(PbRendering, DebugRenderingIsCut) {
    VexoPb_Message envelope;
    auto* list = envelope.mutable_screens();
    for (int i = 0; i < 100; ++i) {
        list->add_screens()->set_display_name("Screen \xC3\xA9 number " + std::to_string(i));
    }
    const std::string rendered = PbRendering::debugJson(envelope, 200);
    EXPECT_LE(rendered.size(), 203u);
    EXPECT_EQ(rendered.substr(rendered.size() - 3), "...");
}

// What the cut shows is the whole message's rendering cut, however long the lists below it are.
TEST(PbRendering, ACutRenderingOfALongMessageIsTheWholeRenderingCut) {
    VexoPb_Message screens;
    screens.set_seq(9);
    for (int i = 0; i < 3000; ++i) {
        auto* screen = screens.mutable_screens()->add_screens();
        screen->set_id(i);
        screen->set_display_name("Screen \xC3\xA9 " + std::to_string(i));
        for (int dpi = 0; dpi < 40; ++dpi)
            screen->mutable_dpi_scale()->add_dpis(dpi % 3);
        for (int r = 0; r < 5; ++r)
            screen->add_resolutions()->set_width(r);
    }
    screens.mutable_screens()->set_current_screen_id(2999);

    // Elements that render as little as a list can hold: empty messages and zeros.
    VexoPb_ScreenSources sparse;
    for (int i = 0; i < 20000; ++i)
        sparse.add_screens();
    sparse.set_current_screen_id(7);
    VexoPb_DpiScale zeros;
    for (int i = 0; i < 20000; ++i)
        zeros.add_dpis(0);
    zeros.set_recommended_dpi(5);

    VexoPb_BexaSetting numbers;
    for (int i = 0; i < 5000; ++i)
        numbers.add_list_vm_index(i);
    numbers.set_get_setting_range(true);

    const std::vector<const google::protobuf::Message*> messages{&screens, &sparse, &zeros, &numbers};
    for (const auto* message : messages) {
        const std::string whole = PbRendering::json(*message);
        for (const std::size_t limit :
             {std::size_t(1), std::size_t(17), std::size_t(200), std::size_t(8192), whole.size(), whole.size() + 1}) {
            std::string expected = whole;
            if (expected.size() > limit)
                expected = std::string(PbUtf8::prefix(expected, limit)) + "...";
            EXPECT_TRUE(PbRendering::debugJson(*message, limit) == expected)
                << message->GetTypeName() << " cut at " << limit;
        }
    }
}

} // namespace
