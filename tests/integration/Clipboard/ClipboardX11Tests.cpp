// The clipboard of a control window on a real X11 clipboard: Xvfb, this process as one X client (the program's
// pasteboard and window) and a separate X client process that copies and pastes, against the simulated device on
// loopback.

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/Paths.h"
#include "Platform/TiffCodec.h"
#include "Platform/linux/InotifyFileWatcher.h"
#include "Platform/linux/QtPasteboard.h"
#include "Platform/linux/X11SelectionReader.h"
#include "tests/integration/Clipboard/ClipboardWindowTest.h"
#include "tests/integration/ControlEvent/XvfbApplication.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <cstring>
#include <gmock/gmock.h>

namespace {

// A private X server for the whole binary, and this process's application object on it.
[[maybe_unused]] ::testing::Environment* const kXServer = ::testing::AddGlobalTestEnvironment(new XvfbApplication);

std::string utf16(std::string_view ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// A 4 × 3 picture with alpha, as Qt's RGBA bytes.
QImage picture() {
    QImage image(4, 3, QImage::Format_RGBA8888);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixelColor(x, y, QColor(40 * x + 10, 60 * y + 5, 200 - 30 * x, 255 - 50 * y));
    return image;
}

std::string rgba(const QImage& image) {
    const QImage converted = image.convertToFormat(QImage::Format_RGBA8888);
    std::string out;
    for (int y = 0; y < converted.height(); ++y)
        out.append(reinterpret_cast<const char*>(converted.constScanLine(y)), size_t(converted.width() * 4));
    return out;
}

class ClipboardX11Test : public ClipboardWindowTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ClipboardWindowTest::SetUp();
        ASSERT_NE(QApplication::instance(), nullptr);
        ASSERT_TRUE(folder.isValid());
        Pasteboard::setGeneral(pasteboard);
        // What an earlier test left on the X clipboard is not this test's copy.
        pasteboard->clearContents();
    }
    void TearDown() override {
        if (owner) {
            owner->kill();
            owner->waitForFinished();
        }
        ClipboardWindowTest::TearDown();
    }

    void connect() { connectAtLevel(GetParam()); }

    QString file(const QString& name, const QByteArray& bytes) {
        QFile out(folder.filePath(name));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return out.fileName();
    }

    // The other client copies: it owns the clipboard until someone else takes it.
    void otherClientCopies(const QStringList& representations) {
        owner = std::make_unique<QProcess>();
        owner->start(CLIPBOARD_X_CLIENT, QStringList{"set"} + representations);
        ASSERT_TRUE(waitFor([&] { return owner->canReadLine(); })) << owner->readAllStandardError().toStdString();
        EXPECT_EQ(owner->readLine().trimmed(), "ready");
    }

    // What the other client reads of one type; nothing when it finds none.
    std::optional<QByteArray> otherClientReads(const QString& mime) {
        QProcess reader;
        const QString out = folder.filePath("read");
        QFile::remove(out);
        reader.start(CLIPBOARD_X_CLIENT, {"get", mime, out});
        EXPECT_TRUE(waitFor([&] { return reader.state() == QProcess::NotRunning; }));
        if (reader.exitCode() != 0)
            return std::nullopt;
        QFile in(out);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }

    QTemporaryDir folder;
    std::shared_ptr<QtPasteboard> pasteboard = std::make_shared<QtPasteboard>();
    std::unique_ptr<QProcess> owner;
};

TEST_P(ClipboardX11Test, WhatAnotherClientCopiesReachesTheDeviceConverted) {
    connect();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture().save(&buffer, "PNG");
    const int64_t before = pasteboard->changeCount();
    otherClientCopies(
        {"text/plain=" + file("text", "hi"), "text/html=" + file("html", "<b>x</b>"), "image/png=" + file("png", png)});
    ASSERT_TRUE(waitFor([&] { return pasteboard->changeCount() != before; }));
    poll();
    ASSERT_TRUE(waitFor([&] { return device->clipboard().formats().size() == 3; }));

    const auto formats = device->clipboard().formats();
    EXPECT_EQ(formats.at(13), utf16("hi") + std::string(2, '\0'));
    EXPECT_NE(formats.at(3434).find("<!--StartFragment-->\r\n<b>x</b>\r\n<!--EndFragment-->"), std::string::npos);
    // The bitmap: 32-bit, bottom row first, blue and red swapped.
    const std::string& dib = formats.at(8);
    ASSERT_EQ(dib.size(), 40u + 4u * 3u * 4u);
    const std::string source = rgba(picture());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const char* in = source.data() + (y * 4 + x) * 4;
            const char* out = dib.data() + 40 + ((2 - y) * 4 + x) * 4;
            EXPECT_EQ(std::string({out[2], out[1], out[0], out[3]}), std::string(in, 4)) << x << "," << y;
        }
    }
}

TEST_P(ClipboardX11Test, WhatTheDeviceCopiesAnotherClientPastes) {
    connect();
    const QImage image = picture();
    std::string dib(40, '\0');
    auto put = [&](size_t at, uint32_t value, size_t length) { std::memcpy(dib.data() + at, &value, length); };
    put(0, 40, 4);
    put(4, 4, 4);
    put(8, 3, 4);
    put(12, 1, 2);
    put(14, 32, 2);
    const std::string source = rgba(image);
    for (int y = 2; y >= 0; --y) {
        for (int x = 0; x < 4; ++x) {
            const char* p = source.data() + (y * 4 + x) * 4;
            dib += {p[2], p[1], p[0], p[3]};
        }
    }
    const std::string html = "Version:1.0\r\nStartHTML:0000000040\r\n<html><body><i>y</i></body></html>";
    const int64_t before = pasteboard->changeCount();
    device->clipboard().copy({{13, utf16("yo") + std::string(2, '\0')}, {3434, html}, {8, dib}});
    ASSERT_TRUE(waitFor([&] { return pasteboard->changeCount() != before; }));

    EXPECT_EQ(otherClientReads("text/plain"), QByteArray("yo"));
    EXPECT_EQ(otherClientReads("text/html"), QByteArray("<html><body><i>y</i></body></html>"));
    const auto png = otherClientReads("image/png");
    ASSERT_TRUE(png);
    QImage pasted;
    ASSERT_TRUE(pasted.loadFromData(*png, "PNG"));
    EXPECT_EQ(rgba(pasted), source);
    const auto tiff = otherClientReads("image/tiff");
    ASSERT_TRUE(tiff);
    const auto decoded = TiffCodec::decode(std::string_view(tiff->constData(), size_t(tiff->size())));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, source);
}

TEST_P(ClipboardX11Test, RichTextAloneIsNotAnnounced) {
    connect();
    testLoop().advance(0.6);
    device->sync();
    const size_t lists = formatListsAtDevice();
    const int64_t before = pasteboard->changeCount();
    otherClientCopies({"text/rtf=" + file("rtf", "{\\rtf1 x}")});
    ASSERT_TRUE(waitFor([&] { return pasteboard->changeCount() != before; }));
    poll();
    testLoop().advance(1);
    settle();
    EXPECT_EQ(formatListsAtDevice(), lists);
}

// An owner that never answers holds neither the window nor the device: the session runs on while the read waits,
// and once the owner stayed silent for the reader's limit the device's ask is refused.
TEST_P(ClipboardX11Test, AReadTheOwnerNeverAnswersGivesUpAndTheAskIsRefused) {
    connect();
    const int64_t before = pasteboard->changeCount();
    otherClientCopies({"--stall=text/plain", "text/plain=" + file("text", "never")});
    ASSERT_TRUE(waitFor([&] { return pasteboard->changeCount() != before; }));
    const auto confirms = [&](int err) {
        return countAtDevice([err](const VexoPb_Message& m) {
            return m.rpc_response().clip_response().has_format_data_confirm() &&
                   m.rpc_response().clip_response().format_data_confirm().err() == err;
        });
    };
    poll();
    // The device asks for the text at once; its answer waits on the owner.
    ASSERT_TRUE(waitFor([&] { return formatListsAtDevice() == 1; }));
    bool ran = false;
    DispatchQueue::main().async([&] { ran = true; });
    EXPECT_TRUE(waitFor([&] { return ran; }));
    settle();
    EXPECT_EQ(confirms(vexo_pb::CB_FAILED) + confirms(vexo_pb::CB_SUCCEEDED), 0u);

    testLoop().advance(X11SelectionReader::kGiveUpAfter);
    ASSERT_TRUE(waitFor([&] { return confirms(vexo_pb::CB_FAILED) == 1; }));
    device->sync();
    EXPECT_EQ(confirms(vexo_pb::CB_SUCCEEDED), 0u);
    EXPECT_EQ(device->clipboard().formats().count(13), 0u);
}

// A file manager's copy of a large folder: the list of URLs is fetched from its owner once for the change, however
// many files it names.
TEST_P(ClipboardX11Test, ManyCopiedFilesAreFetchedOncePerChange) {
    connect();
    QByteArray list;
    for (int i = 0; i < 3000; ++i)
        list += QUrl::fromLocalFile(folder.filePath("f" + QString::number(i))).toEncoded() + "\r\n";
    const int64_t before = pasteboard->changeCount();
    otherClientCopies({"--log", "text/uri-list=" + file("uris", list)});
    ASSERT_TRUE(waitFor([&] { return pasteboard->changeCount() != before; }));
    poll();
    ASSERT_TRUE(waitFor([&] { return formatListsAtDevice() == 1; }));
    const auto urls = clipboard().clipboardAbility().readAllFileUrl();
    ASSERT_TRUE(urls);
    ASSERT_EQ(urls->size(), 3000u);
    EXPECT_EQ(urls->back(), QUrl::fromLocalFile(folder.filePath("f2999")).toEncoded().toStdString());
    poll();
    settle();
    // The owner also offers the list as text, which the device asks for once: that answer is a fetch of its own.
    const size_t textAnswers = countAtDevice([](const VexoPb_Message& m) {
        return m.rpc_response().clip_response().has_format_data_confirm() &&
               m.rpc_response().clip_response().format_data_confirm().err() == vexo_pb::CB_SUCCEEDED;
    });
    EXPECT_LE(textAnswers, 1u);
    const QList<QByteArray> served = owner->readAllStandardOutput().split('\n');
    EXPECT_EQ(size_t(served.count("served text/uri-list")), 1 + textAnswers);
}

INSTANTIATE_TEST_SUITE_P(Levels, ClipboardX11Test, ::testing::Values(1, 2));

// A device without the clipboard protocol: plain text, raw on the text channel, both ways.
class ClipboardX11PlainTextTest : public ClipboardX11Test {};

TEST_P(ClipboardX11PlainTextTest, TextCopiedOnEitherSideIsPastedOnTheOther) {
    connect();
    const int64_t before = pasteboard->changeCount();
    otherClientCopies({"text/plain=" + file("text", "hi")});
    ASSERT_TRUE(waitFor([&] { return pasteboard->changeCount() != before; }));
    poll();
    // The pointer over the picture sends its moves as texts on the same channel.
    const auto received = [&] {
        const auto texts = device->clipboard().receivedTexts();
        return std::count(texts.begin(), texts.end(), "\x68\x69");
    };
    ASSERT_TRUE(waitFor([&] { return received() == 1; }));

    const int64_t copied = pasteboard->changeCount();
    device->clipboard().copyText("from there");
    ASSERT_TRUE(waitFor([&] { return pasteboard->changeCount() != copied; }));
    EXPECT_EQ(otherClientReads("text/plain"), QByteArray("from there"));
    EXPECT_EQ(formatListsAtDevice(), 0u);
}

INSTANTIATE_TEST_SUITE_P(LevelZero, ClipboardX11PlainTextTest, ::testing::Values(0));

// Copied files on the X11 clipboard: the other client reads and writes URI lists as file managers do, and pastes
// by copying the files a list names into a folder.
class ClipboardX11FileTest : public ClipboardX11Test {
protected:
    void SetUp() override {
        ClipboardX11Test::SetUp();
        Paths::setRootForTesting(scratch.path());
        std::filesystem::create_directories(scratch.path() / "home/Desktop");
        FileWatcher::setShared(std::make_shared<InotifyFileWatcher>());
    }
    void TearDown() override {
        ClipboardX11Test::TearDown();
        FileWatcher::setShared(nullptr);
        Paths::setRootForTesting({});
    }
    static QByteArray bytes(size_t size, int seed) {
        QByteArray out(qsizetype(size), '\0');
        for (size_t i = 0; i < size; ++i)
            out[qsizetype(i)] = char((i * 131 + size_t(seed)) % 253);
        return out;
    }
};

TEST_P(ClipboardX11FileTest, FilesCopiedOnTheDeviceArePastedByAFileManagerHere) {
    connect();
    const int64_t before = pasteboard->changeCount();
    const QByteArray big = bytes(400000, 1);
    device->clipboard().copyFiles({{"Docs", "", true}, {"Docs/a.bin", big.toStdString()}, {"b.txt", "bee"}});
    ASSERT_TRUE(waitFor([&] { return pasteboard->changeCount() != before; }));
    const auto list = otherClientReads("text/uri-list");
    ASSERT_TRUE(list);
    const auto gnome = otherClientReads("x-special/gnome-copied-files");
    ASSERT_TRUE(gnome);
    EXPECT_TRUE(gnome->startsWith("copy\n"));
    const QString url = QString::fromUtf8(*list).split("\r\n", Qt::SkipEmptyParts).value(0);
    const auto placeholder = FileTransferFileUntil::filePath(url.toStdString());
    ASSERT_TRUE(placeholder) << url.toStdString();
    const auto desktop = scratch.path() / "home/Desktop";
    std::filesystem::copy_file(*placeholder, desktop / placeholder->filename());
    ASSERT_TRUE(waitFor([&] {
        QFile a(QString::fromStdString((desktop / "Docs/a.bin").string()));
        return a.size() == big.size() && std::filesystem::exists(desktop / "b.txt");
    }));
    ASSERT_TRUE(waitFor([&] {
        QFile a(QString::fromStdString((desktop / "Docs/a.bin").string()));
        QFile b(QString::fromStdString((desktop / "b.txt").string()));
        return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == big && b.readAll() == "bee";
    }));
}

TEST_P(ClipboardX11FileTest, FilesAnotherClientCopiesArePastedOnTheDevice) {
    connect();
    const QString local = file("local.bin", bytes(370000, 2));
    device->clipboard().setPasteFolder(scratch.path() / "device");
    const int64_t before = pasteboard->changeCount();
    otherClientCopies({"text/uri-list=" + file("uris", QUrl::fromLocalFile(local).toEncoded() + "\r\n")});
    ASSERT_TRUE(waitFor([&] { return pasteboard->changeCount() != before; }));
    poll();
    ASSERT_TRUE(waitFor([&] { return device->clipboard().pastedFiles().size() == 1; }));
    QFile pasted(QString::fromStdString((scratch.path() / "device/local.bin").string()));
    ASSERT_TRUE(pasted.open(QIODevice::ReadOnly));
    EXPECT_EQ(pasted.readAll(), bytes(370000, 2));
}

INSTANTIATE_TEST_SUITE_P(LevelTwo, ClipboardX11FileTest, ::testing::Values(2));

} // namespace
