/*
 * Turns material requests into stock reservations and depot transfer documents, and cancels both
 * again. A work-order run puts its reservations and its single document into one transaction,
 * while an order run commits each reservation and each document separately and reports the outcome
 * per transfer. The work runs through one shared query and one shared document, so settings and
 * lines left from one step must be cleared before the next. Cancelling builds parameters and a
 * document of its own first and drops the parameters afterwards. The prepare methods turn a
 * platform exception into false and a kept message; the cancel methods roll back and raise it
 * again.
 */
#include "production/material_requests.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "data/query_text.h"
#include "data/transactions.h"
#include "documents/lines/depot_rules.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/lines.h"
#include "documents/model/doc_number.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "mrp/production_helpers.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <cmath>

namespace production {

using documents::TAltFat;
using documents::TFlag;
using documents::TGnlFat;
using documents::TGnlKalem;

namespace {

constexpr core::Message SerbestMiktarYetersiz{core::Module::Uretim, 2111};
constexpr core::Message IptalEdilecekRezervasyonYok{core::Module::Uretim, 3188};
constexpr core::Message DepoTransferBelgesiYok{core::Module::Uretim, 4903};

const QString BosCari = QStringLiteral("000000000000000");
const QString FaturaHata = QStringLiteral("Fatura Hata");
// Cancel quantities at or below this count as zero, so a remainder left by floating-point
// subtraction does not produce a reservation row.
constexpr double Tolerance = 1e-10;

int SessionBranch()
{
    const erp::TG_VClass* gv = erp::CurrentGV();
    return gv ? gv->Vorelk_Sube() : 0;
}

platform::TDateTime DatePart(platform::TDateTime value)
{
    // The whole part of the value is the day and the fraction the time: 45000.75 becomes 45000.
    return platform::TDateTime(std::trunc(value.Value()));
}

// The session's module and program while a transfer document is numbered and posted as an invoice, put back
// however the save ends.
class InvoiceProgram {
public:
    InvoiceProgram()
    {
        // Without a session the pointer stays null, and the destructor then has nothing to put
        // back.
        if ((session_ = core::CurrentSession())) {
            program_ = session_->Vorelk_Program();
            session_->SetVorelk_Modul(static_cast<std::int16_t>(core::Module::Fatura));
            session_->SetVorelk_Program(11);
        }
    }
    ~InvoiceProgram()
    {
        if (session_) {
            session_->SetVorelk_Modul(static_cast<std::int16_t>(core::Module::Uretim));
            session_->SetVorelk_Program(program_);
        }
    }
    // A copy would put the program number back when it went out of scope, while the save was still
    // running.
    InvoiceProgram(const InvoiceProgram&) = delete;
    InvoiceProgram& operator=(const InvoiceProgram&) = delete;

private:
    core::TBasisClass* session_ = nullptr;
    std::int16_t program_ = 0;
};

// The warnings the document engine collected, or the plain failure text without any.
QString FormFailure(const documents::THataForm& form)
{
    QStringList texts;
    for (const documents::THataKayit& item : form.Hatalar())
        if (item.HataTip != documents::THataTip::htBilgi)
            texts << item.Aciklama;
    return texts.isEmpty() ? FaturaHata : texts.join(QStringLiteral("\n"));
}

} // namespace

TISemriInfo::TISemriInfo(const QString& IsEmNo, platform::TDateTime IsemTar, const QString& Mamkod,
                         const QString& MamAd, double IsemMik, double IsemUrMik, double IsEmRezerve, double SetMiktar,
                         const QString& Proje_Kodu)
    : IsemriNo(IsEmNo), IsemriTarihi(IsemTar), Mamulkodu(Mamkod), MamulIsim(MamAd), IsemriMiktari(IsemMik),
      IsemriUretilenMiktar(IsemUrMik), IsemriRezerve(IsEmRezerve), SetMiktari(SetMiktar), ProjeKodu(Proje_Kodu)
{
}

TTalepBelgeEngine::TTalepBelgeEngine(const TISemriInfo* IsEmriInfo, TTransferList* TransferList, TDatParams* DatParam)
    : FTransferList(TransferList), FXqData(std::make_unique<data::TXQuery>()), FDatParams(DatParam),
      fIsemriInfo(IsEmriInfo)
{
    if (IsEmriInfo)
        FIsemriNo = IsEmriInfo->IsemriNo;
    // The caller's parameters are used without being owned. Only when none are given does the
    // engine make its own, and FOwnDatParams then keeps alive what FDatParams points to.
    if (!FDatParams) {
        FOwnDatParams = std::make_unique<TDatParams>();
        FDatParams = FOwnDatParams.get();
    }
    // The order matters: the document's constructor takes the message form and the invoice
    // parameters, so both must exist before CreateDocument runs.
    FHataFrm = std::make_unique<documents::THataForm>();
    FatuPrmHazirla();
    CreateDocument();
    FGnlFat->Flagler.Include(TFlag::fgInckeynoAl);
    FGnlFat->Flagler.Include(TFlag::fgSakla);
}

// Serves the reservation cancels. It builds only the query and sets no transfer list; the form,
// parameters and document are made by IptalHazirla when a cancel starts.
TTalepBelgeEngine::TTalepBelgeEngine(TSiparisRezervasyonParams* pSiparisRezervasyonParams)
    : FXqData(std::make_unique<data::TXQuery>()), FSiparisRezervasyonParams(pSiparisRezervasyonParams)
{
}

TTalepBelgeEngine::~TTalepBelgeEngine() = default;

QString TTalepBelgeEngine::OlusanBelgeNumarasi() const
{
    return FGnlFat ? FGnlFat->Ust.FatIrs_No : QString();
}

bool TTalepBelgeEngine::ProjeUygulamasi() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->Proje_Uygulamasi() == QLatin1Char('E');
}

// The sales invoice parameters of the session's branch, the branch's default row added when it has none.
void TTalepBelgeEngine::FatuPrmHazirla()
{
    // An existing parameter record is kept and filled again, so whoever shares it sees the values
    // just read.
    if (!FDatParams->FatParams)
        FDatParams->FatParams = std::make_shared<documents::PARAM>();
    const QString sql = core::Sql(
        "Select TBLSFatuPrm.*,Prm.OKOD1_ALMUHKODD,Prm.ALIS_KODU_1,Prm.ALIS_KODU_2,Prm.ALIS_KODU_3,Prm.ALIS_KODU_4,"
        "Prm.ALIS_KODUN_DEGERI_1,Prm.ALIS_KODUN_DEGERI_2,Prm.ALIS_KODUN_DEGERI_3,Prm.ALIS_KODUN_DEGERI_4 "
        "from TBLSFatuPrm{nolock} inner join TblParam Prm on (TBLSFatuPrm.SUBE_KODU=Prm.SUBE_KODU) "
        "where TblSFatuPrm.sube_kodu = {branch}",
        {{"nolock", data::NoLockHint()}, {"branch", QString::number(SessionBranch())}});
    FXqData->ExtraFields = QStringLiteral(
        "OlcuBirimiTablodan;OlcuBirimKodu;FiyatbirimiSor;bakiyekadargetir;tutarondalik;OzelhesapKontrol;"
        "IrsaliyeParcalama;IrsKn;Konsinye;TecTerotvKodu;BorcluotvKodu;KdvBorcKodu;KdvAlacakKodu;Ihrexportmik;"
        "sipmaliyet;irsmaliyet;datmaliyet;kosuldegismesin;CARIYE_ISK_YAZILSIN;Otv_ayrilsin;KOSGRUPUYGULAMAYERI;"
        "GRPKOSMALFBAG;GRPKOSISKPOLITIKA;DAT_TESAYRI;KAPALIFATURACARI;HIZLITAHSILAT;FAT_ALT_LIMIT;TECTERKULLAN");
    FXqData->RecSQL(sql);
    // The same statement runs again after the default row is added, because the values wanted
    // include columns joined from TblParam, which the insert alone does not give.
    if (FXqData->Eof()) {
        FXqData->Close();
        documents::FatuPrmEkle(*FXqData, 0);
        FXqData->RecSQL(sql);
    }
    documents::FatuPrmOku(*FXqData, *FDatParams->FatParams, 0);
    FXqData->Close();
    // The same query later reads and writes reservation rows, where these invoice columns do not
    // belong.
    FXqData->ExtraFields.clear();
}

void TTalepBelgeEngine::CreateDocument()
{
    FGnlFat = std::make_unique<TGnlFat>(FHataFrm.get(), SessionBranch(), nullptr, false, TAltFat::afLokalDepo,
                                        *FDatParams->FatParams);
}

// Leaves the query in insert state on an empty row. The caller sets the columns and then calls
// RezerveSatiriYaz, or cancels the insert when anything fails in between. Both branches share the
// table name and the sequence; they differ in the master fields and in the selection. The order
// branch also serves rmIptal, since a cancellation is a further row with a negative quantity.
void TTalepBelgeEngine::RezerveSorgusuHazirla(data::TXQuery& Q, TRowMode Mode)
{
    Q.Close();
    Q.SetTableName(QStringLiteral("TBLISEMRIREZERVESTOK"));
    Q.SequenceName = QStringLiteral("TBLISEMRIREZERVESTOK_SEQ");
    Q.GetLastRecordId = true;
    Q.ReadBackAfterPost = false;
    if (Mode == TRowMode::rmIsemri) {
        Q.SetMasterFields(QStringList{QStringLiteral("ISEMRINO"), QStringLiteral("STOK_KODU"), QStringLiteral("YAPKOD"),
                                      QStringLiteral("GIR_DEPO")});
        // The condition is false for every row, so the statement brings the columns without any
        // data.
        Q.RecSQL(QStringLiteral("SELECT * FROM ISEMRIREZERVESTOK WHERE 1=2"));
    } else {
        Q.SetMasterFields(QStringList{QStringLiteral("SIPNO"), QStringLiteral("SIPKONT"), QStringLiteral("STOK_KODU"),
                                      QStringLiteral("YAPKOD"), QStringLiteral("GIR_DEPO")});
        Q.RecSQL(QStringLiteral("SELECT * FROM SIPARISREZERVESTOK WHERE 1=2"));
    }
    Q.Insert();
}

// Posts the row being inserted and keeps its key.
int TTalepBelgeEngine::RezerveSatiriYaz(data::TXQuery& Q)
{
    Q.Post();
    const int key = Q.LastRecordId;
    // Collects the keys written by the engine; both prepare methods empty the list before they
    // start.
    FRezerveNoList << QString::number(key);
    Q.Close();
    return key;
}

// ---- Work-order mode.

bool TTalepBelgeEngine::PrepareDocuments()
{
    // Reservations and document stand or fall together: an exception from either step rolls back
    // both. The number controller and the VrnTransac flag are set for this run only and are taken
    // back on success and on failure.
    FHataMessage.clear();
    FRezerveNoList.clear();
    FFatDocNumber = std::make_unique<documents::TFaturaDocNumber>(FHataFrm.get());
    FXqData->VrnTransac = true;
    data::BeginTransac(FXqData->Connection());
    bool result = false;
    try {
        IsemriRezervasyonlariYaz();
        DatBelgesiOlustur();
        data::CommitTransac(FXqData->Connection());
        result = true;
    } catch (const platform::Exception& error) {
        // A step may have stored its own message before raising; that one is kept, and the
        // exception's text only fills an empty place.
        if (FHataMessage.isEmpty())
            FHataMessage = error.Message();
        data::RollbackTransac(FXqData->Connection());
    }
    FFatDocNumber.reset();
    FXqData->VrnTransac = false;
    return result;
}

// A reservation that fails raises, so that the whole request is rolled back.
void TTalepBelgeEngine::IsemriRezervasyonlariYaz()
{
    try {
        for (int i = 0; i < FTransferList->RezerveCount(); ++i) {
            const TTransferInfo& t = *FTransferList->GetRezInfo(i);
            RezerveSorgusuHazirla(*FXqData, TRowMode::rmIsemri);
            const auto set = [&](const char* column, const platform::Variant& value) {
                FXqData->FieldByName(QLatin1String(column)).SetAsVariant(value);
            };
            set("STOK_KODU", t.HamKod);
            set("YAPKOD", t.HamYapKod);
            set("ISEMRINO", FIsemriNo);
            set("GIR_DEPO", t.HedefDepo);
            set("MIKTAR", t.Miktar);
            // Asking for exactly the free quantity passes: 10 out of 10 is reserved, while 12 out
            // of 10 raises and takes the whole request down with it.
            if (mrp::UretimSerbestMiktar(t.HamKod, t.HamYapKod, t.KaynakDepo) < t.Miktar)
                core::RaiseWarning(core::MesajGetir(SerbestMiktarYetersiz));
            RezerveSatiriYaz(*FXqData);
        }
    } catch (const platform::Exception& error) {
        // The free quantity is checked after the insert was opened, so a refusal arrives here with
        // a row still pending. It must be cancelled before the query can serve another statement.
        if (FXqData->State() == data::dsInsert)
            FXqData->Cancel();
        FXqData->Close();
        FHataMessage = error.Message();
        throw;
    }
}

void TTalepBelgeEngine::DatBelgesiOlustur()
{
    // Without transfers no document is made, and the reservations are committed alone.
    if (FTransferList->DATCount() == 0)
        return;
    // Must be in place before the first line is added, as it judges each line on its way into the
    // document. Order runs install no such check.
    FGnlFat->Kalemler()->OnKalemEkleDuzelt = [this](documents::PGnlKalem Kalem, data::TXQuery*, bool) {
        KalemSerbestMiktarKontrol(Kalem);
    };
    // The header comes before the lines because DatKalemiEkle copies the actual date and the
    // project code from it.
    UstBilgiHazirla(true, {});
    for (int i = 0; i < FTransferList->DATCount(); ++i)
        DatKalemiEkle(*FTransferList->GetTransferInfo(i), i, true);
    DatBelgesiKaydet();
    // Hands the number back through the parameters, so a caller that passed its own TDatParams
    // finds it there.
    FDatParams->DatFisNo = FGnlFat->Ust.FatIrs_No;
}

// A line whose depot lacks the free production quantity is not added; the save then stops on the messages.
void TTalepBelgeEngine::KalemSerbestMiktarKontrol(TGnlKalem* Kalem)
{
    if (!FGnlFat->UretimSerbestMiktarKontrol(Kalem->STra_KOD, Kalem->Yapkod, Kalem->DEPO_KODU, Kalem->STra_GCMIK,
                                             Kalem->STra_GCMIK))
        platform::Abort();
}

void TTalepBelgeEngine::UstBilgiHazirla(bool IsemriModu, const QString& MasProjeKodu)
{
    documents::TUstBilgiler& U = FGnlFat->Ust;
    U.Cari.Kod = BosCari;
    U.FtIrSip = TAltFat::afLokalDepo;
    U.FatIrs_No = FDatParams->DatFisNo.left(15);
    U.AmbHarTur = QLatin1Char('B');
    U.Tarih = DatePart(FDatParams->BelgeTarihi);
    U.FiiliTarih = DatePart(FDatParams->BelgeFiiliTarihi);
    U.Exporttype = documents::TIhrIthTip::ftFob;
    if (IsemriModu) {
        U.Pla_Kodu = FDatParams->PlasiyerKodu.left(8);
        U.Cari.plasiyer_kodu = U.Pla_Kodu;
    }
    if (!ProjeUygulamasi())
        return;
    // An order run takes the master project of its transfers. A work-order run prefers the project
    // of the work order and falls back to the one in the parameters; when both are empty the
    // header's project is left as it was.
    if (!IsemriModu)
        U.Proje_Kodu = MasProjeKodu.left(15);
    else if (fIsemriInfo && !fIsemriInfo->ProjeKodu.isEmpty())
        U.Proje_Kodu = fIsemriInfo->ProjeKodu.left(15);
    else if (!FDatParams->ProjeKodu.isEmpty())
        U.Proje_Kodu = FDatParams->ProjeKodu.left(15);
}

void TTalepBelgeEngine::DatKalemiEkle(const TTransferInfo& Transfer, int Index, bool IsemriModu)
{
    // The card read empties the line first, so the code goes in as a copy of its own.
    const QString stok = Transfer.HamKod.left(35);
    TGnlKalem K{};
    K.STra_KOD = stok;
    // When no card is found the code is written back, so the line still names its stock. Every
    // other value is set after this read, which would otherwise wipe it.
    if (!FGnlFat->KalemBulVeGetir(stok, 1, false, &K, nullptr))
        K.STra_KOD = stok;
    K.STra_GCMIK = Transfer.Miktar;
    K.Yapkod = Transfer.HamYapKod.left(15);
    K.DEPO_KODU = static_cast<std::int16_t>(Transfer.KaynakDepo);
    K.Gir_Depo_Kodu = static_cast<std::int16_t>(Transfer.HedefDepo);
    K.STra_HTUR = QLatin1Char('B');
    K.Irsaliyeno = (IsemriModu && !Transfer.IsEmriNo.isEmpty() ? Transfer.IsEmriNo : FIsemriNo).left(15);
    // The sequence follows the place in the whole transfer list, the order line number the place
    // in this document. If a first document took three transfers, the first line of the second has
    // Sira 4 but STra_SIPKONT 1, unless the transfer names an order, whose own line number then
    // wins.
    K.Sira = Index + 1;
    K.STra_SIPKONT = FGnlFat->Kalemler()->KalemAdedi() + 1;
    if (!Transfer.SipNo.isEmpty()) {
        K.STra_SIPKONT = Transfer.SipKont;
        K.STra_SIPNUM = Transfer.SipNo.left(15);
    }
    K.Stra_FiiliTar = FGnlFat->Ust.FiiliTarih;
    if (ProjeUygulamasi()) {
        if (!IsemriModu) {
            if (!Transfer.ProjeKodu.isEmpty())
                K.ProjeKodu = Transfer.ProjeKodu.left(15);
        } else if (!FGnlFat->Ust.Proje_Kodu.isEmpty()) {
            K.ProjeKodu = FGnlFat->Ust.Proje_Kodu;
        }
    }
    FGnlFat->KalemiHazirla(&K, &FGnlFat->Ust, &FGnlFat->Ust, false);
    FGnlFat->Kalemler()->KalemEkleDuzelt(&K, nullptr, true);
}

// Posts the document that the header and line steps have filled, and raises when it is refused. It
// opens no transaction itself: the caller must have begun one and must commit or roll back
// according to the outcome.
void TTalepBelgeEngine::DatBelgesiKaydet()
{
    FHataMessage.clear();
    FGnlFat->ToplamOlustur(true, false);
    // With the setting on, local depot approval is forced to 'E' for this save only. The document
    // is used again by the next save of an order run, so the former value has to return.
    const bool onayAktif = core::PrgParamBool(QStringLiteral("URETIM"), QStringLiteral("MALZEMETALEPDEPOONAYAKTIF"));
    const QChar eskiOnay = FGnlFat->Prm.LokalDepoOnay;
    if (onayAktif)
        FGnlFat->Prm.LokalDepoOnay = QLatin1Char('E');
    // A destructor does the restoring because the method has several early returns and can also
    // leave by an exception.
    struct RestoreApproval {
        TGnlFat& doc;
        bool changed;
        QChar value;
        ~RestoreApproval()
        {
            if (changed)
                doc.Prm.LokalDepoOnay = value;
        }
    } restore{*FGnlFat, onayAktif, eskiOnay};
    const InvoiceProgram program;

    // Messages gathered while the lines were being added stop the save here, before anything is
    // posted.
    if (FHataFrm->Kontrol())
        throw platform::Exception(FaturaHata);
    if (!FGnlFat->HesaplaraIsle(FFatDocNumber.get(), false, nullptr)) {
        // Called for its handling of the messages that posting has just collected; its result does
        // not matter, as the failure is raised either way.
        FHataFrm->Kontrol();
        throw platform::Exception(FaturaHata);
    }
    const erp::TG_VClass* gv = erp::CurrentGV();
    // The document is posted by now and only serial numbers remain, so returning early from here
    // on is a success.
    if (!gv || gv->Seri_Takibi() != QLatin1Char('E'))
        return;
    const data::TXQuery* production = erp::GetCachedPrmQuery(data::PRM_URETIM, nullptr, false, -1);
    const data::TXField* serials =
        production ? production->FindField(QStringLiteral("MALZEMETALEP_SERIOLUSTUR")) : nullptr;
    if (!serials || serials->AsString().trimmed() != QStringLiteral("E"))
        return;
    try {
        data::TXQuery q;
        documents::KalemSerileriHazirla(*FGnlFat, q);
    } catch (const platform::Exception& error) {
        // A serial failure is not raised again. The caller goes on to commit the document, so a
        // successful run can still carry a message here.
        FHataMessage = error.Message();
    }
}

// ---- Order mode.

bool TTalepBelgeEngine::PrepareDocumentsForSipRzv(TDatParams* DatParams,
                                                  std::vector<std::unique_ptr<TDATBelgeInfo>>& FOlusanDATlar)
{
    // The given parameters replace the engine's own and stay in use after the call. They are not
    // owned, so they must live as long as the engine works with them.
    if (DatParams)
        FDatParams = DatParams;
    FHataMessage.clear();
    FRezerveNoList.clear();
    FFatDocNumber = std::make_unique<documents::TFaturaDocNumber>(FHataFrm.get());
    FXqData->VrnTransac = true;
    // Only an exception that gets this far gives false, such as a failed reservation. A document
    // refused while being saved is noted in FOlusanDATlar and leaves the result true, so the
    // entries of that list have to be read as well.
    bool result = true;
    try {
        SipRezervasyonlariYaz(FOlusanDATlar);
        SipRzvDatBelgeleriOlustur(FOlusanDATlar);
    } catch (const platform::Exception& error) {
        if (FHataMessage.isEmpty())
            FHataMessage = error.Message();
        result = false;
    }
    FFatDocNumber.reset();
    FXqData->VrnTransac = false;
    return result;
}

// Each row in a transaction of its own; the first that fails ends the run.
void TTalepBelgeEngine::SipRezervasyonlariYaz(std::vector<std::unique_ptr<TDATBelgeInfo>>& Results)
{
    for (int i = 0; i < FTransferList->RezerveCount(); ++i) {
        const TTransferInfo& t = *FTransferList->GetRezInfo(i);
        // Rows already committed survive a later failure. If the third of five fails, two stay
        // reserved, the third is reported with its error, the last two are not tried, and no
        // transfer document is made.
        data::BeginTransac(FXqData->Connection());
        try {
            RezerveSorgusuHazirla(*FXqData, TRowMode::rmSiparis);
            const auto set = [&](const char* column, const platform::Variant& value) {
                FXqData->FieldByName(QLatin1String(column)).SetAsVariant(value);
            };
            set("STOK_KODU", t.HamKod);
            set("YAPKOD", t.HamYapKod);
            set("SIPNO", t.SipNo);
            set("SIPKONT", t.SipKont);
            set("GIR_DEPO", t.HedefDepo);
            set("MIKTAR", t.Miktar);
            set("SIPATRA_INCKEYNO", t.Sipatra_InckeyNo);
            set("TARIH", platform::Variant(platform::TDateTime::Now()));
            RezerveSatiriYaz(*FXqData);
            data::CommitTransac(FXqData->Connection());
        } catch (const platform::Exception& error) {
            if (FXqData->State() == data::dsInsert)
                FXqData->Cancel();
            FXqData->Close();
            OlusanBelgeEkle(t, false, error.Message(), Results);
            data::RollbackTransac(FXqData->Connection());
            FHataMessage = error.Message();
            throw;
        }
        // Stands after the commit, so a row is reported as done only once it is really stored.
        OlusanBelgeEkle(t, true, {}, Results);
    }
}

void TTalepBelgeEngine::SipRzvDatBelgeleriOlustur(std::vector<std::unique_ptr<TDATBelgeInfo>>& Results)
{
    if (FTransferList->DATCount() == 0)
        return;
    const bool proje = ProjeUygulamasi();
    // Sorting brings the transfers of one master project together, so that a change of project can
    // close a document. With projects A, A, B the two A transfers are saved on reaching B, and B
    // is saved after the loop. Without project tracking all transfers share one document.
    if (proje)
        FTransferList->SortByProjeKod();
    QString onceki;
    bool ilk = true;
    std::vector<TTransferInfo*> current;
    for (int i = 0; i < FTransferList->DATCount(); ++i) {
        TTransferInfo* t = FTransferList->GetTransferInfo(i);
        if (proje && t->Mas_ProjeKodu != onceki) {
            if (!ilk) {
                SipRzvDatBelgesiKaydet(current, Results);
                current.clear();
            }
            onceki = t->Mas_ProjeKodu;
            ilk = false;
        }
        // All groups use the same document object, so the header may change only after the
        // previous group has been saved and its lines removed.
        UstBilgiHazirla(false, t->Mas_ProjeKodu);
        DatKalemiEkle(*t, i, false);
        current.push_back(t);
    }
    SipRzvDatBelgesiKaydet(current, Results);
}

// One document in a transaction of its own; a failure is recorded for each of its transfers and the run goes on.
void TTalepBelgeEngine::SipRzvDatBelgesiKaydet(const std::vector<TTransferInfo*>& Current,
                                               std::vector<std::unique_ptr<TDATBelgeInfo>>& Results)
{
    data::BeginTransac(FXqData->Connection());
    try {
        DatBelgesiKaydet();
        // Must come before the results are recorded: OlusanBelgeEkle takes the document number
        // from the parameters.
        FDatParams->DatFisNo = FGnlFat->Ust.FatIrs_No;
        // The document object is used again; lines left in it would be posted a second time with
        // the next group.
        FGnlFat->Kalemler()->KalemleriSil();
        data::CommitTransac(FXqData->Connection());
    } catch (const platform::Exception& error) {
        for (const TTransferInfo* t : Current)
            OlusanBelgeEkle(*t, false, error.Message(), Results);
        FGnlFat->Kalemler()->KalemleriSil();
        // The refused document's messages were shown; left in the form they would stop every later document.
        FHataFrm->Temizle();
        data::RollbackTransac(FXqData->Connection());
        FHataMessage = error.Message();
        return;
    }
    // Recorded after the commit, one entry per transfer, all with the same document number.
    for (const TTransferInfo* t : Current)
        OlusanBelgeEkle(*t, true, {}, Results);
}

void TTalepBelgeEngine::OlusanBelgeEkle(const TTransferInfo& Transfer, bool Basarili, const QString& Aciklama,
                                        std::vector<std::unique_ptr<TDATBelgeInfo>>& Results) const
{
    // Each entry holds one transfer as a copy of its own, so it does not depend on the transfer
    // list staying alive. A failed entry has an empty document number and carries the error text
    // instead.
    auto info = std::make_unique<TDATBelgeInfo>();
    info->DatNo = Basarili ? FDatParams->DatFisNo : QString();
    auto copy = std::make_unique<TTransferInfo>(
        Transfer.HamKod, Transfer.HamIsim, Transfer.HamYapKod, Transfer.HedefDepo, Transfer.KaynakDepo, Transfer.Miktar,
        Transfer.SipNo, Transfer.SipKont, Transfer.Sipatra_InckeyNo, Basarili, Aciklama, QString());
    if (ProjeUygulamasi()) {
        copy->ProjeKodu = Transfer.ProjeKodu;
        copy->Mas_ProjeKodu = Transfer.Mas_ProjeKodu;
    }
    info->OlusanBelgeList.push_back(std::move(copy));
    Results.push_back(std::move(info));
}

// ---- Cancelling.

// The message form, number controller, sales parameters and a transfer document whose line removal deletes
// both movement rows of the line.
void TTalepBelgeEngine::IptalHazirla()
{
    if (!FHataFrm)
        FHataFrm = std::make_unique<documents::THataForm>();
    FFatDocNumber = std::make_unique<documents::TFaturaDocNumber>(FHataFrm.get());
    // Cancelling works with fresh parameters rather than those of an earlier run. FDatParams then
    // points into the object owned here, until IptalNesneleriniBirak drops it.
    FOwnDatParams = std::make_unique<TDatParams>();
    FDatParams = FOwnDatParams.get();
    FatuPrmHazirla();
    CreateDocument();
    FGnlFat->Kalemler()->OnKalemSil = [this](int, documents::PGnlKalem Kalem) {
        // Runs through FXqData and thus inside the transaction that the cancel methods open on its
        // connection, so a rollback brings the movement rows back.
        FXqData->Execute(
            core::Sql("DELETE FROM TBLSTHAR WHERE INCKEYNO = {first} OR INCKEYNO  = {second}",
                      {{"first", QString::number(Kalem->IncKeyNo)}, {"second", QString::number(Kalem->IncKeyNo2)}}));
    };
}

void TTalepBelgeEngine::DatBelgesiYukle()
{
    IptalHazirla();
}

// Ends each cancel, on success and on failure. The plain pointer is cleared along with its owner,
// as it would otherwise point to freed parameters; the message form and the document stay.
void TTalepBelgeEngine::IptalNesneleriniBirak()
{
    FFatDocNumber.reset();
    FDatParams = nullptr;
    FOwnDatParams.reset();
    FXqData->VrnTransac = false;
}

void TTalepBelgeEngine::CancelDocuments(const QString& DATFisNo, int SilinecekRezerveId)
{
    // The two parts are independent: an empty number cancels only the reservation row, and a key
    // of zero or less leaves the reservations alone. When both are given they share one
    // transaction.
    const bool belge = !DATFisNo.isEmpty();
    try {
        if (belge) {
            DatBelgesiYukle();
            // Loading comes before the transaction begins, so an unknown document number has
            // nothing to roll back and only the helper objects are released.
            if (!FGnlFat->BulVeGetir(TAltFat::afLokalDepo, DATFisNo, false, false, false, {}))
                core::RaiseWarning(DATFisNo + core::MesajGetir(DepoTransferBelgesiYok));
            FGnlFat->KalemleriGetir(false);
        }
        FXqData->VrnTransac = true;
        data::BeginTransac(FXqData->Connection());
        try {
            if (belge && !FGnlFat->Iptal(FFatDocNumber.get(), true, false, false, documents::TFaturaIptal::fiDefault))
                throw platform::Exception(FormFailure(*FHataFrm));
            if (SilinecekRezerveId > 0)
                FXqData->Execute(core::Sql("DELETE FROM ISEMRIREZERVESTOK WHERE INCKEYNO = {key}",
                                           {{"key", QString::number(SilinecekRezerveId)}}));
            data::CommitTransac(FXqData->Connection());
        } catch (...) {
            data::RollbackTransac(FXqData->Connection());
            // Passed on to the outer handler, which releases the helper objects and lets the error
            // reach the caller.
            throw;
        }
    } catch (...) {
        IptalNesneleriniBirak();
        throw;
    }
    IptalNesneleriniBirak();
}

bool TTalepBelgeEngine::MusSipRezervasyonIptal(const std::vector<TSiparisData*>& FRezervasyonIptalList,
                                               const std::set<QString>& GirDepolar)
{
    IptalHazirla();
    FXqData->VrnTransac = true;
    data::BeginTransac(FXqData->Connection());
    try {
        for (TSiparisData* line : FRezervasyonIptalList) {
            // Lines with nothing reserved are passed over without an error.
            if (!(line->RezerveMiktar > 0))
                continue;
            for (const QString& depot : GirDepolar) {
                // The sums and the flag are required by the call but are not read here.
                double mussip = 0, usk = 0, teslim = 0;
                bool mesaj = false;
                // Each depot is tried against each movement; the called method writes a row only
                // where the depot is the movement's receiving one. It changes quantities but must
                // not add or remove entries of this list while the loop runs.
                for (const auto& movement : line->RezerveStokList)
                    RezervasyonKalemIptal(*movement, depot.toInt(), *line, mesaj, mussip, usk, teslim);
            }
        }
        data::CommitTransac(FXqData->Connection());
    } catch (...) {
        data::RollbackTransac(FXqData->Connection());
        IptalNesneleriniBirak();
        throw;
    }
    IptalNesneleriniBirak();
    return true;
}

bool TTalepBelgeEngine::ManualMusSipRezervasyonIptal(TSiparisData& SiparisData, TDatInfo& DatInfo, int DeleteItemIndex)
{
    // Nothing to cancel is shown as a message and returned as false, before any object is built or
    // transaction begun.
    if (!(SiparisData.RezerveMiktar > 0)) {
        core::ShowVorelkMesaj(core::MesajGetir(IptalEdilecekRezervasyonYok), core::MessageKind::Error);
        return false;
    }
    IptalHazirla();
    FXqData->VrnTransac = true;
    data::BeginTransac(FXqData->Connection());
    try {
        // A manual cancel asks for all that is still reserved, so the movement's own quantity
        // usually sets the limit. With 10 reserved and a movement of 4, 4 is cancelled: 6 stay
        // reserved, the movement falls to 0 and its entry is removed below.
        SiparisData.TransferMik = SiparisData.RezerveMiktar;
        bool mesaj = false;
        double mussip = 0, usk = 0, teslim = 0;
        const bool written =
            RezervasyonKalemIptal(DatInfo, DatInfo.GirisDepoKodu, SiparisData, mesaj, mussip, usk, teslim);
        auto& list = SiparisData.RezerveStokList;
        // Only a movement that is used up leaves the list. DeleteItemIndex must be the place of
        // DatInfo itself, and an index outside the list removes nothing.
        if (written && DatInfo.SipMiktar <= 0 && DeleteItemIndex >= 0 &&
            DeleteItemIndex < static_cast<int>(list.size())) {
            const TDatInfo* removed = list[static_cast<std::size_t>(DeleteItemIndex)].get();
            // DepoDict holds plain pointers to movements that RezerveStokList owns, so they go
            // before the owner is erased. If DatInfo is that entry, it must not be touched
            // afterwards.
            for (auto& [depot, movements] : SiparisData.DepoDict)
                movements.erase(std::remove(movements.begin(), movements.end(), removed), movements.end());
            list.erase(list.begin() + DeleteItemIndex);
        }
        data::CommitTransac(FXqData->Connection());
    } catch (...) {
        data::RollbackTransac(FXqData->Connection());
        IptalNesneleriniBirak();
        throw;
    }
    IptalNesneleriniBirak();
    return true;
}

// Cancels a movement when GirisDepo is its receiving depot, and adds its quantity, as it stood
// before the cancel, to the caller's sums. The result tells whether a row was written. Being
// called once per depot and movement, it adds to the sums and does not reset them.
bool TTalepBelgeEngine::RezervasyonKalemIptal(TDatInfo& DatInfo, int GirisDepo, TSiparisData& SiparisData,
                                              bool& /*MesajGoster*/, double& MussipRezvMik, double& UskRezvMik,
                                              double& TeslimMik)
{
    using mrp::TRezervasyonType;
    const TRezervasyonType kind = DatInfo.RezervasyonTipi;
    if (GirisDepo == DatInfo.GirisDepoKodu) {
        if (kind == TRezervasyonType::trDAT || kind == TRezervasyonType::trKendi)
            MussipRezvMik += DatInfo.SipMiktar;
        else if (kind == TRezervasyonType::trUretim)
            UskRezvMik += DatInfo.SipMiktar;
        // Relies on the order of the enum: kinds after trUretim are not cancelled here, so a new
        // kind must be placed with this comparison in mind.
        if (kind > TRezervasyonType::trUretim)
            return false;
        const double before = DatInfo.SipMiktar;
        bool written = RezervasyonIptalSatiriYaz(DatInfo, SiparisData, false);
        if (kind != TRezervasyonType::trUretim)
            return written;
        for (const auto& own : SiparisData.RezerveStokList) {
            if (own->RezervasyonTipi != TRezervasyonType::trKendi || own->GirisDepoKodu != DatInfo.GirisDepoKodu)
                continue;
            // A cancelled production movement also draws on the reservations in its own depot. If
            // the movement went from 5 to 0 and such a reservation has a running quantity of 3,
            // the limit is 5 and a row of -3 is written for it.
            if (written)
                RezervasyonIptalSatiriYaz(*own, SiparisData, true, before - DatInfo.SipMiktar);
            else
                written = RezervasyonIptalSatiriYaz(DatInfo, SiparisData, false);
        }
        return written;
    }
    // Deliveries and issues count at the depot they leave. The sign is turned, so a movement of -4
    // adds 4 to the delivered sum.
    if (GirisDepo == DatInfo.CikisDepoKodu &&
        (kind == TRezervasyonType::trMusSipTeslim || kind == TRezervasyonType::trAmbarCikis ||
         kind == TRezervasyonType::trUretimCikis))
        TeslimMik += -DatInfo.SipMiktar;
    return false;
}

bool TTalepBelgeEngine::InternalRezervasyonKalemIptal(TDatInfo& DatInfo, int /*GirisDepo*/, TSiparisData& SiparisData,
                                                      bool& /*MesajGoster*/)
{
    // Kinds that are not cancelled here count as done and give true, whereas RezervasyonKalemIptal
    // gives false for them.
    if (DatInfo.RezervasyonTipi > mrp::TRezervasyonType::trUretim)
        return true;
    return RezervasyonIptalSatiriYaz(DatInfo, SiparisData, false);
}

// A negative reservation row for the movement: on the line's quantities, or (YuruyenMiktar) on the movement's
// running quantity up to YuruyenLimit. False when there is nothing to cancel.
bool TTalepBelgeEngine::RezervasyonIptalSatiriYaz(TDatInfo& DatInfo, TSiparisData& SiparisData, bool YuruyenMiktar,
                                                  double YuruyenLimit)
{
    using mrp::TRezervasyonType;
    double miktar = 0;
    if (YuruyenMiktar) {
        miktar = std::min(DatInfo.YuruyenIptalEdilebilirEslenikMik, YuruyenLimit);
    } else {
        if (!(SiparisData.TransferMik > 0))
            return false;
        // The smallest of the three limits wins. With a movement of 5, 8 reserved and 3 requested,
        // 3 is cancelled, leaving 2, 5 and 0; the next movement then stops at the check on
        // TransferMik, so a request is spread over the movements until it is used up.
        miktar = std::min({DatInfo.SipMiktar, SiparisData.RezerveMiktar, SiparisData.TransferMik});
    }
    if (!(miktar > Tolerance))
        return false;
    try {
        RezerveSorgusuHazirla(*FXqData, TRowMode::rmIptal);
        const auto set = [&](const char* column, const platform::Variant& value) {
            FXqData->FieldByName(QLatin1String(column)).SetAsVariant(value);
        };
        set("STOK_KODU", DatInfo.StokKodu);
        set("YAPKOD", DatInfo.YapKod);
        set("SIPNO", DatInfo.SipNo);
        set("SIPKONT", DatInfo.SipKont);
        set("GIR_DEPO", DatInfo.GirisDepoKodu);
        set("CIK_DEPO", DatInfo.CikisDepoKodu);
        set("MIKTAR", -miktar);
        set("TARIH", platform::Variant(platform::TDateTime::Now()));
        set("BELGENO", DatInfo.DatNo);
        set("SIRA", DatInfo.DatKont);
        // The MRP number is written only when one is given; otherwise the column is left unset.
        if (FSiparisRezervasyonParams && FSiparisRezervasyonParams->MrpId > 0)
            set("F_YEDEK1", FSiparisRezervasyonParams->MrpId);
        // The numbers 0, 1 and 2 stand for transfer, own-depot and production reservations. An
        // own-depot reservation has no document behind it and so gets no document type.
        switch (DatInfo.RezervasyonTipi) {
        case TRezervasyonType::trDAT:
            set("REZVTIPI", 0);
            set("BELGETIPI", QStringLiteral("D"));
            break;
        case TRezervasyonType::trKendi: set("REZVTIPI", 1); break;
        case TRezervasyonType::trUretim:
            set("REZVTIPI", 2);
            set("BELGETIPI", QStringLiteral("U"));
            break;
        default: break;
        }
        RezerveSatiriYaz(*FXqData);
    } catch (const platform::Exception& error) {
        if (FXqData->State() == data::dsInsert)
            FXqData->Cancel();
        FXqData->Close();
        FHataMessage = error.Message();
        throw;
    }
    // The quantities in memory change only after the row is posted, so a failed post leaves them
    // as they were. The running mode lowers just the running quantity and touches neither the
    // movement's own quantity nor the order line.
    if (YuruyenMiktar) {
        DatInfo.YuruyenIptalEdilebilirEslenikMik -= miktar;
    } else {
        SiparisData.RezerveMiktar -= miktar;
        SiparisData.TransferMik -= miktar;
        DatInfo.SipMiktar -= miktar;
    }
    return true;
}

// Reserves for an order line in the given depot and adds the matching movement to the lists in
// memory. It begins no transaction of its own.
void TTalepBelgeEngine::KendiDeposunaRezervasyon(const TDatInfo& DatInfo, double RezerveMiktar, int GirisDepo,
                                                 TSiparisData& SiparisData)
{
    FXqData->Close();
    FXqData->SequenceName = QStringLiteral("TBLISEMRIREZERVESTOK_SEQ");
    FXqData->GetLastRecordId = true;
    FXqData->Execute(core::Sql(
        " INSERT INTO SIPARISREZERVESTOK (SIPNO,SIPKONT,STOK_KODU,YAPKOD,MIKTAR,TARIH,GIR_DEPO, SIPATRA_INCKEYNO ) "
        "VALUES ({order}, {line}, {stock}, {variant}, {quantity}, {date}, {depot}, {orderLine} )",
        {{"order", core::Trnk(DatInfo.SipNo)},
         {"line", QString::number(DatInfo.SipKont)},
         {"stock", core::Trnk(DatInfo.StokKodu)},
         {"variant", core::Trnk(DatInfo.YapKod)},
         {"quantity", core::DBFloatStr(RezerveMiktar)},
         {"date", core::Trnk(core::DBDateStr(platform::TDateTime::Now()))},
         {"depot", QString::number(GirisDepo)},
         {"orderLine", QString::number(SiparisData.SipInckeyNo)}}));
    // The key must be read while the sequence settings are still in force; they are cleared next
    // because the same query serves other statements.
    const int key = FXqData->LastRecordId;
    FXqData->SequenceName.clear();
    FXqData->GetLastRecordId = false;

    auto movement = std::make_unique<TDatInfo>();
    movement->RezervasyonTipi = mrp::TRezervasyonType::trKendi;
    movement->StokKodu = DatInfo.StokKodu;
    movement->YapKod = DatInfo.YapKod;
    movement->SipNo = DatInfo.SipNo;
    movement->SipKont = DatInfo.SipKont;
    movement->SipMiktar = RezerveMiktar;
    // The full quantity is open to the running cancel at first, so a later cancel of a production
    // movement into this depot can draw on it.
    movement->YuruyenIptalEdilebilirEslenikMik = RezerveMiktar;
    movement->GirisDepoKodu = GirisDepo;
    movement->CikisDepoKodu = GirisDepo;
    movement->DatNo = BosCari;
    movement->DatKont = 0;
    movement->CariKod = DatInfo.CariKod;
    movement->TabloInckeyNo = key;
    // The plain pointer is taken before the move. It stays valid, since moving the owner into the
    // list does not move the movement itself, and RezerveStokList owns it from then on.
    SiparisData.DepoDict[GirisDepo].push_back(movement.get());
    SiparisData.RezerveStokList.push_back(std::move(movement));
}

} // namespace production
