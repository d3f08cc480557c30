// Every record family of the changelist, label, template, comparison,
// annotation, audit, bookmark and report units: a filled record written,
// read back and written again gives the same bytes, and every truncation of
// its form reads as a failure without crashing.
#include "records/MOXRecordCopy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "records/CMOXAnnotationLine.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXAuditLogEvent.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXEvent.h"
#include "records/CMOXExternalReportInfo.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

struct Kind {
    const char* name;
    std::function<void(CZQReqBuffer&)> write;                  // a filled record
    std::function<bool(CZQReqBuffer&, CZQReqBuffer&)> reread;  // read into a fresh one, write it again
};

template <class T>
Kind ListKind(const char* name, std::function<void(T&)> fill) {
    return {name,
            [fill](CZQReqBuffer& b) {
                T list;
                fill(list);
                list.WriteToReqBuffer(b);
            },
            [](CZQReqBuffer& in, CZQReqBuffer& out) {
                T list;
                bool ok = list.ReadFromReqBuffer(in);
                list.WriteToReqBuffer(out);
                return ok;
            }};
}

template <class T>
Kind MemberKind(const char* name, std::function<void(T&)> fill) {
    return {name,
            [fill](CZQReqBuffer& b) {
                T item;
                fill(item);
                item.WriteMembersToReqBuffer(b);
            },
            [](CZQReqBuffer& in, CZQReqBuffer& out) {
                T item;
                bool ok = item.ReadMembersFromReqBuffer(in);
                item.WriteMembersToReqBuffer(out);
                return ok;
            }};
}

CVRDateTime When(int day) {
    CVRDateTime t;
    t.SetDateTime(2021, 3, day, 4, 5, 6);
    return t;
}

CMOXAttachAction* Action(uint32_t changelist) {
    auto* a = new CMOXAttachAction(CZQString("Dev::P/f.c"), 12);
    a->m_itemNumber = 5;
    a->m_trackerDatabase.SetDBRecordID(3);
    a->m_trackerDatabase.SetZQServerIP(CZQString("tracker.example"));
    a->m_trackerPassword = "secret";
    a->m_timestamp = When(2);
    a->SetChangelistID(changelist);
    return a;
}

void FillEvents(CMOXChangelistEventList& list) {
    uint32_t id = 1;
    for (int16_t type : {5, 1, 13, 2, 3, 8, 12}) {
        CMOXChangelistEvent* e = CMOXChangelistEvent::ConstuctChangelistEventOfType(type);
        e->m_branch = "Dev";
        e->m_repository = "P";
        e->m_name = "f.c";
        e->m_version = "4";
        e->m_eventID = id++;
        e->SetComment(CZQString("c"));
        if (type == 5) e->m_attachActions.AddAttachActionToList(Action(9));
        list.AddEvent(e);
    }
}

void FillChangelist(CMOXChangelist& c) {
    c.SetDBRecordID(9);
    c.m_name = "Fix";
    c.m_pending = false;
    c.m_date = When(3);
    FillEvents(c.m_events);
    c.m_attachActions.AddAttachActionToList(Action(9));
    c.m_codeReviewID = 4;
}

std::vector<Kind> Kinds() {
    return {
        MemberKind<CMOXAttachAction>("attach action", [](CMOXAttachAction& a) {
            CMOXAttachAction* f = Action(7);
            a = *f;
            delete f;
        }),
        Kind{"attach action list",
             [](CZQReqBuffer& b) {
                 CMOXAttachActionList l;
                 l.AddAttachActionToList(Action(1));
                 l.AddAttachActionToList(Action(2));
                 l.WriteMembersToReqBuffer(b);
             },
             [](CZQReqBuffer& in, CZQReqBuffer& out) {
                 CMOXAttachActionList l;
                 bool ok = l.ReadMembersFromReqBuffer(in);
                 l.WriteMembersToReqBuffer(out);
                 return ok;
             }},
        ListKind<CMOXArchiveObjLocationDataList>("archive locations",
                                                 [](CMOXArchiveObjLocationDataList& l) {
                                                     l.m_headerValue = 8;
                                                     for (uint32_t id : {1u, 2u}) {
                                                         auto* d = new CMOXArchiveObjLocationData();
                                                         d->m_branchID = id;
                                                         d->m_repositoryPath = "P";
                                                         d->m_secondText = "t";
                                                         l.AddArchiveObjLocationDataToList(d);
                                                     }
                                                 }),
        ListKind<CMOXChangelistEventList>("changelist events", FillEvents),
        MemberKind<CMOXChangelist>("changelist", FillChangelist),
        ListKind<CMOXChangelistList>("changelist list",
                                     [](CMOXChangelistList& l) {
                                         auto* c = new CMOXChangelist();
                                         FillChangelist(*c);
                                         l.AddChangelist(c);
                                         l.AddChangelist(new CMOXChangelist());
                                     }),
        ListKind<CMOXCommitChangelistResultList>("commit results",
                                                 [](CMOXCommitChangelistResultList& l) {
                                                     auto* r = new CMOXCommitChangelistResult();
                                                     r->m_item = "P/f.c";
                                                     r->m_firstDateTime = When(4);
                                                     l.AddCommitResult(r);
                                                     l.m_mainlineName = "Main";
                                                 }),
        ListKind<CMOXBranchTemplateList>("branch templates",
                                         [](CMOXBranchTemplateList& l) {
                                             auto* t = new CMOXBranchTemplate();
                                             t->m_name = "T";
                                             t->AddIncludedPath(CZQString("Main/a"), 1);
                                             t->AddExcludedPath(CZQString("Main/a/b"), 2);
                                             l.AddMOXBranchTemplateToList(t);
                                         }),
        ListKind<CMOXBranchDiffResultsList>("branch comparison",
                                            [](CMOXBranchDiffResultsList& l) {
                                                auto* r = new CMOXBranchDiffResultsObj();
                                                r->m_state = 0x8A;
                                                auto* item = new CMOXFileListObj();
                                                item->m_name = "f.c";
                                                r->SetItem2(item);
                                                r->m_name2 = "f.c";
                                                l.AddMOXBranchDiffResultsObjToList(r);
                                            }),
        ListKind<CMOXEnhancedLabelList>("labels",
                                        [](CMOXEnhancedLabelList& l) {
                                            l.AddMOXLabelToList(new CMOXEnhancedLabel(1, 2, 3, true, CZQString("a"),
                                                                                      CZQString("d"), 4, When(5), 6),
                                                                true);
                                            l.AddMOXLabelToList(new CMOXEnhancedLabel(2, 2, 3, false, CZQString("b"),
                                                                                      CZQString()),
                                                                true);
                                        }),
        ListKind<CMOXEnhancedLabelEventList>("label events",
                                             [](CMOXEnhancedLabelEventList& l) {
                                                 auto* e = new CMOXEnhancedLabelEvent(1, 2, 3, 4, 1, 5, When(6),
                                                                                      CZQString("c"));
                                                 e->m_user = "u";
                                                 e->m_numberOfFiles = 9;
                                                 l.AddMOXLabelEventToList(e, false);
                                             }),
        ListKind<CMOXEnhancedLabelFileList>("label files",
                                            [](CMOXEnhancedLabelFileList& l) {
                                                for (uint32_t id : {3u, 8u}) {
                                                    auto* f = new CMOXEnhancedLabelFile(1, 2, id, -1);
                                                    f->m_repository = "P";
                                                    l.AddMOXLabelFileToList(f, true);
                                                }
                                            }),
        ListKind<CMOXAuditLogEventList>("audit events",
                                        [](CMOXAuditLogEventList& l) {
                                            auto* e = new CMOXAuditLogEvent();
                                            e->m_signedReason = "ok";
                                            e->m_signedTimestamp = When(7);
                                            e->m_clientType = 2;
                                            l.AddAuditLogEvent(e);
                                        }),
        ListKind<CMOXBookmarkList>("bookmarks",
                                   [](CMOXBookmarkList& l) {
                                       l.AddMOXBookmark(new CMOXBookmark(1, CZQString("n"), CZQString("d"),
                                                                         CZQString("Dev"),
                                                                         CZQString("tmox://host/Dev/P"), 1, 2));
                                   }),
        ListKind<CMOXExternalReportInfoList>("external reports",
                                             [](CMOXExternalReportInfoList& l) {
                                                 l.Insert(new CMOXExternalReportInfo(CZQString("n"), CZQString("2"),
                                                                                     CZQString("3"), CZQString("4"),
                                                                                     CZQString("t")));
                                             }),
        ListKind<CMOXAnnotationLineList>("annotation lines",
                                         [](CMOXAnnotationLineList& l) {
                                             l.AddAnnotationLineToList(new CMOXAnnotationLine(CZQString("x"), 3, 2));
                                             l.AddAnnotationLineToList(new CMOXAnnotationLine(CZQString(""), 0, 0));
                                         }),
        ListKind<CMOXAnnotationEventDataList>("annotation events",
                                              [](CMOXAnnotationEventDataList& l) {
                                                  CMOXEvent* e = CMOXEvent::ConstructEventOfType(5);
                                                  e->SetComment(CZQString("why"));
                                                  l.AddAnnotationEventDataToList(new CMOXAnnotationEventData(e, true));
                                                  l.AddAnnotationEventDataToList(new CMOXAnnotationEventData());
                                              }),
    };
}

std::string Detail(const CZQReqBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize,
                       b.GetLength() - CZQReqBuffer::kHeaderSize);
}

}  // namespace

TEST(MOXRecordCopy, EveryKindRoundTripsByteForByte) {
    for (const Kind& k : Kinds()) {
        CZQReqBuffer first;
        k.write(first);
        first.ResetCursor();
        CZQReqBuffer second;
        EXPECT_TRUE(k.reread(first, second)) << k.name;
        EXPECT_EQ(first.GetRemaining(), 0u) << k.name;
        EXPECT_EQ(Detail(first), Detail(second)) << k.name;
    }
}

TEST(MOXRecordCopy, EveryTruncationFailsWithoutCrashing) {
    for (const Kind& k : Kinds()) {
        CZQReqBuffer whole;
        k.write(whole);
        std::string bytes = Detail(whole);
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            CZQReqBuffer part;
            part.AddDetail(bytes.data(), static_cast<unsigned int>(cut));
            part.ResetCursor();
            CZQReqBuffer out;
            EXPECT_FALSE(k.reread(part, out)) << k.name << " cut at " << cut;
        }
    }
}
