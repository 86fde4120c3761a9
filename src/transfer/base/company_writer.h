// One run that writes a company: the company's only writer while it runs, and what it wrote there told at its
// end.
#pragma once

#include "platform/exceptions.h"

#include <QString>
#include <map>
#include <memory>

namespace data {
class TXQuery;
}

namespace transfer {

// Another run holds the company; the message names it.
class ECompanyBusy : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ECompanyBusy"); }
};

// Holds an application lock on the company's name for as long as it lives, on a connection of its own to the
// system database, so that two runs never write one company at once; the lock dies with the connection, so a
// run that is killed leaves none. Who holds it is noted beside it, for the run that is refused; a second lock
// makes taking the lock and noting the holder one step for the refused run, so it always reads the holder's note.
// On a database without application locks (Oracle) it holds nothing.
class CompanyWriter {
public:
    // Takes Company for the program of that title; raises ECompanyBusy when another run holds it.
    CompanyWriter(QString company, const QString& program);
    ~CompanyWriter();
    CompanyWriter(const CompanyWriter&) = delete;
    CompanyWriter& operator=(const CompanyWriter&) = delete;

    // What the run wrote: each table of the company whose rows changed, with its rows now and at the start.
    QString Carried() const;

private:
    QString company_;
    std::unique_ptr<data::TXQuery> lock_;
    // The rows of each table at the start; none for a company made by the run.
    std::map<QString, qint64> before_;
};

} // namespace transfer
