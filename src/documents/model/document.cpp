// The document object: its construction from a kind, a branch and the invoice parameters, copying, the reset to a
// new empty document, and the kind predicates.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/binary_tree.h"
#include "core/bridges.h"
#include "core/profiler.h"
#include "core/session_binding.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/stored_procedure.h"
#include "documents/lines/collections.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"

namespace documents {

namespace {

const QString Fatura = QStringLiteral("FATURA");

// A flag counts as set only when it is exactly the capital letter E; a blank, a null character or
// a small e reads as no.
bool Evet(QChar value)
{
    return value == u'E';
}

// The document's queries log their writes directly when the session keeps record logs; rights are the screen's
// business, not the document's.
std::unique_ptr<data::TXQuery> DocumentQuery()
{
    auto query = std::make_unique<data::TXQuery>();
    query->SetDirectLog(true);
    query->RightChecking = false;
    return query;
}

// The kinds whose serial numbers the document keeps when the company tracks serials.
bool KeepsSerials(TAltFat kind)
{
    // The comparison leans on the declaration order of TAltFat: a kind inserted ahead of
    // afLokalDepo starts keeping serials without any change here, while one added after it must be
    // named like the two store kinds.
    return static_cast<int>(kind) <= static_cast<int>(TAltFat::afLokalDepo) || kind == TAltFat::afAmbarG ||
           kind == TAltFat::afAmbarC;
}

} // namespace

// The kind, the branch, the line collection and the trees must be in place before the call to
// Yenile, which reads or clears them. Several members are created only for some kinds or
// parameters and stay null otherwise, so code using them has to test first.
TGnlFat::TGnlFat(THataForm* HataForm, int SubeKodu, data::TXQuery* STQuery, bool Temporary, TAltFat AltFat,
                 const PARAM& Prm)
    : Prm(Prm)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlFat.Create"));
    const erp::TG_VClass* session = erp::CurrentGV();
    // Only -1 asks for the session's branch, or 0 without a session; another value, 0 included, is
    // taken as given.
    FSube_Kodu = SubeKodu == -1 ? (session ? session->Vorelk_Sube() : 0) : SubeKodu;
    FTemporary = Temporary;
    FGnlKalemler = std::make_unique<TGnlKalemler>(&QJDVal, HataForm, STQuery, this);
    FQuery = DocumentQuery();
    // A temporary document has no procedure caller, so FZQKCall is null there.
    if (!Temporary)
        FZQKCall = std::make_unique<data::TZQKCall>();
    FQuery2 = std::make_unique<data::TXQuery>();
    FQuery3 = DocumentQuery();
    FQuery4 = DocumentQuery();
    FAltFat = AltFat;
    FHata = HataForm;
    if (ProformaMi())
        Flagler.Include(TFlag::fgIgnoreEPosta);

    EkrGoster = false;
    DovizTutarSifirla = false;
    // With projects in use, CARIDE_BOLUNSUN alone is not enough: vade_gun or vade_tar must be on
    // too. With CARIDE_BOLUNSUN at E and both others off, the result is false here but true in a
    // session without projects.
    if (session && Evet(session->Proje_Uygulamasi()))
        CarideBolunsun = Evet(this->Prm.CARIDE_BOLUNSUN) && (Evet(this->Prm.vade_gun) || Evet(this->Prm.vade_tar));
    else
        CarideBolunsun = Evet(this->Prm.CARIDE_BOLUNSUN);

    if (KeepsSerials(AltFat) && session && Evet(session->Seri_Takibi()))
        FSeriListe = std::make_unique<std::vector<std::shared_ptr<TSeriKayit>>>();
    EFaturaVar = Evet(this->Prm.EFATUYGULANSIN);
    if (AltFat == TAltFat::afSFat && Evet(this->Prm.c_yedek8)) {
        EskiIrsListe = std::make_unique<QStringList>();
        YeniIrsListe = std::make_unique<QStringList>();
    }
    if (KindIn(AltFat, {TAltFat::afSFat, TAltFat::afAFat, TAltFat::afSIrs, TAltFat::afAIrs}))
        FCariIncKeyList = std::make_unique<QStringList>();

    // Each tree is given the byte size of its record type, so the sizeof must name the same type
    // that is later stored in that tree.
    VadeTop = std::make_unique<core::TRecordTree>(sizeof(TVadeProje));
    if (core::PrgParamBool(Fatura, QStringLiteral("KDVISTISNASAHA")))
        KdvTop = std::make_unique<core::TRecordTree>(sizeof(TKdvOzelRec));
    TevkifatTop = std::make_unique<core::TRecordTree>(sizeof(TTevkifatDetay));
    TevkifatKdvTop = std::make_unique<core::TRecordTree>(sizeof(TTevkifatKdvDetay));
    TevkifatQ = std::make_unique<data::TXQuery>();

    Yenile();

    if (session) {
        // The values are read into a local first, so that a failed read leaves QJDVal as it was.
        core::TQJDVal counts{};
        if (core::GetQJDVal(session->Vorelk_User(), session->Vorelk_Modul(), session->Vorelk_Program(), counts))
            QJDVal = counts;
        QJDOndalikTipi =
            core::GetQJDOndalikTipi(session->Vorelk_User(), session->Vorelk_Modul(), session->Vorelk_Program()) == 0
                ? core::TQJDOndalikTipi::notTamGoster
                : core::TQJDOndalikTipi::notSifirGosterme;
    }

    // Yenile does not touch this switch or FKayitliNoOtomatikGuncellensin, so a value set later
    // outlives a reset to a new document.
    FDinamikBelgeToplam = true;
    fFatnoLinkedEfatnoId = 0;
    FKayitliNoOtomatikGuncellensin = true;
    FMuhFisAyKod = 0;
    FMuhFisNo.clear();
    FCanPrintMuhFis = false;
    EIrsEkBilgiler = {};
}

TGnlFat::~TGnlFat()
{
    if (TevkifatKdvTop)
        TevkifatKdvTop->Clear();
}

// Copies header, flags, parameters and lines, but not FAltFat, FSube_Kodu, the serial list or the
// total trees. The kind predicates therefore go on answering for the kind the target was built
// with, even though Ust.FtIrSip now comes from the source. A null source changes nothing.
void TGnlFat::Assign(const TGnlFat* Source)
{
    if (!Source)
        return;
    Flagler = Source->Flagler;
    Ust = Source->Ust;
    EskiUst = Source->EskiUst;
    LoadedHeaderSnapshot = Source->LoadedHeaderSnapshot;
    StoredLineKeys = Source->StoredLineKeys;
    Ek = Source->Ek;
    Prm = Source->Prm;
    FGnlKalemler->Assign(Source->FGnlKalemler.get());
}

// Empties the document for reuse while keeping its kind, branch and parameters. The header is
// blanked first and its defaults are filled in afterwards; the other way round they would be lost.
void TGnlFat::Yenile()
{
    Ust = {};
    EskiUst = {};
    LoadedHeaderSnapshot.clear();
    StoredLineKeys.clear();
    Ek = {};
    FGnlKalemler->KalemleriSil();
    Flagler = {TFlag::fgYeni};
    KosulFlag.Clear();

    Ust.FtIrSip = FAltFat;
    Ust.Tarih = EntegreTarihi();
    Ust.Entegre_Trh = Ust.Tarih;
    Ust.Sube = static_cast<std::int16_t>(FSube_Kodu);
    if (const erp::TG_VClass* session = erp::CurrentGV())
        Ust.Isletme_Kodu = session->Isletme_Kodu();
    // The sense is reversed: E in KDV_DH gives false, anything else true.
    Ust.KDV_Dahilmi = !Evet(Prm.KDV_DH);
    Ust.KasaKodu = erp::IlkKasaKodu();
    Ust.Update_Kodu = u'Y';
    Ust.Tipi = TFatTip::ftAcik;

    if (EskiIrsListe)
        EskiIrsListe->clear();
    if (YeniIrsListe)
        YeniIrsListe->clear();
    // KdvTop is null unless its parameter was on at construction, hence the test on each tree.
    for (core::TRecordTree* tree : {VadeTop.get(), KdvTop.get(), TevkifatTop.get(), TevkifatKdvTop.get()})
        if (tree)
            tree->Clear();
    BasimSonNumara.clear();
    Hediye = false;
    SonHataKodu = 0;
    Sonnoyazma = false;
    VadeDegistirilmis = false;
    EkrGoster = false;
    if (FKKObject)
        FKKObject->Yenile();
    fFatnoLinkedEfatnoId = 0;
    FMuhFisAyKod = 0;
    FMuhFisNo.clear();
    FCanPrintMuhFis = false;
}

// Like the other kind predicates, this goes by FAltFat and not by the kind code in the header.
bool TGnlFat::FaturaMi() const
{
    return KindIn(FAltFat, {TAltFat::afSFat, TAltFat::afAFat});
}

bool TGnlFat::SiparisMi() const
{
    return KindIn(FAltFat, {TAltFat::afASip, TAltFat::afSSip});
}

bool TGnlFat::TeklifMi() const
{
    return KindIn(FAltFat, {TAltFat::afAlTalep, TAltFat::afAlTeklif, TAltFat::afSatTalep, TAltFat::afSatTeklif});
}

bool TGnlFat::ProformaMi() const
{
    return KindIn(FAltFat, {TAltFat::afSProforma, TAltFat::afAProforma, TAltFat::afAKProforma});
}

// Decided by exclusion: a kind missing from the list, such as afDepo, answers true, and so will a
// newly added one.
bool TGnlFat::Satismi() const
{
    return !KindIn(FAltFat, {TAltFat::afAFat, TAltFat::afAIrs, TAltFat::afASip, TAltFat::afAmbarG, TAltFat::afAlTalep,
                             TAltFat::afAlTeklif});
}

bool TGnlFat::DepoAmbarBelgesiMi() const
{
    return KindIn(FAltFat, {TAltFat::afDepo, TAltFat::afLokalDepo, TAltFat::afAmbarG, TAltFat::afAmbarC});
}

// The start date itself is included: with EFaturaTarih at 1 March, a document of 28 February gives
// false and one of 1 March true.
bool TGnlFat::EFaturaCarisi() const
{
    return Ust.Cari.EFaturaCari && !(Ust.Tarih < Ust.Cari.EFaturaTarih);
}

bool TGnlFat::EIrsaliyeCarisi() const
{
    return EFaturaCarisi() && Ust.Cari.EIrsaliyeCari;
}

// With CHANGEPROFILEID on, a positive PROFILEID on the document outranks the customer's setting: 2
// gives true, 1 or 3 false. At 0 the customer decides.
bool TGnlFat::EfatCariTicariMi() const
{
    if (Prm.CHANGEPROFILEID && Ek.PROFILEID > 0)
        return Ek.PROFILEID == 2;
    return Ust.Cari.EFatTicariMi;
}

bool TGnlFat::SiparisOnay() const
{
    if (KindIn(FAltFat,
               {TAltFat::afSSip, TAltFat::afAlTalep, TAltFat::afAlTeklif, TAltFat::afSatTalep, TAltFat::afSatTeklif}))
        return Evet(Prm.ALISLAR_BASILSIN);
    if (FAltFat == TAltFat::afASip)
        return Evet(Prm.MusSipSatSipOlus);
    return false;
}

bool TGnlFat::KarmaKoli() const
{
    const erp::TG_VClass* session = erp::CurrentGV();
    return session && Evet(session->Karma_Koli_Uygulamasi());
}

// The two parameters each cover their own list of kinds, whereas OKCBilgi or CHANGEPROFILEID turns
// the notes on whatever the kind.
bool TGnlFat::EkAciklamalar() const
{
    const bool alis = KindIn(FAltFat, {TAltFat::afAFat, TAltFat::afAIrs, TAltFat::afASip, TAltFat::afAmbarG,
                                       TAltFat::afSAIrs, TAltFat::afAProforma, TAltFat::afAKProforma});
    const bool satis =
        KindIn(FAltFat, {TAltFat::afSFat, TAltFat::afSIrs, TAltFat::afDepo, TAltFat::afLokalDepo, TAltFat::afSSip,
                         TAltFat::afAmbarC, TAltFat::afSSIrs, TAltFat::afAlTalep, TAltFat::afAlTeklif,
                         TAltFat::afSatTalep, TAltFat::afSatTeklif, TAltFat::afSProforma});
    return (Evet(Prm.ALISTAEK) && alis) || (Evet(Prm.SATISTAEK) && satis) || OKCBilgi() || Prm.CHANGEPROFILEID;
}

bool TGnlFat::OzelNakliyeIrsaliyesiMi(const PARAM& Prm, TAltFat Kind)
{
    return Evet(Prm.OZEL_NAKLIYE) && Kind == TAltFat::afSIrs;
}

// The answer is the parameter negated: true means TOPLUFATORTAKMUHKAYIT is off.
bool TGnlFat::TopluFatOrtakMuhKayitYok() const
{
    return !core::PrgParamBool(Fatura, QStringLiteral("TOPLUFATORTAKMUHKAYIT"));
}

// With a gross of 1000 and discounts totalling 100, a subtotal is 900. Without AraToplam an OTV of
// 40 makes it 940, and MaliyetVarmi with extra costs of 10 and 5 brings 955. The two switches are
// independent, so a subtotal with costs is 915.
double TGnlFat::IskDusulmusTop(bool MaliyetVarmi, bool AraToplam) const
{
    double result = Ust.BrutTutar -
                    (Ust.MFaz_IskT + Ust.Sat_IskT + Ust.Gen_Isk[0].Tutar + Ust.Gen_Isk[1].Tutar + Ust.Gen_Isk[2].Tutar);
    if (!AraToplam)
        result += Ust.OTV;
    if (MaliyetVarmi)
        result += Ust.Fat_AltM[0] + Ust.Fat_AltM[1];
    return result;
}

} // namespace documents
