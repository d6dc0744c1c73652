#include "Proto/FileTransferRequests.h"
#include "Proto/PbCodec.h"
#include "Proto/PbRpcRequestIdManager.h"
#include "Proto/ReceivedPacket.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// An upload block as it leaves: full size, inside its RPC request and envelope, stamped.
VexoPb_Message fileBlockEnvelope() {
    std::string data(FileTransferRequests::kBlockSize, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i * 131 + 7);
    }
    VexoPb_RpcRequest request = FileTransferRequests::rpc(FileTransferRequests::block(1234567, 3, 17, std::move(data)));
    request.mutable_request_header()->set_request_id(4242);
    VexoPb_Message envelope;
    *envelope.mutable_rpc_request() = std::move(request);
    envelope.set_seq(991);
    envelope.set_timestamp(1767225600);
    return envelope;
}

void BM_EncodeFileBlockEnvelope(benchmark::State& state) {
    const VexoPb_Message envelope = fileBlockEnvelope();
    for (auto _ : state) {
        std::string bytes = PbCodec::encode(envelope);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(FileTransferRequests::kBlockSize));
}
BENCHMARK(BM_EncodeFileBlockEnvelope);

void BM_DecodeFileBlockEnvelope(benchmark::State& state) {
    const std::string bytes = PbCodec::encode(fileBlockEnvelope());
    for (auto _ : state) {
        auto envelope = PbCodec::decode<VexoPb_Message>(bytes);
        benchmark::DoNotOptimize(envelope->rpc_request().file_transfer_ftp_request().file_block().data().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(FileTransferRequests::kBlockSize));
}
BENCHMARK(BM_DecodeFileBlockEnvelope);

// What arrives on the control channel most often: an input event as JSON text.
void BM_ClassifyInputJson(benchmark::State& state) {
    const std::string text = R"({"type":2,"x":1024,"y":768,"button":0,"flags":0,"seq":10010})";
    for (auto _ : state) {
        ReceivedPacket packet = ReceivedPacket::classify(text);
        benchmark::DoNotOptimize(packet.text);
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_ClassifyInputJson);

} // namespace

BENCHMARK_MAIN();
