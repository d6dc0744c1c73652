#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <string>

class MyLabel;
class QWidget;

// Small builders the remote-help views share.
namespace RemoteHelpViewKit {

[[nodiscard]] MyLabel* label(QWidget* parent, const QFont& font, const QColor& colour, const QString& text);
[[nodiscard]] MyLabel* label(QWidget* parent, const QFont& font, const QColor& colour, const std::string& text);
// Gives a view its own size at a point.
void place(QWidget* view, int x, int y);
[[nodiscard]] QSize size(const QWidget* view);

} // namespace RemoteHelpViewKit
