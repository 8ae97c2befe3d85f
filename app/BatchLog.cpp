#include "app/BatchLog.h"

#include <ctime>

#include "platform/Error.h"
#include "platform/Platform.h"

namespace app {

namespace {

UString twoDigits(int value) {
    return (value < 10 ? u"0" : u"") + platform::intToText(value);
}

}  // namespace

UString batchLogHeader(const data::DateTimeParts& started) {
    return u"Kalvex to Tessel32 update started at " + platform::intToText(started.year) + u"-" +
           twoDigits(started.month) + u"-" + twoDigits(started.day) + u" " + twoDigits(started.hour) + u":" +
           twoDigits(started.minute) + u":" + twoDigits(started.second);
}

data::DateTimeParts localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    data::DateTimeParts parts;
    parts.year = local.tm_year + 1900;
    parts.month = local.tm_mon + 1;
    parts.day = local.tm_mday;
    parts.hour = local.tm_hour;
    parts.minute = local.tm_min;
    parts.second = local.tm_sec;
    return parts;
}

std::string batchLogBytes(const std::vector<UString>& lines) {
    std::string bytes;
    for (const UString& line : lines) {
        bytes += platform::toCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

void saveBatchLog(const UString& path, const std::vector<UString>& lines) {
    if (!platform::fileSystem().writeFile(path, batchLogBytes(lines))) {
        throw platform::Error(u"Cannot create file \"" + path + u"\"");
    }
}

}  // namespace app
