#pragma once

#include "Common/Common/ProductLineType.h"

#include <memory>

namespace Ruvane {
class ViewController;
}

// The first sign-in page of a product line, made with its plain initialiser, to be the root of the start window's
// page stack.
[[nodiscard]] std::shared_ptr<Ruvane::ViewController> makeSignInRootPage(ProductLineType line);
