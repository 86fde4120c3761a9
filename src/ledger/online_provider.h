// The online provider: it writes finished accounting vouchers at once, choosing the voucher a posting joins,
// numbering new ones, balancing each and offering it for printing.
#pragma once

#include "ledger/integrated_provider.h"
#include "ledger/voucher_helpers.h"

#include <QStringList>

namespace ledger {

class TOnlineARProvider : public TQelmarARProvider {
public:
    TOnlineARProvider(const PackAccountData& AccData, std::unique_ptr<Connect_Rec> Connect, const ProviderFlags& Flags);

    // The balancing results of vouchers that could not be balanced within the rounding limit.
    const std::vector<TFisYuvRec>& FisyuvL() const { return fisyuvL_; }

protected:
    void DoProcessLogRecord(const QString& SubeKodu, const QString& LogMessage) override;
    void ReverseOldRecord(const QString& EntegrefKey) override;
    void ReplaceOldRecord(const QString& EntegrefKey) override;
    void PostNewRecord(const QString& SubeKodu) override;

private:
    struct Totals {
        double debit = 0, credit = 0, currencyDebit = 0, currencyCredit = 0;
        void Add(const VoucherLine& line);
    };

    void ReadParameters();
    void ReplaceEarlierLines();
    void ChooseVoucher(const Enteg_rec& first, std::uint8_t month, int day);
    void PostLine(Enteg_rec line, std::uint8_t month, const posting::Decimals& decimals);
    void WriteVoucherHeader(const QString& Kind, const QString& Key, int Day, std::uint8_t Month);
    void NextVoucherNo(const QString& Kind, const QString& Key, int Day, std::uint8_t Month);
    bool VoucherNoExists(std::uint8_t Month);
    QString FindDailyVoucher(const QString& Kind, const QString& N, const QString& K, const QString& Description,
                             const QString& OperationType, platform::TDateTime Date);
    QString FindEDefterVoucher(const QString& N, const QString& OperationType, platform::TDateTime Date,
                               std::uint8_t Month);
    static bool IsEDefterInvoiceKey(const QString& Kind, const QString& Key);
    void WriteRoundingLine(const QString& Description, std::uint8_t Month);
    void BalanceVoucher(std::uint8_t Month, const QString& Number, int Branch);
    bool DirectTransferChecked(const QString& Number, std::uint8_t Month);
    // Deletes the voucher's header when no line is left in it.
    void DeleteEmptyHeader(const QString& Number, std::uint8_t Month);
    void PrintVoucher(std::uint8_t Month);
    void EndPosting();
    QString VoucherTypeOf(const QString& Kind) const;
    QString BranchNumberPrefix() const;

    std::vector<TFisYuvRec> fisyuvL_;
    std::vector<VoucherLine> OldList;
    std::unique_ptr<TMuhXQuery> QMPar;
    QString TmpBYuvHesIsim, TmpAYuvHesIsim;
    QString ARGuid;
    QString BFisNo;
    QString OldIslemTipi;
    QString IslemTipi;
    int islemsira = 0;
    int bsira = 0;
    int OldKullID = -10;
    int EDefterFatGun = 0;
    int EDefterFatAdet = 0;
    std::uint8_t BAy_Kodu = 0;
    bool gunBazinda = false;
    bool gunFisNo = false;
    bool masterexist = false;
    bool GunBazKayit = false;
    bool kulbazinda = false;
    bool islemtipbazinda = false;
    bool EDefterFaturaBazinda = false;
    bool subeBazinda = false;
    bool MuhFisVar = false;
    int BGun_Kodu = 0;
    QStringList FSilEnRefList;
    Totals totals_;
    // The posting that WriteRoundingLine and the document fields of its line follow.
    Enteg_rec lastLine_;
    std::uint8_t postingMonth_ = 0;
};

} // namespace ledger
