/*
 * Builds a row of three fixed-size key caps joined by plus signs and followed by a localized text.
 * The row is built once in the constructor and handles no input.
 */
#include "Module/FloatingBall/View/TopMenu/GameModelPromptView.h"

#include "Extension/AppFont.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

QLabel* keyCap(QWidget* parent, const QString& text, int width) {
    auto* cap = new QLabel(text, parent);
    cap->setFont(appFont(12));
    cap->setAlignment(Qt::AlignCenter);
    cap->setFixedSize(width, 18);
    // HexArgb keeps the colours' alpha in the style sheet; the default form of name() would drop
    // it and draw translucent colours as opaque.
    cap->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 4px; }")
                           .arg(Colors::color_game_model_prompt_text.color().name(QColor::HexArgb),
                                Colors::color_game_model_prompt_bg.color().name(QColor::HexArgb),
                                Colors::color_game_model_prompt_border.color().name(QColor::HexArgb)));
    return cap;
}

QLabel* plain(QWidget* parent, const QString& text, int size) {
    auto* made = new QLabel(text, parent);
    // Shows the text as it is, with no rich-text detection.
    made->setTextFormat(Qt::PlainText);
    made->setFont(appFont(size));
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, Colors::color_game_model_prompt_text.color());
    made->setPalette(palette);
    return made;
}

} // namespace

GameModelPromptView::GameModelPromptView(QWidget* parent)
    : BaseView(parent),
      textLabel_(plain(this, QString::fromStdString(LocalizedTable::text("choose.device.exitGameMouse")), 13)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(keyCap(this, QStringLiteral("Ctrl"), 29));
    row->addWidget(plain(this, QStringLiteral("+"), 14));
    row->addWidget(keyCap(this, QStringLiteral("Opt"), 26));
    row->addWidget(plain(this, QStringLiteral("+"), 14));
    row->addWidget(keyCap(this, QStringLiteral("Enter"), 38));
    // Adds to the row's spacing of 4, so the text starts 6 after the last cap.
    row->addSpacing(2);
    row->addWidget(textLabel_);
}

// Returns only the localized text, without the key names, which are separate labels.
QString GameModelPromptView::text() const {
    return textLabel_->text();
}
