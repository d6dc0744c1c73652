#pragma once

#include "Extension/RawEnum.h"

#include <array>

enum class LanguageType { simplifiedChinese, english, notSet };

template <> struct RawValues<LanguageType> {
    static constexpr auto cases = std::to_array<RawCase<LanguageType>>({
        {LanguageType::simplifiedChinese, "简体中文"},
        {LanguageType::english, "English"},
        {LanguageType::notSet, "notSet"},
    });
};
