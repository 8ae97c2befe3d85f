#include "app/UnexpectedError.h"

#include "toolbox/ErrorText.h"
#include "toolbox/MessageBoxes.h"

namespace app {

UString unexpectedErrorText(std::exception_ptr failure) {
    const UString lead = u"Ett oväntat fel inträffade!\r\r";
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const std::exception& error) {
        return lead + toolbox::errorText(error);
    } catch (...) {
        return lead + u"Okänt fel";
    }
}

void showUnexpectedError(std::exception_ptr failure) {
    toolbox::MVShowError(unexpectedErrorText(std::move(failure)));
}

int runWithLastResort(const std::function<int()>& program) {
    try {
        return program();
    } catch (...) {
        try {
            showUnexpectedError(std::current_exception());
        } catch (...) {
            // Not even the box could be shown; the exit code is all that is left to tell of the failure.
        }
        return kUnexpectedErrorExitCode;
    }
}

}  // namespace app
