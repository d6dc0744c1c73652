// The clipboard of a session on a real X11 clipboard: Xvfb, this process as one X client (the program's
// pasteboard) and a separate X client process that copies and pastes, against the simulated device on loopback.

#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimClipboard.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Platform/linux/QtPasteboard.h"
#include "Platform/TiffCodec.h"
// The simulated device speaks the engine's own state numbers.
#include "Quarn/quarn.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/Clipboard/ClipboardSessionAdapter.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr char kDevice[] = "dev-win-01";

// A private X server for the whole binary, and this process's application object on it.
class XServerEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const std::string displayFd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb", "-displayfd", displayFd,   "-screen",
                                      "0",    "640x480x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawnp(&server_, "Xvfb", nullptr, nullptr, argv.data(), environ), 0);
        close(fds[1]);
        std::string display;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            display += c;
        close(fds[0]);
        ASSERT_FALSE(display.empty()) << "Xvfb gave no display";
        setenv("DISPLAY", (":" + display).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override {
        application_.reset();
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }

private:
    pid_t server_ = 0;
    int argc_ = 1;
    char name_[8] = "velkor";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const kXServer = ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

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

class ClipboardX11Test : public APIIntegrationTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
        ASSERT_NE(QGuiApplication::instance(), nullptr);
        ASSERT_TRUE(folder.isValid());
        // What an earlier test left on the X clipboard is not this test's copy.
        pasteboard->clearContents();
    }
    void TearDown() override {
        if (owner) {
            owner->kill();
            owner->waitForFinished();
        }
        if (room)
            room->exitRoom("test over");
        if (device)
            device->leave();
        APIIntegrationTest::TearDown();
    }

    // Drains the main queue and runs the X events (selection requests of the other client, owner changes).
    static bool pumpUntil(const std::function<bool()>& predicate,
                          std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        return testLoop().runUntil(
            [&] {
                QCoreApplication::processEvents();
                return predicate();
            },
            limit);
    }

    void connect() {
        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 160, 90, "Display 1"}};
        options.featureLevels.clipboard = GetParam();
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(pumpUntil([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
        room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        session->attach(room);
        auto login = room->loginRoom(false, session);
        ASSERT_TRUE(pumpUntil([&] { return !session->roomStates.empty() && session->roomStates.back() == 2; }));
        auto connecting = room->startConnect(session, std::nullopt, std::string("session-1"));
        ASSERT_TRUE(pumpUntil([&] { return session->rpc->serverFeatureList().has_value(); }));
        session->clipboard();
    }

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
        ASSERT_TRUE(pumpUntil([&] { return owner->canReadLine(); })) << owner->readAllStandardError().toStdString();
        EXPECT_EQ(owner->readLine().trimmed(), "ready");
    }

    // What the other client reads of one type; nothing when it finds none.
    std::optional<QByteArray> otherClientReads(const QString& mime) {
        QProcess reader;
        const QString out = folder.filePath("read");
        QFile::remove(out);
        reader.start(CLIPBOARD_X_CLIENT, {"get", mime, out});
        EXPECT_TRUE(pumpUntil([&] { return reader.state() == QProcess::NotRunning; }));
        if (reader.exitCode() != 0)
            return std::nullopt;
        QFile in(out);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }

    size_t formatListsAtDevice() const {
        size_t count = 0;
        for (const auto& item : device->received())
            count += item.message && item.message->rpc_request().clip_request().has_format_list() ? 1 : 0;
        return count;
    }

    QTemporaryDir folder;
    std::shared_ptr<QtPasteboard> pasteboard = std::make_shared<QtPasteboard>();
    std::shared_ptr<ClipboardSessionAdapter> session = std::make_shared<ClipboardSessionAdapter>(kDevice, pasteboard);
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<ControllerConnectRoom> room;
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
    ASSERT_TRUE(pumpUntil([&] { return pasteboard->changeCount() != before; }));
    session->clipboard().checkForChangesInPasteboard();
    ASSERT_TRUE(pumpUntil([&] { return device->clipboard().formats().size() == 3; }));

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
    ASSERT_TRUE(pumpUntil([&] { return pasteboard->changeCount() != before; }));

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
    ASSERT_TRUE(pumpUntil([&] { return pasteboard->changeCount() != before; }));
    session->clipboard().checkForChangesInPasteboard();
    testLoop().advance(1);
    device->sync();
    // Long enough for a list to cross the broker, were one sent.
    pumpUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(formatListsAtDevice(), lists);
}

INSTANTIATE_TEST_SUITE_P(Levels, ClipboardX11Test, ::testing::Values(1, 2));

} // namespace
