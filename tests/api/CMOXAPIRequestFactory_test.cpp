// The interface's build of the message factory: the command line's types
// and the enhanced label list request; what it does not know takes the
// fallbacks.
#include "api/CMOXAPIRequestFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "cli/CMOXCLIReplyFactory.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestLabel.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestFactory.h"
#include "protocol/CZQRequestGen.h"
#include "protocol/CZQRequestStatusResponse.h"

namespace {

std::unique_ptr<CZQRequest> Build(uint16_t type, uint32_t flags) {
    CZQReqBuffer b(77, type, flags);
    b += 0xABCDu;  // session id
    std::unique_ptr<CZQRequest> built(CZQRequest::ConstructRequestFromBuffer(b));
    return built;
}

TEST(InterfaceRequestFactory, KnownTypesAndFallbacks) {
    MOXAPIRestrictRequestFactory();
    MOXAPIRestrictRequestFactory();  // twice changes nothing
    struct Case {
        const char* name;
        uint16_t type;
        uint32_t flags;
        const std::type_info& expected;
        uint16_t builtType;  // the type the object leaves with
    };
    const Case cases[] = {
        {"changelists reply", 1652, 0x401, typeid(CMOXRequestGetChangelistsResp), 1652},
        {"enhanced label list request", 1754, 0x400, typeid(CMOXRequestGetEnhancedLabelList), 1754},
        {"risk analysis request", 1809, 0x400, typeid(CZQRequestUndefined), 0},
        {"risk analysis reply", 1809, 0x401, typeid(CZQRequestResponse), 1809},
        {"risk analysis interim reply", 1809, 0x405, typeid(CZQRequestStatusResponse), 1809},
        {"mail process reply", 92, 0x401, typeid(CZQRequestResponse), 92},
        {"mail process interim reply", 92, 0x405, typeid(CZQRequestResponse), 92},
        {"external report reply", 492, 0x401, typeid(CZQRequestResponse), 492},
        // The external report's reply is unknown here: an interim one is a
        // status response.
        {"external report interim reply", 492, 0x405, typeid(CZQRequestStatusResponse), 492},
        {"archived file reply", 410, 0x401, typeid(CZQRequestRetrieveArchivedFileResp), 410},
        {"server database conversion reply", 1744, 0x401, typeid(CMOXRequestChangeConvertServerDBResp), 1744},
        {"cancel request", 0xEEEE, 0x400, typeid(CZQRequestCancelCurrentTransaction), 0xEEEE},
        {"cancel as a reply", 0xEEEE, 0x401, typeid(CZQRequestResponse), 0xEEEE},
        {"type 0 request", 0, 0x400, typeid(CZQRequestUndefined), 0},
        {"type past the last", 1842, 0x400, typeid(CZQRequestUndefined), 0},
        {"label maintenance request", 1749, 0x400, typeid(CZQRequestUndefined), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CZQRequest> built = Build(c.type, c.flags);
        ASSERT_NE(nullptr, built);
        EXPECT_EQ(c.expected, typeid(*built));
        EXPECT_EQ(c.builtType, built->GetRequestType());
        // A reply reads its own session id after its status; these bodies end
        // after the leading one, so a reply's reads as 0, as any short read.
        EXPECT_EQ((c.flags & 0x1) ? 0u : 0xABCDu, built->GetSessionId());
        EXPECT_EQ(c.builtType == 0 ? 0u : 77u, built->GetRequestId());
        EXPECT_EQ(c.builtType == 0 ? 0x400u : c.flags, built->GetRequestFlags());
    }
}

// The interface knows request 1754, which the command line does not, and
// not the external report's reply 492, which the command line keeps.
TEST(InterfaceRequestFactory, DiffersFromTheCommandLineInRequest1754AndResponse492) {
    for (uint32_t t = 0; t <= 0xFFFF; ++t) {
        const uint16_t type = static_cast<uint16_t>(t);
        if (type != 492) {
            EXPECT_EQ(MOXCLIIsRemovedReplyType(true, type), MOXAPIIsRemovedRequestType(true, type)) << type;
        }
        if (type != 1754) {
            EXPECT_EQ(MOXCLIIsRemovedReplyType(false, type), MOXAPIIsRemovedRequestType(false, type)) << type;
        }
    }
    EXPECT_TRUE(MOXCLIIsRemovedReplyType(false, 1754));
    EXPECT_FALSE(MOXAPIIsRemovedRequestType(false, 1754));
    EXPECT_FALSE(MOXAPIIsRemovedRequestType(true, 1754));
    EXPECT_FALSE(MOXCLIIsRemovedReplyType(true, 492));
    EXPECT_TRUE(MOXAPIIsRemovedRequestType(true, 492));
}

}  // namespace
