// The contract between a query and the provider that reads its rows.
#pragma once

#include "data/connection.h"
#include "data/dataset.h"

#include <functional>
#include <vector>

namespace data {

class IXQuerySubCompInt {
public:
    virtual ~IXQuerySubCompInt() = default;
    virtual DbConnection* GetADOConnection() const = 0;
    virtual void Set_xqADOConnection(DbConnection* connection) = 0;
    // Moves that many rows (negative: backwards), then calls exactly one of the three; returns the rows moved.
    virtual int MoveBy(int distance, const std::function<void()>& onBegin, const std::function<void()>& onEnd,
                       const std::function<void()>& onMoved) = 0;
    // One positioning step; whether a row is current afterwards.
    virtual bool Navigate(TFetchOperation operation) = 0;
    virtual int GetFieldCount() const = 0;
    virtual const std::vector<platform::db::Column>& GetFields() const = 0;
    // The current row's values, in column order.
    virtual const platform::db::Row& CurrentRow() const = 0;
    virtual bool GetActive() const = 0;
    virtual void Close() = 0;
};

} // namespace data
