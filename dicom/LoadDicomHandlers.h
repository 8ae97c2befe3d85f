// Reads the DICOM sources from the record database (DICOMSERVERS and DICOMDIRS) into the global fan-out source,
// and makes the global image manager over it when there is none yet.
#pragma once

namespace dicom {

// New rows with AUTOCONNECT, INCLUDEINMOVE or DOSTORE "T" become sources; rows that match a source already in the
// list by SERVERNAMN (without regard to case) and LOPNR update it in place. Nothing is ever removed. An error stops
// the whole reading with "An error occurred while connecting to DICOM-server <name>!" and the error's text, and
// then no manager is made, so that the next image count reads again.
void LoadDicomHandlers();

}  // namespace dicom
