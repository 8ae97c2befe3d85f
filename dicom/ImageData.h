// The model of image sources and image records: every source (a DICOM server, a DICOM folder, the fan-out over all
// of them) answers the same operations, and what a source returns is a record that knows where it came from.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Text.h"
#include "platform/ui/Graphics.h"

namespace data {
class Connection;
}

namespace dicom {

using platform::UString;

class TMVVirtualTable;

// Which form of the personal identity number a source stores. Kept as the configuration's byte: a folder row may
// carry any value (Subdirsstyle and the passes look only at 0 to 2).
enum TPatientIdType : std::uint8_t {
    pidMedBindestreck = 0,   // as the floater has it, with its hyphen
    pidUtanBindestreck = 1,  // without separators
    pidBoth = 2,             // either form; both are asked for
};

// What a source returns for thumbnails.
enum TThumbTypes : std::uint8_t {
    ttHelaBilden = 0,       // made from the whole image
    ttEndastThumbnail = 1,  // only the icon (image-level queries ask for the Icon Image Sequence)
    ttEndastInfo = 2,       // information only, no picture
};

class BasicImageData;
using ImageList = std::vector<std::unique_ptr<BasicImageData>>;
using TextList = std::vector<UString>;

// The questions and reports of an operation that runs on the background fetch thread go through the thread, which
// hands them to the user-interface thread.
class ImageFetchThread {
public:
    virtual ~ImageFetchThread() = default;
    virtual void ThreadiBox(const UString& text) = 0;   // an information
    virtual void ThreadiuBox(const UString& text) = 0;  // an error report
    virtual bool ThreadquBox(const UString& text) = 0;  // a yes/no question; true for Yes
};

// One image source. The fields are public and set by the configuration reader (LoadDicomHandlers).
class ImageHandler {
public:
    ImageHandler() = default;
    virtual ~ImageHandler() = default;
    ImageHandler(const ImageHandler&) = delete;
    ImageHandler& operator=(const ImageHandler&) = delete;

    // One image record (ImageID is a SOP Instance UID), or none.
    virtual std::unique_ptr<BasicImageData> GetImage(const UString& patientId, const UString& ImageID,
                                                     const UString& StudyUID, const UString& SeriesUID) = 0;
    // One image record fetched by a retrieve, or none.
    virtual std::unique_ptr<BasicImageData> GetDicomObjectWithMOVE(const UString& patientId,
                                                                   const UString& SopInstanceUid,
                                                                   const UString& StudyUID,
                                                                   const UString& SeriesUID) = 0;
    // The number of the patient's images in the source.
    virtual int GetImageCount(const UString& patientId) = 0;
    // Data sets that match search conditions, across patients. WhereList may grow (the folder source appends the
    // search entries to it).
    virtual ImageList GetAllDataSets(const TextList& SearchList, TextList& WhereList) = 0;
    // The patient's images of one image type; `thread` is the fetch thread when the call runs on it.
    virtual ImageList GetImages(ImageFetchThread* thread, const UString& patientId, const UString& ImageType,
                                bool forbildgruppering, int ImageCount) = 0;
    // The image types the patient has, each a "¤"-separated text.
    virtual TextList GetImageTypes(const UString& patientId, const TextList& SearchItems,
                                   const TextList& WhereList) = 0;
    // Fills the listing table with one row per matching data set.
    virtual void GetDataSet(const UString& patientId, const TextList& SearchItems, TMVVirtualTable& dt) = 0;

    UString servernamn;
    bool AutoConnect = false;
    std::int32_t uniktnr = 0;
    std::uint8_t PatientIdType = pidMedBindestreck;
    bool IncludeInMove = false;
    bool MervantaPACS = false;
    std::uint32_t color = 0;
    bool DoStore = false;
    TThumbTypes ThumbType = ttHelaBilden;
    bool Ifnothumbgetimage = false;
    bool IncludeInBildGruppering = false;
    std::int32_t MAXPIXELDATASIZERGB = 0;
    std::int32_t MAXPIXELDATASIZERTG = 0;
    data::Connection* AdoConnection = nullptr;  // not owned
};

// The root of the record family; no fields and no operations of its own.
class BasicImageData {
public:
    virtual ~BasicImageData() = default;
};

// A record that came from a handler. A base record holds no image: it draws the no-preview placeholder, and its
// other operations are the subclasses' (on a base record they raise the abstract-method error).
//
// Pictures are ui::Bitmap. A "24-bit" picture (GetGraphic, GetIconGraphic) and a "32-bit" one (GetGraphic32,
// GetIconGraphic32) differ in the temporary files they are cached in (".bmp" and ".b32"); every pixel of both is
// opaque.
class MvImageData : public BasicImageData {
public:
    explicit MvImageData(ImageHandler* handler) : m_handler(handler) {}
    // A DICOM record deletes its temporary picture files when it goes (DicomImageData); the base has none.
    ~MvImageData() override = default;

    ImageHandler* Handler() const { return m_handler; }
    std::int32_t Tag() const { return FTag; }
    void setTag(std::int32_t tag) { FTag = tag; }

    // A small picture of frame `Framnr`: the base one is GetGraphic's picture of frame 0 with SaveBitmap set.
    virtual bool GetIconGraphic(ui::Bitmap& OutBmp, int Framnr, bool SaveBitmap);
    // Frame `Framnr` at full size; the base draws the no-preview placeholder and answers false. True when a
    // picture other than a placeholder was drawn.
    virtual bool GetGraphic(ui::Bitmap& OutBmp, int Framnr, bool SaveBitmap);
    virtual bool GetIconGraphic32(ui::Bitmap& OutBmp, int Framnr, bool SaveBitmap);
    virtual bool GetGraphic32(ui::Bitmap& OutBmp, int Framnr, bool SaveBitmap);
    // Where the record is: its file, or its SOP Instance UID on a server.
    virtual UString GetLocation();
    // An attribute's value by group and element.
    virtual UString GetDcmValue(int groupId, int itemId);
    // Stores the record back into its source. With `silenterrors` a failure's text goes to `errorres` instead of
    // a message box; false on failure.
    virtual bool Store(bool silenterrors, UString& errorres);
    // Deletes the record from its source; false when that did not happen.
    virtual bool Delete();

    // Deletes the record's temporary picture files; only DICOM records have any (DicomImageData, which also does
    // this when it goes). Never fails outwards.
    virtual void DeleteTemporaryFiles() noexcept {}

    UString TempBitmapFilename;

private:
    ImageHandler* m_handler;  // not owned
    std::int32_t FTag = 0;
};

}  // namespace dicom
