/*
 * Tests how labels measure, place, truncate and style their text, and how links in them answer the
 * mouse. The link tests share a fixture with one sentence holding two links; it finds click points
 * by laying the text out again as the label does, sends mouse events straight to the label and
 * records what its delegate is told. Height and alignment are checked on labels and on the cells'
 * static functions. The truncation tests work on the text layout alone, with no label involved,
 * and compare the text it reports with the full name.
 */
#include "Common/UI/CustomLabel.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/NSLabelClickableLinks.h"
#include "Extension/AppFont.h"
#include "Ruvane/TextLayout.h"

#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <gtest/gtest.h>

using Ruvane::AttributedString;
using Ruvane::TextAttributes;

namespace {

TextAttributes linkTo(const QString& name, const QString& url) {
    TextAttributes a;
    a.link = Ruvane::Link{name, url};
    return a;
}

// Sets the colour alone, so a style made from it leaves other attributes unset and is easy to
// recognise through colourAt.
TextAttributes coloured(QColor c) {
    TextAttributes a;
    a.foregroundColor = c;
    return a;
}

// Delegate that only records. A link without a usable address is stored with an empty optional, so
// a test can tell it from a link that was never reported.
struct Clicks final : NSLabelClickableLinksDelegate {
    std::vector<std::pair<QString, std::optional<QUrl>>> links;
    int outside = 0;
    void didClickLink(NSLabelClickableLinks&, const QString& name, TextRange, const std::optional<QUrl>& url) override {
        links.emplace_back(name, url);
    }
    void didClickOutsideLinks(NSLabelClickableLinks&) override { ++outside; }
};

// "Read the terms or the policy." with "terms" and "policy" as links.
struct LinkLabel : testing::Test {
    // Declared first because members are built in order and the label takes its address as parent.
    // The window also owns the label and deletes it.
    QWidget window;
    NSLabelClickableLinks* label = new NSLabelClickableLinks(&window);
    Clicks clicks;
    const QString text = "Read the terms or the policy.";

    LinkLabel() {
        // Ranges are start and length: "Read the " takes 0 to 8, so "terms" is 9 to 13; " or the "
        // takes 14 to 21, so "policy" is 22 to 27 and the full stop is 28. The character numbers
        // in the tests below rest on this.
        AttributedString value(text);
        value.addAttributes(linkTo("terms", "https://example.com/terms"), 9, 5);
        // An ftp address on purpose of contrast: the run is still a link but must not yield a URL.
        value.addAttributes(linkTo("policy", "ftp://example.com/policy"), 22, 6);
        label->setAttributedStringValue(value);
        label->setClickableDelegate(&clicks);
        label->setGeometry(0, 0, 400, 30);
        window.resize(400, 30);
        window.show();
        // The links answer the pointer only in the active window.
        window.activateWindow();
        // At most 100 rounds, so a platform that never activates the window cannot hang the
        // fixture.
        for (int i = 0; i < 100 && !window.isActiveWindow(); ++i)
            QApplication::processEvents();
    }
    // The centre of a character's glyph in the label.
    QPointF glyph(int index) const {
        // Uses the label's own options and text width, so lines break where the label breaks them;
        // adding the text origin turns layout coordinates into label coordinates. It is worked out
        // at each call and so stays right after a resize.
        const Ruvane::TextLayout layout(label->attributedStringValue(), label->layoutOptions(label->textWidth()));
        return layout.boundingRect(index, 1).center() + label->textOrigin();
    }
    bool press(QPointF at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers at once, so the delegate's record is complete on return. The accepted
        // flag then tells whether the press was stopped at the label.
        QApplication::sendEvent(label, &event);
        return event.isAccepted();
    }
    void move(QPointF at) {
        QMouseEvent event(QEvent::MouseMove, at, label->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    }
    // Empty when the text at that place has no colour of its own, which is how the tests recognise
    // unstyled text.
    std::optional<QColor> colourAt(int index) const {
        return label->attributedStringValue().attributesAt(index).foregroundColor;
    }
};

} // namespace

TEST(MyLabel, AnEmptyLabelStillTakesOneLineOfHeight) {
    MyLabel label;
    label.resize(200, 10);
    // Called by hand because neither a font nor a text has been set that could start a
    // measurement.
    label.updateAutoHeight();
    EXPECT_TRUE(label.heightConstraint().active);
    EXPECT_GT(label.heightConstraint().constant, 0);
    EXPECT_EQ(label.heightConstraint().priority, 999);
}

TEST(MyLabel, MeasuresOnlyWhenFontAndTextAllowIt) {
    MyLabel label;
    label.resize(300, 10);
    // Setting a text without a font measures nothing, although the direct updateAutoHeight call in
    // the test above works with neither.
    label.setStringValue("no font yet");
    EXPECT_FALSE(label.heightConstraint().active);
    MyLabel empty;
    // The mirrored case: a font without text. The height becomes active only once font, width and
    // text are all there.
    empty.setTextFont(appFont(30, QFont::Normal));
    EXPECT_FALSE(empty.heightConstraint().active);
    empty.resize(300, 10);
    empty.setStringValue("now");
    EXPECT_TRUE(empty.heightConstraint().active);
    // One line set in a font of size 30 needs more than 30 in height.
    EXPECT_GT(empty.heightConstraint().constant, 30);
}

TEST(MyLabel, ALineLimitCapsTheMeasuredHeight) {
    MyLabel one, two, all;
    // 480 characters in a width of 120, far more than the limited labels can show.
    const QString text = QString("words that wrap ").repeated(30);
    for (MyLabel* label : {&one, &two, &all}) {
        label->setTextFont(appFont(14, QFont::Normal));
        label->resize(120, 10);
    }
    // Font, width and limit all come before the text, since setting the text is what measures.
    one.setMaximumNumberOfLines(1);
    two.setMaximumNumberOfLines(2);
    for (MyLabel* label : {&one, &two, &all})
        label->setStringValue(text);
    EXPECT_NEAR(two.heightConstraint().constant, 2 * one.heightConstraint().constant, 1);
    // More than three times the height of two lines, so the unlimited label must run past six
    // lines.
    EXPECT_GT(all.heightConstraint().constant, two.heightConstraint().constant * 3);
}

TEST(MyLabel, TheTextBoxFollowsTheAlignment) {
    // The spare width is 200 - 120 = 80: none of it goes before a left-aligned box, half (40)
    // before a centred one and all 80 before a right-aligned one.
    const Ruvane::Size cell{200, 20}, box{120, 20};
    EXPECT_EQ(MyLabelCell::boxOrigin(Qt::AlignLeft, cell, box), (Ruvane::Point{0, 0}));
    EXPECT_EQ(MyLabelCell::boxOrigin(Qt::AlignHCenter, cell, box), (Ruvane::Point{40, 0}));
    EXPECT_EQ(MyLabelCell::boxOrigin(Qt::AlignRight, cell, box), (Ruvane::Point{80, 0}));
    // With a cell 40 high the spare height is 20, and half of it moves the box down by 10.
    EXPECT_EQ(MyLabelCell::boxOrigin(Qt::AlignHCenter, {200, 40}, box), (Ruvane::Point{40, 10}));
}

TEST(CustomLabel, TheTextIsCentredByHalfTheSpareHeight) {
    // (40 - 17) / 2 = 11.5. Only the top moves: the height stays 40 and is not reduced to that of
    // the text.
    EXPECT_EQ(CustomLabelCell::centredRect(Ruvane::Rect(2, 0, 96, 40), 17), Ruvane::Rect(2, 11.5, 96, 40));
    CustomLabel label;
    label.setStringValue("Centred");
    label.resize(200, 60);
    const double textHeight = label.heightForWidth(200);
    EXPECT_NEAR(label.textOrigin().y(), (60 - textHeight) / 2, 0.01);
    EXPECT_FALSE(label.isEditable());
    EXPECT_FALSE(label.isSelectable());
}

TEST_F(LinkLabel, LinksAreFoundAndOnlyWebAddressesGetAUrl) {
    EXPECT_EQ(label->links().size(), 2u);
    EXPECT_EQ(label->links().at("terms"), (TextRange{9, 5}));
    EXPECT_TRUE(label->linkUrl().count("terms"));
    // "policy" is among the links found above, yet has no entry here because of its address.
    EXPECT_FALSE(label->linkUrl().count("policy"));
}

TEST_F(LinkLabel, AClickOnALinkReachesTheDelegateAndStopsThere) {
    // Character 11 is inside "terms"; true means the press went no further than the label.
    EXPECT_TRUE(press(glyph(11)));
    ASSERT_EQ(clicks.links.size(), 1u);
    EXPECT_EQ(clicks.links[0].first, "terms");
    EXPECT_EQ(clicks.links[0].second, QUrl("https://example.com/terms"));
    // Without click styling the text is left as it was.
    EXPECT_FALSE(colourAt(11));

    // The first click is still in the record, so this one is entry 1. The delegate hears the name
    // even though there is no URL to go with it.
    press(glyph(24));
    EXPECT_EQ(clicks.links[1].first, "policy");
    EXPECT_FALSE(clicks.links[1].second);
}

TEST_F(LinkLabel, AClickGoesToTheNearestGlyph) {
    // Two lines: "Read the terms " and "or the policy." with "terms" ending the first.
    const Ruvane::TextLayout firstLine(AttributedString("Read the terms"), label->layoutOptions(0));
    // Room for the words, the padding on both sides and 6 more: too little for "or", so the line
    // breaks after "terms", yet enough for a click 5 past its last letter to stay inside the
    // label.
    label->resize(int(std::ceil(firstLine.usedSize().width)) + int(2 * CustomLabelCell::kPadding) + 6, 60);
    window.resize(400, 60);
    const Ruvane::TextLayout laidOut(label->attributedStringValue(), label->layoutOptions(label->textWidth()));
    // The cases below name places on two lines and mean nothing if the text broke differently.
    ASSERT_EQ(laidOut.lineCount(), 2);
    const double lineHeight = laidOut.boundingRect(0, 1).height();
    struct Case {
        const char* where;
        QPointF at;
        const char* link; // nullptr: outside the links
    };
    // A glyph's centre moved down by 0.8 of a line lies about 0.3 of a line below its bottom edge,
    // so those clicks hit no glyph and are decided by the nearest one: 24 is in "policy", 16 is in
    // "or". Beyond the end of the last line the nearest glyph is the full stop, which is no link.
    const Case cases[] = {
        {"on a link's glyph", glyph(11), "terms"},
        {"just past a link that ends a line", glyph(13) + QPointF(5, 0), "terms"},
        {"below the last line, under a link", glyph(24) + QPointF(0, lineHeight * 0.8), "policy"},
        {"below the last line, under plain text", glyph(16) + QPointF(0, lineHeight * 0.8), nullptr},
        {"past the end of a line that ends in plain text", glyph(28) + QPointF(20, 0), nullptr},
        {"between the words before a link", glyph(2), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Emptied for each case, so the counts below speak of a single click.
        clicks = {};
        const bool stopped = press(c.at);
        if (c.link) {
            ASSERT_EQ(clicks.links.size(), 1u);
            EXPECT_EQ(clicks.links[0].first, c.link);
            EXPECT_TRUE(stopped);
        } else {
            EXPECT_TRUE(clicks.links.empty());
            // A miss is reported exactly once and the press is left for the parent to handle.
            EXPECT_EQ(clicks.outside, 1);
            EXPECT_FALSE(stopped);
        }
    }
}

TEST_F(LinkLabel, HoverRestylesOnlyTheLinkUnderThePointer) {
    label->hoverLinkAttributed = coloured(Qt::red);
    // Character 10 is in "terms" and 23 in "policy", so only the first may turn red.
    move(glyph(10));
    EXPECT_EQ(colourAt(10), QColor(Qt::red));
    EXPECT_FALSE(colourAt(23));
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    // The links survive the restyling.
    EXPECT_EQ(label->links().size(), 2u);

    label->normalLinkAttributed = coloured(Qt::blue);
    // Leaving the label gives every link the normal style: the red one changes back and the one
    // never hovered turns blue too.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_EQ(colourAt(10), QColor(Qt::blue));
    EXPECT_EQ(colourAt(23), QColor(Qt::blue));
}

TEST_F(LinkLabel, ClickStylingStaysUntilHoverOrExitReplacesIt) {
    label->clickLinkAttributed = coloured(Qt::green);
    press(glyph(10));
    EXPECT_EQ(colourAt(10), QColor(Qt::green));
    // Set after the click, so the green shown so far could not have been replaced by it; the next
    // mouse event applies it.
    label->normalLinkAttributed = coloured(Qt::blue);
    // Character 1 is plain text. Moving there is enough to end the click style, without leaving
    // the label.
    move(glyph(1));
    EXPECT_EQ(colourAt(10), QColor(Qt::blue));
}

TEST(NSLabelClickableLinks, TheLaterRunOfANameWinsAndPlainTextHasNoLinks) {
    NSLabelClickableLinks label;
    AttributedString value("one two");
    value.addAttributes(linkTo("same", "https://a.example"), 0, 3);
    // Links are kept by name, so the second run, at 4 to 6, replaces both the range and the
    // address stored for the first.
    value.addAttributes(linkTo("same", "https://b.example"), 4, 3);
    label.setAttributedStringValue(value);
    ASSERT_EQ(label.links().size(), 1u);
    EXPECT_EQ(label.links().at("same"), (TextRange{4, 3}));
    EXPECT_EQ(label.linkUrl().at("same"), QUrl("https://b.example"));

    label.setStringValue("plain");
    // A value without link runs must empty the map, which shows that links are rebuilt from each
    // new value and not added to the old ones.
    label.setAttributedStringValue(AttributedString("plain"));
    EXPECT_TRUE(label.links().empty());
}

// A line that truncates at its tail keeps what fits and ends in an ellipsis; a text that fits stays whole.
TEST(CustomLabel, ATailTruncatedLineEndsInAnEllipsisWithinItsWidth) {
    struct Case {
        QString text;
        double width;
        bool cut;
    };
    // The last name is written without spaces, so cutting cannot depend on finding a word
    // boundary.
    const std::vector<Case> cases = {
        {"Studio PC", 255, false},
        {QString("A very long device name ").repeated(4).trimmed(), 255, true},
        {"Travel Laptop of the design team", 120, true},
        {QString::fromUtf8("客厅里那台名字非常非常长的电脑"), 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Ruvane::TextLayoutOptions options;
        options.width = c.width;
        options.maximumNumberOfLines = 1;
        options.lineBreakMode = Ruvane::LineBreakMode::truncatingTail;
        options.defaultFont = appFont(15, QFont::DemiBold);
        const Ruvane::TextLayout layout(Ruvane::AttributedString(c.text), options);
        EXPECT_EQ(layout.lineCount(), 1);
        EXPECT_LE(layout.usedSize().width, c.width);
        if (!c.cut) {
            EXPECT_EQ(layout.text(), c.text);
            continue;
        }
        // Must hold before back() is called, which is not allowed on an empty string.
        ASSERT_FALSE(layout.text().isEmpty());
        EXPECT_EQ(layout.text().back(), QChar(0x2026));
        // The ellipsis is a single QChar, so chopping one leaves the kept text, which has to be an
        // exact beginning of the name.
        const QString kept = layout.text().chopped(1);
        EXPECT_FALSE(kept.isEmpty());
        EXPECT_TRUE(c.text.startsWith(kept));
    }
}

// Names in any script cut as they are drawn: the most of the start that fits, never less than a letter, with the
// ellipsis where the name's reading order ends (the left of a right-to-left name); cut in the middle, the start and
// the end are kept; a name that fits stays whole.
TEST(CustomLabel, NamesInAnyScriptKeepWhatFitsWithTheEllipsisWhereTheirReadingEnds) {
    const QString hebrew = QString::fromUtf8("המחשב הנייד של מחלקת העיצוב בקומה השלישית");
    const QString arabic = QString::fromUtf8("الحاسوب المحمول لقسم التصميم في الطابق الثالث");
    // Begins in Arabic and so reads right to left as a whole, though it holds Latin words and an
    // emoji that takes two QChars.
    const QString mixed = QString::fromUtf8("مكتب أحمد 💻 Ahmed's Desk");
    const QString latin = "Travel Laptop of the design team";
    // "Workstation " has 12 characters; 17 of them make 204, cut to exactly 200.
    const QString long200 = QString("Workstation ").repeated(17).left(200);
    using Mode = Ruvane::LineBreakMode;
    struct Case {
        QString name;
        double width;
        Mode mode;
        bool rightToLeft;
        bool cut;
    };
    // The mixed name appears cut and whole in both modes, at 120 and 400 for the tail and 150 and
    // 900 for the middle. The Hebrew name at 40 tests that a letter survives when there is hardly
    // any room.
    const std::vector<Case> cases = {
        {latin, 120, Mode::truncatingTail, false, true},   {hebrew, 150, Mode::truncatingTail, true, true},
        {arabic, 150, Mode::truncatingTail, true, true},   {mixed, 120, Mode::truncatingTail, true, true},
        {mixed, 400, Mode::truncatingTail, true, false},   {long200, 300, Mode::truncatingTail, false, true},
        {hebrew, 40, Mode::truncatingTail, true, true},    {mixed, 150, Mode::truncatingMiddle, true, true},
        {mixed, 900, Mode::truncatingMiddle, true, false}, {long200, 232, Mode::truncatingMiddle, false, true},
    };
    const QFont font = appFont(15, QFont::DemiBold);
    // Measures a text with no width set and clipping instead of truncation. It must use the same
    // font as the cases, or its widths could not be compared with theirs.
    const auto naturalWidth = [&](const QString& text) {
        Ruvane::TextLayoutOptions options;
        options.lineBreakMode = Mode::clipping;
        options.defaultFont = font;
        return Ruvane::TextLayout(Ruvane::AttributedString(text), options).usedSize().width;
    };
    const QChar ellipsis(0x2026);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.left(30).toStdString() + " in " + std::to_string(int(c.width)));
        Ruvane::TextLayoutOptions options;
        options.width = c.width;
        options.maximumNumberOfLines = 1;
        options.lineBreakMode = c.mode;
        options.defaultFont = font;
        const Ruvane::TextLayout layout(Ruvane::AttributedString(c.name), options);
        const QString shown = layout.text();
        EXPECT_EQ(layout.lineCount(), 1);
        EXPECT_LE(layout.usedSize().width, c.width);
        if (!c.cut) {
            EXPECT_EQ(shown, c.name);
            continue;
        }
        const qsizetype at = shown.indexOf(ellipsis);
        // Without an ellipsis the index is -1, and left(-1) returns the whole string, so the
        // checks on head and tail would pass for the wrong reason.
        ASSERT_GE(at, 0) << shown.toStdString();
        // Split in reading order, not by place on screen: the head is the start of the name even
        // where it is drawn on the right.
        const QString head = shown.left(at);
        const QString tail = shown.mid(at + 1);
        EXPECT_TRUE(c.name.startsWith(head));
        EXPECT_TRUE(c.name.endsWith(tail));
        EXPECT_FALSE(head.trimmed().isEmpty()) << "at least one letter of the name";
        if (c.mode == Mode::truncatingTail) {
            EXPECT_TRUE(tail.isEmpty());
            // As much as fits: one more character would not.
            EXPECT_GT(naturalWidth(c.name.left(head.size() + 1) + ellipsis), c.width);
            // The ellipsis ends the line in the name's reading order.
            const QRectF mark = layout.boundingRect(int(at), 1);
            // Compared with every kept letter, because in mixed text the neighbour in the string
            // need not be the neighbour on screen. Half a unit is allowed for rounding.
            for (int i = 0; i < at; ++i) {
                const QRectF letter = layout.boundingRect(i, 1);
                if (c.rightToLeft)
                    EXPECT_LE(mark.left(), letter.left() + 0.5) << i;
                else
                    EXPECT_GE(mark.right(), letter.right() - 0.5) << i;
            }
        } else {
            EXPECT_FALSE(tail.trimmed().isEmpty());
            // The cut is near the middle: 10 characters before and 12 after pass, 10 and 13 do
            // not.
            EXPECT_LE(std::abs(head.size() - tail.size()), 2);
        }
    }
}

// With room for two lines a long name wraps and its second line ends in an ellipsis; a short one stays whole.
TEST(CustomLabel, ATwoLineNameEndsInAnEllipsisWhenItGoesOn) {
    // Both names need two lines at this width, so wrapping alone must not bring an ellipsis; the
    // flag says which one goes on beyond the second line.
    for (const auto& [name, cut] : {std::pair{QString("Adobe Photoshop Lightroom Classic Professional Edition"), true},
                                    std::pair{QString("Visual Studio Code"), false}}) {
        SCOPED_TRACE(name.toStdString());
        Ruvane::TextLayoutOptions options;
        options.width = 84;
        options.maximumNumberOfLines = 2;
        options.lineBreakMode = Ruvane::LineBreakMode::truncatingTail;
        options.defaultFont = appFont(13);
        const Ruvane::TextLayout layout(Ruvane::AttributedString(name), options);
        EXPECT_EQ(layout.lineCount(), 2);
        EXPECT_LE(layout.usedSize().width, 84);
        // Compared with the flag, so a missing ellipsis and an unwanted one both fail.
        EXPECT_EQ(layout.text().endsWith(QChar(0x2026)), cut) << layout.text().toStdString();
        if (cut)
            EXPECT_TRUE(name.startsWith(layout.text().chopped(1).trimmed()));
        else
            EXPECT_EQ(layout.text(), name);
    }
}
