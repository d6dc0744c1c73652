// Uploads of names the device's messages or file system cannot carry: a name that is no valid text, or that holds
// a character the device's file system refuses, is left out while the rest of its folder goes, and the failure
// names it (with that character); a single file of such a name is refused before anything is sent.

#include "Common/Tools/FileNameText.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferUploadOperation.h"
#include "Platform/OperationQueue.h"
#include "Proto/PbUtf8.h"
#include "tests/Module/FileTransfer/Engine/FakeTransferWindow.h"
#include "tests/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using Which = VexoPb_FileTransferFtpRequest::WhichCase;

namespace {

class FileTransferUploadNamesTest : public testing::Test {
protected:
    void TearDown() override { settle(); }

    std::shared_ptr<FileTransferUploadOperation> start(const std::filesystem::path& item) {
        FileTransferGrouInfo info;
        info.transferIndex = 7;
        info.url = FileTransferFileUntil::fileURL(item);
        info.uuidString = "unique-7";
        auto operation = std::make_shared<FileTransferUploadOperation>(info);
        operation->delegate = window;
        queue.addOperation(operation);
        settle();
        EXPECT_TRUE(testLoop().runUntil([&] { return operation->isFinished(); }));
        settle();
        return operation;
    }
    // Every name the device was told, as the messages carry them.
    [[nodiscard]] std::vector<std::string> announced() const {
        std::vector<std::string> names;
        for (const auto* sent : window->of(Which::kReceiveRequest))
            for (const auto& file : sent->request.receive_request().files())
                names.push_back(file.rel_path());
        return names;
    }

    ScratchFolder scratch;
    std::shared_ptr<FakeTransferWindow> window = [] {
        auto made = std::make_shared<FakeTransferWindow>();
        made->autoAnswer = [](const auto& request) { return acceptingDevice(request); };
        return made;
    }();
    OperationQueue queue{3, DispatchQueue::main()};
};

TEST_F(FileTransferUploadNamesTest, AFolderSendsItsOtherFilesAndTheRowNamesTheOneThatIsNoText) {
    const auto folder = scratch.path() / "Old";
    ScratchFolder::write(folder / "a.txt", "aa");
    ScratchFolder::write(folder / "caf\xe9.txt", "latin");
    ScratchFolder::write(folder / "sub" / "b.txt", "bbb");
    start(folder);
    auto names = announced();
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names, ElementsAre("a.txt", "sub/b.txt"));
    // Both valid files went whole, block and complete each.
    EXPECT_EQ(window->of(Which::kFileAsk).size(), 2u);
    ASSERT_EQ(window->failures.size(), 1u);
    EXPECT_EQ(window->failures[0].code, FileTransferOperation::kNameNotText);
    EXPECT_TRUE(window->completed.empty());
    const auto completes = window->of(Which::kComplete);
    ASSERT_FALSE(completes.empty());
    EXPECT_EQ(completes.back()->request.complete().id().file_index(), -1);
    EXPECT_EQ(completes.back()->request.complete().error(), vexo_pb::FT_SUCCEEDED);
}

TEST_F(FileTransferUploadNamesTest, RefusalsOfNamesTheMessagesOrTheDevicesFileSystemCannotHold) {
    struct Case {
        const char* name;
        int code;
    };
    const Case cases[] = {
        {"caf\xe9.txt", FileTransferOperation::kNameNotText},
        {"two\nlines.txt", FileTransferOperation::kNameRefused},
        {"back\\slash.txt", FileTransferOperation::kNameNotAllowed},
        {"what?.txt", FileTransferOperation::kNameRefused},
        {"a:b.txt", FileTransferOperation::kNameRefused},
        {"tab\tand\\.txt", FileTransferOperation::kNameRefused},
    };
    for (const auto& c : cases) {
        window->sent.clear();
        window->failures.clear();
        const auto file = scratch.path() / c.name;
        ScratchFolder::write(file, "x");
        start(file);
        EXPECT_TRUE(window->of(Which::kReceiveRequest).empty()) << c.name;
        ASSERT_EQ(window->failures.size(), 1u) << c.name;
        EXPECT_EQ(window->failures[0].code, c.code) << c.name;
    }
}

// Each left-out file is named with the characters that refused it; the valid files of the folder arrive.
TEST_F(FileTransferUploadNamesTest, AFolderSendsItsOtherFilesAndNamesEachRefusedOneWithItsCharacter) {
    struct Case {
        std::vector<std::string> refused;
        std::string named;
    };
    const Case cases[] = {
        {{"line1\nline2.txt"}, "\u201cline1\\nline2.txt\u201d (\\n)"},
        {{"back\\slash.txt"}, "\u201cback\\slash.txt\u201d (\\)"},
        {{"..\\..\\escape.txt"}, "\u201c..\\..\\escape.txt\u201d (\\)"},
        {{"a:b?.txt", "caf\xe9.txt"}, "\u201ca:b?.txt\u201d (: ?)\ncaf\xef\xbf\xbd.txt"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(scratch.path() / "Docs");
        window->sent.clear();
        window->failures.clear();
        ScratchFolder::write(scratch.path() / "Docs" / "ok.txt", "fine");
        for (const auto& name : c.refused)
            ScratchFolder::write(scratch.path() / "Docs" / name, "x");
        start(scratch.path() / "Docs");
        EXPECT_THAT(announced(), ElementsAre("ok.txt")) << c.named;
        std::string sentBytes;
        for (const auto* block : window->of(Which::kFileBlock))
            sentBytes += block->request.file_block().data();
        EXPECT_EQ(sentBytes, "fine") << c.named;
        ASSERT_EQ(window->failures.size(), 1u) << c.named;
        EXPECT_EQ(window->failures[0].code, FileTransferOperation::kNameRefused) << c.named;
        EXPECT_EQ(window->failures[0].description, c.named);
    }
}

TEST_F(FileTransferUploadNamesTest, AReadableNameShowsEachByteThatIsNoTextAsAReplacement) {
    EXPECT_EQ(FileNameText::displayName("caf\xe9.txt"), "caf\xef\xbf\xbd.txt");
    EXPECT_EQ(FileNameText::displayName("caf\xc3\xa9.txt"), "caf\xc3\xa9.txt");
    EXPECT_EQ(FileNameText::displayName("\xff\xfe"), "\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_TRUE(PbUtf8::isValid(FileNameText::displayName("a\xe2\x82z")));
}

} // namespace
