// Shared by the server's tests: a data folder that removes itself, and rows printed as the command line does.
#pragma once

#include "tsql/server.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace tsql::testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// NULL, plain decimals without trailing zeros, dates as "YYYY-MM-DD HH:MM:SS".
std::string FormatCell(const Value& value);
// Each row of each row set, cells joined by " | ".
std::vector<std::string> RowLines(const BatchResult& result);

// Runs a script of batches separated by GO lines; gives the row lines, then "Msg N" for each error.
std::vector<std::string> RunScript(Session& session, const std::string& script);

// Starts `body` in a child process, whose exit status is its result; WaitForChild gives that status (minus the
// signal's number when a signal ended it). InChildProcess does both.
template <typename Body>
pid_t StartInChildProcess(Body body)
{
    const pid_t child = fork();
    if (child == 0) {
        int status = 99;
        try {
            status = body();
        } catch (...) {
        }
        _exit(status);
    }
    return child;
}

inline int WaitForChild(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

template <typename Body>
int InChildProcess(Body body)
{
    return WaitForChild(StartInChildProcess(body));
}

// A data folder with databases ONE and TWO, each with a table T (ID INT, NAME VARCHAR(10)) holding one row, on a
// server of the options given.
class TwoDatabasesTest : public ::testing::Test {
protected:
    explicit TwoDatabasesTest(ServerOptions options = {}) : server(folder.Path(), options) {}

    void SetUp() override
    {
        session = server.Connect();
        for (const char* name : {"ONE", "TWO"}) {
            Ok(*session, std::string("CREATE DATABASE ") + name);
            Ok(*session, std::string("CREATE TABLE ") + name + "..T (ID INT PRIMARY KEY, NAME VARCHAR(10))");
            Ok(*session, std::string("INSERT INTO ") + name + "..T VALUES (1, 'first')");
        }
    }

    static BatchResult Ok(Session& s, const std::string& sql)
    {
        BatchResult result = s.Run(sql);
        EXPECT_FALSE(result.Failed()) << sql << ": " << (result.Failed() ? result.errors.front().text : "");
        return result;
    }

    static std::string One(Session& s, const std::string& sql)
    {
        const auto lines = RowLines(Ok(s, sql));
        return lines.empty() ? std::string("(none)") : lines.front();
    }

    static int ErrorOf(Session& s, const std::string& sql)
    {
        const BatchResult result = s.Run(sql);
        return result.Failed() ? result.errors.front().number : 0;
    }

    TempFolder folder;
    Server server;
    std::unique_ptr<Session> session;
};

// A test with one session on a server in a folder of its own, and the checks most tests make of a batch.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { session = server.Connect(); }

    BatchResult Ok(const std::string& sql, const std::vector<Parameter>& parameters = {})
    {
        BatchResult result = session->Run(sql, parameters);
        EXPECT_FALSE(result.Failed()) << sql << ": " << (result.Failed() ? result.errors.front().text : "");
        return result;
    }

    std::vector<std::string> Rows(const std::string& sql) { return RowLines(Ok(sql)); }

    int ErrorOf(const std::string& sql)
    {
        const BatchResult result = session->Run(sql);
        return result.Failed() ? result.errors.front().number : 0;
    }

    TempFolder folder;
    Server server{folder.Path()};
    std::unique_ptr<Session> session;
};

} // namespace tsql::testing
