#include "Module/Home/View/RemoteHelp/RemoteHelpViewKit.h"

#include "Common/UI/MyLabel.h"

namespace RemoteHelpViewKit {

MyLabel* label(QWidget* parent, const QFont& font, const QColor& colour, const QString& text) {
    auto* made = new MyLabel(parent);
    made->setTextFont(font);
    made->setTextColor(colour);
    made->setStringValue(text);
    return made;
}

MyLabel* label(QWidget* parent, const QFont& font, const QColor& colour, const std::string& text) {
    return label(parent, font, colour, QString::fromStdString(text));
}

void place(QWidget* view, int x, int y) {
    view->setGeometry(QRect(QPoint(x, y), size(view)));
}

QSize size(const QWidget* view) {
    const QSize hint = view->sizeHint();
    // A label's hint remembers the height of its last width; its one-line width gives the height it needs now.
    return {hint.width(), view->hasHeightForWidth() ? view->heightForWidth(hint.width()) : hint.height()};
}

} // namespace RemoteHelpViewKit
