/*
 * Orders image records newest first by two routes. sortImagesByDate uses CompareImagesByDate,
 * keyed on the first non-empty trimmed date attribute (or the location), then the SOP Instance
 * UID. sortFetchedImages works out one key per record, putting the configured thumbnail sort
 * attribute first. It then sorts keys and records together and reverses the result.
 */
#include "dicom/ImageOrder.h"

#include <algorithm>

#include "dicom/DicomImageData.h"
#include "dicom/DicomTags.h"
#include "toolbox/SharedObjects.h"

namespace dicom {

namespace {

DicomImageData* dicomRecord(BasicImageData& record) {
    return dynamic_cast<DicomImageData*>(&record);
}

UString trimmedValue(const DicomImageData& record, DicomTag tag) {
    return platform::trimmed(record.DataSet()->GetValue(tag));
}

// Records that are not DICOM get an empty key, which lands after every other key in a descending
// order. DICOM dates are YYYYMMDD text, so comparing the strings compares the dates.
UString dateKey(BasicImageData& record) {
    DicomImageData* image = dicomRecord(record);
    if (image == nullptr) return {};
    for (const DicomTag tag : {tags::StudyDate, tags::AcquisitionDate, tags::SeriesDate, tags::LastMenstrualDate}) {
        UString value = trimmedValue(*image, tag);
        if (!value.empty()) return value;
    }
    return image->GetLocation();
}

UString instanceUid(BasicImageData& record) {
    const DicomImageData* image = dicomRecord(record);
    return image != nullptr ? image->DataSet()->GetValue(tags::SopInstanceUid) : UString();
}

// The partition sort of the platform's lists: around the middle element, recursing into the left part and
// looping over the right one.
void partitionSort(std::vector<UString>& keys, ImageList& images, int left, int right) {
    int i = left;
    do {
        i = left;
        int j = right;
        // Copied, not referenced: the swaps below move keys, and a reference would change the
        // pivot mid-partition.
        const UString pivot = keys[static_cast<std::size_t>((left + right) / 2)];
        do {
            while (keys[static_cast<std::size_t>(i)] < pivot) ++i;
            while (keys[static_cast<std::size_t>(j)] > pivot) --j;
            if (i <= j) {
                if (i != j) {
                    std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
                    // Keys and records swap together, so keys[k] stays the key of images[k].
                    std::swap(images[static_cast<std::size_t>(i)], images[static_cast<std::size_t>(j)]);
                }
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j) partitionSort(keys, images, left, j);
        // Only the left part is recursed into; the right part is taken by the loop, which keeps
        // the stack shorter.
        left = i;
    } while (i < right);
}

}  // namespace

bool CompareImagesByDate(BasicImageData& a, BasicImageData& b) {
    const UString keyA = dateKey(a);
    const UString keyB = dateKey(b);
    // Both tests use >, so the order is descending, and equal dates fall back to the larger UID
    // first.
    if (keyA != keyB) return keyA > keyB;
    return instanceUid(a) > instanceUid(b);
}

void sortImagesByDate(ImageList& images) {
    // Stable, so records equal in both keys keep the order they arrived in.
    std::stable_sort(images.begin(), images.end(),
                     [](const auto& a, const auto& b) { return CompareImagesByDate(*a, *b); });
}

UString fetchSortKey(DicomImageData& image) {
    const UString& name = toolbox::MVThumbnailSortAttribute();
    // No name asks for no attribute: the dictionary has none without a name.
    if (!name.empty()) {
        UString value = image.DataSet()->GetValue(image.DataSet()->TagOfName(name));
        if (!value.empty()) return value;
    }
    for (const DicomTag tag : {tags::AcquisitionDate, tags::ContentDate, tags::SeriesDate, tags::StudyDate}) {
        UString value = image.DataSet()->GetValue(tag);
        if (!value.empty()) return value;
    }
    return {};
}

void sortFetchedImages(ImageList& images) {
    // Fewer than two records need no order, and zero records would make right -1.
    if (images.size() < 2) return;
    std::vector<UString> keys;
    keys.reserve(images.size());
    for (auto& record : images) {
        auto* image = dynamic_cast<DicomImageData*>(record.get());
        keys.push_back(image != nullptr ? fetchSortKey(*image) : UString());
    }
    partitionSort(keys, images, 0, static_cast<int>(images.size()) - 1);
    // partitionSort sorts ascending, and reversing gives newest first with empty keys last: keys
    // B, A, C become A, B, C, then C, B, A.
    std::reverse(images.begin(), images.end());
}

}  // namespace dicom
