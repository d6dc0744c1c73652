#pragma once

class QWidget;
namespace Ruvane {
class MacButton;
}

// The round close button under the card of a small pop-up (about box, mobile code): image only, three looks.
[[nodiscard]] Ruvane::MacButton* makeBottomCloseButton(QWidget* parent);
