// The release functions of the result records (see tmoxapi_records.h).
#include "api/tmoxapi_records.h"

#include <cstdlib>

namespace {

// Frees a text member and clears it.
void Release(char*& text) {
    // The parameter is a reference to the member itself, so the null written next lands in the
    // record. A repeated release then hands free a null pointer, which does nothing.
    std::free(text);
    text = nullptr;
}

// Empties the record but leaves it allocated, so the same helper serves a field in caller memory
// and a list element, which the list function frees afterwards. recordSize is tested before a text
// pointer is read.
void ReleaseCustomFieldTexts(TMOXCustomField* field) {
    if (!field || field->recordSize != 72) return;
    Release(field->fieldCode);
    Release(field->fieldName);
    Release(field->fieldValue_Text);
}

void ReleaseRepoTexts(TMOXRepo* repository) {
    if (!repository || repository->recordSize != 48) return;
    Release(repository->branch);
    Release(repository->repository);
    Release(repository->comment);
}

// Returns true only when the size matched and the texts were released. tmox_free_branchlist needs
// that answer to decide whether the record itself may be freed; null also gives false.
bool ReleaseBranchTexts(TMOXBranch* branch) {
    if (!branch || branch->recordSize != 64) return false;
    Release(branch->name);
    Release(branch->owner);
    Release(branch->comment);
    return true;
}

// Same contract as ReleaseBranchTexts: the result tells tmox_free_statelist whether to free the
// record.
bool ReleaseStateTexts(TMOXState* state) {
    if (!state || state->recordSize != 24) return false;
    Release(state->name);
    Release(state->description);
    return true;
}

// Frees each element through release, then the array.
template <class Record, class Each>
void ReleaseList(Record** list, int count, Each release) {
    if (!list) return;
    // Null slots are passed on too, so a release callback must accept null, as free and the record
    // functions here do. A count of 0 runs no callback, but the array is still freed.
    for (int i = 0; i < count; ++i) release(list[i]);
    std::free(list);
}

}  // namespace

extern "C" {

void tmox_free_stringlist(char** texts, int count) {
    ReleaseList(texts, count, [](char* text) { std::free(text); });
}

void tmox_free_customfield(TMOXCustomField* field) { ReleaseCustomFieldTexts(field); }

void tmox_free_customfieldlist(TMOXCustomField** fields, int count) {
    ReleaseList(fields, count, [](TMOXCustomField* field) {
        ReleaseCustomFieldTexts(field);
        std::free(field);
    });
}

void tmox_free_file_props(TMOXFile* file) {
    if (!file) return;
    const int size = file->recordSize;
    // The four texts released below end at byte 80, inside even the 88-byte form, so they are
    // handled the same way for all three sizes.
    if (size != 88 && size != 96 && size != 112) return;
    Release(file->branch);
    Release(file->repository);
    Release(file->name);
    Release(file->state);
    // customFields starts at byte 96 and numOfCustomFields at byte 104. In the 88 and 96 byte
    // forms both lie past the end of the record and must not be read or written.
    if (size != 112) return;
    tmox_free_customfieldlist(file->customFields, file->numOfCustomFields);
    // The list call has freed the array, so pointer and count are reset together; on a repeated
    // call ReleaseList sees null and returns at once.
    file->customFields = nullptr;
    file->numOfCustomFields = 0;
}

void tmox_free_file_propslist(TMOXFile** files, int count) {
    ReleaseList(files, count, [](TMOXFile* file) {
        tmox_free_file_props(file);
        std::free(file);
    });
}

void tmox_free_repo_props(TMOXRepo* repository) { ReleaseRepoTexts(repository); }

void tmox_free_repo_propslist(TMOXRepo** repositories, int count) {
    ReleaseList(repositories, count, [](TMOXRepo* repository) {
        ReleaseRepoTexts(repository);
        std::free(repository);
    });
}

// Frees the record as well, so the members are not nulled first. A record of another size is left
// wholly untouched.
void tmox_free_checkoutinfo(CheckoutInfo* checkout) {
    if (!checkout || checkout->recordSize != 56) return;
    std::free(checkout->username);
    std::free(checkout->location);
    std::free(checkout->computer);
    std::free(checkout->comments);
    std::free(checkout);
}

void tmox_free_checkoutinfo_list(CheckoutInfo** checkouts, int count) {
    ReleaseList(checkouts, count, tmox_free_checkoutinfo);
}

void tmox_free_share_info(ShareInfo* share) {
    if (!share || share->recordSize != 32) return;
    Release(share->baseShare);
    // Only the loop needs this guard, because it reads the slots; free accepts a null array.
    if (share->sharedFiles) {
        for (int i = 0; i < share->numOfSharedFiles; ++i) std::free(share->sharedFiles[i]);
    }
    std::free(share->sharedFiles);
    share->sharedFiles = nullptr;
    share->numOfSharedFiles = 0;
}

void tmox_free_history_item(FileHistoryItem* item) {
    if (!item || item->recordSize != 56) return;
    std::free(item->actionBranch);
    std::free(item->username);
    std::free(item->comment);
    std::free(item);
}

void tmox_free_history_itemlist(FileHistoryItem** items, int count) {
    ReleaseList(items, count, tmox_free_history_item);
}

void tmox_free_changelist_file(ChangelistFile* file) {
    if (!file || file->recordSize != 48) return;
    std::free(file->repository);
    std::free(file->name);
    std::free(file->action);
    std::free(file->comment);
    std::free(file);
}

void tmox_free_changelist(Changelist* changelist) {
    if (!changelist || changelist->recordSize != 72) return;
    std::free(changelist->name);
    std::free(changelist->branchName);
    std::free(changelist->user);
    std::free(changelist->computer);
    // The action list has to go before the record, since both its pointer and its count are read
    // from the changelist.
    ReleaseList(changelist->files, changelist->numOfFiles, tmox_free_changelist_file);
    std::free(changelist);
}

void tmox_free_changelist_list(Changelist** changelists, int count) {
    ReleaseList(changelists, count, tmox_free_changelist);
}

void tmox_free_label(TMOXLabel* label) {
    if (!label || label->recordSize != 56) return;
    std::free(label->name);
    std::free(label->branchName);
    std::free(label->description);
    std::free(label->owner);
    std::free(label);
}

void tmox_free_labellist(TMOXLabel** labels, int count) { ReleaseList(labels, count, tmox_free_label); }

void tmox_free_branch(TMOXBranch* branch) { ReleaseBranchTexts(branch); }

void tmox_free_branchlist(TMOXBranch** branches, int count) {
    ReleaseList(branches, count, [](TMOXBranch* branch) {
        // The record is freed only after its size was accepted, unlike in the file, repository and
        // custom field lists, where the free is unconditional.
        if (ReleaseBranchTexts(branch)) std::free(branch);
    });
}

void tmox_free_state(TMOXState* state) { ReleaseStateTexts(state); }

void tmox_free_statelist(TMOXState** states, int count) {
    ReleaseList(states, count, [](TMOXState* state) {
        if (ReleaseStateTexts(state)) std::free(state);
    });
}

}  // extern "C"
