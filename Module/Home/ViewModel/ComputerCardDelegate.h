#pragma once

namespace Ruvane {
class MacButton;
}

// Told when a card's more button was clicked; the page opens or closes the card menu at that button.
class ComputerCardDelegate {
public:
    virtual ~ComputerCardDelegate() = default;
    // `item` is the card's place in the grid (one section).
    virtual void didClickMoreButton(Ruvane::MacButton* sender, int item) = 0;
};
