// The desktop's icons of the transfer list and the local side, under the icon theme the set-up installs.

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferIcon.h"
#include "Module/FileTransfer/View/FileTransferIconImage.h"

#include <QFileIconProvider>
#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr int kSide = 32;

QImage image(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(FileTransferIconImage, FileTypesShowTheThemesIconsAndAnUnknownTypeTheGenericItem) {
    // The first icon drawn settles the theme.
    (void)fileTransferIconImage(fileTransferSystemIcon("folder"), kSide);
    ASSERT_TRUE(QIcon::hasThemeIcon("image-x-generic")) << "icon theme: " << QIcon::themeName().toStdString();
    const QImage generic = image(QFileIconProvider().icon(QAbstractFileIconProvider::File).pixmap(kSide, kSide));
    ASSERT_FALSE(generic.isNull());
    const struct {
        const char* text;
        bool generic;
    } cases[] = {
        {"photo.png", false}, {"report.pdf", false}, {"clip.mp4", false}, {"bundle.zip", false}, {"folder", false},
        {"disk", false},      {"data.qqq", true},    {"", true},          {"log", true},
    };
    std::set<QByteArray> distinct;
    for (const auto& c : cases) {
        const QImage shown = image(fileTransferIconImage(fileTransferSystemIcon(c.text), kSide));
        ASSERT_FALSE(shown.isNull()) << c.text;
        EXPECT_EQ(shown == generic, c.generic) << c.text;
        if (!c.generic)
            distinct.insert(QByteArray(reinterpret_cast<const char*>(shown.constBits()), shown.sizeInBytes()));
    }
    EXPECT_GE(distinct.size(), 4u);
}

} // namespace
