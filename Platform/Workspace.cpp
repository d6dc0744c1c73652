#include "Platform/Workspace.h"

Error WorkspaceError::make(Code code, std::string description) {
    return Error(std::string(domain), code, std::move(description));
}
