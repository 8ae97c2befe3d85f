// The shared toolbox of the suite, one header per service; include this one to get them all.
#pragma once

#include "toolbox/DisplayHelpers.h"
#include "toolbox/FolderHelpers.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/TextHelpers.h"
