#include "Platform/Error.h"

Error::Error(std::string domain, int code, std::string description)
    : domain_(std::move(domain)), code_(code), description_(std::move(description)) {}

Error& Error::setUnderlying(const Error& error) {
    underlying_ = std::make_shared<const Error>(error);
    return *this;
}

Error PromiseError::make(Code code) {
    switch (code) {
    case timedOut:
        return Error(std::string(domain), code, "The operation timed out.");
    case abandoned:
        return Error(std::string(domain), code, "The operation ended without a result.");
    case cancelled:
        return Error(std::string(domain), code, "The operation was cancelled.");
    }
    return Error(std::string(domain), code, "Unknown promise error.");
}
