#pragma once

#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Platform/fake/FakePasteboard.h"
#include "tests/Common/Clipboard/ClipboardTestSession.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

// A manager on an in-memory pasteboard, with a session at the given clipboard level.
class ClipboardManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        manager = ClipboardManager::make(pasteboard);
        manager->setManagerDelegate(session);
    }

    static PasteboardItem item(std::vector<std::pair<std::string_view, std::string>> representations) {
        PasteboardItem item;
        for (auto& [type, data] : representations)
            item.representations.emplace_back(std::string(type), std::move(data));
        return item;
    }

    // What the peer asks of the program, as the session model hands it over.
    void peerAsks(uint32_t formatId, const std::string& key = "ask-key") {
        VexoPb_ClipboardRequest request;
        request.mutable_format_data_ask()->set_format_id(formatId);
        request.mutable_format_data_ask()->set_block_key(key);
        const size_t answered = session->answers.size();
        manager->dispatchClipRequest(request);
        // Every ask is answered, once the pasteboard was read on a worker.
        (void)testLoop().runUntil([&] { return session->answers.size() > answered; });
        testLoop().drain();
    }
    void peerAnnounces(std::vector<std::pair<uint32_t, std::string>> formats) {
        VexoPb_ClipboardRequest request;
        for (const auto& [id, name] : formats) {
            auto* format = request.mutable_format_list()->add_formats();
            format->set_id(id);
            format->set_name(name);
        }
        request.mutable_format_list();
        manager->dispatchClipRequest(request);
        testLoop().drain();
    }
    void peerSendsBlock(const std::string& key, int32_t id, const std::string& data) {
        VexoPb_ClipboardRequest request;
        auto* block = request.mutable_data_block();
        block->set_block_key(key);
        block->set_block_id(id);
        block->set_data(data);
        manager->dispatchClipRequest(request);
        testLoop().drain();
    }
    static VexoPb_ClipboardResponse dataConfirm(int err, const std::string& key, int32_t count) {
        VexoPb_ClipboardResponse response;
        auto* confirm = response.mutable_format_data_confirm();
        confirm->set_err(vexo_pb::ClipboardError(err));
        confirm->set_block_key(key);
        confirm->set_block_count(count);
        return response;
    }
    static VexoPb_ClipboardResponse blockConfirm(int err) {
        VexoPb_ClipboardResponse response;
        response.mutable_data_block_confirm()->set_err(vexo_pb::ClipboardError(err));
        return response;
    }
    // The index in session->sent of the latest request of this case.
    size_t lastSent(VexoPb_ClipboardRequest::WhichCase which) const {
        for (size_t i = session->sent.size(); i-- > 0;) {
            if (session->sent[i].request.clip_request().which_case() == which)
                return i;
        }
        ADD_FAILURE() << "nothing sent of case " << int(which);
        return 0;
    }
    std::vector<std::pair<uint32_t, std::string>> announced() const {
        std::vector<std::pair<uint32_t, std::string>> formats;
        const auto lists = session->clipRequests(VexoPb_ClipboardRequest::kFormatList);
        if (lists.empty())
            return formats;
        for (const auto& format : lists.back().format_list().formats())
            formats.emplace_back(format.id(), format.name());
        return formats;
    }

    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
    std::shared_ptr<ClipboardTestSession> session = std::make_shared<ClipboardTestSession>();
    std::shared_ptr<ClipboardManager> manager;
};
