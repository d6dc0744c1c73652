#pragma once

#include "DevService/SimDevice/SimFileSystem.h"
#include "Proto/FileTransferRequests.h"
#include "Quarn/quarn.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Bytes that differ from block to block, so a misplaced block shows.
inline std::string simFilePattern(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = char((i * 131 + i / 7) & 0xff);
    return data;
}

// Drives a simulated file system at the wire level: requests as the program builds them, its answers to the
// device's pushes, and the device's delayed work on a manual clock.
class SimFileSystemHarness {
public:
    struct Sent {
        uint32_t channel = 0;
        VexoPb_Message message;
    };

    FeatureLevels levels;
    std::vector<Sent> sent;
    // Channel results handed out before sends are taken again.
    std::vector<int32_t> refusals;

    SimFileSystem fs{[this](uint32_t, uint32_t channel, VexoPb_Message message) {
                         sent.push_back({channel, std::move(message)});
                         if (refusals.empty())
                             return 0;
                         const int32_t code = refusals.front();
                         refusals.erase(refusals.begin());
                         return code;
                     },
                     [this](double seconds, std::function<void()> work) {
                         scheduled_.push_back({now_ + seconds, order_++, std::move(work)});
                     },
                     [this] { return levels; }};

    // The answer of the device, when it gave one.
    std::optional<VexoPb_FileTransferFtpResponse> request(VexoPb_FileTransferFtpRequest request,
                                                          uint32_t channel = QuarnChannelControl) {
        VexoPb_Message message;
        *message.mutable_rpc_request() = FileTransferRequests::rpc(std::move(request));
        message.mutable_rpc_request()->mutable_request_header()->set_request_id(++requestId_);
        const auto before = sent.size();
        fs.handle(1, channel, message);
        for (auto i = before; i < sent.size(); ++i) {
            const auto& m = sent[i].message;
            if (m.has_rpc_response() && m.rpc_response().response_header().request_id() == requestId_)
                return m.rpc_response().file_transfer_ftp_response();
        }
        return std::nullopt;
    }

    void answer(VexoPb_FileTransferFtpResponse response) {
        VexoPb_Message message;
        *message.mutable_rpc_response()->mutable_file_transfer_ftp_response() = std::move(response);
        fs.handle(1, QuarnChannelText, message);
    }

    // Runs the work due within the next `seconds`, in time order.
    void advance(double seconds) {
        const double until = now_ + seconds;
        while (true) {
            auto next = std::min_element(scheduled_.begin(), scheduled_.end(), [](const auto& a, const auto& b) {
                return a.due < b.due || (a.due == b.due && a.order < b.order);
            });
            if (next == scheduled_.end() || next->due > until + 1e-12)
                break;
            now_ = std::max(now_, next->due);
            auto work = std::move(next->work);
            scheduled_.erase(next);
            work();
        }
        now_ = until;
    }
    [[nodiscard]] std::vector<double> pendingDelays() const {
        std::vector<double> delays;
        for (const auto& item : scheduled_)
            delays.push_back(item.due - now_);
        return delays;
    }

    // The requests the device pushed since `from`, with their channels.
    [[nodiscard]] std::vector<std::pair<uint32_t, VexoPb_FileTransferFtpRequest>> pushes(std::size_t from = 0) const {
        std::vector<std::pair<uint32_t, VexoPb_FileTransferFtpRequest>> out;
        for (auto i = from; i < sent.size(); ++i) {
            if (sent[i].message.has_rpc_request())
                out.emplace_back(sent[i].channel, sent[i].message.rpc_request().file_transfer_ftp_request());
        }
        return out;
    }

private:
    struct Scheduled {
        double due = 0;
        uint64_t order = 0;
        std::function<void()> work;
    };
    std::vector<Scheduled> scheduled_;
    double now_ = 0;
    uint64_t order_ = 0;
    int64_t requestId_ = 0;
};
