// The data layer's test bench: the embedded server behind a connection library that records what is sent, and a
// session that the test sets, bound to the test's thread.
#pragma once

#include "data/session_link.h"
#include "support/fake_session.h"
#include "support/recording_server.h"

#include <gtest/gtest.h>

namespace testing_support {

class DataTest : public ::testing::Test {
protected:
    RecordingServer server;
    FakeSession session;
    data::SessionScope scope{&session};

    // The statements sent, without the ones the session sets up.
    QStringList Sent() const { return server.SentTexts(); }
};

} // namespace testing_support
