#include "app/FloaterSettings.h"

#include <cstdlib>
#include <string>

#include "toolbox/RegistryStore.h"

namespace app {

std::optional<bool> parseYesNo(const UString& text) {
    if (platform::sameText(text, u"True")) return true;
    if (platform::sameText(text, u"False")) return false;
    if (text.empty()) return std::nullopt;
    // Numbers as the platform reads them, fractions included ("0.0" is no, "2" is yes).
    const std::string narrow = platform::toUtf8(text);
    char* end = nullptr;
    const double value = std::strtod(narrow.c_str(), &end);
    if (end == narrow.c_str() || *end != '\0') return std::nullopt;
    return value != 0.0;
}

bool readFloaterYesNo(const UString& name, bool defaultValue) {
    const UString stored = toolbox::MVReadFromRegistry(settings::kFloaterSection, name);
    return parseYesNo(stored).value_or(defaultValue);
}

void writeFloaterYesNo(const UString& name, bool value) {
    toolbox::MVWriteToRegistry(settings::kFloaterSection, name, value ? u"-1" : u"0");
}

}  // namespace app
