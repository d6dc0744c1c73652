/*
 * Checks the named colours and images against their catalogue: each listed name has to load,
 * colours must be unique by name and images by their pixels. Fixed totals guard against entries
 * that go missing unnoticed. Repeated requests must give back the object or pixmap already made,
 * and a name outside the catalogue ends the program with a message naming it.
 */
#include "Resources/AssetCatalogIndex.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"

#include <QCryptographicHash>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

// A string_view need not end in a null character, so its length is passed along.
QString qName(std::string_view name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

TEST(ColorAsset, EveryNamedColourLoadsOnceAndKeepsItsObject) {
    std::set<std::string_view> names;
    for (const ColorAsset* asset : allColorAssets()) {
        SCOPED_TRACE(std::string(asset->name()));
        EXPECT_TRUE(names.insert(asset->name()).second);
        const QColor& first = asset->color();
        EXPECT_TRUE(first.isValid());
        // Compares addresses, not values: a caller may keep the reference, since a later call
        // returns the same object.
        EXPECT_EQ(&first, &asset->color());
    }
    // This total has to be changed together with the catalogue.
    EXPECT_EQ(names.size(), 271u);
}

TEST(ColorAsset, ValuesComeFromTheCatalogue) {
    EXPECT_EQ(Colors::Brand_Brand1.color(), QColor(0x1F, 0x5F, 0xD6));
    EXPECT_EQ(Colors::Brand_Brand1.name(), "Brand_Brand1");
    // Derived colours take the opacity of their own line on top of the colour they name.
    EXPECT_EQ(Colors::Brand_Brand1_80.color(), QColor(0x1F, 0x5F, 0xD6, 204));
    EXPECT_EQ(Colors::Black_10.color(), QColor(0, 0, 0, 26));
    EXPECT_EQ(Colors::color_main_button_bg_normal.color(), Colors::Brand_Brand1.color());
    EXPECT_EQ(Colors::color_main_button_bg_disable.color(), QColor(0x1F, 0x5F, 0xD6, 102));
    EXPECT_EQ(Colors::color_main_button_title_normal.color(), QColor(Qt::white));
}

TEST(AssetImage, EveryImageNameHasItsOwnDrawing) {
    // Keyed by a digest of the pixels with the first name that drew them, so a duplicate can say
    // which image it looks like.
    std::map<QByteArray, std::string> drawings;
    // A number at the end of a name (or before a state suffix) is the image's size.
    static const QRegularExpression sized(QStringLiteral("_(\\d{2})(_on|_[HNP]|_hover)?$"));
    for (const std::string_view name : allAssetImageNames()) {
        SCOPED_TRACE(std::string(name));
        const QPixmap pixmap = assetImage(qName(name));
        ASSERT_FALSE(pixmap.isNull());
        const QImage image = pixmap.toImage();
        const auto digest =
            QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()),
                                     QCryptographicHash::Sha256);
        const auto [it, inserted] = drawings.emplace(digest, std::string(name));
        EXPECT_TRUE(inserted) << "draws like " << it->second;

        if (const auto match = sized.match(qName(name)); match.hasMatch()) {
            EXPECT_EQ(pixmap.deviceIndependentSize().width(), match.captured(1).toInt());
        }
    }
    EXPECT_EQ(drawings.size(), 460u);
}

TEST(AssetImage, RepeatedRequestsComeFromTheCache) {
    const QPixmap first = assetImage(QStringLiteral("icon_alert_warning"));
    const QPixmap second = assetImage(QStringLiteral("icon_alert_warning"));
    // Equal cache keys mean that both pixmaps share the same data, so the image was not drawn
    // twice.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(first.deviceIndependentSize(), QSizeF(48, 48));
}

TEST(AssetCatalogDeathTest, ANameOutsideTheCatalogueEndsTheProgram) {
    // In this style the child process starts the test binary afresh instead of carrying on
    // straight after a fork, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)assetImage(QStringLiteral("icon_not_in_catalogue")),
                 "Unable to load image asset named icon_not_in_catalogue\\.");
    // A name with a path in it gets no special treatment and ends the program like any other
    // unknown name.
    EXPECT_DEATH((void)assetImage(QStringLiteral("../colors")), "Unable to load image asset named \\.\\./colors\\.");
    static const ColorAsset unknown{"color-not-in-catalogue"};
    EXPECT_DEATH((void)unknown.color(), "Unable to load color asset named color-not-in-catalogue\\.");
}

} // namespace
