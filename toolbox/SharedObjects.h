// Objects the floater owns from its start-up to its shut-down and lends to the toolbox's services: the toolbox
// query on the record connection and the cipher. The toolbox never frees them; the floater clears each pointer
// before it frees the object.
#pragma once

#include <vector>

#include "platform/Text.h"

namespace ui {
class Panel;
}

namespace data {
class Query;
}

namespace toolbox {

class TMVCipher;

// The toolbox's one shared query; its connection is the record connection of every toolbox database service.
data::Query* MVToolboxQuery();
void setMVToolboxQuery(data::Query* query);

// The shared cipher that deciphers stored credentials and update payloads.
TMVCipher* MVCipher();
void setMVCipher(TMVCipher* cipher);

// The thumbnails the user has selected, shared by every thumbnail panel. A program that shows thumbnails makes
// the list and lends it; without one (the floater shows none) selecting keeps no list.
std::vector<ui::Panel*>* MVSelectedThumbnails();
void setMVSelectedThumbnails(std::vector<ui::Panel*>* list);

// The name of the DICOM attribute that captions thumbnails and orders fetched images first; empty unless a
// program sets it (this one never does).
const platform::UString& MVThumbnailSortAttribute();
void setMVThumbnailSortAttribute(const platform::UString& name);

}  // namespace toolbox
