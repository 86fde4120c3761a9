// Header saving: a new header under a reserved number, a stored header rewritten while it still may be, the
// extras, currency-information and e-despatch rows beside it, and the deletion of a header with what hangs on it.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "data/transactions.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/document_numbers.h"
#include "documents/lines/e_documents.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/model/doc_number.h"
#include "documents/model/query_defaults.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "erp/record_log.h"
#include "forms/exchange_rates.h"
#include "platform/exceptions.h"

#include <cmath>

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message BelgeTipiBos{Module::Fatura, 1994};
constexpr Message BaslikBulunamadi{Module::Fatura, 3199};
constexpr Message BaslikDegismis{Module::Fatura, 3200};
constexpr Message NumaraKullanilmis{Module::Fatura, 3644};
constexpr Message GibNoKullanilmis{Module::Fatura, 4754};
constexpr Message SonNumaraKaydedilemedi{Module::Fatura, 2615};
// SonHataKodu of a save refused because the stored header changed meanwhile.
constexpr std::int32_t BaslikDegismisKodu = 999;

const QString IslemKayit = QStringLiteral("Kayıt");
const QString IslemDuzeltme = QStringLiteral("Düzeltme");
const QString IslemIptal = QStringLiteral("İptal");
const QString CrLf = QStringLiteral("\r\n");

// Only a capital E means yes; a null character, a blank or a small e means no.
bool Evet(QChar value)
{
    return value == u'E';
}
QString Code(TAltFat kind)
{
    // The code comes back ready to be joined into SQL text. Where a field is set or a key is
    // built, AltFatKodu is used directly instead.
    return core::Trnk(QString(AltFatKodu(kind)));
}
// A reserve code that names a series of its own.
bool YedekSerisi(QChar yedek)
{
    // Null, control characters and blanks fail the first test. 'D' and 'M' are real codes but do
    // not narrow the search for a stored header in UstBilgiYaz.
    return yedek > u' ' && yedek != u'D' && yedek != u'M';
}

// The key's characters that LIKE reads as patterns, taken literally.
QString LikeLiteral(const QString& text)
{
    // Each pattern character is wrapped in brackets, so "A_1%" becomes "A[_]1[%]". A closing
    // bracket needs no wrapping, because it has no meaning to LIKE without an opening one.
    // Wildcards the caller wants must be added after this call.
    QString out;
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'[')
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

// The table type under which a kind's papers are kept, and that of its papers filed per line.
int EvrakTabloTipi(TAltFat kind)
{
    // Only orders and offers have types of their own; every other kind, warehouse and depot kinds
    // included, falls to 11.
    return Siparis(kind) ? 12 : Teklif(kind) ? 13 : 11;
}
// 0 means the kind has no papers filed per line, and UstBilgileriSil then skips that delete.
int SatirEvrakTabloTipi(TAltFat kind)
{
    if (kind == TAltFat::afSFat || kind == TAltFat::afAFat)
        return 29;
    if (kind == TAltFat::afSIrs || kind == TAltFat::afAIrs)
        return 28;
    if (Siparis(kind))
        return 27;
    if (Ambar(kind))
        return 30;
    if (Teklif(kind))
        return 26;
    return 0;
}

// Puts the query's moves, logging and work-place mark back however a save ends.
class QuerySettings {
public:
    // The moves are saved before being switched off. With them off, Post does not carry out the
    // query's usual follow-up action in the middle of a save.
    explicit QuerySettings(data::TXQuery& query)
        : query_(query), afterInsert_(query.AfterInsertOpr), afterUpdate_(query.AfterUpdateOpr)
    {
        query_.AfterInsertOpr = data::aiNone;
        query_.AfterUpdateOpr = data::auNone;
    }
    // Only the two moves get their earlier values back. Table name, master fields, work-place mark
    // and direct logging are set to fixed values, so a caller that had its own settings there must
    // set them again after a save.
    ~QuerySettings()
    {
        query_.SetTableName({});
        query_.SetMasterFields(QStringList{});
        query_.SetIsItWorkPlace(false);
        query_.SetDirectLog(true);
        query_.AfterInsertOpr = afterInsert_;
        query_.AfterUpdateOpr = afterUpdate_;
    }
    // A copy would put the settings back a second time, possibly while a save is still running.
    QuerySettings(const QuerySettings&) = delete;
    QuerySettings& operator=(const QuerySettings&) = delete;

private:
    // The destructor writes through this reference, so the query has to live longer than the
    // guard.
    data::TXQuery& query_;
    data::TAfterInsertOpr afterInsert_;
    data::TAfterUpdateOpr afterUpdate_;
};

} // namespace

// A null UstBilgi means the document's own header, Ust. The controller may not be null on this
// path: UstBilgiYaz throws without one.
bool TGnlFat::UstBilgileriKaydet(bool StartTrn, TUstBilgiler* UstBilgi, TFaturaDocNumber* FatDocNumberController,
                                 bool RenumberOwnHeader)
{
    return UstBilgiYaz(StartTrn, UstBilgi ? *UstBilgi : Ust, FatDocNumberController, false, RenumberOwnHeader);
}

bool TGnlFat::UstBilgileriDuzelt(bool StartTrn, TUstBilgiler* UstBilgi)
{
    // A corrected header is found under the number it already has, so no controller is passed.
    return UstBilgiYaz(StartTrn, UstBilgi ? *UstBilgi : Ust, nullptr, true, true);
}

// Shared path of a new save and a correction. Refusals come in two forms: false for the early
// checks, and Abort, after a message if FHata is set, once the query has been prepared. A caller
// has to handle both. Nothing is committed or rolled back here, and H can come back changed, with
// a new number or with currency discounts filled in by DovInfoYaz.
bool TGnlFat::UstBilgiYaz(bool StartTrn, TUstBilgiler& H, TFaturaDocNumber* DN, bool Duzeltme, bool RenumberOwnHeader)
{
    const TAltFat kind = H.FtIrSip;
    const core::TBasisClass* session = core::CurrentSession();
    const erp::TG_VClass* erpSession = erp::CurrentGV();
    data::TXQuery& q = *FQuery;

    if (!Yeni()) {
        // The right asked for depends on the header's state: an approved one needs the correction
        // right, any other the saving right.
        const QString islem = Onaylandimi(&H) ? IslemDuzeltme : IslemKayit;
        bool allowed = true;
        // The first matching branch decides. Depot and warehouse kinds with fgSipIrsFat match none
        // of them, so they go on without a rights check.
        if (kind == TAltFat::afSPSIrs)
            allowed = IslemYetkiKontrol(1, 3, islem, {}, H.Tarih, FHata);
        else if (kind == TAltFat::afSPAIrs)
            allowed = IslemYetkiKontrol(1, 4, islem, {}, H.Tarih, FHata);
        else if (Siparis(kind) && Flagler.Has(TFlag::fgKopyalama))
            allowed = kind == TAltFat::afSSip ? KullaniciProgIzni119(islem, true, H.Tarih)
                                              : KullaniciProgIzni120(islem, true, H.Tarih);
        else if (!((Depo(kind) || Ambar(kind)) && Flagler.Has(TFlag::fgSipIrsFat)))
            allowed = IslemYetkiKontrol(-1, -1, islem, {}, H.Tarih, FHata);
        if (!allowed)
            return false;
        const bool merkezFaturasi = erpSession && erpSession->MerkezMi() &&
                                    (kind == TAltFat::afSFat || kind == TAltFat::afAFat) && H.SipIrsFatFlag == u'X';
        // This refusal leaves no entry in FHata, unlike the missing document type below.
        if (merkezFaturasi)
            return false;
    }
    // Other kinds, such as depot and warehouse ones, may be saved with an empty type.
    if ((FaturaIrsaliye(kind) || Siparis(kind) || Teklif(kind)) && H.Tipi == TFatTip::ftBos) {
        if (FHata)
            FHata->EkleOK(false, &q, {}, core::MesajGetir(BelgeTipiBos));
        return false;
    }

    // From here on each way out, whether return, Abort or another exception, runs the guard's
    // destructor. It has to stand before the settings below are changed.
    const QuerySettings settings(q);
    q.SetIsItWorkPlace(session && session->WorkPlaceVarMi());
    if (Duzeltme)
        erp::SetQueryDirectLog(q, false);
    else
        q.SetDirectLog(true);
    if (StartTrn && !DBBaglantiKontrol(q))
        return false;

    const QString table = QLatin1String(AltFatInfo(kind).HeaderTable);
    q.SetTableName(table);
    // These fields identify the row for the query's own update, so they have to fit the key used
    // in the select that follows.
    QStringList masterFields{QStringLiteral("FtIrSip"), QStringLiteral("FatIrs_No")};
    const bool stored = Duzeltme;
    if (Duzeltme) {
        masterFields << QStringLiteral("Cari_Kodu");
        q.SetMasterFields(masterFields);
        QString text = QStringLiteral("Select * From ") + table + CrLf + QStringLiteral("Where FtIrSip = ") +
                       Code(kind) + CrLf + QStringLiteral("And FatIrs_No = ") + core::Trnk(H.FatIrs_No) + CrLf +
                       QStringLiteral("And Cari_Kodu = ") + core::Trnk(H.Cari.Kod);
        // A reserve code that names a series is part of the key. With 'D', 'M' or a blank the
        // condition is left out, and a header is found whatever its stored Yedek is.
        if (YedekSerisi(H.Yedek))
            text += CrLf + QStringLiteral("And Yedek = ") + core::Trnk(QString(H.Yedek));
        text += CrLf + QStringLiteral("And Sube_Kodu = ") + QString::number(H.Sube) + data::WorkPlaceMarker();
        q.RecSQL(text);
        if (q.Eof()) {
            if (FHata)
                FHata->Ekle(false, 0, 0, THataTip::htIkaz, core::MesajGetir(BaslikBulunamadi));
            platform::Abort();
        }
        // The stored status is compared only when the header in memory claims 'Y'. The row has
        // just been read, so a change made since the document was loaded shows up here, before
        // Edit.
        if (!(kind == TAltFat::afDepo || Flagler.Has(TFlag::fgIrsdenFata)) && H.Update_Kodu == u'Y') {
            const QString storedText = q.FieldByName(QStringLiteral("UPDATE_KODU")).AsString().trimmed();
            // An empty stored code is read as 'Z', which counts as neither 'Y' nor 'X'.
            const QChar storedCode = storedText.isEmpty() ? QChar(u'Z') : storedText.front();
            const bool onlyOrders = core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("RISKLISIPARISBASIM"));
            bool editable = storedCode == u'Y';
            // With the parameter off, only a stored 'Y' may be rewritten. With it on, the test
            // applies to orders alone, which pass on 'Y' or 'X'. A stored 'X' on an invoice is
            // therefore refused with it off and accepted with it on.
            if (onlyOrders)
                editable = !Siparis(kind) || storedCode == u'Y' || storedCode == u'X';
            if (!editable) {
                if (FHata)
                    FHata->Ekle(false, 0, 0, THataTip::htIkaz, core::MesajGetir(BaslikDegismis));
                // The code lets a caller tell this refusal from the others that end in Abort.
                SonHataKodu = BaslikDegismisKodu;
                platform::Abort();
            }
        }
        q.Edit();
    } else {
        // For these kinds the row's key includes Cari_Kodu as well, so the same number under two
        // accounts stays two separate rows.
        if (KindIn(kind, {TAltFat::afAFat, TAltFat::afAIrs, TAltFat::afSAIrs, TAltFat::afSPAIrs}))
            masterFields << QStringLiteral("Cari_Kodu");
        q.SetMasterFields(masterFields);
        if (!DN)
            throw platform::Exception(
                QStringLiteral("Invalid Doc number controller object references for GetUniqueNumber"));
        // The controller gets the header and the e-invoice choice before it is asked for a number.
        DN->SetUstBilgiler(&H);
        bool eFatura = EFaturaVar && EFaturaCarisi() && kind == TAltFat::afSFat;
        // Second way to the mark: a point-of-sale invoice while EARSIVUYGULANSIN is 'E'. Both ways
        // hold for afSFat only.
        if (!eFatura)
            eFatura = Evet(Prm.EARSIVUYGULANSIN) && Flagler.Has(TFlag::fgPosFat) && kind == TAltFat::afSFat;
        DN->SetEfatura(eFatura);
        // Cut to the column's length before the comparison, so the number in H and the number
        // stored are the same text.
        const QString number = DN->GetUniqueNumber().left(UstLength::FatIrsNo);
        // A different number means the header cannot keep its own. afSProforma never changes
        // silently; other kinds do so only while FKayitliNoOtomatikGuncellensin is on.
        if (number != H.FatIrs_No) {
            if (kind == TAltFat::afSProforma || !FKayitliNoOtomatikGuncellensin) {
                if (FHata)
                    FHata->Ekle(true, 0, 0, THataTip::htIkaz,
                                H.FatIrs_No + QLatin1Char(' ') + core::MesajGetir(NumaraKullanilmis));
                platform::Abort();
            }
            // Assigned before GibNoOlustur, which is given H and must work with the new number.
            H.FatIrs_No = number;
            const QString gib = GibNoOlustur(H, Prm);
            H.Gib_Fatirs_No = gib;
            // A copy under a new header keeps its source's own header as it is.
            if (RenumberOwnHeader) {
                Ust.FatIrs_No = number;
                Ust.Gib_Fatirs_No = gib;
            }
        }
        // The e-waybill mark counts only on the kinds that go out as e-waybills: an invoice copied from one
        // still has its number checked against the other invoices.
        const bool used = EIrsaliyeBasligi(H)
                              ? GibFatIrsNoKullanildiMi(kind, H.Gib_Fatirs_No)
                              : GibFatIrsNoKontrol(kind, H.Gib_Fatirs_No, Flagler.Has(TFlag::fgDekIhrIth));
        if (used) {
            if (FHata)
                FHata->Ekle(false, 0, 0, THataTip::htIkaz, H.Gib_Fatirs_No + core::MesajGetir(GibNoKullanilmis));
            platform::Abort();
        }
        q.RecSQL(core::Sql(
            "SELECT * FROM {table}\n{where}",
            {{"table", table},
             {"where", TFaturaDocNumber::BelgeNoSarti(kind, H.FatIrs_No, H.Yedek, q.WhereXValue(), H.Cari.Kod)}}));
        // A row found by the select is not edited: a new header goes in as a new row and does not
        // overwrite one already there.
        if (q.State() != data::dsInsert)
            q.Insert();
        // Set before UstBilgiAlanYaz on purpose of order: for afAmbarG and afAmbarC that call
        // replaces the value with CikisYeri, while the kinds it does not handle keep this 'E' or
        // 'X'.
        if (!Depo(kind) && !Siparis(kind))
            q.FieldByName(QStringLiteral("C_YEDEK6"))
                .SetAsString(H.Tipi == TFatTip::ftIhracat || H.Tipi == TFatTip::ftYurtDisi ? QStringLiteral("E")
                                                                                           : QStringLiteral("X"));
    }

    // Applies to corrected orders and offers when SiparisOnay is off: their stored TIPI then
    // outlasts the rewrite.
    const bool keepType = core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("ONAYSIZBELGEDEGISMESIN")) &&
                          stored && (Siparis(kind) || Teklif(kind)) && !SiparisOnay();
    if (keepType) {
        // Read before UstBilgiAlanYaz, which overwrites the column. A stored 0 counts as no type,
        // and the header's own is used instead.
        qint64 storedType = q.FieldByName(QStringLiteral("TIPI")).AsInteger();
        if (storedType == 0)
            storedType = FatTipDegeri(H.Tipi);
        UstBilgiAlanYaz(q, H);
        q.FieldByName(QStringLiteral("TIPI")).SetAsInteger(storedType);
    } else {
        UstBilgiAlanYaz(q, H);
    }
    // Has to follow UstBilgiAlanYaz, which writes TIPI from the header. Once TIPI is 3 it no
    // longer tells the document's type, so C_YEDEK6 keeps whether it was ftYurtDisi. An afASip
    // with the Pasif flag gets the mark but not the 3.
    if ((Siparis(kind) || Teklif(kind)) && SiparisOnay()) {
        q.FieldByName(QStringLiteral("C_YEDEK6"))
            .SetAsString(H.Tipi == TFatTip::ftYurtDisi ? QStringLiteral("E") : QStringLiteral("X"));
        if (!(kind == TAltFat::afASip && Flagler.Has(TFlag::fgSiparisOnayCaridenPasif)))
            q.FieldByName(QStringLiteral("TIPI")).SetAsInteger(3);
    }
    // The opposite exception: with this flag an afASip gets 3 even when SiparisOnay is off.
    if (kind == TAltFat::afASip && Flagler.Has(TFlag::fgSiparisOnayCaridenAktif))
        q.FieldByName(QStringLiteral("TIPI")).SetAsInteger(3);

    // The branch a row takes when the session's differs from the document's.
    const auto branchDefault = [&]() -> QString {
        // The first case takes the branch of Ust, not of H, and wins even if the query already has
        // defaults.
        if (!stored && Siparis(kind) && Flagler.Has(TFlag::fgVrnOpen) && H.SipIrsFatFlag == u'P' && erpSession &&
            erpSession->MerkezMi())
            return QStringLiteral("Sube_Kodu=") + QString::number(Ust.Sube);
        // Defaults set by someone else are respected. With none set, a document of branch 3 saved
        // in a session of branch 1 yields "Sube_Kodu=3"; when the two agree the text is empty.
        if (q.DefaultDBValues.isEmpty() && erpSession && erpSession->Vorelk_Sube() != FSube_Kodu)
            return QStringLiteral("Sube_Kodu=") + QString::number(FSube_Kodu);
        return {};
    };
    {
        // branchDefault looks at the query's defaults before this object is built, and the closing
        // brace ends the object right after Post, so the last-number writes below run without it.
        const ScopedDefault branch(q, branchDefault());
        q.Post();
    }

    // New headers record their last number; a stored one does so only if the document is new and
    // BasimSonNumara is filled. The header is already posted here, so when Abort is raised below,
    // undoing it is up to the caller's transaction.
    const bool lastNumbers = !Sonnoyazma && (!stored || (Yeni() && !BasimSonNumara.isEmpty()));
    if (lastNumbers) {
        // A last number that is not kept would hand the next document a number already used: the save stops.
        const auto kept = [&](bool stored) {
            if (stored)
                return;
            if (FHata)
                FHata->Ekle(false, 0, 0, THataTip::htIkaz, core::MesajGetir(SonNumaraKaydedilemedi));
            platform::Abort();
        };
        const QString number = SonNumaraKontrol(H.FatIrs_No);
        // front() must not be called on an empty string, so an empty number passes a null
        // character as its series.
        kept(FatuNoKaydet(number.isEmpty() ? QChar() : number.front(), Evet(Prm.FATURADA_SERI_VARMI), kind, number));
        // For afSFat an e-invoice account needs EFaturaVar, any other account needs
        // EARSIVUYGULANSIN. Export waybills and, with EIRSALIYE on, e-waybill headers count as
        // well. These documents record a second last number besides the ordinary one.
        const bool eFaturaCarisi = EFaturaCarisi();
        const bool eDocument = (kind == TAltFat::afSFat &&
                                ((eFaturaCarisi && EFaturaVar) || (!eFaturaCarisi && Evet(Prm.EARSIVUYGULANSIN)))) ||
                               EIhracatIrsaliyesiMi(*this) || (Prm.EIRSALIYE && EIrsaliyeBasligi(H));
        if (eDocument)
            kept(EFatuNoKaydet(q, number.left(3), kind, number));
        // The warehouse slip number is counted under afAmbarG whichever of these kinds carries it,
        // padded on the left with zeros to the full number length.
        if (Evet(Prm.AMBNO_TAKIBI) &&
            KindIn(kind, {TAltFat::afSIrs, TAltFat::afAIrs, TAltFat::afDepo, TAltFat::afLokalDepo}))
            kept(FatuNoKaydet(u'0', false, TAltFat::afAmbarG, H.AmbFisNo.rightJustified(UstLength::FatIrsNo, u'0')));
    }

    // The same query now turns to the extras table, so its header row is out of reach from here
    // on. Anything still to be written to the header belongs above.
    if (EkAciklamalar()) {
        q.SetTableName(QStringLiteral("TblFatuEk"));
        q.SetMasterFields(QStringList{QStringLiteral("FKOD"), QStringLiteral("FATIRSNO"), QStringLiteral("CKOD")});
        q.RecSQL(QStringLiteral("Select * From TblFatuEK") + CrLf + QStringLiteral("Where FKod = ") + Code(kind) +
                 CrLf + QStringLiteral("And FatIrsNo = ") + core::Trnk(H.FatIrs_No) + CrLf +
                 QStringLiteral("And CKod = ") + core::Trnk(H.Cari.Kod) + CrLf + QStringLiteral("And ") +
                 q.WhereXValue());
        // A corrected document may have been stored without extras; it then gets a new row just as
        // a new document does.
        if (stored && !q.Eof())
            q.Edit();
        else if (q.State() != data::dsInsert)
            q.Insert();
        FatuEkYaz(q, H);
        const ScopedDefault branch(q, branchDefault());
        q.Post();
    }
    // Ambar kinds get a currency row whatever their type; other kinds only for ftIhracat and
    // ftYurtDisi. DovInfoYaz reports failure by throwing, so an error there leaves this method as
    // an exception and not as false.
    if (erp::FatuIrsDovInfoVarMi() && (H.Tipi == TFatTip::ftIhracat || H.Tipi == TFatTip::ftYurtDisi || Ambar(kind)))
        DovInfoYaz(H);
    if (EIrsaliyeBelgesiMi())
        EIrsEkYaz();
    return true;
}

// The key comes from H but the contents come from this document's Ek, so a header passed in from
// outside is stored with this document's extras. Posting is left to the caller.
void TGnlFat::FatuEkYaz(data::TXQuery& Q, const TUstBilgiler& H) const
{
    using platform::Variant;
    AlanDegerAta(Q, QStringLiteral("FKOD"), Variant(QString(AltFatKodu(H.FtIrSip))));
    AlanDegerAta(Q, QStringLiteral("FATIRSNO"), Variant(H.FatIrs_No));
    AlanDegerAta(Q, QStringLiteral("CKOD"), Variant(H.Cari.Kod));
    // Columns count from 1 and the array from 0: Acik[0] goes to ACIK1. Each entry in Acik needs a
    // column of its number.
    for (std::size_t n = 0; n < Ek.Acik.size(); ++n)
        AlanDegerAta(Q, QStringLiteral("ACIK%1").arg(n + 1), Variant(Ek.Acik[n]));
    // This one column stands for the group: a table that has OKCSERINO is taken to have the other
    // four too. PROFILEID is tested separately.
    if (Q.FindField(QStringLiteral("OKCSERINO"))) {
        AlanDegerAta(Q, QStringLiteral("OKCSERINO"), Variant(Ek.OKCSeriNo));
        AlanDegerAta(Q, QStringLiteral("ZRAPORNO"), Variant(Ek.ZRaporNo));
        AlanDegerAta(Q, QStringLiteral("OKCTARIH"), Variant(Ek.OKCTarih));
        AlanDegerAta(Q, QStringLiteral("OKCFISNO"), Variant(Ek.OKCFisno));
        AlanDegerAta(Q, QStringLiteral("OKCFISTIP"), Variant(Ek.OKCFisTip));
    }
    if (Q.FindField(QStringLiteral("PROFILEID")))
        AlanDegerAta(Q, QStringLiteral("PROFILEID"), Variant(Ek.PROFILEID));
}

// Adds up quantity times currency price over the lines, net of VAT. Whether prices include VAT is
// read from Ust, even when DovInfoYaz works on another header.
double TGnlFat::DovBrutTutar() const
{
    double total = 0;
    for (const TGnlKalem* line : FGnlKalemler->KlmList()) {
        double price = line->STra_DOVFIAT;
        // A price of 240 at a rate of 100 is divided by 2 and counts as 120, so a quantity of 3
        // adds 360. A rate of -100 would make the divisor zero, and the price is then left as it
        // is.
        if (Ust.KDV_Dahilmi && 1 + line->STra_KDV / 100 != 0)
            price /= 1 + line->STra_KDV / 100;
        total += TGnlKalemler::GCMFMik(*line) * price;
    }
    return total;
}

// Inserts or rewrites the currency row of H with queries of its own, leaving FQuery untouched. It
// also fills missing currency discounts in H, which is why H is not const.
void TGnlFat::DovInfoYaz(TUstBilgiler& H)
{
    try {
        const TAltFat kind = H.FtIrSip;
        // Rate of the header's currency on the document's date, not on the day of saving.
        double rate = forms::KurBul(static_cast<std::int16_t>(H.DovizTip), H.Tarih);
        if (kind == TAltFat::afSProforma) {
            data::TXQuery param;
            param.RecSQL(QStringLiteral("SELECT * FROM DISTICPARAM WHERE DIS_TIC_TIPI = 0"));
            // A proforma without a currency gross keeps the day's rate rather than divide by nothing.
            if (!param.Eof() && param.FieldByName(QStringLiteral("C_YEDEK2")).AsString() == QLatin1String("E") &&
                H.DovizBrutToplam != 0)
                rate = H.BrutTutar / H.DovizBrutToplam;
        }
        data::TXQuery info;
        info.RightChecking = false;
        info.SetTableName(QStringLiteral("FATUIRSDOVINFO"));
        info.SetMasterFields(
            QStringList{QStringLiteral("FATIRS_NO"), QStringLiteral("CARI_KODU"), QStringLiteral("FTIRSIP")});
        info.RecSQL(QStringLiteral("SELECT * FROM FATUIRSDOVINFO WHERE FATIRS_NO = ") + core::Trnk(H.FatIrs_No) +
                    QStringLiteral(" AND CARI_KODU = ") + core::Trnk(H.Cari.Kod) + QStringLiteral(" AND FTIRSIP = ") +
                    Code(kind));
        // The key, S_YEDEK1 and C_YEDEK1 are written only for a new row. A stored row keeps them,
        // and a later change of TempUzunKod does not reach it.
        if (info.Eof()) {
            if (info.State() != data::dsInsert)
                info.Insert();
            info.FieldByName(QStringLiteral("FATIRS_NO")).SetAsString(H.FatIrs_No);
            info.FieldByName(QStringLiteral("CARI_KODU")).SetAsString(H.Cari.Kod);
            info.FieldByName(QStringLiteral("FTIRSIP")).SetAsString(QString(AltFatKodu(kind)));
            info.FieldByName(QStringLiteral("S_YEDEK1")).SetAsString(H.TempUzunKod);
            if (Ambar(kind))
                info.FieldByName(QStringLiteral("C_YEDEK1")).SetAsString(QStringLiteral("X"));
        } else {
            info.Edit();
        }
        static constexpr const char* amounts[] = {"GEN_ISK1T", "GEN_ISK2T", "GEN_ISK3T"};
        for (std::size_t n = 0; n < H.Gen_Isk.size(); ++n) {
            data::TXField& column = info.FieldByName(QLatin1String(amounts[n]));
            // A zero or negative discount is stored as 0, even if the header holds a currency
            // amount for it.
            if (H.Gen_Isk[n].Tutar <= 0) {
                column.SetAsFloat(0);
                continue;
            }
            // A currency amount already given is kept. A missing one is converted, so 300 at a
            // rate of 30 becomes 10, and a rate of 0 gives 0 instead of a division. The result
            // stays in H for later use.
            if (H.DovGen_Isk[n].Tutar == 0)
                H.DovGen_Isk[n].Tutar = rate == 0 ? 0 : H.Gen_Isk[n].Tutar / rate;
            column.SetAsFloat(H.DovGen_Isk[n].Tutar);
        }
        info.FieldByName(QStringLiteral("DOVIZTIP")).SetAsInteger(H.DovizTip);
        // The gross is worked out again from the lines, whereas GENELTOPLAM is taken from the
        // header as it stands.
        info.FieldByName(QStringLiteral("BRUTTUTAR")).SetAsFloat(DovBrutTutar());
        info.FieldByName(QStringLiteral("GENELTOPLAM")).SetAsFloat(H.DovizTut);
        info.Post();
    } catch (const core::EVorelkWarning&) {
        // Caught first so that a warning passes on unchanged and is not wrapped again by the
        // handlers below.
        throw;
    } catch (const platform::Exception& error) {
        // Other failures are turned into warnings with the same text, so a caller sees a single
        // exception type for problems with the currency row.
        throw core::EVorelkWarning(error.Message());
    } catch (const std::exception& error) {
        throw core::EVorelkWarning(QString::fromLocal8Bit(error.what()));
    }
}

// Deletes the header first and then the rows kept under its key. Exceptions derived from
// std::exception end here as false. With Transaction false nothing is rolled back, so the caller
// must undo the deletes that already ran.
bool TGnlFat::UstBilgileriSil(bool Transaction, TUstBilgiler* UstBilgi)
{
    const TUstBilgiler& H = UstBilgi ? *UstBilgi : Ust;
    const TAltFat kind = H.FtIrSip;
    data::TXQuery& q = *FQuery;
    if (Transaction && !DBBaglantiKontrol(q))
        return false;
    try {
        if (!Yeni() && !IslemYetkiKontrol(-1, -1, IslemIptal, {}, H.Tarih, FHata))
            return false;
        // Lives until the end of the try block, so the document's branch is the query's default
        // during each delete below.
        const ScopedDefault branch(q, QStringLiteral("Sube_Kodu=") + QString::number(H.Sube));
        const auto run = [&](const QString& sql) {
            try {
                q.Execute(sql);
            } catch (const platform::Exception&) {
                // The error is recorded while the query still holds the failed statement. Throwing
                // on then skips the remaining deletes.
                if (FHata)
                    FHata->EkleOK(false, &q, {}, {});
                throw;
            }
        };
        // Kind code, number and Cari.Kod are joined without separators: code k, number "A1" and
        // account "C9" give "kA1C9". Papers are looked up by this text, so the order of the parts
        // must not change.
        const QString key = QString(AltFatKodu(kind)) + H.FatIrs_No + H.Cari.Kod;
        QString header = QStringLiteral("Delete From ") + QLatin1String(AltFatInfo(kind).HeaderTable) + CrLf +
                         QStringLiteral("Where FtIrSip = ") + Code(kind) + CrLf + QStringLiteral("And FatIrs_No = ") +
                         core::Trnk(H.FatIrs_No) + CrLf + QStringLiteral("And CARI_KODU = ") + core::Trnk(H.Cari.Kod);
        // Any code above a blank narrows the delete here, 'D' and 'M' included; YedekSerisi is not
        // used.
        if (H.Yedek > u' ')
            header += CrLf + QStringLiteral("And Yedek = ") + core::Trnk(QString(H.Yedek));
        run(header + CrLf + QStringLiteral("And ") + q.WhereXValue() + data::WorkPlaceMarker());
        if (EkAciklamalar()) {
            QString extras = QStringLiteral("Delete From TBLFatuEk") + CrLf + QStringLiteral("Where FKod = ") +
                             Code(kind) + CrLf + QStringLiteral("And FATIRSNO = ") + core::Trnk(H.FatIrs_No) + CrLf +
                             QStringLiteral("And CKod = ") + core::Trnk(H.Cari.Kod);
            // For orders the extras are deleted without a branch condition; for other kinds only
            // those matching WhereXValue go.
            if (!Siparis(kind))
                extras += CrLf + QStringLiteral("And ") + q.WhereXValue();
            run(extras);
        }
        // Exact match on the document's key, so papers filed per line are not touched by this
        // statement. The table type keeps other groups' papers out.
        run(QStringLiteral("Delete From Evrak") + CrLf + QStringLiteral("Where Kod = ") + core::Trnk(key) + CrLf +
            QStringLiteral("AND TABLOTIPI = ") + QString::number(EvrakTabloTipi(kind)));
        // The "[_]%" is added after LikeLiteral has run, so its underscore is matched literally
        // while its percent sign still stands for the line part. A plain underscore would match
        // any character and could take in the papers of a longer key.
        if (const int lineType = SatirEvrakTabloTipi(kind))
            // Papers filed per line carry the document's key, an underscore and the line: only those.
            run(QStringLiteral("Delete From Evrak") + CrLf + QStringLiteral("Where Kod like ") +
                core::Trnk(LikeLiteral(key) + QStringLiteral("[_]%")) + CrLf + QStringLiteral("AND TABLOTIPI = ") +
                QString::number(lineType));
        run(QStringLiteral("Delete From FatuVade") + CrLf + QStringLiteral("Where FKod = ") + Code(kind) + CrLf +
            QStringLiteral("And FATIRSNO = ") + core::Trnk(H.FatIrs_No) + CrLf + QStringLiteral("And CKod = ") +
            core::Trnk(H.Cari.Kod) + CrLf + QStringLiteral("And ") + q.WhereXValue());
        return true;
    } catch (const std::exception&) {
        // Only a caller that asked for the transaction gets the rollback. It covers the deletes
        // done before the failure, so the header does not vanish while its other rows stay.
        if (Transaction)
            data::RollbackTransac(q.Connection());
        return false;
    }
}

} // namespace documents
