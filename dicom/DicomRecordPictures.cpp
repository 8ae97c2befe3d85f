// A DICOM record's pictures: the full picture of a frame (from the temporary pictures, rendered, or fetched from
// its server first), the thumbnail, and the preparation of a fetched image.
#include <optional>

#include "dicom/DicomDirHandler.h"
#include "dicom/DicomHandler.h"
#include "dicom/DicomImageData.h"
#include "dicom/DicomTags.h"
#include "dicom/FramePictures.h"
#include "dicom/ImageManager.h"
#include "dicom/ImageMultiHandler.h"
#include "dicom/Placeholders.h"
#include "dicom/ProgressScope.h"
#include "dicom/TemporaryPictures.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "platform/ui/PictureFormats.h"
#include "platform/ui/PictureScaling.h"
#include "toolbox/ErrorText.h"

namespace dicom {

namespace {

constexpr int kThumbnailSide = 170;

// Bits Stored below 9: the picture is cached when it is shown.
bool cachesWhenShown(const IDicomDataSet& dataSet) {
    // Bits Stored of 8 means the picture is cached when shown; 12 means it is not.
    return bitsStoredOf(dataSet) < 9;
}

UString failureText(const char16_t* where, const std::exception& error) {
    return UString(u"Bilden kunde inte visas!\r") + where + u"\r\r" + toolbox::errorText(error);
}

// A 32-bit message picture has its own size. A 24-bit one takes the size of the bitmap the caller
// passed in.
ui::Bitmap failurePicture(PictureDepth depth, const ui::Bitmap& given, const UString& text) {
    return depth == PictureDepth::Bits32 ? messagePicture32(text) : messagePicture(text, given.width, given.height);
}

UString tmbFileOf(const UString& filename) {
    const std::size_t dot = filename.find_last_of(u'.');
    const std::size_t separator = filename.find_last_of(u"\\/");
    // The extension is replaced only when the last dot comes after the last separator.
    // "C:\p\x.dcm" gives "C:\p\x.tmb", while "C:\a.b\img" gives "C:\a.b\img.tmb".
    const bool hasExtension = dot != UString::npos && (separator == UString::npos || dot > separator);
    return (hasExtension ? filename.substr(0, dot) : filename) + u".tmb";
}

// The frame rendered (and cached when asked); none when the component cannot render it.
std::optional<ui::Bitmap> tryRender(IDicomDataSet& dataSet, int frame, bool save, PictureDepth depth,
                                    MvImageData* owner) {
    try {
        ui::Bitmap picture = renderedFrame(dataSet, frame);
        // A failure while caching also ends in none, even though the frame itself was rendered.
        if (save) saveTemporaryPicture(picture, dataSet, frame, depth, owner);
        return picture;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool DicomImageData::picture(ui::Bitmap& OutBmp, int Framnr, bool SaveBitmap, PictureDepth depth) {
    // A copy of the caller's bitmap is kept because OutBmp is overwritten before a failure picture
    // needs its size.
    const ui::Bitmap given = OutBmp;
    // The progress display is shown only for a data set with pixel dimensions. It lasts until the
    // method returns.
    std::optional<ProgressScope> progress;
    try {
        if (hasPixelDimensions(*m_dataset)) {
            progress.emplace(u"Bearbetar bilden", u"Bearbetar bilden för visning, vänta...");
            if (auto cached = loadTemporaryPicture(*m_dataset, Framnr, depth)) {
                OutBmp = std::move(*cached);
                return true;
            }
        }
        ImageHandler* source = Handler();
        auto* server = dynamic_cast<DicomHandler*>(source);
        // Folder records and records without a source are rendered from the data set in hand, and
        // are never fetched.
        if (source == nullptr || dynamic_cast<DicomDirHandler*>(source) != nullptr) {
            if (auto rendered = tryRender(*m_dataset, Framnr, SaveBitmap, depth, this)) {
                OutBmp = std::move(*rendered);
                return true;
            }
            OutBmp = noPreviewPicture();
            return false;
        }
        if (server == nullptr) {
            OutBmp = noPreviewPicture();
            return false;
        }
        // A server record is drawn as it is only when it has Columns or Rows and is not in
        // implicit little endian. Anything else is retrieved first.
        const bool usable = (m_dataset->HasTagValue(tags::Columns) || m_dataset->HasTagValue(tags::Rows)) &&
                            m_dataset->GetTransferSyntax() != tsImplicitLittleEndian;
        if (!usable) {
            DicomDataSetPtr fetched;
            const UString patientId = m_dataset->GetValue(tags::PatientId);
            const UString uid = m_dataset->GetValue(tags::SopInstanceUid);
            const UString study = m_dataset->GetValue(tags::StudyInstanceUid);
            const UString series = m_dataset->GetValue(tags::SeriesInstanceUid);
            // With IncludeInMove the record's own server retrieves the image. Otherwise the global
            // multi handler does, and its result is used only when it is a DICOM record.
            if (server->IncludeInMove) {
                try {
                    fetched = server->GetDicomImage(patientId, uid, study, series, tsExplicitLittleEndian);
                } catch (const std::exception& error) {
                    OutBmp = failurePicture(depth, given, failureText(u"Error in GetDicomImage:", error));
                    return false;
                }
            } else if (ImageMultiHandler* all = GlobalMultiHandler()) {
                std::unique_ptr<BasicImageData> record = all->GetDicomObjectWithMOVE(patientId, uid, study, series);
                if (auto* dicomRecord = dynamic_cast<DicomImageData*>(record.get())) fetched = dicomRecord->DataSet();
            }
            if (!fetched) {
                OutBmp = notFetchedPicture();
                return false;
            }
            // From here on, the record holds the retrieved data set, so later calls draw it
            // without fetching again.
            m_dataset = std::move(fetched);
        }
        std::optional<ui::Bitmap> rendered;
        // Whether the 24-bit temporary file exists decides if a render happens, whatever depth was
        // asked for. After that, the cached picture at the requested depth wins over the fresh
        // render.
        if (!platform::fileSystem().fileExists(temporaryPictureName(*m_dataset, Framnr, PictureDepth::Bits24))) {
            rendered = tryRender(*m_dataset, Framnr, SaveBitmap, depth, this);
        }
        if (auto cached = loadTemporaryPicture(*m_dataset, Framnr, depth)) {
            OutBmp = std::move(*cached);
            return true;
        }
        if (rendered) {
            OutBmp = std::move(*rendered);
            return true;
        }
        OutBmp = notFetchedPicture();
        return false;
    } catch (const std::exception& error) {
        OutBmp = failurePicture(depth, given, failureText(u"Error in GetGraphic:", error));
        return false;
    }
}

bool DicomImageData::GetGraphic(ui::Bitmap& OutBmp, int Framnr, bool SaveBitmap) {
    return picture(OutBmp, Framnr, SaveBitmap, PictureDepth::Bits24);
}

bool DicomImageData::GetGraphic32(ui::Bitmap& OutBmp, int Framnr, bool SaveBitmap) {
    return picture(OutBmp, Framnr, SaveBitmap, PictureDepth::Bits32);
}

ui::Bitmap DicomImageData::informationPicture() {
    UString last = m_dataset->GetValue(tags::ImageComments);
    // The last line of the picture is the image comments if present, otherwise "Serienummer: "
    // plus the series number, otherwise the SOP Instance UID.
    if (last.empty()) {
        const UString number = m_dataset->GetValue(tags::SeriesNumber);
        last = number.empty() ? m_dataset->GetValue(tags::SopInstanceUid) : u"Serienummer: " + number;
    }
    return messagePicture32(u"Modalitet: " + m_dataset->GetValue(tags::Modality) + u"\rSerie: " +
                            m_dataset->GetValue(tags::SeriesDate) + u" " + m_dataset->GetValue(tags::SeriesTime) +
                            u"\r" + last);
}

std::optional<ui::Bitmap> DicomImageData::cachedThumbnail(int frame) {
    std::optional<ui::Bitmap> cached = loadTemporaryPicture(*m_dataset, frame, PictureDepth::Bits24);
    if (!cached) return std::nullopt;
    // Once a cached picture is found, the pixel data is no longer needed for this thumbnail and is
    // dropped.
    dropPixelData(*m_dataset);
    return ui::scaledToFit(*cached, kThumbnailSide);
}

std::optional<ui::Bitmap> DicomImageData::fullThumbnail(int frame) {
    ui::Bitmap full;
    // The picture is cached only when Bits Stored is below 9. When GetGraphic fails, the
    // placeholder it drew is discarded and none is returned.
    if (!GetGraphic(full, frame, cachesWhenShown(*m_dataset))) return std::nullopt;
    return ui::scaledToFit(full, kThumbnailSide);
}

std::optional<ui::Bitmap> DicomImageData::iconOf(const IDicomDataSet& dataSet) {
    try {
        return iconPicture(dataSet);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool DicomImageData::GetIconGraphic(ui::Bitmap& OutBmp, int Framnr, bool /*SaveBitmap*/) {
    ImageHandler* source = Handler();
    auto* folder = dynamic_cast<DicomDirHandler*>(source);
    auto* server = dynamic_cast<DicomHandler*>(source);
    // A helper that puts a found picture into OutBmp and reports whether there was one, so the
    // fallbacks below can be chained.
    const auto done = [&](std::optional<ui::Bitmap> picture) {
        if (!picture) return false;
        OutBmp = std::move(*picture);
        return true;
    };
    const UString patientId = m_dataset->GetValue(tags::PatientId);
    const UString uid = m_dataset->GetValue(tags::SopInstanceUid);
    const UString study = m_dataset->GetValue(tags::StudyInstanceUid);
    const UString series = m_dataset->GetValue(tags::SeriesInstanceUid);

    if (folder != nullptr) {
        const UString tmb = tmbFileOf(m_filename);
        // A .tmb file beside the record's file takes precedence over all else. If it cannot be
        // loaded, the result is the no-preview picture and no other source is tried.
        if (platform::fileSystem().fileExists(tmb)) {
            try {
                OutBmp = ui::loadPictureOfAnyFormat(tmb);
                return true;
            } catch (const std::exception&) {
                OutBmp = noPreviewPicture();
                return false;
            }
        }
        // Unless the folder's ThumbType is ttEndastThumbnail, the full picture is tried. With that
        // type, the cached picture and then the embedded icon are tried instead.
        if (folder->ThumbType != ttEndastThumbnail) {
            if (done(fullThumbnail(Framnr))) return true;
        } else if (done(cachedThumbnail(Framnr)) || done(iconOf(*m_dataset))) {
            return true;
        }
        if (folder->Ifnothumbgetimage) {
            // The image is fetched from the folder only when the record lacks pixel dimensions. A
            // failed fetch leaves the record as it was.
            if (!hasPixelDimensions(*m_dataset)) {
                try {
                    if (DicomDataSetPtr fetched = folder->GetDicomImage(patientId, uid)) m_dataset = std::move(fetched);
                } catch (const std::exception&) {
                    // The picture below fails in turn and shows why.
                }
            }
            if (done(fullThumbnail(Framnr))) return true;
            OutBmp = noPreviewPicture();
            return false;
        }
        // Without Ifnothumbgetimage, the last resort is the cached picture and then the
        // information picture, which still returns false.
        if (done(cachedThumbnail(Framnr))) return true;
        OutBmp = informationPicture();
        return false;
    }

    if (server != nullptr) {
        // Info-only servers and found-only records are never fetched: they show a cached picture
        // or their information.
        if (server->ThumbType == ttEndastInfo || m_dataset->GetValue(tags::FoundOnlyMark) == u"Å") {
            if (done(cachedThumbnail(Framnr))) return true;
            OutBmp = informationPicture();
            return false;
        }
        // Retrieves the whole image in implicit little endian, replaces the record's data set with
        // it, and scales frame Framnr to fit 170 pixels.
        const auto fetchWhole = [&]() -> std::optional<ui::Bitmap> {
            try {
                DicomDataSetPtr fetched = server->GetDicomImage(patientId, uid, study, series, tsImplicitLittleEndian);
                if (!fetched) return std::nullopt;
                m_dataset = std::move(fetched);
                return ui::scaledToFit(renderedFrame(*m_dataset, Framnr), kThumbnailSide);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        };
        // Looks up the image's information with its icon and replaces the record's data set with
        // that response before reading the icon.
        const auto fetchIcon = [&]() -> std::optional<ui::Bitmap> {
            try {
                DicomDataSetPtr fetched = server->GetDicomThumbImage(patientId, uid, study, series);
                if (!fetched) return std::nullopt;
                m_dataset = std::move(fetched);
                return iconOf(*m_dataset);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        };
        std::optional<ui::Bitmap> first;
        // For thumbnail-only servers, the order is the cached picture, the icon in hand, a fetched
        // icon, and then the whole image.
        if (server->ThumbType == ttEndastThumbnail) {
            first = cachedThumbnail(Framnr);
            if (!first) first = iconOf(*m_dataset);
            if (!first) first = fetchIcon();
            if (!first) first = fetchWhole();
        } else {
            first = cachedThumbnail(Framnr);
            if (!first && hasPixelDimensions(*m_dataset)) {
                try {
                    first = ui::scaledToFit(renderedFrame(*m_dataset, Framnr), kThumbnailSide);
                } catch (const std::exception&) {
                    // "Error getting GetFastBitmap": the fetches below are the way out.
                }
            }
            // The whole image is fetched only when the record lacks pixel dimensions. A record
            // that has them but fails to render goes on to the second try below.
            if (!first && !hasPixelDimensions(*m_dataset)) first = fetchWhole();
        }
        if (done(std::move(first))) return true;
        // The second try depends on Ifnothumbgetimage. With it set, the whole image is fetched
        // again; without it, the icon is fetched.
        if (done(server->Ifnothumbgetimage ? fetchWhole() : fetchIcon())) return true;
        OutBmp = noPreviewPicture();
        return false;
    }

    if (source == nullptr) {
        // A record without a source tries its cached picture, its full picture and its icon. Only
        // then does it generate an icon and read it back.
        if (done(cachedThumbnail(Framnr)) || done(fullThumbnail(Framnr)) || done(iconOf(*m_dataset))) return true;
        GenerateIcon();
        if (done(iconOf(*m_dataset))) return true;
    }
    OutBmp = noPreviewPicture();
    return false;
}

void prepareFetchedImage(IDicomDataSet& dataSet) {
    const bool save = cachesWhenShown(dataSet);
    const int frames = frameCountOf(dataSet);
    for (int frame = 0; frame < frames; ++frame) {
        // Rendering stops at the first frame that fails. Pictures are cached without an owning
        // record.
        if (!tryRender(dataSet, frame, save, PictureDepth::Bits24, nullptr)) break;
    }
    // The pixel data is dropped after the loop even when rendering stopped early.
    dropPixelData(dataSet);
}

}  // namespace dicom
