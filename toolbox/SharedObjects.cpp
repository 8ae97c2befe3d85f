#include "toolbox/SharedObjects.h"

namespace toolbox {

namespace {
data::Query* toolboxQuery = nullptr;
TMVCipher* cipher = nullptr;
std::vector<ui::Panel*>* selectedThumbnails = nullptr;
platform::UString thumbnailSortAttribute;
}  // namespace

data::Query* MVToolboxQuery() {
    return toolboxQuery;
}
void setMVToolboxQuery(data::Query* query) {
    toolboxQuery = query;
}

TMVCipher* MVCipher() {
    return cipher;
}
void setMVCipher(TMVCipher* newCipher) {
    cipher = newCipher;
}

std::vector<ui::Panel*>* MVSelectedThumbnails() {
    return selectedThumbnails;
}
void setMVSelectedThumbnails(std::vector<ui::Panel*>* list) {
    selectedThumbnails = list;
}

const platform::UString& MVThumbnailSortAttribute() {
    return thumbnailSortAttribute;
}
void setMVThumbnailSortAttribute(const platform::UString& name) {
    thumbnailSortAttribute = name;
}

}  // namespace toolbox
