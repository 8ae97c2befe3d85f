#include "app/CurrentTime.h"

#include "platform/Platform.h"

namespace app {

data::TDateTime currentDateTime() {
    const platform::LocalTime now = platform::systemInfo().localTime();
    return data::encodeDateTime(
        data::DateTimeParts{now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond});
}

}  // namespace app
