// CMOXCLIMerge: "tmox merge" brings the changes of a server version of a file
// into its copy in the working directory: it fetches the source version (by
// default the newest version of the working file's own server file), finds
// the common ancestor of that version and the version the local copy is based
// on, runs a three-way merge (two-way without an ancestor) into a new file
// beside the working file, and puts the result in place of the working file.
//
//   get source version -> working directory (source reply or properties)
//     -> local checks -> base version from the metadata file -> ancestor
//     -> merge tool into a mkstemp file beside the working file
//     -> tool finished with output: name the conflict inputs, rename the
//        output onto the working file, note the merged version
//
// The external tool runs from an argument vector (no shell) with its
// standard output in the output file. A tool that does not finish (cannot
// start, ends with a status above 1 or by a signal, or writes nothing)
// leaves the working file as it was.
#pragma once

#include "cli/CMOXCLICommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXCLIMerge : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    static const char* const kDefaultMergeUtility;  // "diff3 -m %3 %1 %2"

    CMOXCLIMerge();
    ~CMOXCLIMerge() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // The -u template, else the client setting "MergeUtility", else the default.
    void GetMergeUtility(CZQString& out) const;
    // The argument vector of a template filled as the placeholders say
    // (ancestor: %1 ancestor, %2 server, %3 working file when the template
    // holds "%3", else %1 server, %2 working file). False when it names no
    // program or needs three files without an ancestor.
    static bool BuildMergeArguments(const CZQString& utility, const CZQString& ancestor, const CZQString& server,
                                    const CZQString& working, CZQStringList& arguments);
    // Runs the arguments with standard output into fd; the exit status, -1
    // when the program cannot start, -2 when a signal ended it.
    static int RunIntoFile(const CZQStringList& arguments, int fd);

    const CZQString& GetFile() const { return m_file; }
    const CZQString& GetSourceBranch() const { return m_sourceBranch; }
    const CZQString& GetSourceRepository() const { return m_sourceRepository; }
    const CZQString& GetSourceFile() const { return m_sourceFile; }
    const CZQString& GetVersion() const { return m_version; }

private:
    void SetHelpText();

    CZQString m_file;
    CZQString m_targetBranch;
    CZQString m_targetRepository;
    CZQString m_mergeUtility;
    CZQString m_sourceBranch;
    CZQString m_sourceRepository;
    CZQString m_sourceFile;
    CZQString m_version;
};
