// A test against one of the DICOM test servers, chosen by the name of its environment variable; skipped with the
// reason when the variable is unset (run-tests.sh always sets it).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dicom/ComMvDicom_TLB.h"
#include "tests/dicom/component/TestServers.h"

namespace dicomtest {

class DicomNodeTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string problem;
        auto found = testNode(GetParam(), problem);
        ASSERT_TRUE(problem.empty()) << problem;
        if (!found) {
            GTEST_SKIP() << GetParam() << " is not set: no DICOM test server (run-tests.sh starts them with "
                         << "tools/dicom/start-test-servers.sh)";
        }
        node = *found;
    }

    // A query at `level` with Patient ID, and the given return keys empty.
    static dicom::DicomDataSetPtr query(const char16_t* level, const char16_t* patientId,
                                        std::initializer_list<dicom::DicomTag> returnKeys = {}) {
        auto data = dicom::CoCDicomDataSet::Create();
        data->SetValue(0x00080052, level, true);
        if (patientId) data->SetValue(0x00100020, patientId, true);
        for (dicom::DicomTag tag : returnKeys) data->RequestValue(tag, true);
        return data;
    }

    dicom::DicomDataSetList find(const dicom::DicomDataSetPtr& request, const char16_t* remoteAe = nullptr) const {
        return request->Find(kLocalAe, remoteAe ? remoteAe : node.aeTitle.c_str(), node.address, node.port);
    }

    // The values of `tag` in `list`, sorted, so that tests do not depend on the server's order.
    static std::vector<platform::UString> valuesOf(const dicom::DicomDataSetList& list, dicom::DicomTag tag) {
        std::vector<platform::UString> values;
        for (const auto& data : list) values.push_back(data->GetValue(tag));
        std::sort(values.begin(), values.end());
        return values;
    }

    TestNode node;
};

inline std::string nodeName(const testing::TestParamInfo<const char*>& info) {
    return std::string(info.param).substr(std::string("KF_TEST_").size());
}

}  // namespace dicomtest
