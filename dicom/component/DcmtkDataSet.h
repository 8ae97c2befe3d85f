// IDicomDataSet over DCMTK: one DICOM file format object (meta header and data set) owned by the data set.
#pragma once

#include <memory>

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcfilefo.h"
#include "dicom/ComMvDicom_TLB.h"

namespace dicom::component {

// Holds one DCMTK file format object in file_, which is never null: the constructors create one,
// and load replaces it only with a successfully read one. Each method implements the IDicomDataSet
// interface by reaching the data set inside file_.
class DcmtkDataSet final : public IDicomDataSet {
public:
    // Starts with an empty file format object that holds no attributes.
    explicit DcmtkDataSet(const NetworkLimits& limits);
    // Takes over a data set received from a node.
    DcmtkDataSet(std::unique_ptr<DcmDataset> received, const NetworkLimits& limits);

    // Reads the whole file, pixel data included; if the read fails, the previous contents stay.
    void LoadFromFile(const platform::UString& path) override;
    std::int32_t GetIntValue(DicomTag tag) const override;
    void SetValue(DicomTag tag, const platform::UString& value, bool replace) override;
    void SaveToFile(const platform::UString& path, TransferSyntax syntax) override;
    platform::UString GetValue(DicomTag tag) const override;
    platform::UString GetElementValue(std::uint16_t group, std::uint16_t element) const override;
    void SetElementValue(std::uint16_t group, std::uint16_t element, const platform::UString& value,
                         bool overwrite) override;
    platform::UString GetElementName(std::uint16_t group, std::uint16_t element) const override;
    std::vector<DicomAttribute> GetAllAttributes() const override;
    void SetByteArray(std::uint16_t group, std::uint16_t element, const std::vector<std::uint8_t>& bytes,
                      bool replace) override;
    void SetBytePointer(std::uint16_t group, std::uint16_t element, std::size_t count, bool replace,
                        const std::uint8_t* bytes) override;
    std::vector<std::uint8_t> GetByteArray(std::uint16_t group, std::uint16_t element) const override;
    void StoreToServer(const platform::UString& localAe, const platform::UString& remoteAe,
                       const platform::UString& address, int port, TransferSyntax syntax) override;
    void MakeIcon(int width, int height, bool replace) override;
    DicomDataSetList Find(const platform::UString& localAe, const platform::UString& remoteAe,
                          const platform::UString& address, int port) override;
    DicomDataSetList Move(const platform::UString& destinationAe, int localPort, const platform::UString& localAe,
                          const platform::UString& remoteAe, const platform::UString& address, int port,
                          TransferSyntax syntax) override;
    void RequestValue(DicomTag tag, bool replace) override;
    bool HasTag(DicomTag tag) const override;
    bool HasElement(std::uint16_t group, std::uint16_t element) const override;
    bool HasTagValue(DicomTag tag) const override;
    bool HasElementValue(std::uint16_t group, std::uint16_t element) const override;
    DicomTag TagOfName(const platform::UString& name) const override;
    void DeleteOnServer(const platform::UString& localAe, const platform::UString& remoteAe,
                        const platform::UString& address, int port) override;
    DicomVR GetVR(std::uint16_t group, std::uint16_t element) const override;
    // Keeps the attributes up to and including stopTag. Long values beyond it are skipped, not
    // read.
    void LoadFromFileUntil(const platform::UString& path, DicomTag stopTag) override;
    void SetNetworkLimits(const NetworkLimits& limits) override;
    NetworkLimits GetNetworkLimits() const override;
    DicomPicture GetRenderedFrame(int frame) const override;
    DicomPicture GetIconPicture() const override;
    TransferSyntax GetTransferSyntax() const override;
    void SetTransferSyntax(TransferSyntax syntax) override;
    // Writes a single byte, always replacing any existing value.
    void SetByteValue(DicomTag tag, std::uint8_t value) override;

private:
    // A const method that returns a non-const reference, so that const accessors can use DCMTK's
    // non-const lookup calls.
    DcmDataset& dataset() const { return *file_->getDataset(); }
    // The undefined key as stopBefore means the whole file is read.
    void load(const platform::UString& path, const DcmTagKey& stopBefore);
    // Gives each received data set its own wrapper carrying this data set's limits.
    DicomDataSetList wrap(std::vector<std::unique_ptr<DcmDataset>> received) const;

    std::unique_ptr<DcmFileFormat> file_;
    // Used by every network call of this data set and passed on to each data set it receives.
    NetworkLimits limits_;
};

}  // namespace dicom::component
