// The base of the two providers of integrated accounting: it chooses between reversing and replacing a key's
// earlier posting, keeps the currency-accounting settings and writes single voucher lines with their
// document-detail rows.
#pragma once

#include "ledger/ar_provider.h"

namespace ledger {

// One accounting voucher line; the names are the MUHFIS columns the values stand for.
struct VoucherLine {
    std::uint8_t AY_KODU = 0;
    QString FISNO;
    int SIRA = 0;
    QString HES_KOD;
    platform::TDateTime TARIH;
    QChar BA; // '1' debit, '2' credit
    QString ACIKLAMA;
    double TUTAR = 0; // always positive
    double MIKTAR = 0;
    QString REF_KOD;
    QString ACIKLAMA2;
    std::uint8_t DOVIZTIP = 0;
    double DOVIZTUT = 0;
    std::uint8_t FIRMADOVTIP = 0;
    double FIRMADOVTUT = 0;
    QChar UPDATEKODU;
    platform::TDateTime EVRAKTARIHI;
    QString HESAPISMI;
    QChar YONTEM;
    QString ENTEGREFKEY;
    QString PROJE_KODU;
    QChar YEDEK5;
    int SUBE_KODU = 0;
    int ISLEMSIRANO = 0;
    QChar KAYITSEKLI; // 'D' direct, 'T' reversal
    QString GUID;
    QString MGECDK;
    QString ISLEMTIPI;
    QString BELGE_TIPI;
    QString BELGE_NO;
    platform::TDateTime BELGE_TARIH;
    QString ODEME_TURU;
    QString KAYNAKDOVKUR;
    QString KAYITYAPANKUL;
    platform::TDateTime KAYITTARIHI;
    std::int16_t KULL_ID = 0;
};

class TQelmarARProvider : public TBaseARProvider {
protected:
    TQelmarARProvider(const PackAccountData& AccData, std::unique_ptr<Connect_Rec> Connect, const ProviderFlags& Flags);

    void DoProcessOldRecord(const QString& EntegrefKey) override;
    void DoProcessNewRecord(const QString& SubeKodu) override;

    virtual void ReverseOldRecord(const QString& EntegrefKey) = 0;
    virtual void ReplaceOldRecord(const QString& EntegrefKey) = 0;
    virtual void PostNewRecord(const QString& SubeKodu) = 0;

    bool OldProcessingActive() const;
    void SetProcessOld(bool Flag) { fProcessOld = Flag; }
    void ReadCurrencyAccountingSettings();
    static void NormalizeVoucherLine(VoucherLine& Line);
    void PackMuhfisParams(const VoucherLine& Line);
    // Writes the line and its document-detail row when it carries an amount, setting Written; a failure is
    // LastError and a warning.
    void WriteVoucherLine(VoucherLine Line, bool& Written);

    bool IsInverse = false;
    bool fProcessOld = false;
    bool ProcessLog = false;
    QString FTopYontem;
    QString FDovizliMuhasebe;
    // The query the provider writes and reads through.
    std::unique_ptr<TMuhXQuery> Work;
};

} // namespace ledger
