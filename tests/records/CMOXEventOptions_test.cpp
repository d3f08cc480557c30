/*
 * Round-trips each event options class through a CZQReqBuffer and fixes how flags and narrow
 * numbers are packed. The bytes start with the type number and the comment, then come the fields
 * of the class, and the buffers built by hand here follow that order. Objects are compared by the
 * bytes they write, which also serves to check copying and assignment.
 */
#include "records/CMOXEventOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "records/CMOXCustomFieldValue.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

std::string Wire(const CMOXEventOptions& o) {
    CZQReqBuffer b;
    o.WriteToReqBuffer(b);
    return Details(b);
}

}  // namespace

TEST(CMOXEventOptions, EveryClassRoundTripsWithItsType) {
    struct Row {
        // Called twice per row: for the object that is filled and for the one that reads. The
        // second starts from its defaults, so it can match only through what it read.
        std::function<CMOXEventOptions*()> make;
        int type;
        // Gets a base reference and casts it down unchecked, so make and fill in one row must name
        // the same class.
        std::function<void(CMOXEventOptions&)> fill;
    } rows[] = {
        {[] { return new CMOXAddEventOptions(); }, 1,
         [](CMOXEventOptions& o) {
             auto& a = static_cast<CMOXAddEventOptions&>(o);
             a.m_checkOutAfterAdd = a.m_exclusiveCheckOut = true;
             a.m_eolFormat = kEOLMacExtra;
             a.m_fileType = kMOXFileTypeAutoDetect;
             a.m_label = "L";
             a.m_stateID = 3;
             a.m_dateTime = CVRDateTime(2021, 3, 4);
             // The values differ (2002, 2004 and 2006), so an element that was lost, repeated or
             // swapped would change the bytes.
             for (uint32_t id : {1001u, 1002u, 1003u}) {
                 auto* v = new CMOXCustomFieldValue(kMOXCustomFieldTypeInteger, id);
                 v->SetInteger(static_cast<int32_t>(id) * 2);
                 a.GetCustomFieldValues().AddCustomFieldValue(v);
             }
         }},
        {[] { return new CMOXRemoveEventOptions(); }, 2,
         [](CMOXEventOptions& o) { static_cast<CMOXRemoveEventOptions&>(o).m_forceRecursive = true; }},
        {[] { return new CMOXRenameEventOptions(); }, 3,
         [](CMOXEventOptions& o) {
             auto& r = static_cast<CMOXRenameEventOptions&>(o);
             r.m_text = "t";
             r.m_isRepository = true;
         }},
        {[] { return new CMOXGetEventOptions(); }, 4,
         [](CMOXEventOptions& o) {
             auto& g = static_cast<CMOXGetEventOptions&>(o);
             g.m_getBy = CMOXGetEventOptions::kGetByTimestamp;
             g.m_timestamp = CVRDateTime(2022, 1, 1, 1, 2, 3);
             g.m_writableFileOperation = kWritableFileSkip;
             g.m_fileTimestamp = kFileDateCheckIn;
             g.m_versionNumber = 9;
         }},
        {[] { return new CMOXCheckInEventOptions(); }, 5,
         [](CMOXEventOptions& o) {
             auto& c = static_cast<CMOXCheckInEventOptions&>(o);
             c.m_doNotGet = c.m_removeLocalCopy = true;
             c.m_unnamedText2 = "x";
             c.m_codeReviewID = 12;
         }},
        {[] { return new CMOXCheckOutEventOptions(); }, 6,
         [](CMOXEventOptions& o) {
             auto& c = static_cast<CMOXCheckOutEventOptions&>(o);
             c.m_exclusive = true;
             c.m_writableFileOperation = kWritableFileReplace;
         }},
        {[] { return new CMOXUndoCheckOutEventOptions(); }, 7,
         [](CMOXEventOptions& o) { static_cast<CMOXUndoCheckOutEventOptions&>(o).m_localFileOption = 2; }},
        {[] { return new CMOXCreateRepositoryEventOptions(); }, 8, [](CMOXEventOptions&) {}},
        {[] { return new CMOXHistoryEventOptions(); }, 9, [](CMOXEventOptions&) {}},
        {[] { return new CMOXDifferencesEventOptions(); }, 10, [](CMOXEventOptions&) {}},
        {[] { return new CMOXPropertiesEventOptions(); }, 11, [](CMOXEventOptions&) {}},
        {[] { return new CMOXCopyFileEventOptions(); }, 12,
         [](CMOXEventOptions& o) {
             auto& c = static_cast<CMOXCopyFileEventOptions&>(o);
             // One element is set in each array, and not the first, so a value that landed in the
             // wrong slot would change the bytes.
             c.m_texts[3] = "four";
             c.m_flags[1] = true;
         }},
        {[] { return new CMOXMoveEventOptions(); }, 13,
         [](CMOXEventOptions& o) { static_cast<CMOXMoveEventOptions&>(o).m_isRepository = true; }},
    };
    for (const Row& r : rows) {
        std::unique_ptr<CMOXEventOptions> o(r.make());
        EXPECT_EQ(o->GetType(), r.type);
        o->SetComment("why");
        r.fill(*o);
        std::string wire = Wire(*o);
        std::unique_ptr<CMOXEventOptions> back(r.make());
        CZQReqBuffer b;
        b.AddDetail(wire.data(), static_cast<unsigned>(wire.size()));
        b.ResetCursor();
        EXPECT_TRUE(back->ReadFromReqBuffer(b));
        EXPECT_EQ(b.GetRemaining(), 0u) << r.type;
        EXPECT_EQ(Wire(*back), wire) << r.type;
    }
}

TEST(CMOXEventOptions, BitmasksAndNarrowFields) {
    CMOXRemoveEventOptions remove;
    remove.m_destroy = remove.m_isRepository = true;
    std::string wire = Wire(remove);
    // The flags stand in the last byte but one. Destroy and repository take bits 0 and 2 between
    // them, 1 + 4 = 5, which leaves bit 1 for forced recursion, not set here.
    EXPECT_EQ(wire.substr(wire.size() - 2), std::string("\x05\x00", 2));
    CZQReqBuffer b;
    b += static_cast<short>(2);
    b += CZQString("");
    b += static_cast<unsigned char>(7);
    // A value other than the usual 0 after the mask must not disturb the three flags read from the
    // 7.
    b += static_cast<unsigned char>(9);
    b.ResetCursor();
    CMOXRemoveEventOptions read;
    read.ReadFromReqBuffer(b);
    EXPECT_TRUE(read.m_destroy && read.m_forceRecursive && read.m_isRepository);

    CMOXRenameEventOptions rename;
    wire = Wire(rename);
    // An untouched rename ends in 1, not 0, so one of its defaults is not zero.
    EXPECT_EQ(wire.back(), '\x01');

    CMOXMoveEventOptions move;
    // In a move the repository flag has the value 2, which in the remove options means forced
    // recursion, so a mask makes sense only together with its class. The mask of 1 further down
    // must clear the flag that this call set.
    move.SetBoolsFromBitmask(2);
    EXPECT_TRUE(move.m_isRepository);
    EXPECT_EQ(move.GetBitmaskFromBools(), 2);
    move.SetBoolsFromBitmask(1);
    EXPECT_FALSE(move.m_isRepository);

    // Narrow fields keep only their low bytes; int16 fields sign-extend.
    CMOXUndoCheckOutEventOptions undo;
    // Only the low 16 bits travel: 0x1FFFF becomes 0xFFFF, which reads back as -1 when
    // sign-extended.
    undo.m_localFileOption = 0x1FFFF;
    wire = Wire(undo);
    CZQReqBuffer u;
    u.AddDetail(wire.data(), static_cast<unsigned>(wire.size()));
    u.ResetCursor();
    CMOXUndoCheckOutEventOptions undoBack;
    undoBack.ReadFromReqBuffer(u);
    EXPECT_EQ(undoBack.m_localFileOption, -1);

    // A flag byte other than 0 or 1 counts as set.
    CZQReqBuffer f;
    // The buffer ends after one flag byte and the result of the read is not looked at; the flag
    // itself must be set all the same.
    f += static_cast<short>(6);
    f += CZQString("");
    f += static_cast<unsigned char>(0x80);
    f.ResetCursor();
    CMOXCheckOutEventOptions checkOut;
    checkOut.ReadFromReqBuffer(f);
    EXPECT_TRUE(checkOut.m_recursive);
}

TEST(CMOXEventOptions, AddDefaultsAndAssignment) {
    CMOXAddEventOptions add;
    // An id that was never set has all its bits on; 0 would look like a real id.
    EXPECT_EQ(add.m_codeReviewID, 0xFFFFFFFFu);
    EXPECT_EQ(add.m_eolFormat, kEOLUnix);
    auto* v = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 1001);
    v->SetText("red");
    add.GetCustomFieldValues().AddCustomFieldValue(v);
    add.SetComment("c");
    CMOXAddEventOptions copy(add);
    EXPECT_EQ(Wire(copy), Wire(add));
    // An assignment operator that emptied its list before copying would lose the value here, so
    // the count is checked as well as the bytes.
    CMOXAddEventOptions& self = add;
    add = self;
    EXPECT_EQ(Wire(add), Wire(copy));
    EXPECT_EQ(add.GetCustomFieldValues().GetCount(), 1u);
    CMOXGetEventOptions get;
    get.m_label = "x";
    CMOXGetEventOptions other;
    other = get;
    EXPECT_EQ(Wire(other), Wire(get));
}
