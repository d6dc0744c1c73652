#pragma once

namespace Morvith {

// Only decides whether upload requests are logged: verbose and info do, warning and error do not.
enum class DebugLevel { verbose, info, warning, error };

} // namespace Morvith
