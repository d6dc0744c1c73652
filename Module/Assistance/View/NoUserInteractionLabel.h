#pragma once

#include "Common/UI/CustomLabel.h"

// A label that lets every click through to what lies beneath it: the field under a placeholder, the button under
// a title.
class NoUserInteractionLabel final : public CustomLabel {
public:
    explicit NoUserInteractionLabel(QWidget* parent = nullptr);
};
