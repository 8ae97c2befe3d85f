/*
 * Maps a source's PatientIdType to the identity-number forms it is queried with, in order; only
 * pidUtanBindestreck and pidBoth strip separators.
 */
#include "dicom/PatientIdPasses.h"

#include "dicom/ImageData.h"
#include "toolbox/TextHelpers.h"

namespace dicom {

std::vector<platform::UString> patientIdPasses(std::uint8_t patientIdType, const platform::UString& personnr) {
    switch (patientIdType) {
        case pidUtanBindestreck:
            return {toolbox::WithoutSeparators(personnr)};
        case pidBoth:
            return {personnr, toolbox::WithoutSeparators(personnr)};
        default:
            return {personnr};
    }
}

}  // namespace dicom
