// A progress target that shows nothing and is never cancelled: tests of
// operations that set up their progress target hand it over.
#pragma once

#include "comms/MOXServerProgress.h"

namespace tmoxtest {

class QuietProgress : public CMOXProgressTarget {
public:
    void SetLabelText(const CZQString&) override {}
    int Minimum() const override { return 0; }
    int Maximum() const override { return 10; }
    int Value() const override { return 0; }
    void SetRange(int, int) override {}
    void SetValue(int) override {}
    bool WasCancelled() const override { return false; }
    bool IsVisible() const override { return true; }
    void Show() override {}
};

}  // namespace tmoxtest
