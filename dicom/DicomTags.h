// The attributes the image sources ask for and read, as group * 65536 + element.
#pragma once

#include "dicom/ComMvDicom_TLB.h"

namespace dicom::tags {

constexpr DicomTag SopClassUid = 0x00080016;
constexpr DicomTag SopInstanceUid = 0x00080018;
constexpr DicomTag StudyDate = 0x00080020;
constexpr DicomTag SeriesDate = 0x00080021;
constexpr DicomTag AcquisitionDate = 0x00080022;
constexpr DicomTag ContentDate = 0x00080023;
constexpr DicomTag SeriesTime = 0x00080031;
constexpr DicomTag QueryRetrieveLevel = 0x00080052;
constexpr DicomTag Modality = 0x00080060;
constexpr DicomTag SeriesDescription = 0x0008103E;
constexpr DicomTag PatientName = 0x00100010;
constexpr DicomTag PatientId = 0x00100020;
constexpr DicomTag LastMenstrualDate = 0x001021D0;  // a date some sites fill in when no other date is kept
constexpr DicomTag StudyInstanceUid = 0x0020000D;
constexpr DicomTag SeriesInstanceUid = 0x0020000E;
constexpr DicomTag SeriesNumber = 0x00200011;
constexpr DicomTag NumberOfPatientRelatedInstances = 0x00201204;
constexpr DicomTag NumberOfSeriesRelatedInstances = 0x00201209;
constexpr DicomTag ImageComments = 0x00204000;
constexpr DicomTag PhotometricInterpretation = 0x00280004;
constexpr DicomTag NumberOfFrames = 0x00280008;
constexpr DicomTag Rows = 0x00280010;
constexpr DicomTag Columns = 0x00280011;
constexpr DicomTag BitsStored = 0x00280101;
constexpr DicomTag IconImageSequence = 0x00880200;
constexpr DicomTag PixelData = 0x7FE00010;
// The private mark of a record that was found on a server but not retrieved (it holds no pixel data).
constexpr DicomTag FoundOnlyMark = 0x20000067;

}  // namespace dicom::tags
