#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

TEST(AppFont, KeepsTheFourInterfaceWeightsAndShowsOthersAsRegular) {
    const std::pair<QFont::Weight, QFont::Weight> cases[] = {
        {QFont::Normal, QFont::Normal}, {QFont::Medium, QFont::Medium},    {QFont::DemiBold, QFont::DemiBold},
        {QFont::Light, QFont::Light},   {QFont::Bold, QFont::Normal},      {QFont::Black, QFont::Normal},
        {QFont::Thin, QFont::Normal},   {QFont::ExtraBold, QFont::Normal},
    };
    for (const auto& [asked, shown] : cases) {
        EXPECT_EQ(appFont(14, asked).weight(), shown) << asked;
    }
}

TEST(AppFont, SizesAreInterfacePointsAndTheFamilyPrefersCjkCoverage) {
    const QFont font = appFont(13, QFont::Medium);
    EXPECT_EQ(font.pixelSize(), 13);
    ASSERT_FALSE(font.families().isEmpty());
    EXPECT_EQ(font.families().front(), QStringLiteral("Noto Sans CJK SC"));
}

// A desktop theme sets its font as the application's: the app font takes nothing from it.
TEST(AppFont, TakesNothingFromTheDesktopsFont) {
    const QFont before = QGuiApplication::font();
    QFont desktop(QStringLiteral("DejaVu Serif"), 19);
    desktop.setItalic(true);
    QGuiApplication::setFont(desktop);
    const QFont font = appFont(13);
    QGuiApplication::setFont(before);

    EXPECT_FALSE(font.families().contains(QStringLiteral("DejaVu Serif")));
    EXPECT_FALSE(font.italic());
    const QFontInfo shown(font);
    EXPECT_NE(shown.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_FALSE(shown.italic());
    EXPECT_EQ(shown.pixelSize(), 13);
}

TEST(AppFont, NamedFacesMapToTheirStandIns) {
    EXPECT_EQ(namedFont(u"PingFangSC-Semibold", 14).weight(), QFont::DemiBold);
    EXPECT_EQ(namedFont(u"PingFangSC-Regular", 12).weight(), QFont::Normal);
    const QFont mono = namedFont(u"CourierNewPS-BoldMT", 12);
    EXPECT_EQ(mono.families().front(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(mono.weight(), QFont::Bold);
    EXPECT_EQ(mono.pixelSize(), 12);
    EXPECT_EQ(mono.styleHint(), QFont::Monospace);
}

TEST(QtHexColor, GivesQtColours) {
    EXPECT_EQ(hexColor(u"#3A7BFC"), QColor(58, 123, 252));
    EXPECT_EQ(hexColor(u" 0x3a7bfc\n"), QColor(58, 123, 252));
    EXPECT_EQ(hexColor(u"#FFF").alpha(), 0);
    EXPECT_EQ(hexColorWithAlpha(u"#FF000080"), QColor(255, 0, 0, 128));
    EXPECT_EQ(hexColorWithAlpha(u"#FFF"), QColor(0, 0, 0));
}

} // namespace
