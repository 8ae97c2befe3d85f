// A DICOM record: a data set read from a file or received from a server, with the handler it came from.
#pragma once

#include "dicom/ComMvDicom_TLB.h"
#include "dicom/ImageData.h"

namespace dicom {

class DicomImageData : public MvImageData {
public:
    // `filename` is the file the data set was read from, empty for a server's record.
    DicomImageData(ImageHandler* handler, DicomDataSetPtr dataSet, UString filename = {});
    ~DicomImageData() override;

    const DicomDataSetPtr& DataSet() const { return m_dataset; }
    const UString& Filename() const { return m_filename; }
    int CompressionType() const { return FPD_TransferSyntax; }

    UString GetDcmValue(int groupId, int itemId) override;
    // Deletes the temporary pictures of every frame: the temporary folder, the SOP Instance UID, ".", the frame
    // number, ".bmp" or ".b32".
    void DeleteTemporaryFiles() noexcept override;

private:
    DicomDataSetPtr m_dataset;
    UString m_filename;
    int FPD_TransferSyntax = tsExplicitLittleEndian;
};

// Marks a record found on a server, not retrieved: it holds no pixel data.
void markFoundOnly(IDicomDataSet& dataSet);

}  // namespace dicom
