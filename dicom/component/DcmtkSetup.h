// DCMTK's process-wide set-up, done once before the component first touches DCMTK.
#pragma once

namespace dicom::component {

// Registers the pixel-data codecs (JPEG, RLE) used to change a data set's transfer syntax, quietens DCMTK's own
// logging (the component reports failures as errors, the program has no console), and checks that the data
// dictionary is there. Safe to call from any thread, any number of times; raises platform::Error when DCMTK has no
// dictionary (a native build whose dictionary file is missing).
void ensureDcmtkReady();

}  // namespace dicom::component
