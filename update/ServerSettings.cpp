#include "update/ServerSettings.h"

#include <memory>

#include "platform/Error.h"
#include "platform/Platform.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/ui/Widgetset.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/QueryHelpers.h"
#include "toolbox/TextHelpers.h"

namespace update {

namespace {

constexpr char16_t kInputCaption[] = u"Välj uppdateringsserver";

UString serverRowSql() {
    return u"SELECT * FROM FIELDCOUNTERS WHERE TABLENAME = '" + UString(kServerRowKey) + u"'";
}

// The input box keeps the value it was given when the user cancels it.
UString askFor(const UString& prompt, UString value) {
    platform::widgetset().showInputQuery(kInputCaption, prompt, value);
    return value;
}

void askAndStoreServerRow(data::Query& query) {
    // Another program may have stored the row since it was read.
    if (query.RecordCount() > 0) {
        query.Edit();
    } else {
        query.Append();
        query.FieldByName(u"TABLENAME").SetAsString(kServerRowKey);
    }
    data::Field& server = query.FieldByName(u"FIELDNAME");
    data::Field& counter = query.FieldByName(u"COUNTER");
    server.SetAsString(askFor(u"Ange uppdateringsserverns IP-adress eller namn:", server.AsString()));
    const long long stored = counter.IsNull() ? 0 : counter.AsLargeInt();
    const UString port =
        askFor(u"Ange uppdateringsserverns port:", platform::intToText(stored == 0 ? kDefaultServerPort : stored));
    counter.SetAsInteger(platform::parseInt(port).value_or(kDefaultServerPort));
    query.Post();
}

// The port a stored COUNTER stands for. One that no connection can be made to (negative, above 65535) is kept as
// an impossible port, so that opening the socket reports it as it reports any other wrong address.
int portOf(const data::Field& counter) {
    const long long stored = counter.IsNull() ? 0 : counter.AsLargeInt();
    if (stored == 0) return kDefaultServerPort;
    return stored >= 1 && stored <= 65535 ? static_cast<int>(stored) : -1;
}

void applyServerRow(data::Query& query, platform::ClientSocket& socket) {
    const UString server = query.FieldByName(u"FIELDNAME").AsString();
    const int port = portOf(query.FieldByName(u"COUNTER"));
    socket.close();
    // An address is used as it is, so that no name lookup happens.
    if (toolbox::MVIsIPAddress(server)) {
        socket.address = server;
        socket.host.clear();
    } else {
        socket.host = server;
        socket.address.clear();
    }
    socket.port = port;
}

void loadServerSettings(platform::ClientSocket& socket) {
    // MVOpenQuery shows why a query could not be opened; there is nothing more to say then.
    std::unique_ptr<data::Query> query = toolbox::MVOpenQuery(serverRowSql(), false);
    if (!query) return;
    if (query->RecordCount() == 0) {
        query = toolbox::MVOpenQuery(serverRowSql(), true);
        if (!query) return;
        askAndStoreServerRow(*query);
    }
    applyServerRow(*query, socket);
    data::Connection* connection = query->connection();
    if (connection->InTransaction()) connection->CommitTrans();
    query->Close();
    connection->BeginTrans();
}

}  // namespace

void MVLoadServerSettings(platform::ClientSocket& socket) {
    try {
        loadServerSettings(socket);
    } catch (const platform::Error& error) {
        toolbox::MVShowError(u"Det gick inte att läsa in uppgifterna om uppdateringsservern!\r\r" + error.message());
    }
}

}  // namespace update
