// A change of the shown device on the tabbed home's page: the background blurs a 1920 x 1080 wallpaper at radius
// 12 and fits it to the page, and six shortcuts blur their 300 x 300 icons at radius 30. The blurs run on workers;
// BM_DeviceChangeMainQueue times what the main queue does (starting them, then showing what they return),
// BM_DeviceChangeBlurs the blurs themselves, for scale.

#include "Extension/ImageHelpers.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationIcon.h"
#include "Module/HomeDevice/View/HomeDeviceBackGroundView.h"
#include "Platform/MainQueueDriver.h"
#include "Platform/TestMainLoop.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int kIcons = 6;

QImage drawn(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(30, 60, 140));
    gradient.setColorAt(1, QColor(220, 120, 60));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(QPoint(size.width() / 4, size.height() / 4), size / 3));
    return image;
}

void BM_DeviceChangeMainQueue(benchmark::State& state) {
    auto loop = std::make_shared<TestMainLoop>();
    installMainQueueDriver(loop);
    const QImage wallpaper = drawn(QSize(1920, 1080));
    const QImage icon = drawn(QSize(300, 300));
    HomeDeviceBackGroundView background;
    background.resize(1100, 704);
    std::vector<std::unique_ptr<HomeDeviceApplicationIcon>> icons;
    for (int i = 0; i < kIcons; ++i) {
        icons.push_back(std::make_unique<HomeDeviceApplicationIcon>());
        icons.back()->resize(212, 100);
    }
    for (auto _ : state) {
        state.PauseTiming();
        background.blurImage.reset();
        for (auto& shortcut : icons)
            shortcut->update(nullptr);
        state.ResumeTiming();

        background.applyBlurredWallpaper(wallpaper);
        for (auto& shortcut : icons)
            shortcut->showIconPicture(icon);

        // The workers' time is not the main queue's.
        state.PauseTiming();
        while (loop->pendingTasks() < size_t(kIcons + 1))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();

        loop->drain();
        benchmark::DoNotOptimize(background.blurImage);
    }
}
BENCHMARK(BM_DeviceChangeMainQueue)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_DeviceChangeBlurs(benchmark::State& state) {
    const QImage wallpaper = drawn(QSize(1920, 1080));
    const QImage icon = drawn(QSize(300, 300));
    for (auto _ : state) {
        auto background =
            blurred(wallpaper, false, HomeDeviceBackGroundView::kBlurRadius, HomeDeviceBackGroundView::kBlurInset);
        benchmark::DoNotOptimize(background);
        for (int i = 0; i < kIcons; ++i) {
            auto blurredIcon = blurred(resizedToFit(icon, QSizeF(HomeDeviceApplicationIcon::kIconBlurSide,
                                                                 HomeDeviceApplicationIcon::kIconBlurSide)),
                                       false, HomeDeviceApplicationIcon::kIconBlurRadius, 0);
            benchmark::DoNotOptimize(blurredIcon);
        }
    }
}
BENCHMARK(BM_DeviceChangeBlurs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
