#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// A sheet of a window: a frameless dialog hanging centred from the bottom of the window's title area, going where
// the window goes. While it shows, the window takes no input of its own but a drag, which moves the window and the
// sheet with it, and the sheet keeps the keyboard: a click on the window gives it back to the sheet. The toolkit's
// window modality is not used: it would refuse that drag too. A sheet is never minimised apart from its window.
namespace SheetAttachment {

// What a shown sheet keeps from the user: its own window, or every window of the program (a question the program
// cannot go on without). A sheet that holds the program stays on the screen with its window: neither is minimised
// while it shows, and a press on another window of the program brings them to the front.
enum class Hold { window, program };

// The height of the title area sheets hang from, unless the window names its own (setTitleAreaHeight).
inline constexpr int kTitleAreaHeight = 48;

// Attaches `sheet`, a top-level dialog, to the window of `owner` and shows it.
void attach(QWidget* sheet, QWidget* owner, Hold hold = Hold::window);
// The sheet shown on that window, if any.
[[nodiscard]] QWidget* shownSheet(const QWidget* window);
void setTitleAreaHeight(QWidget* window, int height);
// Lets the sheet give up height, down to `minimumHeight`, where its window leaves it less than its own under the
// title area on the window's screen: a sheet that lays its content out again and keeps its buttons at its foot.
// `height` is the sheet's own height, which it takes back wherever there is room for it.
void setShrinksToScreen(QWidget* sheet, int height, int minimumHeight);

// The height such a sheet takes, hanging at `top` on a screen with that area.
[[nodiscard]] int fittedHeight(int height, int minimumHeight, int top, const QRect& screen);

// Where a sheet of that size hangs on a window with that content rectangle: under its title area, centred and kept
// across within the screen's area, never above the area's top.
[[nodiscard]] QPoint placement(const QRect& window, QSize sheet, int titleAreaHeight, const QRect& screen);

} // namespace SheetAttachment
