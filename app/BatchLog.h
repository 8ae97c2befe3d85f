// The batch update's log: its header lines, the bytes of its lines in the file "Kalvex2Ts32-logg.txt", and saving
// the whole list there.
#pragma once

#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/data/DateTime.h"

namespace app {

using platform::UString;

constexpr char16_t kBatchLogFileName[] = u"Kalvex2Ts32-logg.txt";

// "Kalvex to Tessel32 update started at " and the start as "yyyy-mm-dd hh:nn:ss". Windows would use the user's
// own date and time format here; the floater's clinics run the Swedish one, which is this, and a fixed format
// keeps the log readable by the same eyes whatever the machine's settings.
UString batchLogHeader(const data::DateTimeParts& started);

// The bytes of one line of the log file: the line in Windows-1252, the system's 8-bit code page, ended by a
// carriage return and a line feed. Carriage returns inside a line (the import's error lines hold two) stay as they
// are. The file has no byte-order mark, so the file is these bytes line after line, the last line ended too.
std::string batchLogLine(const UString& line);
std::string batchLogBytes(const std::vector<UString>& lines);

// Writes the lines to `path`, replacing a file that is there. Raises platform::Error
// "Cannot create file \"<path>\"" when the file cannot be written.
void saveBatchLog(const UString& path, const std::vector<UString>& lines);

}  // namespace app
