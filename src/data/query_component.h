// A query as a component of the window that owns it, as forms hold their queries: the window's lookup by name
// and the scripts' wrappers reach the query through it.
#pragma once

#include <QObject>
#include <QString>

namespace data {

class TXQuery;

class TXQueryComponent : public QObject {
    Q_OBJECT
public:
    // A child of `owner` for as long as both live.
    TXQueryComponent(QObject& owner, TXQuery& query);
    TXQuery& Query() const { return query_; }

private:
    TXQuery& query_;
};

// The name a component goes by: a query's Name, any other object's own name.
QString ComponentName(const QObject& component);

} // namespace data
