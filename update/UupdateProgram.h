// The program update of the suite, one header per part; include this one to get them all.
#pragma once

#include "update/ExeFileCheck.h"
#include "update/ProgramFile.h"
#include "update/RestartCommandLine.h"
#include "update/ServerQuery.h"
#include "update/ServerSettings.h"
#include "update/StagedCopies.h"
#include "update/UpdateProgramForm.h"
#include "update/UpdateRequests.h"
#include "update/UpdateState.h"
#include "update/VersionNumbers.h"
