// Objects the floater owns from its start-up to its shut-down and lends to the toolbox's services: the toolbox
// query on the record connection and the cipher. The toolbox never frees them; the floater clears each pointer
// before it frees the object.
#pragma once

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

}  // namespace toolbox
