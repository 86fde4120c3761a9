// The posting steps of a save-and-post pass: the earlier version's customer rows and cash movement undone, the
// customer posting in one of its three amount views, the due dates of documents the customer posting leaves out,
// the accounting voucher with the collections, cash, the CRM activity and the serial approvals.
#include "documents/posting/posting_run.h"

#include "core/binary_tree.h"
#include "core/messages.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/stored_procedure.h"
#include "documents/lines/customer_read.h"
#include "documents/lines/document_notices.h"
#include "documents/lines/export_rows.h"
#include "documents/lines/information_form.h"
#include "documents/lines/kind_sets.h"
#include "documents/lines/lines.h"
#include "documents/lines/tax_rules.h"
#include "documents/posting/document_sides.h"
#include "documents/posting/totals_math.h"
#include "erp/erp_session.h"
#include "erp/integration.h"
#include "ledger/provider_factory.h"

#include <cmath>
#include <utility>

namespace documents {

namespace {

using namespace posting_messages;

// Carries out one pass of a document's posting in a fixed order, taking back what the earlier
// version left before writing anew. PostPass drives it all; step 1 may switch off two flags in the
// run object, and these decide whether the customer and cash postings happen again. Amounts for
// the customer posting travel inside the shared header Ust, which is changed for each call, while
// two small guard types put the amounts and the session's database name back when their block
// ends. A failed step aborts the run, so the steps after it do not start.
const QString Fatura = QStringLiteral("FATURA");

QString Text(core::Message message)
{
    return core::MesajGetir(message);
}

bool Evet(QChar value)
{
    // Parameters hold letters, and anything but a capital 'E' counts as no, including a null
    // character.
    return value == u'E';
}

// The session works on the "DENEME" database for as long as the scope lives, when Active.
class DenemeDatabaseScope {
public:
    // A null session_ marks a scope with nothing to do, either because it is inactive or because
    // no session exists.
    explicit DenemeDatabaseScope(bool active) : session_(active ? core::CurrentSession() : nullptr)
    {
        if (session_) {
            // The name must be saved before it is replaced, or the destructor would have nothing
            // to go back to.
            saved_ = session_->DataBaseName();
            session_->SetDataBaseName(QStringLiteral("DENEME"));
        }
    }
    ~DenemeDatabaseScope()
    {
        // Runs on an abort as well, so a failed posting does not leave the session on the other
        // database.
        if (session_)
            session_->SetDataBaseName(saved_);
    }
    // A copy would put the name back a second time, possibly after someone else had changed it.
    DenemeDatabaseScope(const DenemeDatabaseScope&) = delete;
    DenemeDatabaseScope& operator=(const DenemeDatabaseScope&) = delete;

private:
    core::TBasisClass* session_;
    QString saved_;
};

// Values of the header changed for one customer posting and put back afterwards, whichever way it ends.
class HeaderAmounts {
public:
    // Takes the three amounts as they stand now, so it has to be created before the first of them
    // is altered. Other header fields, such as the customer code, are not covered.
    explicit HeaderAmounts(TUstBilgiler& h) : h_(h), total_(h.GenelToplam), currency_(h.DovizTut), vat_(h.KDV) {}
    ~HeaderAmounts()
    {
        h_.GenelToplam = total_;
        h_.DovizTut = currency_;
        h_.KDV = vat_;
    }
    HeaderAmounts(const HeaderAmounts&) = delete;
    HeaderAmounts& operator=(const HeaderAmounts&) = delete;

private:
    // A reference, so the header must outlive this object.
    TUstBilgiler& h_;
    double total_;
    double currency_;
    double vat_;
};

// Whether two headers agree on what the customer rows of a document are made of.
bool SameCustomerPosting(const TUstBilgiler& a, const TUstBilgiler& b)
{
    // Amounts are compared exactly, so the smallest difference counts as a change and leads to a
    // new posting. A field that starts to influence the customer rows must be added here, or an
    // edit to it would leave the old rows standing.
    return a.GenelToplam == b.GenelToplam && a.FatIrs_No == b.FatIrs_No && a.Cari.Kod == b.Cari.Kod &&
           a.Tarih == b.Tarih && a.OdemeTarihi == b.OdemeTarihi && a.Tipi == b.Tipi && a.Pla_Kodu == b.Pla_Kodu &&
           a.Proje_Kodu == b.Proje_Kodu && a.AcikFaturaTahsilat == b.AcikFaturaTahsilat;
}

bool SameCashPosting(const TUstBilgiler& a, const TUstBilgiler& b)
{
    // Differs from the customer comparison in two ways: the integration date and the cash code
    // count here, while the project code does not. A changed cash code alone therefore reposts
    // cash and can leave the customer rows in place.
    return a.GenelToplam == b.GenelToplam && a.FatIrs_No == b.FatIrs_No && a.Cari.Kod == b.Cari.Kod &&
           a.Tarih == b.Tarih && a.OdemeTarihi == b.OdemeTarihi && a.Tipi == b.Tipi && a.Pla_Kodu == b.Pla_Kodu &&
           a.Entegre_Trh == b.Entegre_Trh && a.KasaKodu == b.KasaKodu && a.AcikFaturaTahsilat == b.AcikFaturaTahsilat;
}

bool IhracatKayitli(const TUstBilgiler& h)
{
    return h.Exporttype == TIhrIthTip::ftIhrKayit || h.Exporttype == TIhrIthTip::ftIhrKurFarki;
}

} // namespace

// Works with three headers: EskiUst as the document was last saved, Ust as it is now, and the
// run's working header h, which is the counterpart in a second pass. The order of steps matters:
// old rows are found by the old key and removed before new ones are written, and the voucher step
// needs the header amounts already restored.
void TGnlFat::PostPass(PostingRun& Run)
{
    using enum TAltFat;
    TUstBilgiler& h = Run.CalismaBasligi;
    const core::TBasisClass* session = core::CurrentSession();
    const erp::TG_VClass* gv = erp::CurrentGV();
    const bool irsIhrCari = core::PrgParamBool(Fatura, QStringLiteral("IRS_IHR_CARI_ISLE"));
    const bool orderProcessing = GetSiparisIslem();
    // The waybill key of a single-waybill document posted as a sales waybill.
    const bool waybillKeyed = irsIhrCari && EskiUst.FtIrSip == afSBirIrs;
    // An order-processing document's second key: "S" before the kind code, and the order's customer.
    const auto secondKey = [&](const TUstBilgiler& u) {
        // Keeps the first two characters of the normal key and builds the rest from 'S', kind
        // code, number and order customer, cut to 50 characters. The 'S' tells the second set of
        // rows from the first, so each can be removed by itself.
        return (IntegrationKey(u).left(2) + u'S' + AltFatKodu(u.FtIrSip) + u.FatIrs_No + u.Siparis.ChKod).left(50);
    };
    // Reports the result with the message that fits it and aborts on failure. The work itself is
    // done while the first argument is evaluated.
    const auto step = [&](bool ok, core::Message done, core::Message failed) {
        if (!FHata->EkleOK(ok, Text(done), Text(failed)))
            platform::Abort();
    };

    // 1. The earlier version's postings.
    if (Onaylandimi()) {
        // Everything about the earlier posting is judged by the old kind, since an edit may have
        // changed it.
        const TAltFat old = EskiUst.FtIrSip;
        // Asks whether the earlier version could have posted to the customer, reading the old
        // header but today's parameters. The invoice test relies on the order of TFatTip: the
        // types declared before ftYurtici qualify.
        const bool hadCustomer =
            (FaturaTuru(old) && static_cast<int>(EskiUst.Tipi) < static_cast<int>(TFatTip::ftYurtici)) ||
            (KindIn(old, {afSIrs, afAIrs, afSBirIrs}) && Evet(Prm.IRS_CARI) && !Flagler.Has(TFlag::fgIrsdenFata) &&
             IrsIhrCariIsle(EskiUst.Tipi, old)) ||
            (Siparis(old) && EskiUst.Yedek == u'S') || OzelNakliyeIrsaliyesiMi(Prm, old) ||
            (Depo(old) && Evet(Prm.DEP_TRANS_CARIYE) && !Flagler.Has(TFlag::fgIrsdenFata) && !Run.IkinciGecis);
        if (hadCustomer) {
            // Unchanged customer data keeps the old rows. The flag also holds back the new posting
            // in step 2; otherwise the document would be posted twice.
            if (Evet(Prm.CariEditSilme) && SameCustomerPosting(EskiUst, Ust))
                Run.CariYenidenIsle = false;
            // Decided apart from the customer rows. When switched off, neither the reversal below
            // nor the cash posting of step 5 takes place.
            if (Evet(Prm.CariEditSilme) && SameCashPosting(EskiUst, Ust))
                Run.KasaYenidenIsle = false;
            const QString oldKey = waybillKeyed ? IntegrationKey(EskiUst, u'3') : IntegrationKey(EskiUst);
            const bool oldCustomerRows = DepoAmbarBelgesiMi() || EskiUst.Tipi == TFatTip::ftKapali ||
                                         EskiUst.Tipi == TFatTip::ftAcik || EskiUst.Tipi == TFatTip::ftIade ||
                                         EskiUst.Tipi == TFatTip::ftZIade || EskiUst.Tipi == TFatTip::ftIhracat ||
                                         KapaliFaturaCariyeYaz() || EskiUst.Yedek == u'S' || Siparis(old);
            if (Run.CariYenidenIsle && oldCustomerRows) {
                // Chosen from the old header, because the rows lie where the earlier version put
                // them. The scope covers the removals under both keys.
                const DenemeDatabaseScope deneme(EskiUst.Kod2 == u'X' && KopruYokMu());
                // For this kind of waybill the rows are looked up under the code in TesCari
                // instead of the document's customer.
                const QString customer = OzelNakliyeIrsaliyesiMi(Prm, old) ? EskiUst.TesCari.Kod : EskiUst.Cari.Kod;
                step(CaharZQKHazirla(*FZQKCall, oldKey, customer), OldCustomerRowsRemoved, OldCustomerRowsNotRemoved);
                // The due rows of the old posting go with it: the new one writes its own.
                RemoveDueRows(*FQuery, EskiUst);
                // An order-processing document has rows for two customers, so the second set is
                // removed under its own key and customer.
                if (orderProcessing)
                    step(CaharZQKHazirla(*FZQKCall, secondKey(EskiUst), EskiUst.Siparis.ChKod), OldCustomerRowsRemoved,
                         OldCustomerRowsNotRemoved);
            }
            if (Run.KasaYenidenIsle && FaturaTuru(Ust.FtIrSip) &&
                (EskiUst.Tipi == TFatTip::ftKapali || EskiUst.Tipi == TFatTip::ftMuhtelIf))
                step(KasayaIsle(EskiUst.KasaKodu, AltFatKodu(old), -EskiUst.GenelToplam, EskiUst.FatIrs_No),
                     OldCashReversed, OldCashNotReversed);
        }
    }

    // 2. The customer posting.
    const TAltFat kind = Ust.FtIrSip;
    // The kept-rows flag outranks every reason to post. Beyond it one reason is enough: a depot
    // transfer qualifies in its first pass alone, and a closed invoice needs KapaliFaturaCariyeYaz
    // or one of the alternatives that do not look at the type.
    const bool customerPosting =
        Run.CariYenidenIsle && ((kind == afDepo && !Run.IkinciGecis && Evet(Prm.DEP_TRANS_CARIYE)) ||
                                (FaturaTuru(kind) &&
                                 (Ust.Tipi == TFatTip::ftAcik || Ust.Tipi == TFatTip::ftIade ||
                                  Ust.Tipi == TFatTip::ftZIade || Ust.Tipi == TFatTip::ftIhracat) &&
                                 !Flagler.Has(TFlag::fgSeriBakma)) ||
                                KapaliFaturaCariyeYaz() || (Siparis(kind) && Ust.Yedek == u'S') ||
                                (Flagler.Has(TFlag::fgIrsdenFata) && Ust.Tipi != TFatTip::ftKapali) ||
                                (Evet(Prm.IRS_CARI) && KindIn(kind, {afSIrs, afAIrs, afSBirIrs}) &&
                                 Ust.Tipi != TFatTip::ftKapali && IrsIhrCariIsle(Ust.Tipi, kind)) ||
                                OzelNakliyeIrsaliyesiMi(Prm, kind));
    if (customerPosting) {
        // Outside the waybill case the key comes from the working header, so the points update
        // further down looks for the same key as the posting.
        const QString key = waybillKeyed ? IntegrationKey(EskiUst, u'3') : IntegrationKey(h);
        // The waybill number sent along is the old header's when the document grew out of a
        // waybill. An ordinary invoice takes it from its first line, and without lines the text
        // stays empty.
        QString waybillText;
        if ((Flagler.Has(TFlag::fgIrsdenFata) && IrsaliyeTuru(EskiUst.FtIrSip)) ||
            (Flagler.Has(TFlag::fgDekIhrIth) && EskiUst.FtIrSip == afSBirIrs))
            waybillText = EskiUst.FatIrs_No;
        else if (FaturaTuru(kind) && FGnlKalemler->IlkKalem())
            waybillText = FGnlKalemler->IlkKalem()->Irsaliyeno;
        // Lives to the end of the customer block, so the points update falls inside it too.
        const DenemeDatabaseScope deneme(h.Kod2 == u'X' && KopruYokMu());
        const auto post = [&](const QString& postKey, TUstBilgiler& header, const QString& otherCustomer,
                              bool withoutVat, bool vatOnly) {
            step(CariyeIsle(postKey, waybillText, header, otherCustomer, true, withoutVat, vatOnly), CustomerPosted,
                 CustomerNotPosted);
        };

        // The special code may sit in either of two header fields. Order processing is excluded
        // because it needs the two mirrored postings of the undivided branch.
        const bool separateVat =
            Evet(Prm.KDV_AYRILSIN) && (Prm.KDV_OZEL_KODU == h.Kod1 || Prm.KDV_OZEL_KODU == h.Kod2) && !orderProcessing;
        // Puts the total, the currency amount and the VAT back at the end of this block. Steps 3
        // to 5 read Ust again and would otherwise work with a partial or negated amount.
        const HeaderAmounts restore(Ust);
        if (!separateVat) {
            if (IhracatFaturasiMi() && IhracatKayitli(Ust)) {
                // The customer of an export-registered invoice is posted without the taxes: a
                // total of 1200 with KDV 180 and OTV 20 becomes 1000. The currency amount is
                // reduced in the same way.
                Ust.GenelToplam -= Ust.KDV + Ust.OTV;
                Ust.DovizTut -= Ust.DovizKdvTut + Ust.DovizOtvTut;
            }
            // For a collective import document the FOB figure replaces the total whatever was
            // worked out above; the currency amount stays as it is.
            if (Flagler.Has(TFlag::fgTopluFat) && Flagler.Has(TFlag::fgIthalat))
                Ust.GenelToplam = Ust.Ithalat.TLFob;
            // A zero total is normally not posted. The TUTARSIZCAHAR switch lets it through, and
            // so do gift points, which need a customer row to be written on.
            if (Ust.GenelToplam != 0 || CariyeIslenecekMi() || (Hediye && PuanToplami(Hediye) != 0)) {
                // The two postings of order processing mirror each other: with a total of 1000 the
                // document's customer gets -1000 here and the order's customer gets 1000 below.
                if (orderProcessing)
                    Ust.GenelToplam = -Ust.GenelToplam;
                // Posts the counterpart h with its own key and amounts, so the changes made to Ust
                // above do not reach it. Without IRS_CARI nothing is posted.
                if (Run.IkinciGecis && h.FtIrSip == afSIrs) {
                    // The counterpart sales waybill of a transit purchase waybill.
                    if (Evet(Prm.IRS_CARI))
                        post(IntegrationKey(h), h, {}, false, false);
                } else {
                    post(key, Ust, {}, false, false);
                }
                if (orderProcessing) {
                    const QString customer = Ust.Cari.Kod;
                    Ust.Cari.Kod = Ust.Siparis.ChKod;
                    // Turns the negated total back to its first sign for the second customer.
                    Ust.GenelToplam = -Ust.GenelToplam;
                    // The amounts guard does not cover the customer code, so this one restores it,
                    // even when the posting aborts.
                    struct RestoreCustomer {
                        TUstBilgiler& u;
                        QString code;
                        ~RestoreCustomer() { u.Cari.Kod = code; }
                    } back{Ust, customer};
                    post(secondKey(Ust), Ust, {}, false, false);
                }
            }
        } else {
            // The VAT amount first takes in Fat_AltM[1] and is then taken out of the total. With
            // total 1180, KDV 170 and Fat_AltM[1] 10, KDV becomes 180 and the total 1000.
            Ust.KDV += Ust.Fat_AltM[1];
            Ust.GenelToplam -= Ust.KDV;
            Ust.DovizTut -= Ust.DovizKdvTut;
            const bool taxApart = Evet(Prm.Otv_Ayrilsin);
            if (taxApart) {
                // With OTV 50 in the same example the net part falls to 950. The three postings of
                // 950, 180 and 50 add up to 1180 again.
                Ust.GenelToplam -= Ust.OTV;
                Ust.DovizTut -= Ust.DovizOtvTut;
            }
            // Each part is skipped when it is zero, here without asking the TUTARSIZCAHAR switch.
            if (Ust.GenelToplam != 0)
                post(key, Ust, {}, true, false);
            // An export-registered invoice stops at the net part; its taxes are not posted to any
            // customer.
            if (!(IhracatFaturasiMi() && IhracatKayitli(Ust))) {
                QString vatCustomer;
                KdvCariKodu(vatCustomer);
                // The total field carries whichever part is being posted, so the VAT takes its
                // place here and the OTV after it. Both are sent with the customer code that
                // KdvCariKodu supplied.
                Ust.GenelToplam = Ust.KDV;
                Ust.DovizTut = Ust.DovizKdvTut;
                if (Ust.GenelToplam != 0)
                    post(key, Ust, vatCustomer, true, true);
                if (taxApart) {
                    Ust.GenelToplam = Ust.OTV;
                    Ust.DovizTut = Ust.DovizOtvTut;
                    if (Ust.GenelToplam != 0)
                        post(key, Ust, vatCustomer, false, false);
                }
            }
        }

        // Points of a gift go onto the document's first customer row.
        const double points = PuanToplami(Hediye);
        if (FaturaTuru(kind) && points != 0) {
            // The sign depends on kind and gift alone, as the absolute value is written: 30 points
            // on an afSFat gift are stored as -30, and on an afSFat invoice without gift as 30.
            const bool negative = (kind == afAFat && !Hediye) || (kind == afSFat && Hediye);
            // The lowest INC_KEY_NUMBER picks one row among those sharing the key. If nothing was
            // posted under it, the inner select gives null and no row changes.
            FQuery->Execute(core::Sql(
                R"(UPDATE CAHAR SET F_YEDEK1 = {points}
WHERE INC_KEY_NUMBER IN (SELECT MIN(INC_KEY_NUMBER) FROM CAHAR WHERE Ent_ref_key = {key}))",
                {{"points", (negative ? QStringLiteral("-") : QString()) + core::DBFloatStr(std::abs(points))},
                 {"key", core::Trnk(key)}}));
        }
    }

    // 3. Due dates of documents the customer posting does not write them for.
    const bool dueDates = (IrsaliyeTuru(kind) && Ust.Tipi != TFatTip::ftKapali && Prm.IRS_CARI == u'H') ||
                          (IrsaliyeTuru(kind) && Evet(Prm.IRS_CARI) && IrsIhrCariIsle(Ust.Tipi, kind)) ||
                          (Siparis(kind) && !orderProcessing) || Teklif(kind);
    if (dueDates) {
        // The rows removed have to belong to the header the inserts below write for. That is the
        // counterpart when a second pass has its own due list, and the document itself otherwise.
        RemoveDueRows(*FQuery, VadeTop->Count() != 0 && Run.IkinciGecis ? KarsiUst() : Ust);
        // Gives an instalment its part of the currency amount: 250 out of 1000 with a currency
        // total of 400 gives 100. A zero total or currency amount yields 0, which also avoids
        // dividing by zero.
        const auto currencyShare = [&](double amount) {
            const double whole = std::abs(Ust.GenelToplam);
            return whole * Ust.DovizTut == 0 ? 0 : Ust.DovizTut * amount / whole;
        };
        // Without a due list the instalments come from the header's own arrays. The shares are
        // read by the same index as days, report codes and project codes, so these must stay
        // aligned.
        if (VadeTop->Count() == 0) {
            const double whole = BolorToplam();
            const std::vector<double> shares = BolumPaylari(Ust.Bolor, whole, Ust.GenelToplam);
            for (std::size_t i = 0; i < shares.size(); ++i) {
                TFatuVade due;
                due.SiraNo = static_cast<std::int32_t>(i + 1);
                due.OdemeGun = static_cast<std::int16_t>(Ust.Gunler[i]);
                // The rate is this instalment's weight measured against the sum of the weights,
                // independent of the amount.
                due.Oran = Pay(Ust.Bolor[i], whole, 1);
                due.Tutar = shares[i];
                // The codes are cut to 8 and 15 characters before they go into the row.
                due.RaporKod = Ust.RaporKodu[i].left(8);
                due.PrjKod = Ust.VProjeKodu[i].left(15);
                due.DovTutar = currencyShare(due.Tutar);
                if (!FatuVadeInsert(*FQuery, due, false))
                    platform::Abort();
            }
        } else {
            for (int i = 0; i < VadeTop->Count(); ++i) {
                // An empty node is passed over but its number is used up: with nodes 0 and 2
                // filled the rows are numbered 1 and 3.
                if (!VadeTop->GetNode(i))
                    continue;
                // The cast is unchecked, so every record in VadeTop has to be a TVadeProje.
                const TVadeProje& g = *static_cast<const TVadeProje*>(VadeTop->GetRecords(i));
                TFatuVade due;
                due.SiraNo = i + 1;
                due.OdemeGun = static_cast<std::int16_t>(g.VadeGunu);
                // A zero or negative total leaves the rate at its default instead of dividing.
                if (Ust.GenelToplam > 0)
                    due.Oran = g.Tutar / Ust.GenelToplam;
                due.Tutar = g.Tutar;
                due.RaporKod = QString::fromUtf8(g.RaporKodu);
                due.PrjKod = QString::fromUtf8(g.ProjeKodu);
                due.DovTutar = currencyShare(due.Tutar);
                if (!FatuVadeInsert(*FQuery, due, Run.IkinciGecis))
                    platform::Abort();
            }
        }
    }

    // 4 and 5 are left out for a document of the test database without a host bridge.
    const bool skipAccounts = h.Kod2 == u'X' && KopruYokMu();
    // Built from Ust, not from the working header, so both passes hand the same key to the
    // voucher.
    const QString key = IntegrationKey(Ust);
    // Without the ERP session object the answer is no. A new document flagged fgSipIrsFat is left
    // out as well, even when depot transfers are set to reach the accounts.
    const bool depotToAccounts = Depo(kind) && kind != afLokalDepo && gv && gv->Ent_F().depo_trans_ent() == u'E' &&
                                 !(Flagler.Has(TFlag::fgSipIrsFat) && Flagler.Has(TFlag::fgYeni));
    const bool purchaseWaybill = kind == afAIrs && Flagler.Has(TFlag::fgAlisIrsMuh);
    const bool voucher = !skipAccounts && (FaturaTuru(kind) || Flagler.Has(TFlag::fgIrsdenFata) || orderProcessing ||
                                           purchaseWaybill || depotToAccounts);
    if (voucher) {
        // a. Lines without the codes their accounts need.
        const bool serviceCodes = Evet(Prm.c_yedek1) && FaturaTuru(kind);
        const bool referenceCodes = Evet(Prm.RefSor);
        // Checked before a provider exists, so a line without codes stops the run before the
        // ledger is touched.
        if ((serviceCodes || referenceCodes) && !Flagler.Has(TFlag::fgEfatura)) {
            for (int i = 0; i < FGnlKalemler->KalemAdedi(); ++i) {
                const TGnlKalem& line = *FGnlKalemler->GetKalem(i);
                const bool service = HizOnEkliMi(line.STra_KOD);
                // A service line needs its accounting code. Another line fails only when both
                // codes are empty, so a reference code alone is enough for it.
                const bool missing =
                    (serviceCodes && service && line.MuhasebeKodu.isEmpty()) ||
                    (referenceCodes && !service && line.MuhasebeKodu.isEmpty() && line.ReferansKodu.isEmpty());
                if (missing)
                    StopRun(FHata, QStringLiteral("\nStok Kodu:") + line.STra_KOD + Text(NoAccountingCode) +
                                       Text(NoReferenceCode) + QStringLiteral(" Muh. Kodu:") + line.MuhasebeKodu +
                                       QStringLiteral(" - Ref.Kodu:") + line.ReferansKodu);
            }
        }

        // b. One provider for the pass, writing inside the run's transaction.
        ledger::ProviderFlags flags;
        flags.InTransaction = true;
        flags.ExactSearchForEnRefKey = true;
        flags.FromTable = true;
        flags.WithLog = false;
        const std::unique_ptr<ledger::TBaseARProvider> provider =
            ledger::TBazkitProviderFactory::createARProvider(flags);
        if (!provider)
            StopRun(FHata, Text(VoucherNotWritten));

        // c. The earlier voucher.
        const bool receivingPass = kind == afDepo && Run.KarsiTaraf;
        // In a second pass only depot transfers go on to their earlier voucher; for other kinds
        // the first pass has dealt with it.
        if (Onaylandimi() && (!Run.IkinciGecis || Depo(kind)) &&
            (Depo(kind) || FaturaTuru(kind) || orderProcessing || purchaseWaybill)) {
            // The receiving pass marks the provider but does not process the old record again, so
            // OldRecFound keeps the value already in the run object.
            if (receivingPass)
                provider->ForSecondRec = true;
            if (orderProcessing)
                provider->ProcessOldRecord(secondKey(EskiUst));
            if (!receivingPass) {
                if (kind == afDepo)
                    provider->GetWithoutGuid = true;
                provider->ProcessOldRecord(IntegrationKey(EskiUst));
                // Read right after the document's own key is processed; the collections and the
                // voucher below both depend on it.
                Run.OldRecFound = provider->OldRecFound();
            }
        }

        // d. Collections.
        if (!Flagler.Has(TFlag::fgKasayaIsleme)) {
            QString error;
            // The card records of a point-of-sale document have to exist before the next call
            // posts them to the accounts.
            if (PosBelgesiMi() && !KrediKayitlariOlustur(error, nullptr, true))
                StopRun(FHata, error);
            if (!KrediHesaplaraIsle(error, Run.OldRecFound, provider.get()))
                StopRun(FHata, error);
            // An afSFat invoice that was closed and no longer is loses its quick collections. The
            // cancelling call comes last in the condition, so it runs in this case alone.
            if (Evet(Prm.HIZLITAHSILAT) && kind == afSFat && EskiUst.Tipi == TFatTip::ftKapali &&
                Ust.Tipi != TFatTip::ftKapali && !KrediKayitlariIptal(error, false))
                StopRun(FHata, error);
        }

        // e. Depot transfers close their own entries; only the first pass of a numbered save prints.
        if (kind == afDepo) {
            provider->MahsupKapatma = true;
            provider->GetWithoutGuid = true;
        }
        if (Run.IkinciGecis || !Run.DN)
            provider->CanDoPrint = false;

        // f. The voucher.
        bool written;
        if (orderProcessing) {
            written = SiparisEntegrasyonKaydi(*this, Run.OldRecFound, *provider);
        } else {
            const int branch = Run.CalismaSube;
            // Created once and kept in the run object, so a later pass reuses it with its master
            // fields set.
            if (!Run.StokMuhQuery) {
                Run.StokMuhQuery = std::make_unique<data::TXQuery>();
                Run.StokMuhQuery->SetMasterFields(
                    QStringList{QStringLiteral("Sube_Kodu"), QStringLiteral("Muh_DetayKod")});
            }
            data::TXQuery& details = *Run.StokMuhQuery;
            // A head-office invoice reads the details of all branches; so does an export invoice
            // saved at the head office with the MERKEZDEFATURAOLUS switch on.
            const bool allBranches = MerkezFaturasiMi() || (gv && gv->MerkezMi() && Ust.Tipi == TFatTip::ftIhracat &&
                                                            core::PrgParamBool(QStringLiteral("IHRACAT"),
                                                                               QStringLiteral("MERKEZDEFATURAOLUS")));
            details.SetSQL(allBranches ? QStringLiteral("Select * From TBLStMuhDetay")
                                       : core::Sql("Select * From TBLStMuhDetay\nWhere Sube_Kodu = {branch}",
                                                   {{"branch", QString::number(branch)}}));
            // The default branch stays the working one even when rows of all branches are loaded.
            details.DefaultDBValues = QStringList{QStringLiteral("Sube_Kodu=") + QString::number(branch)};
            written =
                MuhasebeyeIsle(Run.Yon, details, *provider, Run.KarsiTaraf, Run.IkinciGecis, key, Run.OldRecFound);
        }
        step(written, VoucherWritten, VoucherNotWritten);
    }

    // 5. Cash of a closed or miscellaneous invoice.
    if (!skipAccounts && Run.KasaYenidenIsle && (FaturaTuru(kind) || Flagler.Has(TFlag::fgIrsdenFata)) &&
        (h.Tipi == TFatTip::ftKapali || h.Tipi == TFatTip::ftMuhtelIf))
        step(KasayaIsle(h.KasaKodu, AltFatKodu(h.FtIrSip), h.GenelToplam, h.FatIrs_No), CashPosted, CashNotPosted);

    // 6. The CRM sales activity of a new order or offer.
    const bool crmModule = session && session->Vorelk_Modul() == static_cast<std::int16_t>(core::Module::Crm);
    // A session running as the CRM module writes no activity here; with no session at all the
    // activity is still written.
    if (Yeni() && !crmModule &&
        ((kind == afSSip && Evet(Prm.SIPSATAKTOLUS)) || (kind == afSatTeklif && Evet(Prm.TEKSATAKTOLUS)))) {
        QString error;
        // The error text is shown where there is a form to show it, but the run is aborted either
        // way.
        if (!CRMSatisAktivitesiYaz(error)) {
            if (FHata)
                FHata->Ekle(false, 0, 0, THataTip::htAcik, error);
            platform::Abort();
        }
    }

    // 7. The header's approval copied to the serial numbers.
    if (gv && Evet(gv->Seri_Takibi()) && static_cast<int>(kind) < static_cast<int>(afASip) && session &&
        session->WorkPlaceVarMi() && core::PrgParamBool(Fatura, QStringLiteral("SERIUPDATE")) && Ust.OnayNum != 0) {
        // Reached only with a nonzero approval number and a kind declared before afASip, so the
        // order of TAltFat matters here.
        QString error;
        if (!SeriOnayGuncelle(error)) {
            if (FHata)
                FHata->Ekle(false, 0, 0, THataTip::htAcik, error);
            platform::Abort();
        }
    }
}

} // namespace documents
