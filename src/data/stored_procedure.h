// TZQKCall: one call of a stored procedure of the family's database, in the syntax of the session's server.
#pragma once

#include "data/query.h"

namespace data {

class TZQKCall {
public:
    TZQKCall();
    ~TZQKCall();
    TZQKCall(const TZQKCall&) = delete;
    TZQKCall& operator=(const TZQKCall&) = delete;

    bool DefaultDataBase = true;
    QString DatabaseName;
    TDataBaseType DataBaseType = dtMsSQL;
    QString PassWord;
    QString UserName;
    TVorelkProgram VorelkProgram = npProf;
    // A name followed by a numeric first argument carries a trailing blank ("ZQK_MUHFIS_DBOP ").
    QString StoredProcName;

    // Arguments carry their kind in their first character: "$" text, "#" number or expression, "%" NULL.
    // The first empty one ends the list.
    QString Params(int index) const;
    void SetParams(int index, const QString& value);

    // The call as it is sent (before the query upper-cases it and adds the query information).
    QString CallText() const;
    // Runs the call; the arguments are empty afterwards, whether it succeeded or not.
    void Run();
    TXQuery& XQuery() { return query_; }

private:
    TVrnParams params_;
    TXQuery query_;
};

} // namespace data
