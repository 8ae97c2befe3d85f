// The exception every layer raises for a failure it does not handle itself; its text is what the user may be shown.
#pragma once

#include <stdexcept>

#include "platform/Text.h"

namespace platform {

class Error : public std::runtime_error {
public:
    explicit Error(UString message) : std::runtime_error(toUtf8(message)), message_(std::move(message)) {}
    const UString& message() const { return message_; }

private:
    UString message_;
};

// An operation called on a base object that leaves it to its subclasses (the component library's EAbstractError).
class AbstractError : public Error {
public:
    AbstractError() : Error(u"Abstract Error") {}
};

}  // namespace platform
