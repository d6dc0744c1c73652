/*
 * Paints the catalogue's images and named colours onto one contact sheet and saves it as a PNG for
 * viewing by eye. The sheet is sized first from the number of entries, then filled row by row,
 * images above and colour swatches below. The assertions cover just the writing and reading back
 * of the file, not how the drawings look.
 */
#include "Resources/AssetCatalogIndex.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Both grids have to fill the same width, as the sheet is sized from the image grid alone: 8 * 168
// = 6 * 224 = 1344.
constexpr int kColumns = 8;
constexpr int kCellWidth = 168;
constexpr int kCellHeight = 92;
constexpr int kImageBox = 60;
constexpr int kSwatchColumns = 6;
constexpr int kSwatchWidth = 224;
constexpr int kSwatchHeight = 26;

QString qName(std::string_view name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// Every image (with its own size in points) on a light and a dark half (white drawings are meant for dark backgrounds),
// then every named colour on a checkerboard, so translucent ones show as such.
TEST(AssetGallery, DrawsEveryImageAndColourIntoOneSheet) {
    const auto names = allAssetImageNames();
    const auto colors = allColorAssets();
    // Rounds up so that a partly filled last row gets its space: 9 images in 8 columns give (9 +
    // 7) / 8 = 2 rows.
    const int imageRows = int((names.size() + kColumns - 1) / kColumns);
    const int swatchRows = int((colors.size() + kSwatchColumns - 1) / kSwatchColumns);
    const int width = kColumns * kCellWidth;
    const int imagesHeight = imageRows * kCellHeight;
    // The extra 24 pixels between the grids hold the heading of the colours.
    QImage sheet(width, imagesHeight + 24 + swatchRows * kSwatchHeight, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);

    QPainter painter(&sheet);
    QFont label;
    label.setPixelSize(9);
    painter.setFont(label);
    const QFontMetrics metrics(label);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QRect cell(int(i % kColumns) * kCellWidth, int(i / kColumns) * kCellHeight, kCellWidth, kCellHeight);
        const QRect box(cell.left() + 4, cell.top() + 4, kCellWidth - 8, kImageBox + 8);
        painter.fillRect(box.adjusted(0, 0, -box.width() / 2, 0), QColor(0xF2, 0xF4, 0xF7));
        painter.fillRect(box.adjusted(box.width() / 2, 0, 0, 0), QColor(0x2B, 0x31, 0x3C));
        const QPixmap pixmap = assetImage(qName(names[i]));
        // Small icons are shown enlarged by a whole factor so their drawing can be checked; large ones shrunk.
        QSizeF size = pixmap.deviceIndependentSize();
        const qreal longest = std::max(size.width(), size.height());
        // An image of 24 is enlarged by floor(60 / 24) = 2 to 48, one of 120 is shrunk by half to
        // 60, and sizes from 30 to 60 stay as they are.
        if (longest < kImageBox / 2) {
            size *= std::floor(kImageBox / longest);
        } else if (longest > kImageBox) {
            size *= kImageBox / longest;
        }
        // QRect's centre is a whole number and lies half a pixel short for an even width, which
        // the 0.5 makes up for.
        const QRectF target(
            QPointF(box.center().x() - size.width() / 2 + 0.5, box.center().y() - size.height() / 2 + 0.5), size);
        // The source rectangle is in the pixmap's real pixels, not in points, so a high-density
        // image is drawn whole.
        painter.drawPixmap(target, pixmap, QRectF(QPointF(0, 0), pixmap.size()));
        painter.setPen(Qt::black);
        const QSizeF own = pixmap.deviceIndependentSize();
        const QString caption = QStringLiteral("%1 (%2×%3)").arg(qName(names[i])).arg(own.width()).arg(own.height());
        painter.drawText(QRect(cell.left() + 2, box.bottom() + 2, kCellWidth - 4, 14), Qt::AlignHCenter,
                         metrics.elidedText(caption, Qt::ElideMiddle, kCellWidth - 4));
    }

    const int top = imagesHeight + 24;
    painter.drawText(QRect(4, imagesHeight + 4, width, 16), QStringLiteral("Named colours"));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const QRect cell(int(i % kSwatchColumns) * kSwatchWidth, top + int(i / kSwatchColumns) * kSwatchHeight,
                         kSwatchWidth, kSwatchHeight);
        const QRect chip(cell.left() + 4, cell.top() + 3, 36, kSwatchHeight - 6);
        // The squares are cut to the chip because its width of 36 is not a multiple of 5: the last
        // column starts at 35 and is one pixel wide.
        for (int y = 0; y < chip.height(); y += 5) {
            for (int x = 0; x < chip.width(); x += 5) {
                painter.fillRect(QRect(chip.left() + x, chip.top() + y, 5, 5).intersected(chip),
                                 ((x + y) / 5) % 2 ? QColor(0xCC, 0xCC, 0xCC) : Qt::white);
            }
        }
        // Painted over the checkerboard, so the squares show through as far as the colour is
        // translucent.
        painter.fillRect(chip, colors[i]->color());
        painter.setPen(QColor(0xC5, 0xCA, 0xD3));
        painter.drawRect(chip);
        painter.setPen(Qt::black);
        painter.drawText(QRect(chip.right() + 6, cell.top(), kSwatchWidth - chip.width() - 12, kSwatchHeight),
                         Qt::AlignVCenter, metrics.elidedText(qName(colors[i]->name()), Qt::ElideMiddle, 170));
    }
    // Painting has to end before the sheet is saved, so that the image is complete and no longer
    // in use by the painter.
    painter.end();

    // Also succeeds when the folder already exists, so the test can be run again.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(VELKOR_GALLERY_DIR)));
    const QString path = QStringLiteral(VELKOR_GALLERY_DIR "/assets.png");
    ASSERT_TRUE(sheet.save(path)) << path.toStdString();
    // Reading the file back shows that it can be decoded, which a successful save alone does not
    // prove.
    EXPECT_FALSE(QImage(path).isNull());
}

} // namespace
