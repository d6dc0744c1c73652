#pragma once

#include "Common/UI/CommonNumberFormatter.h"

// A code box's formatter: nothing or one decimal digit.
class CodeInputFormatter final : public CommonNumberFormatter {
public:
    using CommonNumberFormatter::CommonNumberFormatter;

    State validate(QString& input, int& position) const override;
};
