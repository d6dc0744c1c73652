#pragma once

#include <gtest/gtest.h>

#include <string>

// Parameterised test names read as the case's own name rather than a dump of its bytes.
template <class Case> std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}
