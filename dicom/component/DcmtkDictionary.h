// The data dictionary and value representations, between DCMTK and the component's interface.
#pragma once

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctagkey.h"
#include "dcmtk/dcmdata/dcvr.h"
#include "dicom/ComMvDicom_TLB.h"

namespace dicom::component {

DicomVR vrOf(DcmEVR vr);
// The dictionary's VR of the tag; vrUnknown when the dictionary does not know it.
DicomVR dictionaryVrOf(const DcmTagKey& key);
// The dictionary's name ("PatientID"); empty when the dictionary does not know the tag.
platform::UString dictionaryNameOf(const DcmTagKey& key);
// The tag of a dictionary name, compared without regard to case; an error for a name the dictionary lacks.
DcmTagKey tagOfDictionaryName(platform::UStringView name);

inline DcmTagKey keyOf(DicomTag tag) {
    return DcmTagKey(tagGroup(tag), tagElement(tag));
}
inline DicomTag tagOf(const DcmTagKey& key) {
    return makeTag(key.getGroup(), key.getElement());
}

}  // namespace dicom::component
