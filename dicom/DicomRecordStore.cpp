// A DICOM record stored back into its source (a folder or a server), and deleted from it.
#include "dicom/DicomDirHandler.h"
#include "dicom/DicomHandler.h"
#include "dicom/DicomImageData.h"
#include "dicom/DicomTags.h"
#include "dicom/FramePictures.h"
#include "dicom/ProgressScope.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "toolbox/ErrorText.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/TextHelpers.h"

namespace dicom {

namespace {

// The Patient ID in the form the source keeps: with a hyphen before the last four characters, or without any
// separators.
UString normalisedPatientId(const UString& id, std::uint8_t type) {
    // For every type other than pidMedBindestreck, the ID goes through toolbox::WithoutSeparators
    // and is then trimmed.
    if (type != pidMedBindestreck) return platform::trimmed(toolbox::WithoutSeparators(id));
    // An ID that already has a hyphen, or has 4 characters or fewer, is kept as it is. Otherwise
    // "ABCDEFGH" becomes "ABCD-EFGH".
    if (id.find(u'-') != UString::npos || id.size() <= 4) return id;
    return id.substr(0, id.size() - 4) + u"-" + id.substr(id.size() - 4);
}

UString lastPart(const UString& path) {
    const std::size_t separator = path.find_last_of(u"\\/");
    // "C:\a\b.dcm" gives "b.dcm". A path without a separator is returned whole.
    return separator == UString::npos ? path : path.substr(separator + 1);
}

}  // namespace

bool DicomImageData::storeInFolder(DicomDirHandler& folder) {
    const UString id = m_dataset->GetValue(tags::PatientId);
    const UString normalised = normalisedPatientId(id, folder.PatientIdType);
    // The data set is changed only when normalising altered the ID.
    if (normalised != id) m_dataset->SetValue(tags::PatientId, normalised, true);
    const UString patientFolder = folder.dicomdirkatalog + normalised + u"\\";
    // A file whose path does not already contain the folder's root followed by the normalised ID
    // is moved into that patient's subfolder under its own file name.
    if (m_filename.find(folder.dicomdirkatalog + normalised) == UString::npos) {
        m_filename = patientFolder + lastPart(m_filename);
    }
    const TransferSyntax current = m_dataset->GetTransferSyntax();
    // A node-chosen syntax, or any value above 30, is written as is.
    const TransferSyntax writeAs = (current == tsNodeChoice || current > 30) ? tsAsIs : current;
    GenerateIcon();
    const std::size_t separator = m_filename.find_last_of(u"\\/");
    const UString fileFolder = separator == UString::npos ? UString() : m_filename.substr(0, separator);
    // A path without a folder part skips folder creation. A failure raises an error naming the
    // patient folder.
    if (!fileFolder.empty() && !platform::fileSystem().createFolders(fileFolder)) {
        throw platform::Error(u"Det gick inte att skapa DicomDir-katalogen: " + patientFolder);
    }
    m_dataset->SaveToFile(m_filename, writeAs);
    return true;
}

void DicomImageData::storeOnServer(DicomHandler& server) {
    // The normalised ID always overwrites the stored one, even when it is unchanged.
    m_dataset->SetValue(tags::PatientId,
                        normalisedPatientId(m_dataset->GetValue(tags::PatientId), server.PatientIdType), true);
    GenerateIcon();
    // The transfer syntax sent is the record's compression type, which is explicit little endian
    // unless it has been set.
    m_dataset->StoreToServer(server.localAe, server.remoteAe, server.peer, server.port,
                             static_cast<TransferSyntax>(CompressionType()));
}

bool DicomImageData::Store(bool silenterrors, UString& errorres) {
    ProgressScope progress(u"Sparar bild", u"Sparar DICOM-bilden, vänta...");
    auto* folder = dynamic_cast<DicomDirHandler*>(Handler());
    auto* server = dynamic_cast<DicomHandler*>(Handler());
    // Records of any other source are not stored, and no message is shown.
    if (folder == nullptr && server == nullptr) return false;
    try {
        if (folder != nullptr) {
            storeInFolder(*folder);
        } else {
            storeOnServer(*server);
        }
    } catch (const std::exception& error) {
        // Folder and server failures give different texts. With silenterrors the text goes into
        // errorres instead of being shown.
        const UString text = folder != nullptr ? u"Det gick inte att spara bilden!\r\r" + toolbox::errorText(error)
                                               : u"Error in Store: " + toolbox::errorText(error);
        if (silenterrors) {
            errorres = text;
        } else {
            toolbox::MVShowError(text);
        }
        return false;
    }
    // The pixel data is dropped only after a successful store, and only when a temporary bitmap of
    // the picture exists.
    if (!TempBitmapFilename.empty() && platform::fileSystem().fileExists(TempBitmapFilename)) {
        dropPixelData(*m_dataset);
    }
    return true;
}

bool DicomImageData::Delete() {
    // A folder record deletes its file and shows nothing on failure. Only the server path reports
    // errors.
    if (dynamic_cast<DicomDirHandler*>(Handler()) != nullptr) return platform::fileSystem().deleteFile(m_filename);
    auto* server = dynamic_cast<DicomHandler*>(Handler());
    if (server == nullptr) return false;
    try {
        m_dataset->DeleteOnServer(server->localAe, server->remoteAe, server->peer, server->port);
        return true;
    } catch (const std::exception& error) {
        toolbox::MVShowError(u"Error in Delete: " + toolbox::errorText(error));
        return false;
    }
}

}  // namespace dicom
