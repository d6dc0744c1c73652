// Text on our surfaces must stay readable: each (text, background) pair that a page places on a plain surface keeps
// a contrast ratio of at least 4.5:1 by WCAG 2's formula. Translucent colours are first laid over what is under
// them: the background over its surface, the text over its background.

#include "Resources/AssetCatalog.h"

#include <QColor>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// A colour of the catalogue by name, or a literal "#RRGGBB".
QColor named(const std::string& name) {
    if (name.starts_with('#'))
        return QColor(QString::fromStdString(name));
    const auto color = AssetCatalog::shared().color(name);
    EXPECT_TRUE(color.has_value()) << name;
    return color.value_or(QColor());
}

QColor over(const QColor& top, const QColor& under) {
    const double a = top.alphaF();
    const auto mix = [a](double t, double u) { return t * a + u * (1 - a); };
    return QColor::fromRgbF(float(mix(top.redF(), under.redF())), float(mix(top.greenF(), under.greenF())),
                            float(mix(top.blueF(), under.blueF())));
}

double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Contrast, TheFormulaGivesWcagsReferenceValues) {
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrast(Qt::white, Qt::white), 1.0, 1e-9);
    // #777777 on white is WCAG's often-quoted 4.48:1.
    EXPECT_NEAR(contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_EQ(over(QColor(0, 0, 0, 0), Qt::white), QColor(Qt::white));
}

struct Pair {
    const char* where;
    std::string text;
    std::string background;
    // What a translucent background lies on.
    std::string surface = "B500";
};

TEST(Contrast, EveryTextOnAPlainSurfaceReadsAtFourAndAHalfToOne) {
    const Pair pairs[] = {
        {"sign-in code boxes: the digits", "B000", "B500"},
        {"sign-in code page: the subtitle", "color-code-Input-sub-title", "B500"},
        {"sign-in code page: the resend button", "color-code-Input-re-get-title-noraml", "B500"},
        {"region picker: a row", "color-region-select-search-nomal-text", "color-bg-0"},
        {"region picker: a search hit", "color-region-select-search-fit-text", "color-bg-0"},
        {"region picker: a section header", "color-region-select-search-holder-text", "B500"},
        {"application list: the search text, editing", "color-application-list-search-text",
         "color-application-list-search-bg-active"},
        {"application list: the search text after editing", "B000", "color-application-list-search-bg-normal"},
        {"application list: the go-to-desktop button", "color-application-list-bottom-goto-destop", "White"},
        {"main button, normal", "White", "color-primary-normal"},
        {"main button, hover", "White", "color-primary-hover"},
        {"main button, pressed", "White", "color-primary-active"},
        {"sign-in button, normal", "color-main-button-title-normal", "color-main-button-bg-normal"},
        {"sign-in button, hover", "color-main-button-title-normal", "color-main-button-bg-hover"},
        {"sign-in button, pressed", "color-main-button-title-normal", "color-main-button-bg-click"},
        {"connect button, normal", "color-primary-normal", "color-custom-button1-normal"},
        {"connect button, hover", "White", "color-primary-hover"},
        {"connect button, pressed", "White", "color-primary-active"},
        {"secondary button, normal", "color-primary-normal", "color-custom-button1-normal"},
        {"secondary button, hover", "color-primary-normal", "color-custom-button1-hover"},
        {"secondary button, pressed", "color-primary-normal", "color-custom-button1-active"},
        {"menu button, hover", "N100", "N500"},
        {"menu button, pressed", "N100", "N400"},
        {"my computers: a selected connect button", "White", "color-primary-normal"},
        {"my computers: a card's name", "N200", "N600"},
        {"frame-limit menu: the recommended badge", "White", "color-primary-normal"},
        {"device panel: the online state chip", "color-common-text", "White", "B200"},
        {"device panel: the offline state chip", "color-common-text", "color-choose-device-offline-bg", "B500"},
        {"device panel: the device name", "color-home-device-name", "B200"},
        {"device page: an application's name", "color-common-text", "color-home-device-app-bg", "B200"},
        {"about window: a link", "Brand_Brand1", "White"},
        {"about window: the version", "Black_60", "White"},
        {"new-features sheet: a title", "Black_85", "White"},
        {"file-transfer window: the loading text", "B000", "#EAEAEA"},
        {"settings: a title", "color-setting-title", "B500"},
        {"secondary text on a fill", "N300", "N600"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.where);
        const QColor background = over(named(pair.background), named(pair.surface));
        const QColor text = over(named(pair.text), background);
        EXPECT_GE(contrast(text, background), 4.5) << pair.text << " on " << pair.background;
    }
}

// Hairlines and shadows are drawn in the base ink at an opacity: on the page they must show as a line, not vanish.
TEST(Contrast, TheBaseInkIsDarkSoItsHairlinesShowOnThePage) {
    QColor line = named("B000");
    line.setAlphaF(0.1f);
    EXPECT_LT(luminance(over(line, named("B500"))), luminance(named("B500")) * 0.85);
}

} // namespace
