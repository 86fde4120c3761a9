// TVrnBlobStream: a stream over the value of one blob field of a query's current row.
#pragma once

#include <QByteArray>

namespace data {

class TXField;

enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };
enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TVrnBlobStream {
public:
    // Opening for writing empties the value and marks the field as set.
    TVrnBlobStream(TXField& field, TBlobStreamMode mode);

    qint64 Size() const { return buffer_.size(); }
    qint64 Position() const { return position_; }
    // Copies at most count bytes from the position, never past the value's end; returns the bytes copied.
    qint64 Read(char* data, qint64 count);
    // Stores the bytes at the position, growing the value; marks the field as set.
    qint64 Write(const char* data, qint64 count);
    qint64 Seek(qint64 offset, TSeekOrigin origin);
    void Truncate() {}

private:
    void Store();

    TXField& field_;
    TBlobStreamMode mode_;
    QByteArray buffer_;
    qint64 position_ = 0;
};

} // namespace data
