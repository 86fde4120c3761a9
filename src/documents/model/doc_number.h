// Document number reservation: the next free number of a sequence, handed out under an exclusive application
// lock and recorded in TBLDOCNUMBER until the controller that reserved it is freed.
#pragma once

#include "documents/lines/document.h"

#include <QString>
#include <memory>

namespace data {
class TXQuery;
}

namespace documents {

// Reserves numbers of one sequence (the function id) at a time. The reservation rows belong to the session
// number of the controller's connection, which is unique among all running processes.
class TDocNumberController {
public:
    TDocNumberController(const QString& Number, const QString& FunctionId);
    virtual ~TDocNumberController();
    TDocNumberController(const TDocNumberController&) = delete;
    TDocNumberController& operator=(const TDocNumberController&) = delete;

    // Reserves and gives the next free number of FunctionId from Number on; Number holds it afterwards.
    QString GetUniqueNumber();
    // Whether another reservation of this sequence holds Number.
    bool CheckDocNumber();
    // Removes this session's reservations (only when this controller stored one, unless Force).
    void ClearReservations(bool Force);
    // The owner of this session's reservation rows.
    QString SessionId();

    const QString& Number() const { return fNumber; }
    void SetNumber(const QString& value) { fNumber = value; }
    const QString& FunctionId() const { return fFunctionId; }
    void SetFunctionId(const QString& value) { fFunctionId = value; }

    // The characters before the first digit; the whole text without a digit.
    static QString NumberPrefix(const QString& Text);
    // Text padded with '0' to Length, its trailing digits counted up by one (A999 to A1000); unchanged without
    // trailing digits.
    static QString IncrementNumber(const QString& Text, int Length);
    QString IncrementNumber(const QString& Text) const { return IncrementNumber(Text, fNumber.size()); }

protected:
    // Whether a stored document already has Number.
    virtual bool NumberExists(const QString& Number) = 0;
    // The highest stored number of the sequence; empty when none.
    virtual void GetLastNumber(QString& Number) = 0;
    virtual bool UsePrefixSearch() { return true; }

private:
    QString LockName() const;
    void AcquireLock();
    void ReleaseLock();
    void CheckOracleLock();
    void SaveReservation();
    void ClearOrphanSessions();
    bool Reserved(bool& HasSessionNameColumn);

    bool fLoaded = false;
    std::unique_ptr<data::TXQuery> fQuery;
    QString fNumber;
    QString fFunctionId;
    QString fSessionId;
};

// Reservation for commercial documents: the function id comes from the header, and a number counts as used when
// a stored header of its kind (and reserve code, and customer where numbers are the supplier's) has it.
class TFaturaDocNumber : public TDocNumberController {
public:
    explicit TFaturaDocNumber(THataForm* ErrFrm);

    void SetUstBilgiler(TUstBilgiler* Ust);
    bool Efatura() const { return FEfatura; }
    void SetEfatura(bool value) { FEfatura = value; }

    // The header table of a kind.
    static QString UstTabloAdi(TAltFat Kind);
    // Kinds numbered per customer: purchase papers carry the supplier's numbers.
    static bool CustomerScoped(TAltFat Kind);
    // The condition on the kind code (a waybill kind with its twin).
    static QString BelgeTurSarti(TAltFat Kind);
    // The WHERE clause of one stored header.
    static QString BelgeNoSarti(TAltFat Kind, const QString& No, QChar Yedek, const QString& Extra,
                                const QString& CariKod);

protected:
    bool NumberExists(const QString& Number) override;
    void GetLastNumber(QString& Number) override;

private:
    QString BuildFunctionId() const;
    void CheckHeader() const;
    bool OpenReportingErrors(data::TXQuery& Query, const QString& Sql);

    TUstBilgiler* FUstB = nullptr;
    THataForm* FErrFrm = nullptr;
    bool FEfatura = false;
};

} // namespace documents
