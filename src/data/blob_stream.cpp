/*
 * Buffers a blob field's whole value in memory: reads copy from the buffer, while each write
 * changes it and puts the complete value back into the field, so no closing step is needed.
 */
#include "data/blob_stream.h"

#include "data/query.h"

#include <algorithm>

namespace data {

TVrnBlobStream::TVrnBlobStream(TXField& field, TBlobStreamMode mode) : field_(field), mode_(mode)
{
    if (mode_ == bmWrite) {
        Store();
        return;
    }
    buffer_ = field_.AsBytes();
}

qint64 TVrnBlobStream::Read(char* data, qint64 count)
{
    const qint64 available = std::max<qint64>(0, Size() - position_);
    // With 10 bytes and the position at 8, asking for 5 copies 2; a negative count or a position
    // past the end copies none.
    const qint64 copied = std::clamp<qint64>(count, 0, available);
    std::copy_n(buffer_.constData() + position_, copied, data);
    position_ += copied;
    return copied;
}

qint64 TVrnBlobStream::Write(const char* data, qint64 count)
{
    if (count <= 0)
        return 0;
    if (position_ + count > buffer_.size())
        buffer_.resize(position_ + count);
    std::copy_n(data, count, buffer_.data() + position_);
    position_ += count;
    Store();
    return count;
}

qint64 TVrnBlobStream::Seek(qint64 offset, TSeekOrigin origin)
{
    const qint64 base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : Size();
    // Only the start is a limit: from the end of 10 bytes, -3 gives 7 and -20 gives 0.
    position_ = std::max<qint64>(0, base + offset);
    return position_;
}

void TVrnBlobStream::Store()
{
    // A text blob keeps text; a binary one keeps its bytes.
    if (field_.Kind() == FieldKind::Bytes || field_.AsVariant().Type() == platform::VariantType::Bytes)
        field_.SetAsVariant(buffer_);
    else
        field_.SetAsString(QString::fromUtf8(buffer_));
}

} // namespace data
