// A devserver for the file-operation tests with ann's working directory for
// Main (a temporary folder) and the given seed lines, a client document
// pointed at it as ann, and a record of the requests it received.
#pragma once

#include <string>
#include <vector>

#include "comms/CMOXTransferEngine.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"

namespace tmoxqtest {

struct OperationSession {
    explicit OperationSession(const std::vector<std::string>& lines) {
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:pw", "--user", "bob:pw", "--line", "mainline Main MID-1", "--line",
                                 "workdir ann Main Main " + work.path()});
        for (const std::string& line : lines) args.insert(args.end(), {"--line", line});
        ok = server.Start(args);
        if (ok) ok = PointAtDevServer(doc, server) == 0;
    }
    CMOXGetOptions GetOptions() const {
        CMOXGetOptions options;
        options.repository = "Main";
        options.branch = "Main";
        options.userName = "ann";
        return options;
    }
    uint8_t Get(CMOXLocalFilePolicies& policies, int files, CMOXGetOptions options) {
        CMOXProgressDlg progress(nullptr, "Get", true);
        progress.SetRange(0, files);
        return CMOXGetCheckoutCommonDlg::GetFiles(nullptr, &doc, &progress, {CZQString("/")}, options, policies,
                                                  errorText);
    }
    // Checks the items of Main out to ann, as the check-out run does.
    uint8_t CheckOut(const std::vector<CZQString>& items) {
        CMOXCheckoutOptions checkout;
        checkout.repository = "Main";
        checkout.branch = "Main";
        checkout.userName = "ann";
        CMOXLocalFilePolicies policies;
        CMOXCheckoutReports reports;
        return CMOXGetCheckoutCommonDlg::CheckoutFiles(nullptr, &doc, nullptr, items, checkout, policies, reports,
                                                       nullptr, errorText);
    }
    tmoxtest::TempDir work;
    tmoxtest::TempDir outside;
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
    CZQString errorText;
    bool ok = false;
};

}  // namespace tmoxqtest
