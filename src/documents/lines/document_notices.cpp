/*
 * Builds the outgoing messages of a document from its header and hands them to the messaging
 * layer, and books an order with the ledger provider. The event decides who is told: icitNone
 * addresses the document's party, whose message kind follows from the document kind, while another
 * event addresses the users registered for it. Mail and SMS depend on switches of the current
 * session, and without a session both count as off. The mailed and the printed receipt share the
 * same parameters and differ in how the print object is constructed. The order's accounting record
 * is independent of the messages and consists of two lines with opposite amounts.
 */
#include "documents/lines/document_notices.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/document.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/invoice_helpers.h"
#include "documents/lines/lines.h"
#include "documents/lines/payment_plans.h"
#include "erp/erp_session.h"
#include "ledger/ar_provider.h"
#include "ledger/integration_helpers.h"
#include "messaging/print_object.h"
#include "messaging/receipt_print.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"

namespace documents {

namespace {

using messaging::TDisIslemTipi;
using messaging::TIcIslemTipi;

// The fixed pieces of the SMS text, fetched when SmsMetniOlustur puts the text together.
constexpr core::Message SmsNumber{core::Module::Fatura, 3123};
constexpr core::Message SmsDate{core::Module::Fatura, 3120};
constexpr core::Message SmsKind{core::Module::Fatura, 3118};
constexpr core::Message SmsTotal{core::Module::Fatura, 3119};
constexpr core::Message SmsAmount{core::Module::Fatura, 3121};
constexpr core::Message SmsDue{core::Module::Fatura, 3122};
constexpr core::Message BalanceDrop{core::Module::Fatura, 1729};
constexpr core::Message Cancelled{core::Module::Fatura, 1922};

// A printed receipt is one copy.
constexpr int ReceiptCopies = 1;

bool MailInUse()
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->EPosta_Uygulamasi() == QLatin1Char('E');
}

bool SmsInUse()
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->VorelkSMSAcik();
}

// The kind of a customer's SMS for the document's kind.
TDisIslemTipi PartyKind(TAltFat kind)
{
    // Kinds not listed here count as invoices. BelgeSmsGonder also uses this grouping to tell the
    // cancellation of a request or an offer from that of an invoice.
    switch (kind) {
    case TAltFat::afSIrs:
    case TAltFat::afAIrs:
    case TAltFat::afSSIrs:
    case TAltFat::afSAIrs:
    case TAltFat::afSPSIrs:
    case TAltFat::afSPAIrs: return TDisIslemTipi::disitIrsaliye;
    case TAltFat::afDepo:
    case TAltFat::afLokalDepo: return TDisIslemTipi::disitDAT;
    case TAltFat::afSSip:
    case TAltFat::afASip: return TDisIslemTipi::disitSiparis;
    case TAltFat::afAlTalep:
    case TAltFat::afSatTalep: return TDisIslemTipi::disitTalep;
    case TAltFat::afAlTeklif:
    case TAltFat::afSatTeklif: return TDisIslemTipi::disitTeklif;
    default: return TDisIslemTipi::disitFatura;
    }
}

// The customer of a local-depot document's receiving depot (the line's, else the first line's); empty when the
// depot has no row.
QString ReceivingDepotCustomer(TGnlFat& fat, const TGnlKalem* line)
{
    // Without a given line the first one speaks for the whole document. The lines are loaded only
    // when none are held, which is why the document is not const here.
    if (!line) {
        if (fat.Kalemler()->KalemAdedi() == 0)
            fat.KalemleriGetir(false);
        line = fat.Kalemler()->IlkKalem();
    }
    // A document can still have no line after loading; the empty result then means that no SMS
    // goes out.
    if (!line)
        return {};
    data::TXQuery query;
    query.RecSQL(core::Sql("SELECT CARI_KODU FROM STOKDP{nolock} WHERE DEPO_KODU = {depot}",
                           {{"nolock", data::NoLockHint()}, {"depot", QString::number(line->Gir_Depo_Kodu)}}));
    return query.Eof() ? QString() : query.FieldByName(QStringLiteral("CARI_KODU")).AsString();
}

void ReceiptOf(const TGnlFat& fat, messaging::TTahsilatBasimObj& receipt)
{
    receipt.SetParams(fat.Ust.FatIrs_No, fat.Ust.Cari.Kod, fat.Ust.Tarih, fat.BelgeEntegrefkey());
}

} // namespace

void BelgeBildirimGonder(TGnlFat& Fat, const TGnlKalem* Kalem, TIcIslemTipi IcIslemTipi)
{
    // FaturaEPostaGonder does not look at the switch itself, so this test is what keeps mail from
    // going out when it is not in use. BelgeSmsGonder repeats its own test for direct callers.
    if (MailInUse())
        FaturaEPostaGonder(Fat, Kalem, IcIslemTipi);
    if (SmsInUse())
        BelgeSmsGonder(Fat, Kalem, IcIslemTipi);
}

void FaturaEPostaGonder(TGnlFat& Fat, const TGnlKalem* Kalem, TIcIslemTipi IcIslemTipi)
{
    if (!Kalem && Fat.Kalemler()->KalemAdedi() == 0)
        Fat.KalemleriGetir(false);
    Fat.EPostaGonder(Kalem, IcIslemTipi);
}

void BelgeSmsGonder(TGnlFat& Fat, const TGnlKalem* Kalem, TIcIslemTipi IcIslemTipi)
{
    if (!SmsInUse())
        return;
    messaging::TMailList list;
    QString sender;
    if (IcIslemTipi == TIcIslemTipi::icitNone) {
        const TAltFat kind = Fat.Ust.FtIrSip;
        // A local-depot document is announced to the customer of the receiving depot, not to the
        // header's customer. When that depot has none, the list stays empty and the number test
        // below ends the call.
        if (kind == TAltFat::afLokalDepo) {
            const QString customer = ReceivingDepotCustomer(Fat, Kalem);
            if (!customer.isEmpty())
                messaging::CariMailListesiGetir(customer, TDisIslemTipi::disitDAT, QStringLiteral("SMSIslemTipi"),
                                                list);
        } else {
            messaging::CariMailListesiGetir(Fat.Ust.Cari.Kod, PartyKind(kind), QStringLiteral("SMSIslemTipi"), list);
        }
        sender = list.AuthorizedPerson;
    } else {
        // A cancellation arriving as icitFaturaIptal is turned into the event of its document
        // group, so that the right users are found: afSatTeklif groups as disitTeklif and becomes
        // icitTeklifIptal, while an order or a waybill keeps icitFaturaIptal.
        TIcIslemTipi event = IcIslemTipi;
        if (event == TIcIslemTipi::icitFaturaIptal && PartyKind(Fat.Ust.FtIrSip) == TDisIslemTipi::disitTalep)
            event = TIcIslemTipi::icitTalepIptal;
        else if (event == TIcIslemTipi::icitFaturaIptal && PartyKind(Fat.Ust.FtIrSip) == TDisIslemTipi::disitTeklif)
            event = TIcIslemTipi::icitTeklifIptal;
        messaging::KullaniciMailListesiGetir(event, list);
        if (const core::TBasisClass* session = core::CurrentSession())
            sender = session->Vorelk_User_Name();
    }
    if (list.PhoneNumber.trimmed().isEmpty())
        return;
    // The text is built from the event as it was passed in, not from the changed one:
    // SmsMetniOlustur adds its cancelled mark only for icitFaturaIptal, so a cancelled offer would
    // lose it.
    messaging::SMSGonderDLL(list.PhoneNumber, SmsMetniOlustur(Fat, IcIslemTipi), Fat.Ust.FatIrs_No, Fat.Ust.Cari.Kod,
                            sender, 0);
}

QString SmsMetniOlustur(const TGnlFat& Fat, TIcIslemTipi IcIslemTipi)
{
    const TUstBilgiler& ust = Fat.Ust;
    QString text = core::MesajGetir(SmsNumber) + ust.FatIrs_No + QLatin1Char(' ') + core::MesajGetir(SmsDate) +
                   QLatin1Char(' ') + platform::DateToStr(ust.Tarih) + QLatin1Char(' ') + core::MesajGetir(SmsKind) +
                   QLatin1Char(' ');
    MesajEtiketEkle(ust.FtIrSip, text);
    // Other events add nothing after the kind. The '&' characters of the cancelled message are
    // removed so that they do not appear in the SMS.
    if (IcIslemTipi == TIcIslemTipi::icitBakiyeDusme)
        text += QStringLiteral(" [") + core::MesajGetir(BalanceDrop) + QLatin1Char(']');
    else if (IcIslemTipi == TIcIslemTipi::icitFaturaIptal)
        text += QStringLiteral(" [") + core::MesajGetir(Cancelled).remove(QLatin1Char('&')) + QLatin1Char(']');
    QString total;
    SayiFormatla(2, false, false, total, ust.GenelToplam);
    const core::TBasisClass* session = core::CurrentSession();
    // Dates count in days, so the payment days are simply added: 10 March with OdemeGunu 30 falls
    // due on 9 April, and with 0 on the document's own date.
    const platform::TDateTime due(ust.Tarih.Value() + ust.OdemeGunu);
    text += QLatin1Char(' ') + core::MesajGetir(SmsTotal) + core::MesajGetir(SmsAmount) + QLatin1Char(' ') + total +
            QLatin1Char(' ') + (session ? session->TamSayiParaBr() : QString()) + core::MesajGetir(SmsDue) +
            platform::DateToStr(due) + QLatin1Char('.');
    return text;
}

void DizaynDllBirak()
{
    messaging::TDizaynBasimObj::DisposeDizaynDll(core::DizaynLibrary);
}

void TahsilatMakbuzuGonder(const TGnlFat& Fat)
{
    if (!MailInUse())
        return;
    messaging::TTahsilatBasimObj receipt(nullptr, true, TIcIslemTipi::icitNone);
    ReceiptOf(Fat, receipt);
    receipt.Print();
}

void TahsilatMakbuzuBas(const TGnlFat& Fat)
{
    messaging::TTahsilatBasimObj receipt(nullptr, false, TIcIslemTipi::icitNone);
    ReceiptOf(Fat, receipt);
    receipt.NushaSayisi = ReceiptCopies;
    receipt.Print();
}

bool SiparisEntegrasyonKaydi(const TGnlFat& Fat, bool Yeniden, ledger::TBaseARProvider& Provider)
{
    const erp::TG_VClass* session = erp::CurrentGV();
    // Without accounting integration there is nothing to post, and the caller sees success.
    if (!session || session->Mh_Hes_Ent() != QLatin1Char('E'))
        return true;
    const TUstBilgiler& ust = Fat.Ust;
    erp::Enteg_rec line;
    ledger::EntegRecHazirla(line);
    line.MGecDK = QStringLiteral("DD");
    line.Tarih = ust.Tarih;
    line.EvrakTarihi = ust.Tarih;
    line.Belge_Tarih = ust.Tarih;
    line.Kod = ust.Cari.M_KOD;
    // The prefix takes 13 of the 50 characters, which leaves 37 for the number.
    line.Aciklama = (QStringLiteral("SIPARIS NO : ") + ust.FatIrs_No).left(50);
    QString key;
    ModulNoYaz(key);
    // The customer code stands last, so a key longer than 50 characters loses the end of that code
    // first.
    line.EntegrefKey = (key + QLatin1Char('S') + AltFatKodu(ust.FtIrSip) + ust.FatIrs_No + ust.Cari.Kod).left(50);
    line.Belge_No = ust.FatIrs_No;
    line.Belge_Tipi = QStringLiteral("Fatura");
    line.KayitSekli = QLatin1Char('D');
    ledger::EntegRecTamamla(line);
    // 1 for an order not yet approved, 2 for an approved one saved again, 4 for an approved one
    // otherwise. This and the amount are set after EntegRecTamamla, so they stand whatever that
    // call fills in.
    line.KayitTipi = !Fat.Onaylandimi() ? 1 : (Yeniden ? 2 : 4);
    // A sales order of 1000 gives -1000 on the customer's account and then +1000 on the order's
    // account; a purchase order gives the reverse. The two lines cancel out and share key, dates
    // and description.
    line.Tutar = ust.FtIrSip == TAltFat::afSSip ? -ust.GenelToplam : ust.GenelToplam;
    try {
        Provider.AddToAccList(line);
        line.Tutar = -line.Tutar;
        line.Kod = ust.Siparis.ChKodMKod;
        Provider.AddToAccList(line);
        Provider.ProcessNewRecord(ledger::posting::RecordScopeValue());
    } catch (const platform::EAbort&) {
        // An abort passes on to the caller without a message, while other platform errors are
        // shown and become false.
        throw;
    } catch (const platform::Exception& error) {
        core::ShowVorelkMesaj(error.Message(), core::MessageKind::Error);
        return false;
    }
    return true;
}

} // namespace documents
