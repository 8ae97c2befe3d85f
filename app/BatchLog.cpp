#include "app/BatchLog.h"

#include "platform/Error.h"
#include "platform/Platform.h"

namespace app {

namespace {

UString twoDigits(int value) {
    UString text = platform::intToText(value);
    if (text.size() < 2) text.insert(text.begin(), u'0');
    return text;
}

}  // namespace

UString batchLogHeader(const data::DateTimeParts& started) {
    return u"Kalvex to Tessel32 update started at " + platform::intToText(started.year) + u"-" +
           twoDigits(started.month) + u"-" + twoDigits(started.day) + u" " + twoDigits(started.hour) + u":" +
           twoDigits(started.minute) + u":" + twoDigits(started.second);
}

std::string batchLogLine(const UString& line) {
    return platform::toCp1252(line) + "\r\n";
}

std::string batchLogBytes(const std::vector<UString>& lines) {
    std::string bytes;
    for (const UString& line : lines) bytes += batchLogLine(line);
    return bytes;
}

void saveBatchLog(const UString& path, const std::vector<UString>& lines) {
    if (!platform::fileSystem().writeFile(path, batchLogBytes(lines))) {
        throw platform::Error(u"Cannot create file \"" + path + u"\"");
    }
}

}  // namespace app
