// CMOXHyperlink: the client's own "tmox://" links, built from and parsed into
// link records. A link names a location in the repository browser (branch,
// path, optional version), a code review (optionally one file, optionally in
// detail mode) or a shelf; its connection part holds an optional user name,
// the host (in brackets when it holds a ":") and the port:
//
//   tmox://[user:@]host:port//branch//path[?ver=N]
//   tmox://[user:@]host:port/codereview?mainline=M&recordID=N[&branchFileID=F][&mode=detail]
//   tmox://[user:@]host:port/shelf?mainline=M&recordID=N
//
// A link never carries a password: the builder leaves the slot between the
// user name's colon and the "@" empty, and the parser skips whatever a link
// carries there. Every field the parser decodes is percent-encoded when
// built, so a "%" (or "&", "?", "@", "=") in a name comes back unchanged; a
// "//" inside a branch name stays a limit of the form. Parsed records are
// the caller's to delete.
#pragma once

#include <cstdint>

#include "foundation/containers/AssocArray.h"
#include "foundation/text/CZQString.h"

class CMOXHyperlinkData_Base {
public:
    enum Kind : int32_t { kSourceView = 0, kCodeReview = 1, kShelf = 2 };

    CMOXHyperlinkData_Base(const CZQString& userName, const CZQString& host, const CZQString& port,
                           const CZQString& branch);
    virtual ~CMOXHyperlinkData_Base();
    virtual void PopulateMembers(CZQString& userName, CZQString& host, CZQString& port, CZQString& branch) const;

    CZQString m_userName;
    CZQString m_host;  // an IPv6 address without brackets
    CZQString m_port;
    CZQString m_branch;  // the mainline for a code review or shelf
    int32_t m_kind = kSourceView;
};

class CMOXHyperlinkData_SourceView : public CMOXHyperlinkData_Base {
public:
    CMOXHyperlinkData_SourceView(const CZQString& userName, const CZQString& host, const CZQString& port,
                                 const CZQString& branch, const CZQString& path, const CZQString& version);
    ~CMOXHyperlinkData_SourceView() override;
    using CMOXHyperlinkData_Base::PopulateMembers;
    virtual void PopulateMembers(CZQString& userName, CZQString& host, CZQString& port, CZQString& branch,
                                 CZQString& path, CZQString& version) const;

    CZQString m_path;
    CZQString m_version;
};

class CMOXHyperlinkData_CodeReview : public CMOXHyperlinkData_Base {
public:
    CMOXHyperlinkData_CodeReview(const CZQString& userName, const CZQString& host, const CZQString& port,
                                 const CZQString& mainline, uint32_t recordID = 0xFFFFFFFF,
                                 uint32_t branchFileID = 0xFFFFFFFF, bool detail = false);
    ~CMOXHyperlinkData_CodeReview() override;
    using CMOXHyperlinkData_Base::PopulateMembers;
    virtual void PopulateMembers(CZQString& userName, CZQString& host, CZQString& port, CZQString& mainline,
                                 unsigned& recordID, unsigned& branchFileID, bool& detail) const;

    uint32_t m_recordID = 0xFFFFFFFF;
    uint32_t m_branchFileID = 0xFFFFFFFF;
    bool m_detail = false;
};

class CMOXHyperlinkData_Shelf : public CMOXHyperlinkData_Base {
public:
    CMOXHyperlinkData_Shelf(const CZQString& userName, const CZQString& host, const CZQString& port,
                            const CZQString& mainline, uint32_t recordID = 0xFFFFFFFF);
    ~CMOXHyperlinkData_Shelf() override;
    using CMOXHyperlinkData_Base::PopulateMembers;
    virtual void PopulateMembers(CZQString& userName, CZQString& host, CZQString& port, CZQString& mainline,
                                 unsigned& recordID) const;

    uint32_t m_recordID = 0xFFFFFFFF;
};

class CMOXHyperlink {
public:
    static const char* const kScheme;  // "tmox://"
    static const char* const kDefaultPort;  // "4900"

    // The text begins with "tmox://", compared with case.
    static bool IsHyperlink(const CZQString& text);

    // Dispatches on the record's kind; another kind gives false, text unchanged.
    static bool Build(CZQString& link, const CMOXHyperlinkData_Base& record);
    // The scheme and connection part; true when it is complete (host and
    // port, or neither host nor user).
    static bool Build_BaseLink(CZQString& link, const CZQString& userName, const CZQString& host,
                               const CZQString& port);
    static bool Build_SourceViewLink(CZQString& link, const CMOXHyperlinkData_SourceView& record);
    // On false the text is emptied.
    static bool Build_CodeReviewLink(CZQString& link, const CMOXHyperlinkData_CodeReview& record);
    // On false the partial text stays.
    static bool Build_ShelfLink(CZQString& link, const CMOXHyperlinkData_Shelf& record);

    // True and a new record of the link's kind, or false and the pointer as it was.
    static bool Parse(const CZQString& link, CMOXHyperlinkData_Base*& record);
    // The query after "codereview?" / "shelf?"; keys are read by position.
    static bool Parse_CodeReviewPortion(const CZQString& query, CZQString& mainline, unsigned& recordID,
                                        unsigned& branchFileID, bool& detail);
    static bool Parse_ShelfPortion(const CZQString& query, CZQString& mainline, unsigned& recordID);
    // (key, value) of "key=value"; both empty otherwise.
    static NamedPair GetURLPair(const CZQString& piece);

    static bool ParseUsernameInfo(const CZQString& link, CZQString& userName);
    static bool ParseConnectionInfo(const CZQString& link, CZQString& host, CZQString& port);
    static bool ParseFileInfo(const CZQString& link, CZQString& branch, CZQString& path);
    static bool ParseCodeReviewInfo(const CZQString& link, CZQString& mainline, CZQString& query);
    static bool ParseShelfInfo(const CZQString& link, CZQString& mainline, CZQString& query);
};
