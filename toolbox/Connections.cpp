#include "toolbox/Connections.h"

#include <stdexcept>

#include "platform/Platform.h"
#include "toolbox/DataProviderFiles.h"
#include "toolbox/ErrorText.h"
#include "toolbox/FileListing.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/ToolboxPaths.h"
#include "toolbox/Udataproviders.h"
#include "toolbox/UserTableCredentials.h"

namespace toolbox {

namespace {

struct RecordDatabase {
    UString dataProviderFile;
    UString connectionString;
    TDBConnection parts;
};

RecordDatabase& record() {
    static RecordDatabase state;
    return state;
}

// The message when a DataProvider file is missing; `kind` is "DataProvider" or "KalvexDataProvider".
UString missingFileMessage(const UString& kind, const UString& path) {
    return u"Kunde inte hitta den angivna " + kind + u"-filen \"" + path +
           u"\"!\rKontrollera att filen finns i den aktuella katalogen och försök igen!\r\r"
           u"Välj databasanslutning i nästa dialog";
}

// Finds the record database's DataProvider file when the one named does not exist: in the data-links folder, as
// the only data-link file there (which then becomes the stored default), or by the user's choice.
void locateRecordDataProviderFile() {
    UString& file = MVDataProviderFile();
    if (!dataProviderFileExists(file) && dataProviderFileExists(MVDataLinksFolder() + file)) {
        file = MVDataLinksFolder() + file;
    }
    if (!dataProviderFileExists(file)) {
        const std::vector<UString> found = MVFindFiles(MVDataLinksFolder(), u"*.udl");
        if (found.size() == 1) {
            file = found.front();
            MVWriteToRegistry(u"DataProvider", u"DefaultDataProvider", file);
        }
    }
    if (!dataProviderFileExists(file)) {
        MVShowError(missingFileMessage(u"DataProvider", file));
        const UString chosen = MVChooseDataProvider(u"DefaultDataProvider");
        file = MVDataLinksFolder() + chosen;
    }
}

// Completes the record database's string with its credentials, unless it asks for Windows authentication, in
// which case it stays exactly as the file gave it.
void completeCredentials(const UString& userName, const UString& password) {
    UString& connectionString = MVConnectionString();
    TDBConnection& parts = MVDBConnection();
    readConnectionParts(connectionString, parts);
    if (asksForWindowsAuthentication(connectionString)) return;

    if (platform::trimmed(parts.Username).empty() || platform::trimmed(parts.Password).empty()) {
        readUserTableCredentials(MVGetConnectionValue(connectionString, u"Provider=", u";"), parts, userName, password);
    }
    // Each value goes back into its own pair, quoted where it would otherwise read differently; the file's own
    // values, written back unchanged, leave the string as the file gave it.
    MVSetConnectionValue(connectionString, u"Persist Security Info=", u";", u"True");
    MVSetConnectionValue(connectionString, u"Initial Catalog=", u";", parts.Databasename);
    MVSetConnectionValue(connectionString, u"Data Source=", u";", parts.ServerName);
    MVSetConnectionValue(connectionString, u"User ID=", u";", parts.Username);
    MVSetConnectionValue(connectionString, u"Password=", u";", parts.Password);
}

}  // namespace

UString& MVDataProviderFile() {
    return record().dataProviderFile;
}

UString& MVConnectionString() {
    return record().connectionString;
}

TDBConnection& MVDBConnection() {
    return record().parts;
}

bool MVPrepareConnectionString(const UString& userName, const UString& password) {
    try {
        if (platform::upperCase(MVConnectionString()).find(u"PROVIDER=") == UString::npos) {
            locateRecordDataProviderFile();
            MVConnectionString() = providerConnectionString(MVDataProviderFile());
        }
        completeCredentials(userName, password);
        return true;
    } catch (const std::runtime_error& error) {
        // Failures of the program's environment; faults of the program itself (logic errors) are not hidden here.
        MVShowError(u"Det gick inte att hämta användarnamn och lösenord till databasen!\r\r" + errorText(error));
        return false;
    }
}

UString MVChooseDataProvider(const UString& settingName) {
    UString result = fileNamePart(MVDataProviderFile());
    TfrmDataProviders dialog;
    dialog.create();
    dialog.IniTextPosision = settingName;
    const ShownDataProvidersDialog shown(dialog);
    if (dialog.showModal() == ui::ModalResult::Ok) {
        const int selected = dialog.ListBox1.itemIndex();
        if (selected >= 0) result = dialog.ListBox1.items()[static_cast<std::size_t>(selected)];
    }
    return result;
}

void MVOpenKalvexDataProvider(UString& KalvexGlobUDL, UString& KalvexGlobConnectionString,
                              TDBConnection& KalvexDBConnection) {
    KalvexGlobConnectionString.clear();
    KalvexGlobUDL = dataProviderFileOf(MVReadFromRegistry(u"DataProvider", u"KalvexDataProvider"));
    if (dataProviderFileExists(KalvexGlobUDL)) {
        KalvexGlobConnectionString = providerConnectionString(KalvexGlobUDL);
    } else {
        MVShowError(missingFileMessage(u"KalvexDataProvider", KalvexGlobUDL));
        KalvexGlobUDL = MVDataLinksFolder() + MVChooseDataProvider(u"KalvexDataProvider");
        KalvexGlobConnectionString = providerConnectionString(KalvexGlobUDL);
    }
    MVSetConnectionValue(KalvexGlobConnectionString, u"Persist Security Info=", u";", u"True");
    readConnectionParts(KalvexGlobConnectionString, KalvexDBConnection);
}

}  // namespace toolbox
