// The factory of the DICOM component, and the limits new data sets start with.
#include <mutex>

#include "dicom/ComMvDicom_TLB.h"
#include "dicom/component/DcmtkAssociation.h"
#include "dicom/component/DcmtkDataSet.h"

namespace dicom {

namespace {

// Guards the process-wide defaults so that a setter on one thread and Create on another never see
// a half-copied limits value.
std::mutex defaultsLock;
NetworkLimits defaults;

}  // namespace

// Each new data set copies the defaults once, when it is created; later changes to the defaults do
// not reach it.
DicomDataSetPtr CoCDicomDataSet::Create() {
    return std::make_shared<component::DcmtkDataSet>(DefaultNetworkLimits());
}

DicomDataSetPtr CoCDicomDataSet::CreateRemote(const platform::UString& machineName) {
    throw platform::Error(u"The DICOM component runs in this program only; it cannot be created on " + machineName);
}

// Validation happens before the lock is taken, so invalid limits throw and the previous defaults
// stay in force.
void CoCDicomDataSet::SetDefaultNetworkLimits(const NetworkLimits& limits) {
    const NetworkLimits checked = component::checkedLimits(limits);
    std::lock_guard lock(defaultsLock);
    defaults = checked;
}

NetworkLimits CoCDicomDataSet::DefaultNetworkLimits() {
    std::lock_guard lock(defaultsLock);
    return defaults;
}

}  // namespace dicom
