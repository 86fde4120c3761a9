// A control session that gives amounts two decimals, as a user's settings do, for as long as it lives.
#pragma once

#include "forms/control_session.h"

namespace testing_support {

class DecimalSession : public forms::ControlSession {
public:
    DecimalSession() : previous_(forms::SetControlSession(this)) {}
    ~DecimalSession() override { forms::SetControlSession(previous_); }
    DecimalSession(const DecimalSession&) = delete;
    DecimalSession& operator=(const DecimalSession&) = delete;
    std::optional<forms::TQJDVal> DecimalCounts(const QWidget*) const override
    {
        forms::TQJDVal counts{};
        counts[static_cast<int>(forms::TQJDType::ndstTutar)] = 2;
        return counts;
    }

private:
    forms::ControlSession* previous_;
};

} // namespace testing_support
