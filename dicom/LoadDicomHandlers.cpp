/*
 * Reads DICOMSERVERS and then DICOMDIRS, each ordered by SORTIX and LOPNR, into the
 * multi-handler's list. readTable walks each query's rows, finds or creates a source of the
 * table's class, and hands the row to applyServerRow or applyFolderRow. Whether a global manager
 * already exists decides two things: whether the multi-handler is started fresh, and whether a
 * manager is created at the end. lastServer holds the last server name read, so the error message
 * can name it.
 */
#include "dicom/LoadDicomHandlers.h"

#include <memory>

#include "dicom/ConfigurationRow.h"
#include "dicom/DicomDirHandler.h"
#include "dicom/DicomHandler.h"
#include "dicom/ImageManager.h"
#include "dicom/ImageMultiHandler.h"
#include "platform/Platform.h"
#include "platform/data/Query.h"
#include "toolbox/ErrorText.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/QueryHelpers.h"
#include "toolbox/RegistryStore.h"

namespace dicom {

namespace {

using platform::UString;

// PATIENTIDTYPE values at or above this mark MervantaPACS, and the id type stored is the value
// minus it. For example, 7 gives MervantaPACS with type 2, while 3 gives type 3 without it.
constexpr int kMervantaPacsOffset = 5;

// The handler of a row: the first in the list (servers and folders alike) with the row's name, without regard to
// case, and number.
ImageHandler* findHandler(ImageMultiHandler& multi, const UString& name, std::int32_t number) {
    const UString wanted = platform::upperCase(name);
    for (const std::unique_ptr<ImageHandler>& handler : multi.Handlers()) {
        // Servers and folders are both searched. A folder row with a server's name and number
        // therefore finds the server, and readTable skips it.
        if (platform::upperCase(handler->servernamn) == wanted && handler->uniktnr == number) return handler.get();
    }
    return nullptr;
}

// A row becomes a source when it takes part in counts, fetches or storing.
bool wantsSource(const ConfigurationRow& row) {
    return row.isT(u"AUTOCONNECT") || row.isT(u"INCLUDEINMOVE") || row.isT(u"DOSTORE");
}

void readThumbType(const ConfigurationRow& row, ImageHandler& handler) {
    const UString value = row.text(u"GETONLYTHUMBS");
    // Any value other than F, T or M leaves ThumbType as it was: the default for a new source, or
    // the last value read for an existing one.
    if (value == u"F") handler.ThumbType = ttHelaBilden;
    if (value == u"T") handler.ThumbType = ttEndastThumbnail;
    if (value == u"M") handler.ThumbType = ttEndastInfo;
}

void readSizeLimits(const ConfigurationRow& row, ImageHandler& handler) {
    // An absent column leaves the limit unchanged.
    if (row.has(u"MAXPIXELDATASIZERGB")) handler.MAXPIXELDATASIZERGB = row.integer(u"MAXPIXELDATASIZERGB");
    if (row.has(u"MAXPIXELDATASIZERTG")) handler.MAXPIXELDATASIZERTG = row.integer(u"MAXPIXELDATASIZERTG");
}

// The local title and receive port are per workstation: the registry's per-server value, else its common one (the
// title) or the table's LOCALPORT (the port).
UString localAeOf(const UString& serverName) {
    const UString own = toolbox::MVReadFromRegistry(u"DICOMSettings", u"DICOMLocalAE-" + serverName);
    // The per-server title counts unless the registry read returns "ERROR"; then the common title
    // is read.
    return own != u"ERROR" ? own : toolbox::MVReadFromRegistry(u"DICOMSettings", u"DICOMLocalAE");
}

std::int32_t localPortOf(const UString& serverName, const ConfigurationRow& row) {
    // A per-server value that does not parse as an integer, or is absent, falls back to the row's
    // LOCALPORT.
    const auto own = platform::parseInt(toolbox::MVReadFromRegistry(u"DICOMSettings", u"DICOMLocalPort-" + serverName));
    return own ? *own : row.integer(u"LOCALPORT");
}

void applyServerRow(const ConfigurationRow& row, DicomHandler& server, data::Connection* connection) {
    server.servernamn = row.text(u"SERVERNAMN");
    server.uniktnr = row.integer(u"LOPNR");
    server.color = static_cast<std::uint32_t>(row.integer(u"FARG"));
    server.localAe = localAeOf(server.servernamn);
    server.localport = localPortOf(server.servernamn, row);
    server.AdoConnection = connection;
    server.AutoConnect = row.isT(u"AUTOCONNECT");
    server.remoteAe = row.text(u"REMOTEAE");
    server.peer = row.text(u"SERVERADDRESS");
    server.port = row.integer(u"SERVERPORT");
    // An absent PATIENTIDTYPE counts as 0.
    const std::int32_t idType = row.optionalNumberText(u"PATIENTIDTYPE").value_or(0);
    server.MervantaPACS = idType >= kMervantaPacsOffset;
    server.PatientIdType = static_cast<std::uint8_t>(server.MervantaPACS ? idType - kMervantaPacsOffset : idType);
    readThumbType(row, server);
    server.ifmaxmove = row.isT(u"IFMAXMOVE");
    server.Ifnothumbgetimage = row.isT(u"IFNOTHUMBGETIMAGE");
    server.maxmoveitems = row.integer(u"MAXMOVEITEMS");
    server.querylevel = row.integer(u"TAG_QUERYLEVEL");
    server.getAllObjectsAtOnce = row.integer(u"GETOBJEKTAS");
    server.searchtomstring = row.optionalText(u"TOMSTRING").value_or(u"\\");
    readSizeLimits(row, server);
    // When the column exists, grouping and move are on for anything but "F", and storing only for
    // "T". Without the column, the server is included in both and DoStore keeps its previous
    // value.
    if (row.has(u"INCLUDEINBILDGRUPPERING")) {
        server.IncludeInBildGruppering = row.notF(u"INCLUDEINBILDGRUPPERING");
        server.IncludeInMove = row.notF(u"INCLUDEINMOVE");
        server.DoStore = row.isT(u"DOSTORE");
    } else {
        server.IncludeInBildGruppering = true;
        server.IncludeInMove = true;
    }
}

UString withTrailingDelimiter(const UString& folder) {
    // For example, "C:\images" becomes "C:\images\"; an empty folder becomes the separator alone.
    const char16_t delimiter = platform::fileSystem().pathSeparator();
    if (!folder.empty() && folder.back() == delimiter) return folder;
    return folder + delimiter;
}

void applyFolderRow(const ConfigurationRow& row, DicomDirHandler& folder, data::Connection* connection) {
    folder.servernamn = row.text(u"SERVERNAMN");
    folder.uniktnr = row.integer(u"LOPNR");
    folder.color = static_cast<std::uint32_t>(row.integer(u"FARG"));
    folder.AdoConnection = connection;
    folder.AutoConnect = row.isT(u"AUTOCONNECT");
    folder.dicomdirkatalog = withTrailingDelimiter(row.text(u"DICOMDIR"));
    const std::optional<std::int32_t> style = row.optionalInteger(u"SUBDIRSSTYLE");
    // SUBDIRSSTYLE wins when present; otherwise PATIENTIDSUBDIRS "T" gives 1 and anything else
    // gives 0.
    folder.Subdirsstyle = style ? *style : (row.isT(u"PATIENTIDSUBDIRS") ? 1 : 0);
    readThumbType(row, folder);
    folder.Ifnothumbgetimage = row.isT(u"IFNOTHUMBGETIMAGE");
    folder.IncludeInBildGruppering = row.notF(u"INCLUDEINBILDGRUPPERING");
    folder.IncludeInMove = row.notF(u"INCLUDEINMOVE");
    folder.DoStore = row.isT(u"DOSTORE");
    readSizeLimits(row, folder);
    // Folders have no MervantaPACS offset, so the id type is taken as stored.
    folder.PatientIdType = static_cast<std::uint8_t>(row.optionalNumberText(u"PATIENTIDTYPE").value_or(0));
}

// Reads one table into the list: each row's source is found or, when the row asks for one, created; a source of
// the other class is left alone. Returns false when the query could not be opened (MVOpenQuery has said why).
template <typename Source, typename Apply>
bool readTable(const UString& sql, ImageMultiHandler& multi, UString& lastServer, bool namesServers, Apply apply) {
    std::unique_ptr<data::Query> query = toolbox::MVOpenQuery(sql, false);
    if (!query) return false;
    // One row reader serves every record as the cursor moves.
    ConfigurationRow row(*query);
    for (query->First(); !query->Eof(); query->Next()) {
        const UString name = row.text(u"SERVERNAMN");
        ImageHandler* handler = findHandler(multi, name, row.integer(u"LOPNR"));
        if (!handler) {
            // Existing sources are updated whatever their flags; only new ones need AUTOCONNECT,
            // INCLUDEINMOVE or DOSTORE.
            if (!wantsSource(row)) continue;
            multi.Handlers().push_back(std::make_unique<Source>());
            handler = multi.Handlers().back().get();
        }
        auto* source = dynamic_cast<Source*>(handler);
        if (!source) continue;
        // Set before the row is applied, so an error names the server being read.
        if (namesServers) lastServer = name;
        apply(row, *source, query->connection());
    }
    return true;
}

}  // namespace

void LoadDicomHandlers() {
    // Whether a manager exists marks the first reading; a failed reading makes none, so the next
    // call counts as first again.
    const bool firstReading = DicomImageManager() == nullptr;
    ImageMultiHandler* multi = firstReading ? &StartGlobalMultiHandler() : GlobalMultiHandler();
    if (!multi) return;
    UString lastServer;
    try {
        if (!readTable<DicomHandler>(u"SELECT * FROM DICOMSERVERS ORDER BY SORTIX, LOPNR", *multi, lastServer, true,
                                     applyServerRow)) {
            // A query that could not be opened ends the reading before DICOMDIRS, and no manager
            // is made.
            return;
        }
        if (!readTable<DicomDirHandler>(u"SELECT * FROM DICOMDIRS ORDER BY SORTIX, LOPNR", *multi, lastServer, false,
                                        applyFolderRow)) {
            return;
        }
    } catch (const std::exception& error) {
        toolbox::MVShowError(u"An error occurred while connecting to DICOM-server " + lastServer + u"!" + u"\r\r" +
                             toolbox::errorText(error));
        return;
    }
    if (firstReading) CreateGlobalManager();
}

}  // namespace dicom
