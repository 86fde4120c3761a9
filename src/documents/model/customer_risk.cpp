// The customer-risk checks of sales documents: the customer's open risk from the company's risk functions,
// corrected for this document, against its limit; the stored balances of the card when those functions fail;
// and the extra due days a customer under its limit earns.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/lines/payment_plans.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"

#include <cmath>

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message RiskAsildi{Module::Fatura, 969};
constexpr Message RiskTanimYok{Module::Fatura, 3203};
constexpr Message RiskTanimlayin{Module::Fatura, 3202};
constexpr Message BelgeToplami{Module::Fatura, 3195};
constexpr Message CariRiski{Module::Fatura, 3194};
constexpr Message ToplamRisk{Module::Fatura, 967};
constexpr Message Teminat{Module::Fatura, 966};
constexpr Message KalanRisk{Module::Fatura, 968};

// Behaviours of a customer's CARISK row, per kind.
constexpr int RiskKontrolYok = 1;
// Under this behaviour a customer is not refused for its limit; the room left under it is recorded
// for extra due days instead.
constexpr int RiskVadeVer = 2;
constexpr int RiskKontrolYok2 = 3;
// The module number in the keys of customer rows.
constexpr int FaturaModulu = 1;
// Reference keys are cut to this length before they are compared with ENT_REF_KEY.
constexpr int EntegrefkeyLength = 50;

const QString CrLf = QStringLiteral("\r\n");

bool Evet(QChar value)
{
    return value == u'E';
}
bool Iade(TFatTip tip)
{
    return tip == TFatTip::ftIade || tip == TFatTip::ftZIade;
}
bool KapaliVeyaMuhtelif(TFatTip tip)
{
    return tip == TFatTip::ftKapali || tip == TFatTip::ftMuhtelIf;
}
// Both risk checks let kinds outside this set pass at once, so the later code need only tell
// invoice, waybill and order apart.
bool RiskliTur(TAltFat kind)
{
    return KindIn(kind, {TAltFat::afSFat, TAltFat::afSIrs, TAltFat::afSSip});
}
bool OnOracle()
{
    const auto* session = core::CurrentSession();
    return session && session->DataBaseType() == core::TDataBaseType::dtOracle;
}
QString FromDual()
{
    return OnOracle() ? QStringLiteral("\nFROM DUAL") : QString();
}
QString DinamikRiskText()
{
    const auto* session = core::CurrentSession();
    if (!session || !session->PrgParam())
        return {};
    return session->PrgParam()->Get_GrpStrValue(QStringLiteral("FATURA"), QStringLiteral("DINAMIKRISK"));
}
// An empty list gives an empty string, and IN () is not valid SQL, so callers test the list first.
QString Quoted(const QStringList& values)
{
    QStringList quoted;
    for (const QString& value : values)
        quoted << core::Trnk(value);
    return quoted.join(QLatin1Char(','));
}
QString Amount(double value)
{
    QString text;
    return SayiFormatla(-1, true, false, text, value);
}

// The customer's row of CARISK: the behaviours, the share of open waybills and the limit.
struct RiskRow {
    // Stays false when the customer has no row. The behaviours then keep their default, which
    // means no check, so callers must look at found before trusting them.
    bool found = false;
    int siparis = RiskKontrolYok2;
    int irsaliye = RiskKontrolYok2;
    int fatura = RiskKontrolYok2;
    double irsRiskO = 0;
    double riskLimiti = 0;

    int Behaviour(TAltFat kind) const
    {
        if (kind == TAltFat::afSFat)
            return fatura;
        // Order is the fallback for anything but invoice and waybill; callers have already
        // filtered the kind with RiskliTur.
        return kind == TAltFat::afSIrs ? irsaliye : siparis;
    }
};

RiskRow ReadRiskRow(data::TXQuery& q, const QString& cariKod, bool workflow)
{
    QString sql = QStringLiteral("SELECT SIPRISKDAVRAN, IRSRISKDAVRAN, FATRISKDAVRAN, IRSRISKO, RISKLIMITI FROM CARISK "
                                 "WHERE CARIKOD = ") +
                  core::Trnk(cariKod);
    // With workflow on, only rows whose ONAYTIPI is 'A' count, and a null one is read as 'A'.
    // Oracle and SQL Server name the null replacement differently.
    if (workflow)
        sql += QStringLiteral(" AND ") + (OnOracle() ? QStringLiteral("NVL") : QStringLiteral("ISNULL")) +
               QStringLiteral("(ONAYTIPI,'A')=") + core::Trnk(QStringLiteral("A"));
    q.RecSQL(data::SQLWithNoLock(sql));
    RiskRow row;
    if (q.Eof())
        return row;
    row.found = true;
    row.siparis = static_cast<int>(q.Fields(0).AsInteger());
    row.irsaliye = static_cast<int>(q.Fields(1).AsInteger());
    row.fatura = static_cast<int>(q.Fields(2).AsInteger());
    row.irsRiskO = q.Fields(3).AsFloat();
    row.riskLimiti = q.Fields(4).AsFloat();
    return row;
}

} // namespace

bool TGnlFat::DinamikRiskVarMi() const
{
    // Orders are always dynamic. Waybills read DINAMIKRISK as a switch, while invoices need the
    // same parameter to hold the text FAT.
    switch (FAltFat) {
    case TAltFat::afSSip: return true;
    case TAltFat::afSIrs: return core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("DINAMIKRISK"));
    case TAltFat::afSFat: return DinamikRiskText() == QLatin1String("FAT");
    default: return false;
    }
}

bool TGnlFat::RiskAsanlariVadele() const
{
    // Reads what MusteriRiskKontrol left in RiskYapisi, so that check must have run first. A
    // customer whose RiskVadeVer came from its CARISK row has ArtiVade 0 and fails here; only a
    // condition code supplies days. A payment plan code on the header also rules it out.
    return (FAltFat == TAltFat::afSFat || FAltFat == TAltFat::afSIrs) && Ust.RiskYapisi.ArtiVade >= 1 &&
           Ust.RiskYapisi.RiskDegeri > 0 && Ust.OdeKod.isEmpty();
}

bool TGnlFat::VrnOpenSiparisRiskKontrolu() const
{
    return Flagler.Has(TFlag::fgVrnOpen) && Flagler.Has(TFlag::fgRiskKontrol) && FAltFat == TAltFat::afSSip;
}

// Returns true when the document may go on. Early exits cover documents that need no check; then
// the company's risk function decides inside the try block, and the card's balances decide only if
// that block throws. On the way it leaves RiskYapisi for RiskAsanlariVadele, and FMusteriRisk and
// FDinamikBelgeToplam for DinamikRiskKontrol. CKod and FatTipi may differ from the header, which
// lets a change of customer or type be tested before it is made.
bool TGnlFat::MusteriRiskKontrol(bool BelgeToplaminiDahilEt, bool OnKontrol, const QString& CKod, TFatTip FatTipi,
                                 bool RiskKontroluYapma)
{
    // Cleared before the first return, so that due days earned by an earlier check cannot survive
    // one that is skipped.
    Ust.RiskYapisi = {};
    const bool farkliCari = Ust.Cari.Kod != CKod;
    bool tipDegisti = false;

    if (Teklif(FAltFat) || RiskKontroluYapma || (FAltFat == TAltFat::afSFat && (Iade(Ust.Tipi) || Iade(FatTipi))))
        return true;

    bool kontrol = !KapaliVeyaMuhtelif(Ust.Tipi);
    // Leaving the closed type brings the document under the check even though one side of the
    // change is exempt. The first case is a change being proposed through FatTipi; the second is
    // one already made, seen by comparing with EskiUst.
    if ((FatTipi != TFatTip::ftBos && FatTipi != Ust.Tipi && Ust.Tipi == TFatTip::ftKapali &&
         !KapaliVeyaMuhtelif(FatTipi)) ||
        (FatTipi == TFatTip::ftBos && Ust.Tipi == TFatTip::ftAcik && EskiUst.Tipi == TFatTip::ftKapali)) {
        kontrol = true;
        tipDegisti = true;
    }
    if (!Evet(Prm.MUSTERI_RISK_UYARISI) || !RiskliTur(FAltFat) || !kontrol)
        return true;

    // A preliminary check looks at the customer alone, so the document's total counts as zero.
    double belgeToplam = OnKontrol || !BelgeToplaminiDahilEt ? 0 : Ust.GenelToplam;
    const auto* session = core::CurrentSession();
    const bool workflow = session && session->WorkPlaceVarMi();

    try {
        data::TXQuery q;
        const RiskRow row = ReadRiskRow(q, CKod, workflow);
        if (!row.found) {
            const QString kod = farkliCari && !CKod.isEmpty() ? CKod : Ust.Cari.Kod;
            if (FHata)
                FHata->Ekle(OnKontrol, 0, 0, THataTip::htAcik,
                            kod + QLatin1Char(' ') + core::MesajGetir(RiskTanimYok) + CrLf +
                                core::MesajGetir(RiskTanimlayin));
            return false;
        }

        // The dynamic rule.
        FMusteriRisk = 0;
        // DinamikRiskKontrol skips its work when this is true, so it is cleared for kinds that the
        // dynamic rule covers.
        FDinamikBelgeToplam = DinamikRiskVarMi() ? false : BelgeToplaminiDahilEt;
        int behaviour = row.Behaviour(FAltFat);
        std::int32_t artiVade = 0;
        if (!OnKontrol && (FAltFat == TAltFat::afSFat || FAltFat == TAltFat::afSIrs) && !Ust.KosulKodu.isEmpty()) {
            // A condition code with a positive RISKSIZICINVADE overrides the customer's own
            // behaviour, even one that asks for no check. That is why this comes before the test
            // for the two no-check values.
            q.RecSQL(QStringLiteral("SELECT RISKSIZICINVADE FROM KOSGENEL WHERE KOSUL_KOD = ") +
                     core::Trnk(Ust.KosulKodu));
            if (!q.Eof() && q.Fields(0).AsInteger() > 0) {
                artiVade = static_cast<std::int32_t>(q.Fields(0).AsInteger());
                behaviour = RiskVadeVer;
            }
        }
        if (behaviour == RiskKontrolYok || behaviour == RiskKontrolYok2)
            return true;

        // The customer's risk less its limit, from the company's function, corrected for this document.
        const bool numarali = FAltFat == TAltFat::afSSip && !OnKontrol;
        // The document's own type and number are passed only for an order in its full check; every
        // other call sends NULL for both.
        q.RecSQL(QStringLiteral("SELECT ") + core::DBOwnerPrefix() + QStringLiteral("CARISKBUL(") +
                 core::Trnk(QStringLiteral("E")) + QLatin1Char(',') + core::Trnk(QStringLiteral("TOP")) +
                 QLatin1Char(',') + core::Trnk(CKod) + QLatin1Char(',') + core::Trnk(core::DBDateStr(Ust.Entegre_Trh)) +
                 QLatin1Char(',') +
                 (numarali ? core::Trnk(QStringLiteral("S")) + QLatin1Char(',') + core::Trnk(Ust.FatIrs_No)
                           : QStringLiteral("NULL,NULL")) +
                 QLatin1Char(')') + FromDual());
        double risk = q.Eof() ? 0 : q.Fields(0).AsFloat();

        // A collective invoice replaces waybills that may already weigh in the customer's risk, so
        // their share is taken off before the invoice total is added. Empty numbers are dropped
        // first, and without any number left no query is run.
        if (FAltFat == TAltFat::afSFat && Flagler.Has(TFlag::fgTopluFat) && !OnKontrol) {
            QStringList irsaliyeler;
            FGnlKalemler->NumaraListesi(irsaliyeler, true, nullptr);
            irsaliyeler.removeAll(QString());
            if (!irsaliyeler.isEmpty()) {
                if (Evet(Prm.IRS_CARI)) {
                    QStringList keys;
                    // The key is the module in two digits, then 3, the waybill number and the
                    // customer code: waybill W1 of customer C7 gives 013W1C7.
                    for (const QString& no : irsaliyeler)
                        keys << (QStringLiteral("%1").arg(FaturaModulu, 2, 10, QLatin1Char('0')) + QLatin1Char('3') +
                                 no + Ust.Cari.Kod)
                                    .left(EntegrefkeyLength);
                    q.RecSQL(QStringLiteral("SELECT SUM(BORC) FROM CAHAR WHERE ENT_REF_KEY IN (") + Quoted(keys) +
                             QLatin1Char(')'));
                    if (!q.Eof())
                        risk -= q.Fields(0).AsFloat();
                }
                // IRSRISKO is a percentage: at 50, waybills totalling 1000 lower the risk by 500.
                if (row.irsRiskO != 0) {
                    q.RecSQL(
                        QStringLiteral("SELECT SUM(GENELTOPLAM) FROM FATUIRS WHERE FTIRSIP = '3' AND CARI_KODU = ") +
                        core::Trnk(Ust.Cari.Kod) + QStringLiteral(" AND FATIRS_NO IN (") + Quoted(irsaliyeler) +
                        QLatin1Char(')'));
                    if (!q.Eof())
                        risk -= row.irsRiskO / 100 * q.Fields(0).AsFloat();
                }
            }
        }

        const bool dinamik = DinamikRiskVarMi();
        // An approved document of the same customer is already part of the risk, so its old total
        // is removed and the new one stands in for it. With risk 20, old total 100 and new total
        // 130, risk becomes -80 and the sum is 50, the 20 plus the growth of 30. Under the dynamic
        // rule the total is left out here, and after a type change on an approved document as
        // well.
        if (!Onaylandimi() || farkliCari) {
            if (dinamik)
                belgeToplam = 0;
        } else if (dinamik || tipDegisti) {
            belgeToplam = 0;
        } else {
            risk -= EskiUst.GenelToplam;
        }

        // For an export waybill only the first line is looked up; if its order matches a
        // PROFORMATRA row of this customer, the document's total is not added.
        if (FAltFat == TAltFat::afSIrs && Ust.Tipi == TFatTip::ftIhracat && FGnlKalemler->KalemAdedi() > 0 &&
            !FGnlKalemler->GetKalem(0)->STra_SIPNUM.isEmpty()) {
            const TGnlKalem& first = *FGnlKalemler->GetKalem(0);
            q.RecSQL(data::SQLWithNoLock(QStringLiteral("SELECT * FROM PROFORMATRA WHERE STHAR_SIPNUM = ") +
                                         core::Trnk(first.STra_SIPNUM) + QStringLiteral("\nAND STHAR_FTIRSIP = ") +
                                         core::Trnk(QStringLiteral("P")) + QStringLiteral("\nAND STHAR_ACIKLAMA = ") +
                                         core::Trnk(Ust.Cari.Kod) + QStringLiteral("\nAND STRA_SIPKONT = ") +
                                         QString::number(first.STra_SIPKONT)));
            if (!q.Eof())
                belgeToplam = 0;
        }
        // Stored before the decisions below, because DinamikRiskKontrol adds it to its own figure
        // even when this check passes.
        FMusteriRisk = risk;

        if (behaviour == RiskVadeVer) {
            // The value is risk less limit, so negative means room: -300 records 300. At zero or
            // above nothing is recorded, yet the document still passes.
            if (risk < 0) {
                Ust.RiskYapisi.ArtiVade = artiVade;
                Ust.RiskYapisi.RiskDegeri = std::abs(risk);
            }
            return true;
        }

        // An approved document that did not grow passes even when the customer is over its limit,
        // provided neither customer nor type changed.
        if (Onaylandimi() && Ust.GenelToplam <= EskiUst.GenelToplam && !farkliCari && !tipDegisti)
            return true;
        // RiskLimitTutari gives the amount by which the limit may be exceeded. With a total of 80,
        // risk -50 and an allowance of 30 the result is 0 and passes; an allowance of 20 leaves 10
        // and refuses.
        const double pay = RiskLimitTutari(FAltFat, row.riskLimiti, Ust.Cari.kull6n);
        if (belgeToplam + risk - pay <= 0)
            return true;
        // This changes only the figures in the message; the decision above used belgeToplam.
        const double gosterilen = Flagler.Has(TFlag::fgYukToIrs) ? Ust.GenelToplam : belgeToplam;
        QString text = core::MesajGetir(RiskAsildi);
        if (!OnKontrol)
            text += CrLf + CrLf + core::MesajGetir(BelgeToplami) + QLatin1Char(' ') + Amount(gosterilen) + CrLf +
                    core::MesajGetir(CariRiski) + QLatin1Char(' ') + Amount(risk) + CrLf +
                    core::MesajGetir(ToplamRisk) + QLatin1Char(' ') + Amount(gosterilen + risk);
        if (FHata)
            FHata->Ekle(OnKontrol, 0, 0, THataTip::htAcik, text);
        return false;
    } catch (const platform::Exception&) {
        // A company without the risk table or functions decides by the stored balances of the card.
    }

    const TCariMas& cari = Ust.Cari;
    // Reached only through the exception, as every path in the block above returns. A new document
    // starts from its own total, which the card cannot contain yet.
    double risk = Yeni() ? belgeToplam : 0;
    if (!Evet(Prm.musteri_risk_borcalac))
        risk += cari.CARISK + cari.CCRISK + cari.SARISK + cari.SCRISK;
    if (cari.CM_BORCT > cari.CM_ALACT) {
        // For a stored document the old total is exchanged for the new one: debit 1000, credit
        // 400, old 200 and new 250 give 650, before any other balances.
        if (Yeni())
            risk += cari.CM_BORCT - cari.CM_ALACT;
        else
            risk = cari.CM_BORCT - cari.CM_ALACT + risk - EskiUst.GenelToplam + Ust.GenelToplam;
    } else if (cari.CM_BORCT < cari.CM_ALACT) {
        risk -= cari.CM_ALACT - cari.CM_BORCT;
    }
    // TEMINATI is deducted before the comparison and equality passes: risk 500 with 100 of it fits
    // a limit of 400.
    if (risk - cari.TEMINATI <= cari.RISK_SINIRI)
        return true;
    const QString mask = QStringLiteral("#,##0.#########");
    const double net = risk - cari.TEMINATI;
    if (FHata)
        FHata->Ekle(OnKontrol, 0, 0, THataTip::htAcik,
                    core::MesajGetir(RiskAsildi) + CrLf + CrLf + core::MesajGetir(Teminat) + QStringLiteral("  ") +
                        platform::FormatFloat(mask, cari.TEMINATI) + CrLf + core::MesajGetir(ToplamRisk) +
                        QStringLiteral("  ") + platform::FormatFloat(mask, net) + CrLf + core::MesajGetir(KalanRisk) +
                        QStringLiteral("  ") + platform::FormatFloat(mask, cari.RISK_SINIRI - net) + CrLf);
    // An order over its limit is only warned about.
    return FAltFat == TAltFat::afSSip;
}

// The second half of the check. It relies on FMusteriRisk and FDinamikBelgeToplam as
// MusteriRiskKontrol last set them, and adds no message, so a caller gets only the false.
bool TGnlFat::DinamikRiskKontrol()
{
    if (!Evet(Prm.MUSTERI_RISK_UYARISI) || !RiskliTur(FAltFat))
        return true;
    if ((FDinamikBelgeToplam && !VrnOpenSiparisRiskKontrolu()) || Flagler.Has(TFlag::fgYukToIrs))
        return true;
    data::TXQuery q;
    // The row is read without the ONAYTIPI filter, unlike in a workflow company's first check.
    const RiskRow row = ReadRiskRow(q, Ust.Cari.Kod, false);
    // A missing row does not refuse by itself here; the check goes on with a limit of 0.
    if (row.found) {
        const int behaviour = row.Behaviour(FAltFat);
        if (behaviour == RiskKontrolYok || behaviour == RiskKontrolYok2)
            return true;
    }
    const QString word = FAltFat == TAltFat::afSSip   ? QStringLiteral("SIP")
                         : FAltFat == TAltFat::afSIrs ? QStringLiteral("IRS")
                                                      : QStringLiteral("FAT");
    q.RecSQL(QStringLiteral("SELECT ") + core::DBOwnerPrefix() + QStringLiteral("DINAMIKSIPIRSCARISKBUL(") +
             core::Trnk(QStringLiteral("E")) + QLatin1Char(',') + core::Trnk(word) + QLatin1Char(',') +
             core::Trnk(Ust.Cari.Kod) + QLatin1Char(',') + core::Trnk(core::DBDateStr(Ust.Entegre_Trh)) +
             QLatin1Char(',') + core::Trnk(QStringLiteral("S")) + QLatin1Char(',') + core::Trnk(Ust.FatIrs_No) +
             QLatin1Char(')') + FromDual());
    const double value = q.Eof() ? 0 : q.Fields(0).AsFloat();
    // With 120 from the function, FMusteriRisk at -100 and an allowance of 20, the result is 0 and
    // the document passes. No row from the query counts as 0.
    return value + FMusteriRisk - RiskLimitTutari(FAltFat, row.found ? row.riskLimiti : 0, Ust.Cari.kull6n) <= 0;
}

} // namespace documents
