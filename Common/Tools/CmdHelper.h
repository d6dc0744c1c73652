#pragma once

#include "Platform/Error.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Runs an external program and hands back what it printed. The arguments go to the program as they are: no
// shell reads them unless the program is a shell given "-c".
class CmdHelper final {
public:
    CmdHelper() = delete;

    struct Output {
        // Standard output as UTF-8 (empty when it is not), white space and line ends removed at both ends.
        std::string text;
        // The program's exit code; 128 plus the signal number when a signal ended it.
        int exitStatus = 0;
    };

    // The errors of a command that ran but printed only to its error output.
    struct CmdError {
        static constexpr std::string_view domain = "CmdHelper.CmdError";
        enum Code : int {
            execCmdError = 1,
            makeAppleScriptError = 2,
        };
        // The payload of an execCmdError.
        struct Details {
            std::string errorOutput;
            int exitStatus = 0;
        };
        // The error with its description ("命令执行错误:" or "生成appleScript错误 script:" and the text). The
        // description is written to the log as the error is made.
        [[nodiscard]] static Error make(Code code, const std::string& text);
    };

    // The domain of a program that could not be started; the code is the system's errno.
    static constexpr std::string_view launchErrorDomain = "POSIX";

    // Blocks until the program has exited. Standard output wins: a program that printed to it succeeds whatever
    // its exit status and error output. One that printed only to its error output fails with execCmdError; one
    // that printed nothing succeeds with the empty text.
    [[nodiscard]] static std::variant<Output, Error> runCommand(const std::string& launchPath,
                                                                const std::vector<std::string>& arguments);

    // The argument list as a bracketed list of double-quoted texts: ["-c", "ls"].
    [[nodiscard]] static std::string describeArguments(const std::vector<std::string>& arguments);
};
