// The program's last resort: a failure that nothing closer to it handled is shown to the user, instead of the
// program ending without a word or going on as if nothing had happened.
#pragma once

#include <exception>
#include <functional>

#include "platform/Text.h"

namespace app {

using platform::UString;

// The exit code of a run ended by a failure that escaped the entry: the code the platform's runtime has always
// ended such a program with, and neither 0 (a normal end) nor 1 (the self-update's restart).
constexpr int kUnexpectedErrorExitCode = 217;

// "Ett oväntat fel inträffade!", two carriage returns and the failure's message; "Okänt fel" stands for the message
// of a thrown object that is no standard exception.
UString unexpectedErrorText(std::exception_ptr failure);

// Shows unexpectedErrorText in the toolbox's error box. The entry makes it the application's last resort for the
// handlers the message loop runs, which go on after it.
void showUnexpectedError(std::exception_ptr failure);

// Runs `program` and answers its exit code. A failure that escapes it is shown, and the answer is then
// kUnexpectedErrorExitCode.
int runWithLastResort(const std::function<int()>& program);

}  // namespace app
