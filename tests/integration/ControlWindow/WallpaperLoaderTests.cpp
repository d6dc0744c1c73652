// The device's wallpaper behind a control page before its first frame: named by the device record at the
// development service's own address, fetched through the HTTP client, and the default picture for anything the
// loader will not take.

#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Storage/Network/Response/ApplicationListResponse.h"
#include "Common/Storage/Network/Response/DevicesResponse.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "DevService/WallpaperEndpoints.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "tests/integration/APITestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <QApplication>
#include <QBuffer>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>
#include <zlib.h>

namespace {

class WallpaperTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        RemoteImageLoader::shared().setClient(client);
    }
    void TearDown() override {
        RemoteImageLoader::shared().setClient(nullptr);
        APIIntegrationTest::TearDown();
    }

    static bool waitFor(const std::function<bool()>& predicate, int seconds = 10) {
        return testLoop().runUntil(
            [&] {
                QApplication::processEvents();
                return predicate();
            },
            std::chrono::seconds(seconds));
    }

    std::optional<QImage> load(RemoteImageLoader& loader, const std::string& url) {
        bool done = false;
        std::optional<QImage> image;
        loader.load(url, [&](std::optional<QImage> answer) {
            image = std::move(answer);
            done = true;
        });
        EXPECT_FALSE(done) << "answered inside the call";
        EXPECT_TRUE(waitFor([&] { return done; })) << url;
        return image;
    }

    // The blurred wallpaper a page of 600 × 400 shows for the address (none: the device has no wallpaper).
    QImage pageWallpaper(const std::optional<std::string>& url) {
        auto page = std::make_shared<ControlDeviceViewController>();
        page->view()->resize(600, 440);
        page->wallpaperUrl = url;
        page->showWallpaper();
        EXPECT_TRUE(waitFor([&] { return page->wallpaperBlurImage().has_value(); }));
        return page->wallpaperBlurImage().value_or(QImage());
    }

    std::string address(const std::string& path) const { return sharedDevService().address() + path; }
    size_t requestsTo(const std::string& path) const {
        const auto requests = sharedDevService().hook().requests();
        return size_t(std::count_if(requests.begin(), requests.end(), [&](const auto& r) { return r.path == path; }));
    }
    void serve(const std::string& path, int status, std::string body) {
        DevServiceFault fault;
        fault.kind = DevServiceFault::Kind::reply;
        fault.path = path;
        fault.status = status;
        fault.body = std::move(body);
        sharedDevService().hook().addFault(std::move(fault));
    }

    std::shared_ptr<HTTPClient> client =
        std::make_shared<HTTPClient>(HTTPClient::Options{.extraCAFile = sharedDevService().caFile().string()});
};

std::string encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// A real PNG whose header claims the given size; its one row of pixels never gets that far.
std::string pngClaiming(uint32_t width, uint32_t height) {
    std::string png = encoded(QImage(1, 1, QImage::Format_RGB32), "PNG");
    // Signature (8), chunk length (4), "IHDR" (4), then width and height, big-endian.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

std::string bigEndian(uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The peak resident size of this process since the last reset, in kB.
long peakResidentKB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

TEST(RemoteImageDecode, APngChunkLongerThanItsBytesIsRefusedBeforeAnythingIsAllocated) {
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setText("Comment", "kept");
    const std::string png = encoded(picture, "PNG");
    const size_t afterHeader = 8 + 25, beforeEnd = png.size() - 12;
    // A text chunk declaring 1.6 GB with a few dozen bytes behind it.
    const std::string lying = bigEndian(0x60000025) + "tEXtdate:modify" + std::string(1, '\0') + "2026-12-16";
    const std::string end = png.substr(beforeEnd);
    struct Case {
        const char* name;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"with-text", png, true},
        {"bytes-after-the-end", png + "trailing bytes", true},
        {"lying-before-the-pixels", png.substr(0, afterHeader) + lying + png.substr(afterHeader), false},
        {"lying-after-the-pixels", png.substr(0, beforeEnd) + lying + end, false},
        {"lying-end", png.substr(0, beforeEnd) + bigEndian(0x7fffffff) + "IEND", false},
    };
    for (const auto& c : cases) {
        // Resets the peak; where the system does not allow it, the peak stays as high as it was, which only hides.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = peakResidentKB();
        const auto image = RemoteImageLoader::decode(c.bytes);
        EXPECT_EQ(image.has_value(), c.taken) << c.name;
        if (image) {
            EXPECT_EQ(image->pixel(0, 0), QColor(Qt::red).rgb()) << c.name;
        }
        EXPECT_LT(peakResidentKB() - before, 64 * 1024) << c.name;
    }
}

TEST_F(WallpaperTest, TheDeviceRecordNamesItsWallpaperAtTheServicesOwnAddress) {
    signIn();
    const auto list = expectValue<DataResponse<DevicesResponse>>(API::getDeviceList()).data;
    const auto studio = std::find_if(list.bindedDevices.begin(), list.bindedDevices.end(),
                                     [](const auto& d) { return d->deviceID == "dev-win-01"; });
    ASSERT_NE(studio, list.bindedDevices.end());
    EXPECT_EQ((*studio)->wallpaperURL(), address("/static/wallpapers/studio.jpg"));

    RemoteImageLoader loader;
    loader.setClient(client);
    const auto image = load(loader, *(*studio)->wallpaperURL());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(1920, 1080));
}

TEST_F(WallpaperTest, OnlyAStillPictureOfBoundedSizeFetchedOverHttpIsTaken) {
    const std::string png = encoded(QImage(64, 32, QImage::Format_RGB32), "PNG");
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool taken;
    } cases[] = {
        {"png", 200, png, true},
        {"jpeg", 200, encoded(QImage(64, 32, QImage::Format_RGB32), "JPEG"), true},
        {"missing", 404, png, false},
        {"redirect", 302, png, false},
        {"text", 200, "<html>not a picture</html>", false},
        {"svg", 200, R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"/>)", false},
        {"truncated", 200, png.substr(0, png.size() / 2), false},
        {"huge-header", 200, pngClaiming(100000, 100000), false},
        // Few bytes, yet more pixels than a wallpaper needs.
        {"too-many-pixels", 200, encoded(QImage(8000, 6000, QImage::Format_Mono), "PNG"), false},
        {"too-many-bytes", 200, png + std::string(RemoteImageLoader::kMaxBytes, '\0'), false},
        {"empty", 200, "", false},
    };
    RemoteImageLoader loader;
    loader.setClient(client);
    for (auto& c : cases) {
        const std::string path = std::string("/pictures/") + c.name;
        serve(path, c.status, c.body);
        const auto image = load(loader, address(path));
        EXPECT_EQ(image.has_value(), c.taken) << c.name;
    }
    // Never fetched: neither http nor https, no host, or a user named in the address.
    const std::string port = std::to_string(sharedDevService().port());
    for (const std::string& url :
         {std::string("file:///etc/hostname"), std::string("https:///pictures/png"), std::string("not an address"),
          "ftp://127.0.0.1:" + port + "/pictures/png", "https://user@127.0.0.1:" + port + "/pictures/png"}) {
        sharedDevService().hook().clearRequests();
        EXPECT_FALSE(load(loader, url)) << url;
        EXPECT_EQ(requestsTo("/pictures/png"), 0u) << url;
    }
}

// Plain loopback http, as a picture host may speak it, with a request count of its own.
class PlainPictureHost {
public:
    PlainPictureHost() {
        server_.Get(R"(/icons/(\d+)\.png)", [this](const httplib::Request& request, httplib::Response& response) {
            ++requests_;
            const int n = std::stoi(request.matches[1]);
            QImage icon(64, 64, QImage::Format_RGB32);
            icon.fill(QColor::fromHsv(n % 360, 200, 200));
            response.set_content(encoded(icon, "PNG"), "image/png");
        });
        server_.Get("/large.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(RemoteImageLoader::kMaxBytes + 1, 'x'), "image/png");
        });
        // One request a connection: a kept-alive one would hold one of the server's few threads.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Bound and listening already: connections wait until the thread accepts them.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~PlainPictureHost() {
        server_.stop();
        thread_.join();
    }
    std::string address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
};

TEST_F(WallpaperTest, EachLoadTellsWhetherItFinishedAndWhy) {
    PlainPictureHost host;
    serve("/pictures/gone", 404, "");
    serve("/pictures/text", 200, "not a picture");
    struct Case {
        std::string url;
        bool picture;
        bool finished;
        std::optional<int> loaderError;
    } cases[] = {
        {host.address("/icons/1.png"), true, true, std::nullopt},
        {address("/static/icons/d-1001.jpg"), true, true, std::nullopt},
        {address("/pictures/gone"), false, true, RemoteImageLoader::badStatus},
        {address("/pictures/text"), false, true, RemoteImageLoader::notAPicture},
        {"file:///etc/hostname", false, false, RemoteImageLoader::unsupportedAddress},
        // The transfer stops at the limit: no answer came to its end.
        {host.address("/large.png"), false, false, std::nullopt},
    };
    RemoteImageLoader loader;
    loader.setClient(client);
    for (const auto& c : cases) {
        std::optional<RemoteImageLoader::Outcome> outcome;
        loader.load(c.url, [&](const RemoteImageLoader::Outcome& answer) { outcome = answer; });
        ASSERT_TRUE(waitFor([&] { return outcome.has_value(); })) << c.url;
        EXPECT_EQ(outcome->image.has_value(), c.picture) << c.url;
        EXPECT_EQ(outcome->error.has_value(), !c.picture) << c.url;
        EXPECT_EQ(outcome->finished, c.finished) << c.url;
        if (c.loaderError) {
            ASSERT_TRUE(outcome->error) << c.url;
            EXPECT_TRUE(outcome->error->is(RemoteImageLoader::errorDomain, *c.loaderError)) << c.url;
        }
    }
}

TEST_F(WallpaperTest, TheIconsOfALongListStayInMemory) {
    PlainPictureHost host;
    RemoteImageLoader loader;
    loader.setClient(client);
    constexpr int kRows = 500;
    // A screenful at a time, as rows come into sight: the small test server takes only a few connections at once.
    constexpr int kScreenful = 25;
    for (int pass = 0; pass < 2; ++pass) {
        for (int first = 0; first < kRows; first += kScreenful) {
            int answered = 0;
            int pictures = 0;
            for (int n = first; n < first + kScreenful; ++n) {
                loader.load(host.address("/icons/" + std::to_string(n) + ".png"), [&](std::optional<QImage> icon) {
                    ++answered;
                    pictures += icon ? 1 : 0;
                });
            }
            ASSERT_TRUE(waitFor([&] { return answered == kScreenful; }, 60)) << first;
            ASSERT_EQ(pictures, kScreenful) << first;
        }
    }
    EXPECT_EQ(host.requests(), kRows);
    EXPECT_LE(loader.memoryCacheCost(), RemoteImageLoader::kMemoryCacheBytes);
}

TEST_F(WallpaperTest, APictureIsFetchedOnceAndKeptForLaterLoads) {
    RemoteImageLoader loader;
    loader.setClient(client);
    const std::string path = "/static/wallpapers/kept.jpg";
    sharedDevService().hook().clearRequests();
    // Two loads on their way together share one fetch.
    int answers = 0;
    loader.load(address(path), [&](std::optional<QImage> image) { answers += image ? 1 : 0; });
    loader.load(address(path), [&](std::optional<QImage> image) { answers += image ? 1 : 0; });
    ASSERT_TRUE(waitFor([&] { return answers == 2; }));
    // The service no longer has it; the kept copy answers.
    serve(path, 404, "");
    EXPECT_TRUE(load(loader, address(path)));
    EXPECT_EQ(requestsTo(path), 1u);
}

TEST_F(WallpaperTest, APageShowsTheDevicesWallpaperBlurredAndTheDefaultForAnythingElse) {
    const QImage fallback = pageWallpaper(std::nullopt);
    ASSERT_FALSE(fallback.isNull());
    const QImage device = pageWallpaper(address("/static/wallpapers/studio.jpg"));
    ASSERT_FALSE(device.isNull());
    EXPECT_EQ(device.size(), fallback.size());
    EXPECT_NE(device, fallback);
    serve("/static/wallpapers/gone.jpg", 404, "");
    for (const std::string& url :
         {address("/static/wallpapers/gone.jpg"),
          "ftp://127.0.0.1:" + std::to_string(sharedDevService().port()) + "/static/wallpapers/studio.jpg"})
        EXPECT_EQ(pageWallpaper(url), fallback) << url;
}

TEST_F(WallpaperTest, TheDiskKeepsAPictureForTheNextProgramAndChecksItAgain) {
    const ScratchFolder scratch;
    const std::string path = "/static/wallpapers/kept-on-disk.jpg";
    {
        RemoteImageLoader first;
        first.setClient(client);
        first.setDiskCacheFolder(scratch.path() / "images");
        ASSERT_TRUE(load(first, address(path)));
        EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(first.diskCacheFile(address(path))); }));
    }
    // A new loader (a new launch) answers from disk, without asking the service.
    RemoteImageLoader second;
    second.setClient(client);
    second.setDiskCacheFolder(scratch.path() / "images");
    const auto file = second.diskCacheFile(address(path));
    EXPECT_EQ(file.parent_path(), scratch.path() / "images");
    ASSERT_TRUE(load(second, address(path)));
    EXPECT_EQ(requestsTo(path), 1u);

    // A file that is no picture is refused and the picture fetched again.
    RemoteImageLoader third;
    third.setClient(client);
    third.setDiskCacheFolder(scratch.path() / "images");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "<svg/>";
    EXPECT_TRUE(load(third, address(path)));
    EXPECT_EQ(requestsTo(path), 2u);
}

TEST_F(WallpaperTest, TheDemoApplicationsPicturesAreServedAtTheServicesOwnAddress) {
    signIn();
    const auto apps =
        expectValue<DataResponse<ApplicationListResponse>>(API::getDeviceAppList("dev-win-01")).data.deviceAppList;
    ASSERT_FALSE(apps.empty());
    RemoteImageLoader loader;
    loader.setClient(client);
    ASSERT_TRUE(apps.front()->iconURL());
    EXPECT_TRUE(apps.front()->iconURL()->starts_with(sharedDevService().address() + "/static/icons/"));
    const auto icon = load(loader, *apps.front()->iconURL());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(300, 300));
    ASSERT_TRUE(apps.front()->coverURL());
    EXPECT_TRUE(load(loader, *apps.front()->coverURL()));
}

TEST(DevServiceWallpapers, OnlyPlainNamesArePictures) {
    EXPECT_FALSE(DevServiceWallpapers::picture("studio").empty());
    for (const char* name : {"", "../studio", "Studio", "a/b", "studio.jpg"})
        EXPECT_TRUE(DevServiceWallpapers::picture(name).empty()) << name;
}

} // namespace
