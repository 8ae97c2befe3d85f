/*
 * Builds the failure text of an image source and shows it either through the fetch thread or as an
 * error box.
 */
#include "dicom/SourceFailure.h"

#include "dicom/DicomDirHandler.h"
#include "dicom/DicomHandler.h"
#include "toolbox/ErrorText.h"
#include "toolbox/MessageBoxes.h"

namespace dicom {

UString sourceFailureMessage(const ImageHandler& source, const std::exception& error) {
    UString address;
    UString title;
    // A server source gives its peer and remote AE title, and a folder source its folder and
    // display name. Any other source gives only its display name, with an empty address before " -
    // ".
    if (const auto* server = dynamic_cast<const DicomHandler*>(&source)) {
        address = server->peer;
        title = server->remoteAe;
    } else if (const auto* folder = dynamic_cast<const DicomDirHandler*>(&source)) {
        address = folder->dicomdirkatalog;
        title = folder->servernamn;
    } else {
        title = source.servernamn;
    }
    return u"Det gick inte att ansluta till DICOM-servern: " + address + u" - " + title + u"\r\r" +
           toolbox::errorText(error) + u"\r\r" +
           u"Detta innebär att patienten kan ha fler bilder som inte syns just nu";
}

void reportSourceFailure(const ImageHandler& source, const std::exception& error, ImageFetchThread* thread) {
    const UString message = sourceFailureMessage(source, error);
    if (thread) {
        thread->ThreadiuBox(message);
    } else {
        toolbox::MVShowError(message);
    }
}

}  // namespace dicom
