// VrnPrgParams: the key/value settings of one program in the company table TBLPRGPRM, per branch or shared.
#pragma once

#include <QString>
#include <memory>

namespace data {
class TXQuery;
}

namespace erp {

// The owner programs; the ordinal is stored in PRGID.
enum class PrgIds { piSMS, piPzv };

class VrnPrgParams {
public:
    // Reads the program's rows: piSMS those of the session's record scope, piPzv those shared by all.
    explicit VrnPrgParams(PrgIds PrgId);
    ~VrnPrgParams();
    VrnPrgParams(const VrnPrgParams&) = delete;
    VrnPrgParams& operator=(const VrnPrgParams&) = delete;

    PrgIds PrgId() const { return FPrgId; }
    // Empty when the key has no row.
    QString GetParam(const QString& KeyValue);
    // Updates the key's row of this program, or inserts it.
    void SaveParam(const QString& KeyValue, const QString& Value);

private:
    bool Find(const QString& KeyValue);

    PrgIds FPrgId;
    std::unique_ptr<data::TXQuery> FQuery;
};

} // namespace erp
