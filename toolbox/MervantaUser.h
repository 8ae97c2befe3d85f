// The toolbox's record of the signed-in user, clinic and rights, shared by the suite's programs. The floater has
// no signed-in user and resets it at start-up; the patient lookup reads the clinic from it.
#pragma once

#include "platform/Text.h"

namespace toolbox {

using platform::UString;

enum class TUserType { utOrdinary, utAdministrator };

struct TMervantaUser {
    TUserType CurrentUserType = TUserType::utOrdinary;
    bool userTypeIsReadOnly = false;
    bool UserHasSignRights = false;
    UString currentUserPersonnr;
    int CurrentKlinikNr = 0;
    bool UserhasDeleteDicomDirRights = false;
    bool UserhasDeletePresentation = false;
    bool UserhasDeleteProcessing = false;
    bool ReadOnlyDicomDir = false;
    bool WriteOnlyDicomDir = false;
    bool WriteOnlyPresentation = false;
    bool ReadOnlyPresentation = false;
    UString Signeringskod;
    UString CurrentKlinikname;
    UString CurrentKlinikOrgnr;
    UString LoginUserName;
    UString LoginPassword;
};

// The process-wide record.
TMervantaUser& MervantaUser();

}  // namespace toolbox
