// The orders in which image lists are shown: newest first by the record's date, and the fetch thread's order by
// the sort attribute.
#pragma once

#include "dicom/ImageData.h"

namespace dicom {

class DicomImageData;

// Whether `a` goes before `b` (CompareImagesByDate): the later date key first, then the larger SOP Instance UID.
// The date key is the first non-empty of Study Date, Acquisition Date, Series Date and (0010,21D0), trimmed, else
// the record's location. Records that are not DICOM records have an empty key and UID.
bool CompareImagesByDate(BasicImageData& a, BasicImageData& b);
// Sorts a list by CompareImagesByDate.
void sortImagesByDate(ImageList& images);

// The key the fetch thread sorts by: the sort attribute the toolbox names, falling back to Acquisition Date,
// Content Date, Series Date and Study Date.
UString fetchSortKey(DicomImageData& image);
// The fetch thread's order: sorted ascending by fetchSortKey with an ordinal comparison, by a partition sort
// around the middle element (which, like any such sort, leaves equal keys in no promised order), then reversed.
void sortFetchedImages(ImageList& images);

}  // namespace dicom
