#include "toolbox/SharedObjects.h"

namespace toolbox {

namespace {
data::Query* toolboxQuery = nullptr;
TMVCipher* cipher = nullptr;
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

}  // namespace toolbox
