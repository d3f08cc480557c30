#include "records/CMOXCodeReviewRepoSettings.h"

#include <memory>

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

bool CMOXCodeReviewRepoSettings::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_onCheckin);
    buffer += static_cast<int>(m_onAddFiles);
    return true;
}

bool CMOXCodeReviewRepoSettings::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int v = 0;
    bool ok = buffer.GetDetail(&v);
    m_onCheckin = v;
    ok = buffer.GetDetail(&v) && ok;
    m_onAddFiles = v;
    return ok;
}

CMOXCodeReviewRepoSettingsList::~CMOXCodeReviewRepoSettingsList() { EmptyListAndDeleteContents(); }

bool CMOXCodeReviewRepoSettingsList::AddCodeReviewRepoSettings(CMOXCodeReviewRepoSettings* settings) {
    if (!settings) return false;
    ZQAppendPtr(*this, settings);
    return true;
}

const CMOXCodeReviewRepoSettings* CMOXCodeReviewRepoSettingsList::FetchCodeReviewRepoSettingsAt(uint32_t index) const {
    return ZQPtrAt<CMOXCodeReviewRepoSettings>(*this, index);
}

CMOXCodeReviewRepoSettings* CMOXCodeReviewRepoSettingsList::FetchCodeReviewRepoSettingsAtNonConst(uint32_t index) {
    return ZQPtrAt<CMOXCodeReviewRepoSettings>(*this, index);
}

void CMOXCodeReviewRepoSettingsList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchCodeReviewRepoSettingsAtNonConst(i);
    RemoveItemsAt(GetCount(), 1);
}

void CMOXCodeReviewRepoSettingsList::CopyFrom(const CMOXCodeReviewRepoSettingsList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= other.GetCount(); ++i) AddCodeReviewRepoSettings(other.FetchCodeReviewRepoSettingsAt(i)->Clone());
}

CMOXCodeReviewRepoSettingsList* CMOXCodeReviewRepoSettingsList::Clone() const {
    auto* copy = new CMOXCodeReviewRepoSettingsList();
    copy->CopyFrom(*this);
    return copy;
}

bool CMOXCodeReviewRepoSettingsList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    const uint32_t bounded = ZQBoundCount(count, 8, buffer);
    for (uint32_t i = 0; i < bounded; ++i) {
        auto s = std::make_unique<CMOXCodeReviewRepoSettings>();
        if (!s->ReadMembersFromReqBuffer(buffer)) return false;
        AddCodeReviewRepoSettings(s.release());
    }
    return bounded == count;
}

bool CMOXCodeReviewRepoSettingsList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) FetchCodeReviewRepoSettingsAt(i)->WriteMembersToReqBuffer(buffer);
    return true;
}
