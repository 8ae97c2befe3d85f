// A DICOM record: a data set read from a file or received from a server, with the handler it came from. It draws
// itself as pictures (rendered by the DICOM component, cached as temporary picture files named after the SOP
// Instance UID and the frame), reads and writes its attributes, stores itself back into its source and deletes
// itself.
#pragma once

#include "dicom/ComMvDicom_TLB.h"
#include "dicom/ImageData.h"
#include "dicom/TemporaryPictures.h"

namespace dicom {

class DicomDirHandler;
class DicomHandler;

class DicomImageData : public MvImageData {
public:
    // `filename` is the file the data set was read from, empty for a server's record.
    DicomImageData(ImageHandler* handler, DicomDataSetPtr dataSet, UString filename = {});
    ~DicomImageData() override;

    const DicomDataSetPtr& DataSet() const { return m_dataset; }
    void setDataSet(DicomDataSetPtr dataSet) { m_dataset = std::move(dataSet); }
    const UString& Filename() const { return m_filename; }
    int CompressionType() const { return FPD_TransferSyntax; }
    void setCompressionType(int syntax) { FPD_TransferSyntax = syntax; }

    // Pictures. Never raise: every failure ends in a placeholder or a message picture (Placeholders.h).
    bool GetGraphic(ui::Bitmap& OutBmp, int Framnr, bool SaveBitmap) override;
    bool GetGraphic32(ui::Bitmap& OutBmp, int Framnr, bool SaveBitmap) override;
    // A thumbnail, at most 170 pixels on its longer side when made from a full picture.
    bool GetIconGraphic(ui::Bitmap& OutBmp, int Framnr, bool SaveBitmap) override;

    // The file of a folder record or of a record without source; the SOP Instance UID of a server record.
    UString GetLocation() override;

    // Attributes: straight to the component.
    UString GetDcmValue(int groupId, int itemId) override;
    void SetDcmValue(int groupId, int itemId, const UString& value, bool overwrite);
    UString GetDcmName(int groupId, int itemId);
    DicomVR GetVRType(int groupId, int itemId);
    bool TagExistsWithValue(int GroupID, int ItemID);
    std::vector<std::uint8_t> GetByteArray(int GroupID, int ItemID);
    void SetAddByteArray(int GroupID, int ItemID, int Count, bool replaceOld, const std::vector<std::uint8_t>& vVal);
    void SetAddBytePointerArray(int GroupID, int ItemID, int Count, bool replaceOld, const std::uint8_t* vVal);
    std::vector<DicomAttribute> GetAllAttributes();

    // An RGB image gets an Icon Image Sequence 170 pixels wide; other images get none. Errors are ignored.
    void GenerateIcon();
    // Writes the data set as a DICOM file in `writeXfer`, generating its icon first when it has none. Errors
    // raise platform::Error.
    void SaveToFile(const UString& filename, TransferSyntax writeXfer);
    bool Store(bool silenterrors, UString& errorres) override;
    bool Delete() override;

    // Deletes the temporary pictures of every frame: the temporary folder, the SOP Instance UID, ".", the frame
    // number, ".bmp" or ".b32".
    void DeleteTemporaryFiles() noexcept override;

private:
    bool picture(ui::Bitmap& OutBmp, int Framnr, bool SaveBitmap, PictureDepth depth);
    // Modality, series date and time, and the comments, series number or SOP Instance UID, on a message picture.
    ui::Bitmap informationPicture();
    // Thumbnails: the frame's cached picture (the pixel data is dropped after), the full picture, the icon; each
    // scaled to fit 170 pixels, none when there is no such picture.
    std::optional<ui::Bitmap> cachedThumbnail(int frame);
    std::optional<ui::Bitmap> fullThumbnail(int frame);
    static std::optional<ui::Bitmap> iconOf(const IDicomDataSet& dataSet);
    bool storeInFolder(DicomDirHandler& folder);
    void storeOnServer(DicomHandler& server);

    DicomDataSetPtr m_dataset;
    UString m_filename;
    int FPD_TransferSyntax = tsExplicitLittleEndian;
};

// Marks a record found on a server, not retrieved: it holds no pixel data.
void markFoundOnly(IDicomDataSet& dataSet);

// Renders every frame of a fetched data set (caching it as a temporary picture when Bits Stored is below 9), then
// drops its pixel data when that is 8 bits or less: the fetched image's pictures are ready before any record
// asks for them. Failures are ignored: a record drawing the image later meets them itself.
void prepareFetchedImage(IDicomDataSet& dataSet);

}  // namespace dicom
