// The desktop card receiving a new wallpaper of 1200 x 564 pixels (600 x 282 pt at twice the pixels).
// BM_WallpaperBlurs: its blurred copy (radius 8) and the strip behind the bottom bar (saturation 0.5, radius 20),
// made on a worker. BM_MainQueueShare: what the main queue does with a new picture before the blurs return,
// redrawing it to cover the card. Every iteration uses a new picture.

#include "Module/NowDevice/View/SubViews/NowDeviceDesktopView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceWallpaperPictures.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

const QSizeF kSize(600, 282);

QImage drawn(int shade) {
    QImage image(QSize(1200, 564), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, QColor(30, 60, shade % 256));
    gradient.setColorAt(1, QColor(220, 120, 60));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(QPoint(300, 140), QSize(400, 200)));
    return image;
}

void BM_WallpaperBlurs(benchmark::State& state) {
    int shade = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QImage sharp = NowDeviceWallpaperPictures::covering(drawn(++shade), kSize, 2.0);
        state.ResumeTiming();
        auto pictures = NowDeviceWallpaperPictures::withBlurs(sharp, NowDeviceDesktopView::kHoverHeight,
                                                              NowDeviceDesktopView::kStripHeight);
        benchmark::DoNotOptimize(pictures);
    }
}
BENCHMARK(BM_WallpaperBlurs)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MainQueueShare(benchmark::State& state) {
    int shade = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QImage picture = drawn(++shade);
        state.ResumeTiming();
        QImage sharp = NowDeviceWallpaperPictures::covering(picture, kSize, 2.0);
        benchmark::DoNotOptimize(sharp);
    }
}
BENCHMARK(BM_MainQueueShare)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
