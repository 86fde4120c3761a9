// Saving and posting a document in one run: the checks, the transaction, the passes that write and post it, the
// customer's risk, the commit or rollback, and the notifications that follow a commit.
#include "documents/posting/posting_run.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/transactions.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/document_notices.h"
#include "documents/lines/document_numbers.h"
#include "documents/lines/information_form.h"
#include "documents/lines/kind_sets.h"
#include "documents/lines/lines.h"
#include "documents/lines/payment_plans.h"
#include "documents/model/doc_number.h"
#include "documents/model/snapshot.h"
#include "documents/posting/document_sides.h"
#include "erp/erp_session.h"
#include "messaging/eposta.h"
#include "platform/exceptions.h"

#include <set>
#include <tuple>
#include <utility>

namespace documents {

namespace {

using namespace posting_messages;

constexpr int FaturaModulu = 1;
constexpr int EntegrefkeyLength = 50;

const QString IslemKayit = QStringLiteral("Kayıt");
const QString IslemDuzeltme = QStringLiteral("Düzeltme");

QString Text(core::Message message)
{
    return core::MesajGetir(message);
}

// Whether branch Sube keeps its depots locally ("Local_Depo" of its parameters).
bool LokalDepoSubesiMi(data::TXQuery& Q, int Sube)
{
    Q.RecSQL(
        core::Sql("Select Local_Depo from tblparam where sube_kodu = {branch}", {{"branch", QString::number(Sube)}}));
    return !Q.Eof() && Q.Fields(0).AsString().startsWith(u'E');
}

// Whether special code 2 Kod marks the points of a gift ("PUAN" as its description).
bool PuanOzelKoduMu(data::TXQuery& Q, QChar Kod)
{
    Q.RecSQL(core::Sql("Select * From Ozelkod2\nWhere Ozelkod = {code}", {{"code", core::Trnk(QString(Kod))}}));
    return !Q.Eof() &&
           Q.FieldByName(QStringLiteral("ACIKLAMA")).AsString().trimmed().toUpper() == QLatin1String("PUAN");
}

// The after-save notifications: once, or for a local depot transfer once per stock and receiving depot.
void BildirimleriGonder(TGnlFat& Fat)
{
    if (Fat.Ust.FtIrSip != TAltFat::afLokalDepo) {
        BelgeBildirimGonder(Fat, nullptr, messaging::TIcIslemTipi::icitNone);
        return;
    }
    std::set<std::pair<QString, int>> sent;
    for (int i = 0; i < Fat.Kalemler()->KalemAdedi(); ++i) {
        const TGnlKalem* line = Fat.Kalemler()->GetKalem(i);
        if (sent.insert({line->STra_KOD, line->Gir_Depo_Kodu}).second)
            BelgeBildirimGonder(Fat, line, messaging::TIcIslemTipi::icitNone);
    }
    DizaynDllBirak();
}

// Puts DEP_TRANS_CARIYE back when a pass changed it, on every way out of the run.
class DepTransCariyeRestore {
public:
    DepTransCariyeRestore(PARAM& prm, const std::optional<QChar>& saved) : prm_(prm), saved_(saved) {}
    ~DepTransCariyeRestore()
    {
        if (saved_)
            prm_.DEP_TRANS_CARIYE = *saved_;
    }
    DepTransCariyeRestore(const DepTransCariyeRestore&) = delete;
    DepTransCariyeRestore& operator=(const DepTransCariyeRestore&) = delete;

private:
    PARAM& prm_;
    const std::optional<QChar>& saved_;
};

} // namespace

void StopRun(THataForm* Form, const QString& Text)
{
    if (Form && !Text.isEmpty())
        Form->Ekle(false, 0, 0, THataTip::htIkaz, Text);
    platform::Abort();
}

QString TGnlFat::IntegrationKey(const TUstBilgiler& H, QChar Code, const QString& Cari)
{
    return (QStringLiteral("%1").arg(FaturaModulu, 2, 10, QLatin1Char('0')) +
            (Code.isNull() ? AltFatKodu(H.FtIrSip) : Code) + H.FatIrs_No + (Cari.isNull() ? H.Cari.Kod : Cari))
        .left(EntegrefkeyLength);
}

bool TGnlFat::HesaplaraIsle(TFaturaDocNumber* DN, bool Transaction, const TTahsilatListesi* TahsilatList)
{
    using enum TAltFat;
    bool result = false;
    if (FCariIncKeyList)
        FCariIncKeyList->clear();
    SonHataKodu = 0;
    data::TXQuery& q = *FQuery;

    // Rights.
    const bool depotFromOrder =
        KindIn(Ust.FtIrSip, {afDepo, afLokalDepo, afAmbarG, afAmbarC}) && Flagler.Has(TFlag::fgSipIrsFat);
    if (!depotFromOrder && !IslemYetkiKontrol(-1, -1, Onaylandimi() ? IslemDuzeltme : IslemKayit, {}, Ust.Tarih, FHata))
        return false;

    PostingRun run;
    run.DN = DN;
    const DepTransCariyeRestore depTransCariye(Prm, run.DepTransCariye);
    bool transactionBegun = false;
    bool riskPassed = true;
    // The update and reserve codes the header is stored with, which a second save of this object finds it by.
    std::pair<QChar, QChar> stored;
    try {
        // A local depot transfer made from an order must name the receiving depot on every line.
        if (Flagler.Has(TFlag::fgSipIrsFat) && !Flagler.Has(TFlag::fgSakla) && Ust.FtIrSip == afDepo &&
            LokalDepoSubesiMi(q, Ust.GirisCikisKod.Giris)) {
            for (int i = 0; i < FGnlKalemler->KalemAdedi(); ++i) {
                if (FGnlKalemler->GetKalem(i)->Gir_Depo_Kodu == 0) {
                    if (FHata)
                        FHata->Ekle(false, 0, 0, THataTip::htAcik, Text(NoReceivingDepot));
                    platform::Abort();
                }
            }
        }
        if (Prm.OzelKod2_Tablodanmi == u'E' && !Ust.Kod2.isNull() && Ust.Kod2 != u' ')
            Hediye = PuanOzelKoduMu(q, Ust.Kod2);

        // Checks before any write.
        const int lineCount = FGnlKalemler->KalemAdedi();
        if (!FHata->EkleOK(lineCount > 0, Text(HasLines), Text(HasNoLines)))
            return false;
        if (!FHata->EkleOK(lineCount == static_cast<int>(FGnlKalemler->YedKlmList().size()), Text(LinesPrepared),
                           Text(LinesNotPrepared)))
            return false;
        // The totals keep seven VAT rates; an eighth would be saved without its VAT.
        if (YerBulunmayanKdvOrani) {
            FHata->Ekle(false, 0, 0, THataTip::htIkaz,
                        Text(VatRateWithoutSlot) + core::FloatToStrN(2, true, *YerBulunmayanKdvOrani));
            return false;
        }
        // The customer is part of a stored document's key: saved under a new one, the stored header would not be
        // found. A customer change goes through the code and number change, which carries the document over.
        if (!Yeni() && Ust.Cari.Kod != EskiUst.Cari.Kod &&
            q.RecSQL(core::Sql("SELECT FTIRSIP FROM {table} WHERE FTIRSIP = {kind} AND FATIRS_NO = {number} "
                               "AND CARI_KODU = {customer} AND SUBE_KODU = {branch}",
                               {{"table", QLatin1String(AltFatInfo(EskiUst.FtIrSip).HeaderTable)},
                                {"kind", core::Trnk(QString(AltFatKodu(EskiUst.FtIrSip)))},
                                {"number", core::Trnk(EskiUst.FatIrs_No)},
                                {"customer", core::Trnk(EskiUst.Cari.Kod)},
                                {"branch", QString::number(EskiUst.Sube)}}))) {
            FHata->Ekle(false, 0, 0, THataTip::htIkaz, Text(CustomerChangedOnSave));
            return false;
        }
        if (Transaction) {
            // The transaction is begun on the document query's connection, which a new document has not opened.
            if (!q.Connection())
                q.OpenForTestConnection();
            transactionBegun = DBBaglantiKontrol(q);
            if (!FHata->EkleOK(transactionBegun, Text(TransactionBegun), Text(TransactionNotBegun)))
                return false;
        }

        Ust.FatIrs_No = core::KarakterDoldur(Ust.FatIrs_No, UstLength::FatIrsNo, u'0');
        WFIslem(&Ust, Yeni(), 0);

        if (!Flagler.Has(TFlag::fgKasayaIsleme)) {
            QString error;
            if (!KrediKayitlariOlustur(error, TahsilatList, false)) {
                if (FHata)
                    FHata->Ekle(false, 0, 0, THataTip::htAcik, error);
                platform::Abort();
            }
        }

        const erp::TG_VClass* gv = erp::CurrentGV();
        if (Prm.SIRALAMA_TURU != u'G' && gv && gv->Karma_Koli_Uygulamasi() == u'H') {
            const bool newOrder = Yeni() && (Siparis(Ust.FtIrSip) || Teklif(Ust.FtIrSip) || Ust.FtIrSip == afAlTalep);
            FGnlKalemler->KalemleriSirala(TSiralamaTipi::stParametre, FGnlKalemler->YedKlmList(), Prm.SIRALAMA_TURU,
                                          newOrder, true);
        }

        WriteWaybillLinks();
        PreparePasses(run);
        const bool twoPasses =
            (DepoAmbarBelgesiMi() && Depo(Ust.FtIrSip)) || (Ust.FtIrSip == afAIrs && Flagler.Has(TFlag::fgTransIrs));
        for (int pass = 0; pass < (twoPasses ? 2 : 1); ++pass) {
            run.IkinciGecis = pass == 1;
            WritePassRows(run);
            if (pass == 0)
                stored = {run.CalismaBasligi.Update_Kodu, run.CalismaBasligi.Yedek};
            PostPass(run);
        }
        result = true;
    } catch (const std::exception& e) {
        result = false;
        const auto* own = dynamic_cast<const platform::Exception*>(&e);
        if (FHata)
            FHata->Ekle(false, 0, 0, THataTip::htIkaz,
                        Text(RunStopped) + (own ? own->Message() : QString::fromUtf8(e.what())));
    }

    q.DefaultDBValues.clear();
    run.StokMuhQuery.reset();

    // The risk is judged on what was posted, so that its failure takes the postings back.
    if (result && !DinamikRiskKontrol()) {
        result = false;
        riskPassed = false;
        const auto amount = [](double x) {
            QString text;
            return SayiFormatla(0, true, false, text, x);
        };
        FHata->Ekle(false, 0, 0, THataTip::htIkaz,
                    Text(RiskExceeded) + QStringLiteral("\n\n") + Text(DocumentTotalLabel) + QLatin1Char(' ') +
                        amount(Ust.GenelToplam) + QLatin1Char('\n') + Text(CustomerRiskLabel) + QLatin1Char(' ') +
                        amount(FMusteriRisk) + QLatin1Char('\n') + Text(TotalRiskLabel) + QLatin1Char(' ') +
                        amount(Ust.GenelToplam + FMusteriRisk));
    }
    if (Ust.FtIrSip == afAFat && fFatnoLinkedEfatnoId >= 1 && EFaturaVar)
        EFaturaNumaraGuncelle(*this);

    // Only a transaction the run began is ended here; without one the caller's stays as it is.
    if (transactionBegun) {
        if (result)
            data::CommitTransac(q.Connection());
        else
            data::RollbackTransac(q.Connection());
    }
    if (result)
        LoadedHeaderSnapshot = StoredHeaderSnapshot(*this).value_or(QString());
    if (result)
        KeepStoredLineKeys();

    if (result && riskPassed && !SiparisOnay() && !Flagler.Has(TFlag::fgIgnoreEPosta) && WorkflowMailGonderilsin()) {
        BildirimleriGonder(*this);
        if (KrediKartiVar() && !Flagler.Has(TFlag::fgVrnOpen)) {
            if (TahsilatBasim)
                TahsilatMakbuzuBas(*this);
            TahsilatMakbuzuGonder(*this);
        }
    }
    // The object now holds the stored document: a second save updates it and replaces this version's postings.
    if (result) {
        Flagler.Exclude(TFlag::fgYeni);
        std::tie(Ust.Update_Kodu, Ust.Yedek) = stored;
        EskiUst = Ust;
    }
    return result;
}

bool TGnlFat::HesaplaraOtoIsle(bool pTransaction)
{
    TFaturaDocNumber controller(FHata);
    return HesaplaraIsle(&controller, pTransaction, nullptr);
}

QString TGnlFat::IlkKalemCariKoduGetir()
{
    const bool longCode = Ambar(Ust.FtIrSip) && Ust.CikisYeri == u'S' && Ust.Cari.Kod.size() > 14;
    if (!longCode)
        return Ust.Cari.Kod;
    TStokSabitSecenek options;
    data::TXQuery& q = *FQuery;
    q.RecSQL(StokSabitSQL(QStringLiteral("STHAR_ACIKLAMA"), Ust.FtIrSip, BelgeYonu(Ust.FtIrSip), options,
                          QString::number(Ust.Sube), Ust.FatIrs_No, Ust.Cari.Kod, Ust.Yedek));
    return q.Eof() ? Ust.Cari.Kod : q.Fields(0).AsString();
}

} // namespace documents
