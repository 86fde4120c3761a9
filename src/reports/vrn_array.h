// TVrnArray: named arrays of report settings, addressed by one to three index values of any kind, that answer
// their initial value for every position never written and can be kept as a block of bytes.
#pragma once

#include "core/binary_tree.h"
#include "platform/exceptions.h"
#include "platform/variant.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>

namespace reports {

// One array: a record cache whose keys are the index values joined, each followed by the escape character.
class TVrnVarArray : public core::TRecordTree {
public:
    // Raises "String size must be set for string data type" for a text initial value without a capacity.
    TVrnVarArray(const platform::Variant& InitialVal, int StrSize);

    platform::Variant GetValue(const QString& Key);
    // With the type check on, a value of another kind than the initial value raises and nothing is stored.
    void SetValue(const QString& Key, const platform::Variant& Value);
    QByteArray GetAllData();
    void SetAllData(const QByteArray& Data);

    void Clear() override
    {
        TRecordTree::Clear();
        texts_.clear();
    }

    bool DataTypeControl = true;
    int StrSize() const { return strSize_; }
    const platform::Variant& InitialVal() const { return initial_; }

private:
    platform::Variant Decode(const void* record) const;
    QByteArray Encode(const platform::Variant& value) const;

    platform::Variant initial_;
    int strSize_;
    // Texts held in an array of variants (possible with the type check off), which a record cannot hold.
    std::map<QString, QString> texts_;
};

class TVrnArray {
public:
    TVrnArray() = default;
    ~TVrnArray() { ClearAll(); }
    TVrnArray(const TVrnArray&) = delete;
    TVrnArray& operator=(const TVrnArray&) = delete;

    // Raises "This array id already added" for an identifier that is there.
    void AddArray(const platform::Variant& ArrayId, const platform::Variant& InitialValue, int StrSize = -1);
    bool HasArray(const platform::Variant& ArrayId) const;
    // The identifiers are kept in order from now on (they always are here; kept for callers).
    void SortArray() {}
    void SetDataTypeControl(const platform::Variant& ArrayId, bool DataTypeControl);

    platform::Variant GetVal1(const platform::Variant& ArrayId, const platform::Variant& Index);
    platform::Variant GetVal2(const platform::Variant& ArrayId, const platform::Variant& Index1,
                              const platform::Variant& Index2);
    platform::Variant GetVal3(const platform::Variant& ArrayId, const platform::Variant& Index1,
                              const platform::Variant& Index2, const platform::Variant& Index3);
    void SetVal1(const platform::Variant& ArrayId, const platform::Variant& Index, const platform::Variant& Value);
    void SetVal2(const platform::Variant& ArrayId, const platform::Variant& Index1, const platform::Variant& Index2,
                 const platform::Variant& Value);
    void SetVal3(const platform::Variant& ArrayId, const platform::Variant& Index1, const platform::Variant& Index2,
                 const platform::Variant& Index3, const platform::Variant& Value);

    void ClearArray(const platform::Variant& ArrayId);
    void ClearData();
    void ClearAll();
    // The array as a block (count, then key, record size and record of every value that differs from the
    // initial value); always true.
    bool GetArrayData(const platform::Variant& ArrayId, QByteArray& Data);
    void SetArrayData(const platform::Variant& ArrayId, const QByteArray& Data);

    static QString GetIndexKey(std::initializer_list<platform::Variant> indexes);

private:
    TVrnVarArray& Array(const platform::Variant& ArrayId);

    std::map<QString, std::unique_ptr<TVrnVarArray>> arrays_;
};

} // namespace reports
