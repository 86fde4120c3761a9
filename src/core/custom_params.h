// TCustomPrm: the company's custom program parameters in memory, also the registry of the shared objects.
#pragma once

#include "core/automation_object.h"
#include "core/session_interface.h"

#include <QHash>
#include <functional>
#include <vector>

namespace core {

// Reads the parameter rows of a product line: calls `row` for each (group, key, value) in the table's order.
// Gives false when the table cannot be read at all (a missing table, say); raises when reading rows fails.
using CustomParamsRow = std::function<void(const QString& group, const QString& key, const QString& value)>;
using CustomParamsReader = std::function<bool(TVorelkProgram program, const CustomParamsRow& row)>;
// The data layer registers the reader; without one a load leaves the store empty.
void SetCustomParamsReader(CustomParamsReader reader);

// It carries no type information: it serves direct calls, and a late-bound call fails.
class TCustomPrm : public TBasisAutoIntfObject, public ICustomPrm {
public:
    static constexpr int MaxNameLength = 50;
    static constexpr int MaxValueLength = 254;

    TCustomPrm() = default;
    // Frees the shared objects registered here.
    ~TCustomPrm() override;
    TCustomPrm(const TCustomPrm&) = delete;
    TCustomPrm& operator=(const TCustomPrm&) = delete;

    bool FindGrpVal(const QString& GrpName, const QString& KeyName) const override;
    int Get_Count() const override { return static_cast<int>(entries_.size()); }
    QString Get_Groups(int Index) const override;
    QString Get_Keys(int Index) const override;
    QString Get_Values(int Index) const override;
    QString Get_GrpStrValue(const QString& GrpName, const QString& KeyName) const override;
    int Get_GrpIntVal(const QString& GrpName, const QString& KeyName) const override;
    double Get_GrpDblVal(const QString& GrpName, const QString& KeyName) const override;
    platform::TDateTime Get_GrpDateVal(const QString& GrpName, const QString& KeyName) const override;
    // Frees the registered objects, then reads the rows of the session's product line. Rows of the shared-object
    // group are skipped: only objects registered in this process are ever used or freed.
    void LoadPrgItems() override;
    void AddPrgItem(const QString& GrpName, const QString& KeyName, const QString& Value) override;
    QString Get_Value(const QString& RecKey) const override;
    void Set_Value(const QString& RecKey, const QString& Value) override;

    // Frees the registered objects and empties the store.
    void FreeItems();

private:
    struct Entry {
        QString group;
        QString key;
        QString value;
    };
    static QString LookupKey(const QString& group, const QString& key);
    const Entry& At(int index) const;
    const Entry* Find(const QString& lookupKey) const;
    void Append(const QString& lookupKey, Entry entry);

    std::vector<Entry> entries_;
    QHash<QString, int> index_;
};

} // namespace core
