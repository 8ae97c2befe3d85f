/*
 * Names, writes and reads cached frame pictures. Saving removes both depth files of a frame before
 * writing one. Loading tries the preferred depth, then the other, and treats a missing, unreadable
 * or undecodable file as no picture.
 */
#include "dicom/TemporaryPictures.h"

#include "dicom/DicomTags.h"
#include "dicom/ImageData.h"
#include "dicom/ProgressScope.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "platform/ui/BitmapFiles.h"
#include "toolbox/FolderHelpers.h"

namespace dicom {

namespace {

PictureDepth other(PictureDepth depth) {
    return depth == PictureDepth::Bits24 ? PictureDepth::Bits32 : PictureDepth::Bits24;
}

std::optional<ui::Bitmap> loadOne(const UString& name) {
    platform::FileSystem& files = platform::fileSystem();
    if (!files.fileExists(name)) return std::nullopt;
    const std::optional<std::string> bytes = files.readFile(name);
    if (!bytes) return std::nullopt;
    try {
        return ui::decodeBitmapFile(*bytes);
    } catch (const platform::Error&) {
        // A cached picture that does not read (cut short by a crash, written by something else) is drawn anew.
        return std::nullopt;
    }
}

}  // namespace

int frameCountOf(const IDicomDataSet& dataSet) {
    // "  3 " gives 3; an empty or non-numeric value gives 1.
    return platform::parseInt(platform::trimmed(dataSet.GetValue(tags::NumberOfFrames))).value_or(1);
}

UString temporaryPictureName(const IDicomDataSet& dataSet, int frame, PictureDepth depth) {
    // For UID "1.2.3", frame 0 and 24 bits, the name is the temporary folder followed by
    // "1.2.3.0.bmp".
    return toolbox::MVGetTempFolder() + dataSet.GetValue(tags::SopInstanceUid) + u"." + platform::intToText(frame) +
           (depth == PictureDepth::Bits24 ? u".bmp" : u".b32");
}

void saveTemporaryPicture(const ui::Bitmap& picture, const IDicomDataSet& dataSet, int frame, PictureDepth depth,
                          MvImageData* owner) {
    // The progress window is hidden when this scope ends, also when writing throws.
    ProgressScope progress(u"Spara temporär bild", u"Sparar den temporära bilden, vänta...");
    try {
        platform::FileSystem& files = platform::fileSystem();
        for (PictureDepth each : {PictureDepth::Bits24, PictureDepth::Bits32}) {
            const UString name = temporaryPictureName(dataSet, frame, each);
            // Both depths are deleted first, so after a save the frame keeps only the newly
            // written depth.
            if (files.fileExists(name)) files.deleteFile(name);
        }
        const UString name = temporaryPictureName(dataSet, frame, depth);
        const std::string bytes = ui::encodeBitmapFile(picture, depth == PictureDepth::Bits24 ? 24 : 32);
        // The owner is given the name only when the write succeeded.
        if (files.writeFile(name, bytes) && owner != nullptr) owner->TempBitmapFilename = name;
    } catch (const std::exception&) {
        // Not written: the picture is drawn again the next time it is wanted.
    }
}

std::optional<ui::Bitmap> loadTemporaryPicture(const IDicomDataSet& dataSet, int frame, PictureDepth preferred) {
    if (auto picture = loadOne(temporaryPictureName(dataSet, frame, preferred))) return picture;
    return loadOne(temporaryPictureName(dataSet, frame, other(preferred)));
}

}  // namespace dicom
