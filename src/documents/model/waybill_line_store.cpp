// One waybill line moved into an invoice's partial waybill and back, the combined waybills of a sales invoice
// made sales waybills again, and the invoiced flag of shipment rows cleared.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/field_types.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/transactions.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/information_form.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/line_rows.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message SevkBaglantisiKalkti{Module::Fatura, 3067};
constexpr Message ParcaliIrsaliyeYok{Module::Fatura, 4865};
constexpr Message IrsaliyeCariyeIslendi{Module::Fatura, 1553};
constexpr Message IrsaliyeCariyeIslenemedi{Module::Fatura, 1554};

// Upper limit for the customer posting key in BirIrsaliyeleriGeriAl; a longer key loses its tail,
// which is the end of the customer code.
constexpr int EntegrefkeyLength = 50;

// Flags are single characters and only a capital E counts as on. A null character, a blank or a
// lower case e reads as off.
bool Evet(QChar value)
{
    return value == u'E';
}
// The SQL templates write {kind} without quotes, so the kind code has to arrive here already
// turned into a complete literal.
QString Kod(TAltFat kind)
{
    return core::Trnk(QString(AltFatKodu(kind)));
}
QString Harf(QChar c)
{
    return core::Trnk(QString(c));
}
// The column must not reach the Case expressions as null. A null compared with -1 matches neither
// = nor <>, so a restored line would fall into the Else branch and get a quantity of 0.
QString L9()
{
    return core::DBIsNullExpr(QStringLiteral("L_Yedek9"), core::TFieldType::ftInteger);
}

// The session user switched to a header's creator while that header is written.
class UserSwitch {
public:
    // Without a session or with an empty user name nothing is switched, and the destructor then
    // leaves the session alone. Callers can therefore pass the name of a header whose creator is
    // unknown.
    UserSwitch(const QString& user) : session_(core::CurrentSession())
    {
        if (!session_ || user.isEmpty())
            return;
        // The old name has to be read before the new one is set, as it is the value the destructor
        // puts back.
        saved_ = session_->Vorelk_User_Name();
        switched_ = true;
        session_->SetVorelk_User_Name(user);
    }
    // Runs on every way out of the block, also when saving the header ends in an exception, so the
    // borrowed name never outlasts the write.
    ~UserSwitch()
    {
        if (switched_)
            session_->SetVorelk_User_Name(saved_);
    }
    // A copy would restore the name a second time, at a moment when another user could already be
    // set.
    UserSwitch(const UserSwitch&) = delete;
    UserSwitch& operator=(const UserSwitch&) = delete;

private:
    // Borrowed from CurrentSession and not owned; it has to stay alive until the destructor has
    // run.
    core::TBasisClass* session_;
    QString saved_;
    bool switched_ = false;
};

// A failing statement leaves its error in the form and goes on to the caller.
void Run(THataForm* form, data::TXQuery& q, const QString& sql)
{
    try {
        q.Execute(sql);
    } catch (const platform::Exception&) {
        // The form takes the error from the query object itself, so this comes before the
        // exception moves on.
        if (form)
            form->EkleOK(false, &q, {}, {});
        // The same exception goes on, so a caller that opened a transaction reaches its catch
        // block and rolls back.
        throw;
    }
}

// Tests only whether at least one row comes back. The query is closed before returning, so the
// same object can serve the next lookup.
bool Found(data::TXQuery& q, const QString& sql)
{
    q.RecSQL(sql);
    const bool found = !q.Eof();
    q.Close();
    return found;
}

} // namespace

// With Sakla the line leaves the waybill IrsAltFat and is parked in the partial waybill of this
// invoice; without it the parked line returns. InTransaction true means that this method opens and
// ends the transaction on Q's connection itself; with false the caller owns it. The result is
// false when the transaction cannot start or the partial waybill is not found. Other failures
// leave as exceptions. Kalem receives the link and row key of the parked line.
bool TGnlFat::IrsaliyeKalemSaklaGeriAl(TFaturaDocNumber* DN, TGnlKalem& Kalem, bool InTransaction, bool Sakla,
                                       TAltFat IrsAltFat, data::TXQuery& Q)
{
    // Only afSFat selects the sales kinds; any other header kind works with the purchase kinds.
    const bool satisFaturasi = Ust.FtIrSip == TAltFat::afSFat;
    const TAltFat partial = satisFaturasi ? TAltFat::afSPSIrs : TAltFat::afSPAIrs;
    const TAltFat stored = satisFaturasi ? TAltFat::afSSIrs : TAltFat::afSAIrs;
    // A second document for loading and saving waybill headers, so that the invoice's own Ust
    // stays as it is. It reports into the same form.
    TGnlFat aux(FHata, FSube_Kodu, nullptr, false, IrsAltFat, Prm);
    data::TXQuery look;
    const QChar htur = HareketTuruGetir(IrsAltFat, Ust.Tipi, Ust.AmbHarTur);
    const QString customer = core::Trnk(Ust.Cari.Kod);
    const QString waybillNo = core::Trnk(Kalem.Irsaliyeno);
    const QString invoice = core::Trnk(Ust.FatIrs_No);
    const QString branch = QString::number(FSube_Kodu);
    // Nothing has been written at this point, so leaving here needs no rollback.
    if (InTransaction && !data::BeginTransac(Q.Connection()))
        return false;
    const auto run = [&](const QString& sql) { Run(FHata, Q, sql); };
    // The header of a waybill (or its partial one), with its extras, papers and due rows.
    const auto deleteHeader = [&](TAltFat kind, bool serials, std::int32_t rowKey) {
        // The paper key is one string made of kind code, waybill number and customer code, and it
        // is quoted as a whole. The other tables compare these parts in separate columns.
        const std::initializer_list<std::pair<const char*, QString>> keys{
            {"kind", Kod(kind)},
            {"customer", customer},
            {"number", waybillNo},
            {"branch", branch},
            {"paper", core::Trnk(QString(AltFatKodu(kind)) + Kalem.Irsaliyeno + Ust.Cari.Kod)},
            {"key", QString::number(rowKey)}};
        run(core::Sql("Delete FatuIrs Where FtIrSip = {kind} And Cari_Kodu = {customer} And FatIrs_No = {number} "
                      "And Sube_Kodu = {branch}",
                      keys));
        if (EkAciklamalar())
            run(core::Sql("Delete FatuEK Where FKod = {kind} And CKod = {customer} And FatIrsNo = {number} "
                          "And Sube_Kodu = {branch}",
                          keys));
        run(core::Sql("Delete Evrak Where Kod = {paper} AND TABLOTIPI = 11", keys));
        run(core::Sql("Delete FatuVade Where FKod = {kind} And CKod = {customer} And FatIrsNo = {number} "
                      "And Sube_Kodu = {branch}",
                      keys));
        // Serial rows hang on a line key, not on the waybill number. The call that passes false
        // also passes 0 as the key, which is then never used.
        if (serials)
            run(core::Sql("Delete SeriTra Where Stra_Inc = {key} And sube_kodu = {branch}", keys));
    };
    // Answers two questions at once: an empty optional means there is no such header, while a
    // value, even an empty name, means the header exists.
    const auto creator = [&](TAltFat kind) {
        look.RecSQL(
            core::Sql("Select FatIrs_No, KAYITYAPANKUL From FatuIrs Where FTirSip = {kind} "
                      "And FatIrs_No = {number} And Cari_Kodu = {customer} And sube_kodu = {branch}",
                      {{"kind", Kod(kind)}, {"number", waybillNo}, {"customer", customer}, {"branch", branch}}));
        std::optional<QString> user;
        if (!look.Eof())
            user = look.Fields(1).AsString();
        look.Close();
        return user;
    };
    // Asked after the line has been moved, so the answer already shows whether that line was the
    // last one of its kind on this waybill.
    const auto hasRows = [&](TAltFat kind) {
        return Found(
            look, core::Sql("Select FisNo From Sthar Where Sthar_FTirSip = {kind} And FisNo = {number} "
                            "And Sthar_Aciklama = {customer} And sube_kodu = {branch}",
                            {{"kind", Kod(kind)}, {"number", waybillNo}, {"customer", customer}, {"branch", branch}}));
    };
    // A header copied from the one loaded into the auxiliary document, under its creator's name.
    const auto copyHeader = [&](TAltFat kind, const QString& user) {
        // Kind and invoice number are changed on a copy, so aux.Ust keeps the header as it was
        // loaded.
        TUstBilgiler header = aux.Ust;
        header.FtIrSip = kind;
        header.S_Yedek1 = Ust.FatIrs_No;
        const UserSwitch as(user);
        // A refused save becomes an exception, so the line change made before it is rolled back
        // too when this method owns the transaction.
        if (!aux.UstBilgileriKaydet(false, &header, DN, false))
            platform::Abort();
    };

    try {
        if (Sakla) {
            // Number, kind and customer name the waybill; stock code and Stra_IrsKont pick the
            // line in it. Only the first row found is used.
            look.RecSQL(core::Sql("Select * From Sthar Where FisNo = {number} And Sthar_Ftirsip = {kind} "
                                  "And Sthar_Aciklama = {customer} And Stok_Kodu = {stock} And Stra_IrsKont = {link}",
                                  {{"number", waybillNo},
                                   {"kind", Kod(IrsAltFat)},
                                   {"customer", customer},
                                   {"stock", core::Trnk(Kalem.STra_KOD)},
                                   {"link", QString::number(Kalem.Stra_IrsKont)}}));
            // h is the stored quantity including free goods, mf the free part of it and a the row
            // key.
            double h = 0;
            double mf = 0;
            std::int32_t a = 0;
            TGnlKalem row;
            bool parcel = false;
            if (!look.Eof()) {
                h = look.FieldByName(QStringLiteral("STHAR_GCMIK")).AsFloat();
                mf = look.FieldByName(QStringLiteral("STHAR_MALFISK")).AsFloat();
                a = static_cast<std::int32_t>(look.FieldByName(QStringLiteral("INCKEYNO")).AsInteger());
                // A value of -1 marks a parcel line, whose real quantities sit in STHAR_GCMIK2 and
                // KKMALF instead of the normal columns.
                parcel = look.FieldByName(QStringLiteral("L_YEDEK9")).AsInteger() == -1;
                // Has to read the line while the query still stands on its row, before the Close
                // below.
                KalemHareketOku(look, row, true);
            }
            look.Close();
            const double taken = Kalem.STra_GCMIK + Kalem.STra_MALFISK;
            // Compares paid plus free goods with the stored total. With 10 stored of which 2 are
            // free, a line of 8 and 2 is whole and its row is converted in place; a line of 5 and
            // 1 is split.
            const bool whole = taken == h;
            if (!whole) {
                data::TXQuery ins;
                const QString table = QLatin1String(AltFatInfo(IrsAltFat).LineTable);
                ins.SetTableName(table);
                ins.SetMasterFields(QStringList{QStringLiteral("IncKeyNo")});
                ins.SequenceName = QStringLiteral("STHAR_SEQ");
                ins.GetLastRecordId = true;
                ins.RightChecking = false;
                // The condition is never true, so this fetches no rows, only the columns that the
                // Insert needs.
                ins.RecSQL(core::Sql("Select * From {table} Where 1=2", {{"table", table}}));
                ins.Insert();
                // Starts from the stored line and not from Kalem, so every field other than kind
                // and quantities is carried over from the waybill.
                TGnlKalem part = row;
                part.STra_FTIRSIP = AltFatKodu(partial);
                // The parked part can't exceed what is stored. With h 10 and mf 2, a line of 5 and
                // 1 parks 5 and 1, while a line of 9 and 3 is cut to 8 and 2.
                part.STra_GCMIK = std::min(Kalem.STra_GCMIK, h - mf);
                part.STra_MALFISK = std::min(Kalem.STra_MALFISK, mf);
                KalemHareketYaz(ins, part, Prm);
                const auto set = [&](const char* column, const platform::Variant& value) {
                    ins.FieldByName(QLatin1String(column)).SetAsVariant(value);
                };
                // The quantities move to F_YEDEK3 and F_YEDEK4, and only then are the live columns
                // set to zero. For a parcel line they are read back from the insert buffer, so
                // zeroing first would park zeros. This also has to follow KalemHareketYaz, which
                // fills the buffer.
                if (parcel) {
                    set("F_YEDEK3", ins.FieldByName(QStringLiteral("STHAR_GCMIK2")).AsFloat());
                    set("F_YEDEK4", ins.FieldByName(QStringLiteral("KKMALF")).AsFloat());
                } else {
                    set("F_YEDEK3", part.STra_GCMIK + part.STra_MALFISK);
                    set("F_YEDEK4", part.STra_MALFISK);
                }
                set("STHAR_GCMIK", 0.0);
                set("STHAR_GCMIK2", 0.0);
                set("STHAR_MALFISK", 0.0);
                set("KKMALF", 0.0);
                set("IRSALIYE_NO", Ust.FatIrs_No);
                // The caller's line needs this link, because the way back finds the parked row by
                // it.
                Kalem.Stra_IrsKont =
                    static_cast<std::int32_t>(ins.FieldByName(QStringLiteral("STRA_IRSKONT")).AsInteger());
                ins.Post();
                // LastRecordId is known only after Post. Here the field carries the key of the new
                // row; a whole line gets the key of its old row instead.
                Kalem.Eczaci_Kari = static_cast<double>(ins.LastRecordId);
                // Asking for more than is stored uses the source row up, so it is deleted.
                // Otherwise the rest stays: 10 with 2 free, less 5 and 1, leaves 4 with 1 free.
                // Equal amounts never get here.
                if (taken > h)
                    run(core::Sql("Delete Sthar Where Inckeyno = {key}", {{"key", QString::number(a)}}));
                else
                    run(core::Sql(
                        "Update Sthar Set Sthar_Gcmik = {left}, Sthar_MalFisk = {free} Where Inckeyno = {key}",
                        {{"left", core::DBFloatStr(h - taken)},
                         {"free", core::DBFloatStr(mf - Kalem.STra_MALFISK)},
                         {"key", QString::number(a)}}));
            } else {
                // The row keeps its key and changes kind. The right sides of an SQL update see the
                // old values, so F_yedek3 gets the quantity that the same statement sets to 0. A
                // normal line of 10 with 2 free ends with 10 and 2 parked and nothing live.
                run(core::Sql(
                    R"(Update Sthar Set
    F_yedek3 = (Case When {l9} = -1 Then Sthar_Gcmik2 Else Sthar_Gcmik End),
    F_yedek4 = (Case When {l9} = -1 Then KKMalF Else Sthar_MalFisk End),
    Sthar_Gcmik2 = (Case When {l9} = -1 Then 0 Else Sthar_Gcmik2 End),
    Sthar_Gcmik = 0, KKMalf = 0, Sthar_malfisk = 0, Sthar_Htur = 'N',
    Irsaliye_No = {invoice}, Sthar_Ftirsip = {partial}
Where Inckeyno = {key})",
                    {{"l9", L9()}, {"invoice", invoice}, {"partial", Kod(partial)}, {"key", QString::number(a)}}));
                look.RecSQL(
                    core::Sql("Select Stra_IrsKont From Sthar Where Inckeyno = {key}", {{"key", QString::number(a)}}));
                if (!look.Eof())
                    Kalem.Stra_IrsKont = static_cast<std::int32_t>(look.Fields(0).AsInteger());
                look.Close();
                Kalem.Eczaci_Kari = a;
            }

            // Headers follow the lines. If the partial header exists, the waybill header goes once
            // it has no rows left and otherwise stays. If it doesn't exist, it is copied while the
            // waybill still has rows, or the waybill header itself is converted when it has none.
            std::optional<QString> partialCreator = creator(partial);
            const bool waybillRows = hasRows(IrsAltFat);
            if (partialCreator && !waybillRows) {
                deleteHeader(IrsAltFat, IrsSeriBaglanti() && whole, a);
            } else if (!partialCreator) {
                // Loads the header while it still stands under its old kind; copyHeader builds on
                // what is loaded here.
                if (!aux.BulVeGetir(IrsAltFat, Kalem.Irsaliyeno, false, false, false, Ust.Cari.Kod))
                    platform::Abort();
                if (waybillRows) {
                    // Without a known creator the name is empty, and UserSwitch then leaves the
                    // session user in place.
                    copyHeader(partial, creator(IrsAltFat).value_or(QString()));
                } else {
                    // The old and new paper keys differ only in the leading kind code.
                    const std::initializer_list<std::pair<const char*, QString>> keys{
                        {"invoice", invoice},
                        {"partial", Kod(partial)},
                        {"kind", Kod(IrsAltFat)},
                        {"customer", customer},
                        {"number", waybillNo},
                        {"branch", branch},
                        {"new", core::Trnk(QString(AltFatKodu(partial)) + Kalem.Irsaliyeno + Ust.Cari.Kod)},
                        {"old", core::Trnk(QString(AltFatKodu(IrsAltFat)) + Kalem.Irsaliyeno + Ust.Cari.Kod)}};
                    run(core::Sql("Update FatuIrs Set S_Yedek1 = {invoice}, Ftirsip = {partial} Where FtIrSip = {kind} "
                                  "And Cari_Kodu = {customer} And FatIrs_No = {number} And Sube_Kodu = {branch}",
                                  keys));
                    if (EkAciklamalar())
                        run(core::Sql("Update FatuEK Set FKod = {partial} Where FKod = {kind} And CKod = {customer} "
                                      "And FatIrsNo = {number} And Sube_Kodu = {branch}",
                                      keys));
                    run(core::Sql("Update Evrak Set Kod = {new} Where Kod = {old} AND TABLOTIPI = 11", keys));
                    run(core::Sql("Update FatuVade Set FKod = {partial} Where FKod = {kind} And CKod = {customer} "
                                  "And FatIrsNo = {number} And Sube_Kodu = {branch}",
                                  keys));
                }
            }
        } else {
            // If the line already stands under the stored kind there is nothing parked to bring
            // back, so this counts as success.
            if (Found(look,
                      core::Sql("Select Fisno From Sthar Where Sthar_Ftirsip = {stored} And Fisno = {number} "
                                "And Sthar_Aciklama = {customer} And Stra_Irskont = {link} And sube_kodu = {branch}",
                                {{"stored", Kod(stored)},
                                 {"number", waybillNo},
                                 {"customer", customer},
                                 {"link", core::Trnk(QString::number(Kalem.Stra_IrsKont))},
                                 {"branch", branch}}))) {
                // The transaction opened above has to be ended on this early way out as well.
                if (InTransaction)
                    data::CommitTransac(Q.Connection());
                return true;
            }
            // A missing partial waybill is reported as a warning with its number and gives false,
            // not an exception. On success the loaded header is what copyHeader uses further down.
            if (!aux.BulVeGetir(partial, Kalem.Irsaliyeno, false, false, false, Ust.Cari.Kod)) {
                if (FHata)
                    FHata->Ekle(false, 0, 0, THataTip::htIkaz,
                                Kalem.Irsaliyeno + QLatin1Char(' ') + core::MesajGetir(ParcaliIrsaliyeYok));
                if (InTransaction)
                    data::RollbackTransac(Q.Connection());
                return false;
            }
            // Read while the partial header surely still exists, since it may be deleted at the
            // end.
            const QString partialCreator = creator(partial).value_or(QString());
            // The reverse of parking: with 10 and 2 parked, a normal line gets quantity 10 and
            // free goods 2. A parcel line gets them in Sthar_Gcmik2 and KKMAlF, and its normal
            // columns become 0. Irsaliye_No points to the line's own document number again.
            run(core::Sql(R"(Update Sthar Set
    Sthar_Gcmik2 = (Case When {l9} = -1 Then F_Yedek3 Else Sthar_Gcmik2 End),
    KKMAlF = (Case When {l9} = -1 Then F_Yedek4 Else KKMAlF End),
    Sthar_MalFisk = (Case When {l9} <> -1 Then F_Yedek4 Else 0 End),
    Sthar_Gcmik = (Case When {l9} <> -1 Then F_Yedek3 Else 0 End),
    Sthar_Htur = (Case When C_Yedek6 = 'M' Then 'E' Else {htur} End),
    F_yedek3 = 0, F_yedek4 = 0, Irsaliye_No = FisNo, Sthar_Ftirsip = {waybill}
Where Sthar_Ftirsip = {partial} And Sthar_Aciklama = {customer} And Sube_Kodu = {branch} And FisNo = {number}
    And Stra_IrsKont = {link})",
                          {{"l9", L9()},
                           {"htur", Harf(htur)},
                           {"waybill", Harf(Satismi() ? u'3' : u'4')},
                           {"partial", Kod(partial)},
                           {"customer", customer},
                           {"branch", branch},
                           {"number", waybillNo},
                           {"link", QString::number(Kalem.Stra_IrsKont)}}));
            // Both checks come after the line update, so they see the waybill as it will remain.
            const bool waybillHeader = creator(IrsAltFat).has_value();
            const bool partialRows = hasRows(partial);
            if (!waybillHeader)
                copyHeader(IrsAltFat, partialCreator);
            // The partial header goes only when no other line is parked under it, and only after
            // the waybill has its own header again.
            if (!partialRows)
                deleteHeader(partial, false, 0);
        }
        if (InTransaction)
            data::CommitTransac(Q.Connection());
        return true;
    } catch (...) {
        // Also catches the Abort calls above, so a header that cannot be loaded or saved undoes
        // the line changes as well.
        if (InTransaction)
            data::RollbackTransac(Q.Connection());
        throw;
    }
}

// Works on all waybills with kind Z that carry this invoice's number, and turns them into kind 3.
// It opens no transaction, so a failure half way leaves the undoing to the caller.
void TGnlFat::BirIrsaliyeleriGeriAl(data::TXQuery& Q)
{
    const QString customer = core::Trnk(Ust.Cari.Kod);
    const QString invoice = core::Trnk(Ust.FatIrs_No);
    // The table name is reported only after the statement has succeeded, because Run throws on an
    // error.
    const auto step = [&](const QString& sql, const QString& info) {
        Run(FHata, Q, sql);
        if (FHata)
            FHata->Ekle(false, 0, 0, THataTip::htBilgi, info);
    };
    // The numbers are collected first, because the header update below removes both the kind and
    // the invoice number they are found by. Q also has to be free for the statements that follow.
    QStringList numbers;
    Q.RecSQL(core::Sql("Select Fatirs_No From Fatuirs Where Ftirsip = 'Z' and Cari_Kodu = {customer} "
                       "and S_yedek1 = {invoice}",
                       {{"customer", customer}, {"invoice", invoice}}));
    for (; !Q.Eof(); Q.Next())
        numbers << Q.Fields(0).AsString();
    Q.Close();
    step(core::Sql("Update FatuIrs Set Ftirsip = '3', S_yedek1 = NULL Where FtIrSip = 'Z' And Cari_Kodu = {customer} "
                   "And S_Yedek1 = {invoice}",
                   {{"customer", customer}, {"invoice", invoice}}),
         QStringLiteral("Fatuirs"));
    // Lines are found by Irsaliye_No, which still holds the invoice number. The parked amounts go
    // to the parcel columns when the marker is -1 and to the normal columns otherwise.
    step(core::Sql(R"(Update Sthar Set
    KKMAlF = (Case When {l9} = -1 Then F_Yedek4 Else KKMAlF End),
    Sthar_MalFisk = (Case When {l9} <> -1 Then F_Yedek4 Else 0 End),
    F_yedek4 = 0,
    Sthar_Gcmik2 = (Case When {l9} = -1 Then F_Yedek3 Else Sthar_Gcmik2 End),
    Sthar_Gcmik = (Case When {l9} <> -1 Then F_Yedek3 Else 0 End),
    Sthar_Htur = 'H', Sthar_Ftirsip = '3'
Where Sthar_Ftirsip = 'Z' And Irsaliye_No = {invoice} And Sthar_Aciklama = {customer})",
                   {{"l9", L9()}, {"invoice", invoice}, {"customer", customer}}),
         QStringLiteral("Sthar"));
    for (const QString& number : numbers) {
        // For number 000123 and customer C01 the paper key changes from Z000123C01 to 3000123C01.
        const std::initializer_list<std::pair<const char*, QString>> keys{
            {"customer", customer},
            {"number", core::Trnk(number)},
            {"new", core::Trnk(QStringLiteral("3") + number + Ust.Cari.Kod)},
            {"old", core::Trnk(QStringLiteral("Z") + number + Ust.Cari.Kod)}};
        if (EkAciklamalar())
            step(
                core::Sql("Update FatuEK Set FKod = '3' Where FKod = 'Z' And CKod = {customer} And FatIrsNo = {number}",
                          keys),
                QStringLiteral("Fatuek"));
        step(core::Sql("Update FatuVade Set FKod = '3' Where FKod = 'Z' And CKod = {customer} And FatIrsNo = {number}",
                       keys),
             QStringLiteral("Fatuvade"));
        step(core::Sql("Update Evrak Set Kod = {new} Where Kod = {old} AND TABLOTIPI = 11", keys),
             QStringLiteral("Evrak"));
        if (Evet(Prm.c_yedek3))
            step(core::Sql(
                     "Update SSatirAc Set BgTip = '3' Where BGTip = 'Z' And FatNo = {number} And CKod = {customer}",
                     keys),
                 QStringLiteral("SSatirac"));
        // The waybill is posted to the customer again only when all three settings ask for it.
        if (BirIrsCaharSil() && IrsIhrCariIsle() && Evet(Prm.IRS_CARI)) {
            // Loaded as afSIrs, which works only because header and lines were already changed to
            // kind 3 above.
            TGnlFat waybill(FHata, FSube_Kodu, nullptr, false, TAltFat::afSIrs, Prm);
            if (waybill.BulVeGetir(TAltFat::afSIrs, number, false, false, false, Ust.Cari.Kod)) {
                waybill.KalemleriGetir(false);
                waybill.Kalemler()->KalemBackUp();
                waybill.ToplamOlustur(false, false);
                // Number 000123 and customer C01 give the key 013000123C01.
                const QString key = (QStringLiteral("013") + number + Ust.Cari.Kod).left(EntegrefkeyLength);
                const bool ok = waybill.CariyeIsle(key, {}, waybill.Ust, {}, true, false, false);
                if (FHata)
                    FHata->EkleOK(ok, core::MesajGetir(IrsaliyeCariyeIslendi),
                                  core::MesajGetir(IrsaliyeCariyeIslenemedi));
                // The message is written before the exception, so the form shows which step
                // stopped the run. The remaining waybills are then not processed.
                if (!ok)
                    platform::Abort();
            }
        }
    }
    const erp::TG_VClass* gv = erp::CurrentGV();
    // Without a current GV object serial tracking counts as off.
    const bool seri = gv && Evet(gv->Seri_Takibi());
    for (const TGnlKalem* line : FGnlKalemler->KlmList()) {
        const QString key = QString::number(line->IncKeyNo);
        // The serial row points to the invoice line and keeps the waybill line's key in Yedek4.
        // With Stra_Inc 900 and Yedek4 512 it points to 512 again afterwards, and Yedek4 is 0.
        if (seri)
            step(core::Sql("Update SeriTra Set Stra_Inc = Yedek4, Yedek4 = 0, BELGENO = {number}, BELGETIP = {kind} "
                           "where Stra_Inc = {key}",
                           {{"number", core::Trnk(line->KalemSatirAc.S_YEDEK[0])},
                            {"kind", Harf(line->STra_FTIRSIP)},
                            {"key", key}}),
                 QStringLiteral("Seritra"));
        // The same swap with F_YEDEK7 as the place of the old key; it does not depend on serial
        // tracking.
        step(core::Sql("Update dephar Set STHARINC = F_YEDEK7, F_YEDEK7 = 0 where STHARINC = {key}", {{"key", key}}),
             QStringLiteral("dephar"));
    }
}

// Finds the shipment rows through ACIKLAMA10 of the SSATIRAC rows stored under this document's
// kind, number and customer. Those rows must therefore still exist when it is called. The shipment
// number comes from Ek.Acik[8].
void TGnlFat::SevkIrsFlagSifirla(data::TXQuery& Q)
{
    // An empty condition is replaced by 1=1 below, since the AND in front of it needs something to
    // follow.
    const QString scope = Q.WhereXValue();
    Run(FHata, Q,
        core::Sql("UPDATE SEVKTRA SET IRSFLAG = 0 WHERE TIP = 3 AND BELGENO = {shipment} "
                  "AND SIRA IN (SELECT ACIKLAMA10 FROM SSATIRAC WHERE BGTIP = {kind} And FATNO = {number} "
                  "And CKOD = {customer} AND {scope})",
                  {{"shipment", core::Trnk(Ek.Acik[8])},
                   {"kind", Kod(Ust.FtIrSip)},
                   {"number", core::Trnk(Ust.FatIrs_No)},
                   {"customer", core::Trnk(Ust.Cari.Kod)},
                   {"scope", scope.isEmpty() ? QStringLiteral("1=1") : scope}}));
    if (FHata)
        FHata->EkleOK(true, core::MesajGetir(SevkBaglantisiKalkti), {});
}

} // namespace documents
