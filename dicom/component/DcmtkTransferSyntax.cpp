#include "dicom/component/DcmtkTransferSyntax.h"

#include <algorithm>

#include "platform/Error.h"

namespace dicom::component {

namespace {

constexpr E_TransferSyntax kEncapsulated[] = {
    EXS_JPEGProcess14SV1, EXS_JPEGProcess14, EXS_JPEGProcess1,         EXS_JPEGProcess2_4, EXS_RLELossless,
    EXS_JPEGLSLossless,   EXS_JPEGLSLossy,   EXS_JPEG2000LosslessOnly, EXS_JPEG2000,
};
constexpr E_TransferSyntax kUncompressed[] = {EXS_LittleEndianExplicit, EXS_LittleEndianImplicit,
                                              EXS_BigEndianExplicit};

}  // namespace

E_TransferSyntax xferOf(TransferSyntax syntax) {
    switch (syntax) {
        case tsNodeChoice:
        case tsAsIs:
            return EXS_Unknown;
        case tsImplicitLittleEndian:
            return EXS_LittleEndianImplicit;
        case tsExplicitLittleEndian:
            return EXS_LittleEndianExplicit;
        case tsExplicitBigEndian:
            return EXS_BigEndianExplicit;
        case tsJpegBaseline:
            return EXS_JPEGProcess1;
        case tsJpegLossless:
            return EXS_JPEGProcess14SV1;
        case tsRleLossless:
            return EXS_RLELossless;
        case tsJpeg2000Lossless:
            return EXS_JPEG2000LosslessOnly;
        case tsJpeg2000:
            return EXS_JPEG2000;
    }
    throw platform::Error(u"Unknown transfer syntax " + platform::intToText(static_cast<int>(syntax)));
}

TransferSyntax syntaxOf(E_TransferSyntax xfer) {
    for (TransferSyntax syntax : {tsImplicitLittleEndian, tsExplicitLittleEndian, tsExplicitBigEndian, tsJpegBaseline,
                                  tsJpegLossless, tsRleLossless, tsJpeg2000Lossless, tsJpeg2000}) {
        if (xferOf(syntax) == xfer) return syntax;
    }
    return tsNodeChoice;
}

std::vector<const char*> acceptedSyntaxUids(TransferSyntax wanted) {
    std::vector<E_TransferSyntax> order;
    const E_TransferSyntax first = xferOf(wanted);
    if (first != EXS_Unknown) {
        order.push_back(first);
        order.insert(order.end(), std::begin(kUncompressed), std::end(kUncompressed));
        order.insert(order.end(), std::begin(kEncapsulated), std::end(kEncapsulated));
    } else {
        order.insert(order.end(), std::begin(kEncapsulated), std::end(kEncapsulated));
        order.insert(order.end(), std::begin(kUncompressed), std::end(kUncompressed));
    }
    std::vector<const char*> uids;
    for (E_TransferSyntax xfer : order) {
        const char* uid = DcmXfer(xfer).getXferID();
        if (std::find(uids.begin(), uids.end(), uid) == uids.end()) uids.push_back(uid);
    }
    return uids;
}

std::vector<const char*> querySyntaxUids() {
    return {DcmXfer(EXS_LittleEndianExplicit).getXferID(), DcmXfer(EXS_LittleEndianImplicit).getXferID()};
}

}  // namespace dicom::component
