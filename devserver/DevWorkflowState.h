// The workflow state of files, kept by the state handlers and changed by
// check-in, add and the triggers' state actions. Branch and path compare
// ignoring case.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

class CElectronicSignature;

// Stands for the default state of the default workflow.
constexpr uint32_t DevNoState = 0xFFFFFFFFu;

// The file's state; the default workflow's default state when none was set.
uint32_t DevFileState(const std::string& branch, const std::string& path);
// The default workflow's default state.
uint32_t DevDefaultFileState();
// The states of one branch's files, read once (for a listing of many
// files): Of answers as DevFileState(branch, path) did when it was made.
class DevFileStates {
public:
    explicit DevFileStates(const std::string& branch);
    uint32_t Of(const std::string& path) const;

private:
    std::unordered_map<std::string, uint32_t> m_states;  // folded path -> state
    uint32_t m_default = 1;
    mutable std::string m_key;
};
// Whether a file may be moved to the state: it must be live, and one that
// needs an electronic signature takes only a signature this server issued.
// On false, status and error say why.
bool DevCheckFileState(uint32_t stateID, const CElectronicSignature* signature, uint8_t& status, std::string& error);
void DevSetFileState(const std::string& branch, const std::string& path, uint32_t stateID);
// The workflow of the repository, as its rows carry it: the template id of
// the nearest repository up the tree (itself first) that does not use its
// parent's, 0 when that one has none; topWorkflowID when every one up to the
// top uses its parent's. Set through property requests.
uint32_t DevRepositoryWorkflow(const std::string& repo, uint32_t topWorkflowID);
// A new version of the file: a state that resets automatically returns it
// to the default state.
void DevNewFileVersion(const std::string& branch, const std::string& path);
