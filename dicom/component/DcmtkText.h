// Texts between the program (UTF-16) and DCMTK (bytes): attribute values in a data set's character set, file names,
// AE titles, and DCMTK's conditions as error texts.
#pragma once

#include <string>
#include <string_view>

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcitem.h"
#include "dcmtk/ofstd/ofcond.h"
#include "dcmtk/ofstd/offname.h"
#include "platform/Text.h"

namespace dicom::component {

// How a data set's strings are stored, by its Specific Character Set (0008,0005): "ISO_IR 192" is UTF-8; every other
// set, and none, is read as Latin-1 (ISO_IR 100), the set Swedish clinics' modalities write. The other single-byte
// sets differ from it only in letters a Swedish site does not meet.
enum class StringCoding { Latin1, Utf8 };

StringCoding codingOf(DcmItem& item);
platform::UString decodeString(std::string_view bytes, StringCoding coding);
// Latin-1 writes '?' for a character it cannot hold.
std::string encodeString(platform::UStringView text, StringCoding coding);

// Before a value is written into `item`: a text outside ASCII in a data set without a character set makes it
// declare one ("ISO_IR 100" when the text fits Latin-1, else "ISO_IR 192"), so that the bytes mean what was written.
void declareCodingFor(DcmItem& item, platform::UStringView text);

// A file name for DCMTK: UTF-16 on Windows (DCMTK is built with wide file names there), UTF-8 elsewhere.
OFFilename fileNameOf(const platform::UString& path);

// AE titles and addresses are ASCII; anything else, an empty title or one longer than DICOM's 16 characters is an
// error naming `what`.
std::string asciiOf(platform::UStringView text, std::u16string_view what);
std::string aeTitleOf(platform::UStringView title, std::u16string_view what);

// "(gggg,eeee)" in upper-case hexadecimal.
platform::UString tagText(const DcmTagKey& key);
// "status 0xA700 (Refused: Out of resources)": a DIMSE status and DCMTK's description of it.
platform::UString dimseStatusText(unsigned status, const char* description);
// DCMTK's text of a condition.
platform::UString conditionText(const OFCondition& condition);

}  // namespace dicom::component
