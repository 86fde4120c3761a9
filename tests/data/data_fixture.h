// The data layer's test bench: a fake server, a session that the test sets, bound to the test's thread.
#pragma once

#include "data/session_link.h"
#include "support/fake_database.h"
#include "support/fake_session.h"

#include <gtest/gtest.h>

namespace testing_support {

class DataTest : public ::testing::Test {
protected:
    FakeServer server;
    FakeSession session;
    data::SessionScope scope{&session};

    // The statements sent, without the ones the session sets up.
    QStringList Sent() const { return server.SentTexts(); }
};

} // namespace testing_support
