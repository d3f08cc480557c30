/*
 * Serializes the request for thumbnails of file versions and the reply that brings the images.
 * Both classes keep paths and versions in parallel lists, where one 1-based index names one file
 * version, and share two helpers to append and look up a pair. The reply adds a list of thumbnails
 * under the same index. Its read applies the image limit set beforehand and records whether it
 * finished and, if not, a text that says why.
 */
#include "protocol/CMOXRequestGetThumbnails.h"

#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Appends to each list or to none.
bool AppendPair(CZQStringList& paths, CZQStringList& versions, const CZQString& path, const CZQString& version) {
    if (!paths.AddStringToList(path)) return false;
    if (versions.AddStringToList(version)) return true;
    // Indexes start at 1, so the count is the index of the last string. With 3 paths before the
    // call, the failed version leaves 4, and deleting index 4 restores 3.
    paths.DeleteStringAt(paths.GetCount());
    return false;
}

bool PairAt(const CZQStringList& paths, const CZQStringList& versions, uint32_t index, CZQString& path,
            CZQString& version) {
    const CZQString* p = paths.GetStringAt(index);
    const CZQString* v = versions.GetStringAt(index);
    // A null from either list fails the lookup, so lists of unequal length give only the pairs
    // present in both. The output strings are untouched on failure.
    if (index == 0 || !p || !v) return false;
    path = *p;
    version = *v;
    return true;
}

}  // namespace

CMOXRequestGetThumbnails::CMOXRequestGetThumbnails() : CZQRequest(kType) {}

bool CMOXRequestGetThumbnails::ClearRequestDetails() {
    m_branch.Empty(0);
    m_paths.EmptyListAndDeleteContents();
    m_versions.EmptyListAndDeleteContents();
    return true;
}

int CMOXRequestGetThumbnails::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    m_paths.WriteToReqBuffer(buffer);
    m_versions.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetThumbnails::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_branch);
    m_paths.ReadFromReqBuffer(buffer);
    m_versions.ReadFromReqBuffer(buffer);
    return 0;
}

bool CMOXRequestGetThumbnails::AddRequestInfo(const CZQString& path, const CZQString& version) {
    return AppendPair(m_paths, m_versions, path, version);
}

bool CMOXRequestGetThumbnails::GetRequestInfoAt(uint32_t index, CZQString& path, CZQString& version) const {
    return PairAt(m_paths, m_versions, index, path, version);
}

CMOXRequestGetThumbnailsResp::CMOXRequestGetThumbnailsResp() : CZQRequestResponse(CMOXRequestGetThumbnails::kType) {}

CMOXRequestGetThumbnailsResp::~CMOXRequestGetThumbnailsResp() = default;

// The image limit is left as it is, since it is a setting of the reader and not part of the
// message.
bool CMOXRequestGetThumbnailsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_text.Empty(0);
    m_paths.EmptyListAndDeleteContents();
    m_versions.EmptyListAndDeleteContents();
    m_thumbnails.reset();
    m_complete = true;
    m_readError.Empty(0);
    return true;
}

int CMOXRequestGetThumbnailsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_text;
    m_paths.WriteToReqBuffer(buffer);
    m_versions.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_thumbnails ? 1 : 0);
    if (m_thumbnails) m_thumbnails->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetThumbnailsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_text.Empty(0);
    m_paths.EmptyListAndDeleteContents();
    m_versions.EmptyListAndDeleteContents();
    m_thumbnails.reset();
    m_readError.Empty(0);
    buffer.GetDetail(m_text);
    m_paths.ReadFromReqBuffer(buffer);
    m_versions.ReadFromReqBuffer(buffer);
    unsigned char present = 0;
    // A failed read of this byte marks the reply as cut, while a 0 makes it complete without
    // images.
    m_complete = buffer.GetDetail(&present);
    if (m_complete && present) {
        // Read into a local list, so one bad image drops all the thumbnails; the paths and
        // versions read before it stay.
        std::unique_ptr<CVRThumbnailList> list(new CVRThumbnailList());
        bool tooLarge = false;
        m_complete = list->ReadFromReqBuffer(buffer, m_maxImageBytes, &tooLarge);
        if (m_complete)
            m_thumbnails = std::move(list);
        else if (tooLarge)
            m_readError.SafeFormat("A thumbnail image is larger than the limit of %u bytes.", m_maxImageBytes);
    }
    // The text about an image over the limit is more exact, so it is not overwritten.
    if (!m_complete && m_readError.IsEmpty()) m_readError = "The thumbnail reply is incomplete.";
    return 0;
}

bool CMOXRequestGetThumbnailsResp::AddRequestInfo(const CZQString& path, const CZQString& version,
                                                  CVRThumbnail* thumbnail) {
    // Ownership is taken before anything can fail, so the early return deletes the thumbnail too.
    // Null becomes an empty thumbnail, so that the index is still filled.
    std::unique_ptr<CVRThumbnail> owned(thumbnail ? thumbnail : new CVRThumbnail());
    if (!AppendPair(m_paths, m_versions, path, version)) return false;
    // After a read that gave 3 paths and no thumbnails, the new pair makes 4 paths; the loop adds
    // 3 empty thumbnails and the new one lands at index 4.
    if (!m_thumbnails) m_thumbnails.reset(new CVRThumbnailList());
    // Thumbnails missing from a read reply are filled so the indexes agree.
    while (m_thumbnails->GetCount() + 1 < m_paths.GetCount()) m_thumbnails->AddThumbnailToList(new CVRThumbnail());
    m_thumbnails->AddThumbnailToList(owned.release());
    return true;
}

bool CMOXRequestGetThumbnailsResp::GetRequestInfoAt(uint32_t index, CZQString& path, CZQString& version,
                                                    const CVRThumbnail*& thumbnail) const {
    if (!PairAt(m_paths, m_versions, index, path, version)) return false;
    // The thumbnail can be null although the lookup succeeds, so callers must test it apart from
    // the result.
    thumbnail = m_thumbnails ? m_thumbnails->GetThumbnailAt(index) : nullptr;
    return true;
}
