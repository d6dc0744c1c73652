#include "Common/Clipboard/Model/ClipboardFileReceiveCopyModel.h"
#include "Common/Clipboard/Tool/ClipboardProgressText.h"
#include "tests/support/GermanNumberLocale.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <malloc.h>

namespace {

const std::string kThin = "\u2006";

TEST(ClipboardProgressTextTest, SizesAndTimes) {
    const std::vector<std::pair<uint64_t, std::string>> sizes{
        {0, "0.0" + kThin + "B"},        {1023, "1023.0" + kThin + "B"}, {1024, "1.0" + kThin + "KB"},
        {1048576, "1.0" + kThin + "MB"}, {1536, "1.5" + kThin + "KB"},   {uint64_t(1) << 40, "1.0" + kThin + "TB"},
    };
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(ClipboardProgressText::sizeText(bytes), text) << bytes;
    const std::vector<std::pair<uint64_t, std::string>> times{
        {0, "0" + kThin + "秒"},
        {59, "59" + kThin + "秒"},
        {60, "1" + kThin + "分"},
        {3600, "1" + kThin + "小时"},
        {3661, "1" + kThin + "小时" + kThin + "1" + kThin + "分" + kThin + "1" + kThin + "秒"},
    };
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(ClipboardProgressText::timeText(seconds), text) << seconds;
    EXPECT_EQ(ClipboardProgressText::percent(1, 2), 50);
    EXPECT_EQ(ClipboardProgressText::percent(2, 3), 66);
    EXPECT_EQ(ClipboardProgressText::percent(0, 0), 100);
}

TEST(ClipboardProgressTextTest, SizesKeepThePointUnderAGermanLocale) {
    const GermanNumberLocale german;
    ASSERT_TRUE(german.active());
    EXPECT_EQ(ClipboardProgressText::sizeText(1536), "1.5" + kThin + "KB");
    EXPECT_EQ(ClipboardProgressText::sizeText(400000000), "381.5" + kThin + "MB");
}

// A model whose task list is given directly; the manager's side is a recorder.
class Recorder final : public ClipboardFileReceiveCopyModelDelegate {
public:
    std::optional<std::string> fileReceiveDeviceId() override { return "dev-1"; }
    void fileReceiveUserDidPaste(uint32_t, const std::string&) override {}
    void fileReceiveProgress(uint32_t, const ClipboardFileReceiveCopyTaskProcessData& data) override {
        progress.push_back(data);
    }
    void fileReceiveTaskFinish(uint32_t, ClipboardFileReceiveCopyState state) override { states.push_back(state); }
    void fileReceiveWatchLimited() override {}
    void fileReceivePasteUnwatched() override {}
    std::vector<ClipboardFileReceiveCopyTaskProcessData> progress;
    std::vector<ClipboardFileReceiveCopyState> states;
};

class ClipboardCompletionTest : public ::testing::Test {
protected:
    uint32_t task(const std::vector<std::pair<uint64_t, bool>>& entries) {
        const uint32_t id = model->createFileDescriptorListRequest().task_id();
        VexoPb_ClipboardFileDescriptorListResponse response;
        response.set_task_id(id);
        response.set_segment_count(1);
        model->handleFileDescriptorListResponse(response);
        VexoPb_ClipboardFileDescriptorSegment segment;
        segment.set_task_id(id);
        int n = 0;
        for (const auto& [size, folder] : entries) {
            auto* descriptor = segment.add_file_descs();
            descriptor->set_file_name("f" + std::to_string(n++));
            descriptor->set_file_size(size);
            descriptor->set_file_attributes(folder ? 16 : 128);
        }
        model->handleFileDescriptorSegment(segment);
        EXPECT_TRUE(model->checkIsFinishDescriptorSegmentByRequest(segment));
        return id;
    }
    void ends(uint32_t id, size_t index, uint64_t bytes, bool success) {
        auto data = (*model->getFileOperationTasks(id))[index];
        if (bytes > 0)
            model->getTaskProcessData(id, bytes, data->fileDetailInfo->file);
        ClipboardOperationTaskResult result;
        result.taskData = data;
        result.result = success ? ClipboardOperationResult::success : ClipboardOperationResult::failed;
        model->handleFileReceiveResult(result);
        model->checkTaskIsNeedFinish(id);
    }

    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<ClipboardFileReceiveCopyModel> model = [this] {
        auto m = ClipboardFileReceiveCopyModel::make(nullptr);
        m->setDelegate(recorder);
        return m;
    }();
};

TEST_F(ClipboardCompletionTest, TheTaskEndsOnceEveryFileEndedAndEveryByteArrived) {
    const uint32_t empties = task({{0, false}, {0, false}});
    ends(empties, 0, 0, true);
    EXPECT_TRUE(recorder->states.empty());
    ends(empties, 1, 0, true);
    EXPECT_THAT(recorder->states, ::testing::ElementsAre(ClipboardFileReceiveCopyState::finish));

    recorder->states.clear();
    const uint32_t oneFailed = task({{2, false}, {1, false}});
    ends(oneFailed, 0, 2, true);
    ends(oneFailed, 1, 1, false);
    EXPECT_THAT(recorder->states, ::testing::ElementsAre(ClipboardFileReceiveCopyState::failed));
    EXPECT_EQ(recorder->progress.back().process, 100);

    recorder->states.clear();
    const uint32_t folders = task({{0, true}, {0, true}});
    model->checkTaskIsNeedFinish(folders);
    EXPECT_TRUE(recorder->states.empty());

    const uint32_t partial = task({{3, false}});
    ends(partial, 0, 2, true);
    EXPECT_EQ(recorder->progress.back().process, 66);
    EXPECT_THAT(recorder->states, ::testing::ElementsAre(ClipboardFileReceiveCopyState::failed));
}

TEST_F(ClipboardCompletionTest, ListsCompleteAtTheAnnouncedCountWhateverTheNumberingAndOrder) {
    for (uint32_t first : {0u, 1u}) {
        const uint32_t id = model->createFileDescriptorListRequest().task_id();
        VexoPb_ClipboardFileDescriptorSegment segment;
        segment.set_task_id(id);
        segment.set_segment_id(first);
        segment.add_file_descs()->set_file_name("\\dir\\a%20b.txt");
        model->handleFileDescriptorSegment(segment);
        EXPECT_FALSE(model->checkIsFinishDescriptorSegmentByRequest(segment));
        VexoPb_ClipboardFileDescriptorListResponse response;
        response.set_task_id(id);
        response.set_segment_count(1);
        model->handleFileDescriptorListResponse(response);
        EXPECT_TRUE(model->checkIsFinishDescriptorSegmentByResponse(response)) << first;
        EXPECT_FALSE(model->checkIsFinishDescriptorSegmentByResponse(response)) << "completes once";
        EXPECT_EQ((*model->items(id))[0]->file, "dir/a b.txt");
    }
}

TEST_F(ClipboardCompletionTest, AMillionSegmentsAreRefusedOnceWithinABoundOfMemory) {
    // The cap holds 100,000 descriptors; with names like these they take well under this.
    constexpr long long kBound = 64ll << 20;
    const uint32_t announced = model->createFileDescriptorListRequest().task_id();
    VexoPb_ClipboardFileDescriptorListResponse response;
    response.set_task_id(announced);
    response.set_segment_count(1000000);
    model->handleFileDescriptorListResponse(response);
    EXPECT_TRUE(model->refused(announced));
    EXPECT_EQ(model->record(announced), nullptr);
    EXPECT_FALSE(model->checkIsFinishDescriptorSegmentByResponse(response));

    // A peer that pushes its segments without waiting for an answer.
    const uint32_t pushed = model->createFileDescriptorListRequest().task_id();
    const auto used = [] { return (long long)(mallinfo2().uordblks); };
    const long long before = used();
    long long peak = 0;
    VexoPb_ClipboardFileDescriptorSegment segment;
    segment.set_task_id(pushed);
    auto* descriptor = segment.add_file_descs();
    descriptor->set_file_size(10);
    for (uint32_t i = 1; i <= 1000000; ++i) {
        segment.set_segment_id(i);
        descriptor->set_file_name("folder\\file-" + std::to_string(i) + ".txt");
        model->handleFileDescriptorSegment(segment);
        EXPECT_FALSE(model->checkIsFinishDescriptorSegmentByRequest(segment));
        if (i % 5000 == 0)
            peak = std::max(peak, used() - before);
    }
    EXPECT_TRUE(model->refused(pushed));
    EXPECT_EQ(model->record(pushed), nullptr);
    RecordProperty("peakBytes", std::to_string(peak));
    EXPECT_LT(peak, kBound);
    EXPECT_LT(used() - before, 1ll << 20) << "a refused list holds nothing";
}

} // namespace
