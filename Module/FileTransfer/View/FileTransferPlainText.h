#pragma once

#include <QString>
#include <QTextDocument>

// A tooltip that shows the text as written. Qt reads any tooltip that looks like markup as rich text (and would
// load the images it names), so such a text goes in escaped, its spaces kept.
[[nodiscard]] inline QString fileTransferPlainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    return "<p style=\"white-space:pre\">" + text.toHtmlEscaped() + "</p>";
}
