/*
 * Builds the three update requests as Windows-1252 bytes that share one framing. For example,
 * computer PC1 gives "¤GETSERVERVERSION:PC1:0:GETSERVERVERSION¤".
 */
#include "update/UpdateRequests.h"

#include "toolbox/RemoteSession.h"

namespace update {

namespace {

constexpr char16_t kProductNumber[] = u"0";

// "¤<name>:" + fields + ":<name>¤"
std::string request(const UString& name, const UString& fields) {
    // The product number goes after the fields and before the closing name, which the pattern
    // above leaves out.
    return platform::toCp1252(u"¤" + name + u":" + fields + u":" + kProductNumber + u":" + name + u"¤");
}

}  // namespace

std::string serverVersionRequest() {
    return request(u"GETSERVERVERSION", toolbox::MVGetClientComputerName());
}

std::string newVersionRequest(const UString& fileName) {
    return request(u"GETNEWVERSION", fileName + u":" + toolbox::MVGetClientComputerName());
}

std::string newClientRequest(const UString& fileName) {
    return request(u"GETNEWCLIENT", fileName + u":" + toolbox::MVGetClientComputerName());
}

}  // namespace update
