#include "platform/data/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/Error.h"

namespace data {
namespace {

constexpr long long kMillisecondsPerDay = 86'400'000;
constexpr std::chrono::sys_days kEpoch = std::chrono::year{1899} / std::chrono::December / 30;

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

TDateTime encodeDate(int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || !date.ok()) {
        throw platform::Error(u"Invalid argument to date encode");
    }
    return TDateTime(static_cast<double>((std::chrono::sys_days{date} - kEpoch).count()));
}

TDateTime encodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw platform::Error(u"Invalid argument to time encode");
    }
    const long long ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    return TDateTime(static_cast<double>(ms) / kMillisecondsPerDay);
}

TDateTime encodeDateTime(const DateTimeParts& parts) {
    const double date = encodeDate(parts.year, parts.month, parts.day).value;
    const double time = encodeTime(parts.hour, parts.minute, parts.second, parts.millisecond).value;
    // Before the epoch the time of day still runs forwards from midnight, so it moves the value towards zero.
    return TDateTime(date < 0 ? date - time : date + time);
}

DateTimeParts decodeDateTime(TDateTime value) {
    double whole = 0;
    const double fraction = std::modf(value.value, &whole);
    auto days = static_cast<long long>(whole);
    long long ms = std::llround(std::fabs(fraction) * kMillisecondsPerDay);
    if (ms >= kMillisecondsPerDay) {  // rounding reached the next midnight
        ms -= kMillisecondsPerDay;
        days += value.value < 0 ? -1 : 1;
    }
    const std::chrono::year_month_day date{kEpoch + std::chrono::days{days}};
    DateTimeParts parts;
    parts.year = static_cast<int>(date.year());
    parts.month = static_cast<int>(static_cast<unsigned>(date.month()));
    parts.day = static_cast<int>(static_cast<unsigned>(date.day()));
    parts.hour = static_cast<int>(ms / 3'600'000);
    parts.minute = static_cast<int>(ms / 60'000 % 60);
    parts.second = static_cast<int>(ms / 1000 % 60);
    parts.millisecond = static_cast<int>(ms % 1000);
    return parts;
}

platform::UString dateTimeToText(TDateTime value) {
    const DateTimeParts p = decodeDateTime(value);
    char buffer[40];
    if (p.hour == 0 && p.minute == 0 && p.second == 0 && p.millisecond == 0) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.year, p.month, p.day);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                      p.second);
    }
    return platform::fromUtf8(buffer);
}

TDateTime textToDateTime(platform::UStringView text) {
    const platform::UString trimmed = platform::trimmed(text);
    const auto invalid = [&] {
        return platform::Error(u"'" + platform::UString(text) + u"' is not a valid date and time");
    };
    std::size_t at = 0;
    // Reads exactly `width` digits, or fails.
    const auto number = [&](std::size_t width) {
        if (at + width > trimmed.size()) throw invalid();
        int result = 0;
        for (std::size_t i = 0; i < width; ++i) {
            if (!isDigit(trimmed[at + i])) throw invalid();
            result = result * 10 + (trimmed[at + i] - u'0');
        }
        at += width;
        return result;
    };
    const auto expect = [&](char16_t c) {
        if (at >= trimmed.size() || trimmed[at] != c) throw invalid();
        ++at;
    };

    DateTimeParts parts;
    parts.year = number(4);
    expect(u'-');
    parts.month = number(2);
    expect(u'-');
    parts.day = number(2);
    if (at < trimmed.size()) {
        if (trimmed[at] != u' ' && trimmed[at] != u'T') throw invalid();
        ++at;
        parts.hour = number(2);
        expect(u':');
        parts.minute = number(2);
        if (at < trimmed.size()) {
            expect(u':');
            parts.second = number(2);
            if (at < trimmed.size()) {
                expect(u'.');
                const std::size_t first = at;
                int scale = 100;
                for (; at < trimmed.size() && isDigit(trimmed[at]); ++at, scale /= 10) {
                    parts.millisecond += (trimmed[at] - u'0') * scale;  // digits past the millisecond add nothing
                }
                if (at == first || at != trimmed.size()) throw invalid();
            }
        }
    }
    try {
        return encodeDateTime(parts);
    } catch (const platform::Error&) {
        throw invalid();
    }
}

}  // namespace data
