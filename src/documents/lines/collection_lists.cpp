// The pending rows of a collection posting, one list per target table, each written in one pass inside the
// caller's transaction.
#include "documents/lines/collections.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "data/stored_procedure.h"
#include "documents/lines/collection_messages.h"
#include "erp/erp_session.h"
#include "ledger/ar_provider.h"
#include "ledger/customer_movement_call.h"

#include <set>

namespace documents {

using namespace collections;

namespace {

// The key of an accounting line's record by the document's state.
constexpr std::uint8_t YeniKayit = 1;
// Document already existed and its accounting record was found; MuhasebeYaz picks among the three
// values.
constexpr std::uint8_t DuzeltilenKayit = 2;
// Document already existed, but no accounting record was found for it.
constexpr std::uint8_t EkKayit = 4;
// Same width that the accounting lines' Belge_No is cut to when they are built; the number put in
// later by MuhasebeYaz needs its own cut.
constexpr int GibBelgeNoLength = 17;

QString SessionBranch()
{
    // Without a session the branch is "0", so callers always get a number they can put into a
    // statement.
    const erp::TG_VClass* session = erp::CurrentGV();
    return QString::number(session ? session->Vorelk_Sube() : 0);
}

// An empty insert cursor on a table, with the audit log of every row and the session's branch.
std::unique_ptr<data::TXQuery> InsertCursor(const char* Table)
{
    // The condition 1 = 2 matches no row, so the query opens with the table's columns and without
    // data, ready for inserts. The row is not read back after a post; BankaYaz, which needs a key,
    // asks for it separately.
    auto q = std::make_unique<data::TXQuery>(nullptr, true);
    q->SetTableName(QLatin1String(Table));
    q->SetLog(true);
    q->SetDirectLog(true);
    q->DefaultDBValues = QStringList{QStringLiteral("SUBE_KODU = ") + SessionBranch()};
    q->AfterInsertOpr = data::aiNone;
    q->ReadBackAfterPost = false;
    q->RecSQL(QStringLiteral("SELECT * FROM ") + QLatin1String(Table) + QStringLiteral(" WHERE 1 = 2 "));
    return q;
}

// One row being inserted: the constructor starts the insert, Set fills columns, and only Post
// writes it. It holds a reference, so the cursor must outlive it, and one row must be posted
// before the next is started on the same cursor.
class Row {
public:
    explicit Row(data::TXQuery& Q) : q_(Q) { q_.Insert(); }
    Row& Set(const char* Column, const platform::Variant& Value)
    {
        q_.FieldByName(QLatin1String(Column)).SetAsVariant(Value);
        return *this;
    }
    void Post() { q_.Post(); }

private:
    data::TXQuery& q_;
};

// The columns that a movement and a deduction detail share.
Row& SetMovementColumns(Row& row, const TBnkHesTraRec& b)
{
    // Returns the same row, so the caller can add the columns of its own table and post. A column
    // added here must exist in both BNKHESTRA and TBLBNKHESKSTDETAY.
    return row.Set("VRNHESKODU", b.VRNHESKODU)
        .Set("TARIH", b.TARIH)
        .Set("HARTURU", static_cast<std::int32_t>(b.HARTURU))
        .Set("VADETARIH", b.VADETARIH)
        .Set("EFFEKTIFTARIH", b.EFFEKTIFTARIH)
        .Set("BA", b.BA)
        .Set("PLASIYERKODU", b.PLASIYERKODU)
        .Set("PROJEKODU", b.PROJEKODU)
        .Set("ENTEGREFKEY", b.ENTEGREFKEY)
        .Set("TUTAR", b.TUTAR)
        .Set("DOVIZTIPI", static_cast<std::int32_t>(b.DOVIZTIPI))
        .Set("DOVIZTUTAR", b.DOVIZTUTAR)
        .Set("ACIKLAMA", b.ACIKLAMA)
        .Set("BELGENO", b.BELGENO)
        .Set("ONAYTIPI", b.ONAYTIPI)
        .Set("ONAYNUM", b.ONAYNUM)
        .Set("BNKKSTINCKEYNO", b.BNKKSTINCKEYNO);
}

QString Number(double X)
{
    return core::DBFloatStr(X);
}

} // namespace

// Kind fixes which row type DbList holds, and KayitlariYaz later picks the writer by the same
// Kind. The two must agree, as each writer asks for its own row type. The flags are used by the
// customer and accounting writers.
TDBRecordList::TDBRecordList(TDbRecordTbl Kind, bool Fatura, bool FaturaCariIsle, bool ZRaporu, bool OKC, bool Iademi)
    : FDbRecordTbl(Kind), FCahar_IDU(std::make_unique<data::TZQKCall>()), FFatura(Fatura),
      FFaturaCariIsle(FaturaCariIsle), FZRaporu(ZRaporu), FOKC(OKC), FIademi(Iademi)
{
    switch (Kind) {
    case droKasa: DbList = std::vector<TKasaKaydi>{}; break;
    case droCahar: DbList = std::vector<TCariHareketKaydi>{}; break;
    case droBnkHesTra: DbList = std::vector<TBnkHesTraRec>{}; break;
    case droMuhagec: DbList = std::vector<erp::Enteg_rec>{}; break;
    }
    FCahar_IDU->StoredProcName = QStringLiteral("ZQK_CAHAR_DBOP");
}

TDBRecordList::~TDBRecordList() = default;

int TDBRecordList::Count() const
{
    return std::visit([](const auto& rows) { return static_cast<int>(rows.size()); }, DbList);
}

// Empties the rows but keeps the row type chosen by the constructor, so the list can be filled
// again.
void TDBRecordList::Yenile()
{
    std::visit([](auto& rows) { rows.clear(); }, DbList);
}

// KeyList matters only for customer rows, and the remaining arguments only for accounting lines. A
// cash or bank list can be written with null pointers; an accounting list without query or
// provider raises before anything is handed on.
void TDBRecordList::KayitlariYaz(platform::TStringList* KeyList, data::TXQuery* Query, bool YeniBelgeMi,
                                 bool EntegBulundu, ledger::TBaseARProvider* ARP)
{
    switch (FDbRecordTbl) {
    case droKasa: KasaYaz(); break;
    case droCahar: CariYaz(KeyList); break;
    case droBnkHesTra: BankaYaz(); break;
    case droMuhagec:
        if (!Query || !ARP)
            throw platform::Exception(QStringLiteral("Accounting lines are written only through a provider"));
        MuhasebeYaz(*Query, YeniBelgeMi, EntegBulundu, *ARP);
        break;
    }
}

void TDBRecordList::KasaYaz()
{
    try {
        const auto& rows = Rows<TKasaKaydi>();
        // Avoids opening a cursor when no row is marked. Unmarked rows may stand in the list,
        // because the accounting step finds rows by their position.
        if (std::none_of(rows.begin(), rows.end(), [](const TKasaKaydi& k) { return k.Yazilacak; }))
            return;
        const auto q = InsertCursor("KASA");
        for (const TKasaKaydi& k : rows) {
            if (!k.Yazilacak)
                continue;
            // The temporary row lives until the end of the whole statement, so the chain can
            // safely end in Post.
            Row(*q)
                .Set("KSMAS_KOD", k.KSMAS_KOD)
                .Set("CARI_MUH", k.CARI_MUH)
                .Set("KOD", k.KOD)
                .Set("PLASIYER_KODU", k.PLASIYER_KODU)
                .Set("IO", k.IO)
                .Set("TUTAR", k.TUTAR)
                .Set("FISNO", k.FISNO)
                .Set("TARIH", k.TARIH)
                .Set("KULL_ID", k.KULL_ID)
                .Set("ACIKLAMA", k.ACIKLAMA)
                .Set("TIP", k.TIP)
                .Set("PROJE_KODU", k.PROJE_KODU)
                .Set("KREDI_KART_NO", k.KREDI_KART_NO)
                .Set("KUR", k.KUR)
                .Set("DOVIZTUT", k.DOVIZTUT)
                .Set("KAYNAK", k.KAYNAK)
                .Set("ENTEGREFKEY", k.ENTEGREFKEY)
                .Set("KRTSOZMASINCKEYNO", k.KRTSOZMASINCKEYNO)
                .Set("TAKSIT", k.TAKSIT)
                .Set("GECERLI", k.GECERLI)
                .Set("REFKOD", k.REFKOD)
                .Post();
        }
    } catch (const std::exception& cause) {
        // Passes false, so a failed write is raised as a plain exception and not as a warning; the
        // other writers do the same.
        RaiseWrapped(KasaYazilamadi, cause, false);
    }
}

void TDBRecordList::CariYaz(platform::TStringList* KeyList)
{
    // An invoice that is not to be booked on the customer writes nothing, and KeyList gets no
    // entries.
    if (FFatura && !FFaturaCariIsle)
        return;
    try {
        const QString branch = SessionBranch();
        const QString zero = QStringLiteral("#") + Number(0);
        for (const TCariHareketKaydi& c : Rows<TCariHareketKaydi>()) {
            // The first character of each value tells its type, "$" for text and "#" for a number:
            // currency type 1 is passed as "#1". A bare "$" is an empty text.
            const QString text = QStringLiteral("$");
            const QString number = QStringLiteral("#");
            // The position in this array is the parameter's index, from 0 for CariKod to 25 for
            // BaglantiNo. Adding or removing a value in the middle shifts all that follow.
            const QString values[] = {text + c.CariKod,
                                      text + core::DBDateStr(c.Tarih),
                                      text + core::DBDateStr(c.VadeTarihi),
                                      text + c.BelgeNo,
                                      text + c.Aciklama,
                                      text + c.Tip,
                                      number + Number(c.Borc),
                                      number + Number(c.Alacak),
                                      number + QString::number(c.DovizTipi),
                                      number + Number(c.DovizTutar),
                                      text + c.RaporKodu1,
                                      text,
                                      text + QStringLiteral("D"),
                                      number + branch,
                                      zero,
                                      zero,
                                      QStringLiteral("#0"),
                                      text + c.PlasiyerKodu,
                                      text + c.Entegrefkey,
                                      text + c.RaporKodu2,
                                      QStringLiteral("#0"),
                                      QStringLiteral("$I"),
                                      text + c.ProjeKodu,
                                      QStringLiteral("$A"),
                                      QStringLiteral("#0"),
                                      number + QString::number(c.BaglantiNo)};
            for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
                FCahar_IDU->SetParams(i, values[i]);
            // One call object serves all rows, which works because every parameter is set anew for
            // each. Keys are added in row order.
            const int key = ledger::RunCaharDBOp(*FCahar_IDU);
            if (KeyList)
                KeyList->Add(QString::number(key));
        }
    } catch (const std::exception& cause) {
        RaiseWrapped(CariYazilamadi, cause, false);
    }
}

void TDBRecordList::BankaYaz()
{
    try {
        const auto& rows = Rows<TBnkHesTraRec>();
        if (rows.empty())
            return;
        // The same switch that makes MuhasebeKayitlariHazirla book deductions on the bank's
        // account. It must be read alike in both, so that movements and ledger lines agree.
        const bool farkAcik =
            core::PrgParamBool(QStringLiteral("BANKA"), QStringLiteral("BANKA_KESINTI_DUZELTME_FARKI"));
        std::unique_ptr<data::TXQuery> main;
        std::unique_ptr<data::TXQuery> detail;
        data::TXQuery keyQuery;
        // Key of the last main movement, used by the detail rows after it; -1 means none is known.
        // Rows must come with each movement before its deductions.
        std::int32_t mainKey = -1;
        for (const TBnkHesTraRec& b : rows) {
            // Main movements go to BNKHESTRA, and so do deductions with YEDEK4 equal to 1 or with
            // the switch on. Other deductions go to the detail table, and a row of any other
            // HARTURU is not written.
            const bool toMain =
                b.HARTURU == BankaAnaHareket || (b.HARTURU == BankaKesintiHareketi && (b.YEDEK4 == 1 || farkAcik));
            if (toMain) {
                if (b.HARTURU == BankaAnaHareket)
                    mainKey = -1;
                if (!main) {
                    main = InsertCursor("BNKHESTRA");
                    // Set before the first post, because the lookup below finds the new row by the
                    // LastRecordId this provides.
                    main->GetLastRecordId = true;
                    main->SequenceName = QStringLiteral("TBLBNKHESTRA_SEQ");
                }
                Row row(*main);
                SetMovementColumns(row, b)
                    .Set("HARTIPI", static_cast<std::int32_t>(b.HARTIPI))
                    .Set("FAIZORAN", b.FAIZORAN)
                    .Set("OTOINCKEYNO", b.OTOINCKEYNO)
                    .Set("YEDEK6", b.YEDEK6)
                    .Post();
                // The movement key of our own row, which the insert gave it: the largest key of the table may
                // be another writer's, or a higher one keyed by hand.
                if (b.HARTURU == BankaAnaHareket) {
                    // LastRecordId is matched against OTOSIRANO, while the detail rows need
                    // INCKEYNO, hence the extra read. A deduction written to this table does not
                    // change mainKey, so later details still point to their movement.
                    keyQuery.RecSQL(core::Sql("SELECT INCKEYNO FROM BNKHESTRA WHERE OTOSIRANO = {row}",
                                              {{"row", QString::number(main->LastRecordId)}}));
                    mainKey = keyQuery.Eof() ? -1 : static_cast<std::int32_t>(keyQuery.Fields(0).AsInteger());
                    keyQuery.Close();
                }
            } else if (b.HARTURU == BankaKesintiHareketi) {
                if (!detail)
                    detail = InsertCursor("TBLBNKHESKSTDETAY");
                Row row(*detail);
                // The value kept as YEDEK6 in the movement table is stored under TAHSILATINCKEYNO
                // here.
                SetMovementColumns(row, b).Set("TAHSILATINCKEYNO", b.YEDEK6);
                // Without a known movement the column is left unset, so that -1 is not stored as
                // if it were a key.
                if (mainKey != -1)
                    row.Set("BNKHESTRAINCKEYNO", mainKey);
                row.Post();
            }
        }
    } catch (const std::exception& cause) {
        RaiseWrapped(BankaYazilamadi, cause, false);
    }
}

// Checks each line's account, adapts the line to the kind of document and hands it to the
// provider. The loop works on copies, so the list keeps its signs and texts.
void TDBRecordList::MuhasebeYaz(data::TXQuery& Query, bool YeniBelgeMi, bool EntegBulundu, ledger::TBaseARProvider& ARP)
{
    try {
        const bool yazarKasa = core::PrgParamBool(QStringLiteral("MAGAZA"), QStringLiteral("YAZARKASA"));
        // Each account is checked once: a pass books many lines on few accounts.
        std::set<QString> detaylar;
        for (erp::Enteg_rec line : Rows<erp::Enteg_rec>()) {
            // Skipped before the account check, so a zero amount on an unsuitable account does not
            // stop the posting.
            if (line.Tutar == 0)
                continue;
            if (!detaylar.contains(line.Kod)) {
                // Only an account marked "M" in the plan may be booked. One that fails raises at
                // once, so the set holds only accounts that passed.
                Query.RecSQL(
                    core::Sql("SELECT * FROM MUPLAN\r\nWHERE HESAP_KODU = {account}\r\nAND AGM = {detail}",
                              {{"account", core::Trnk(line.Kod)}, {"detail", core::Trnk(QStringLiteral("M"))}}));
                const bool detay = !Query.Eof();
                Query.Close();
                if (!detay)
                    RaiseWithCode(AltHesapDegil, line.Kod);
                detaylar.insert(line.Kod);
            }
            // An invoice is booked the other way round: a cash line of +100 becomes -100 and the
            // customer's -100 becomes +100.
            if (FFatura)
                line.Tutar = -line.Tutar;
            // A new document gives 1 whether or not a record was found; an existing one gives 2
            // with a record and 4 without.
            line.KayitTipi = YeniBelgeMi ? YeniKayit : (EntegBulundu ? DuzeltilenKayit : EkKayit);
            // Replaces the number and date set when the line was built. A Z report keeps its own,
            // already put in by MuhasebeKayitlariHazirla.
            if (FFatura && !FZRaporu) {
                line.Belge_No = GibBelgeNo.left(GibBelgeNoLength);
                line.Belge_Tarih = GibBelgeTarih;
            }
            if (yazarKasa && FFatura && FZRaporu && !FIademi)
                line.Aciklama = QStringLiteral("ÖKC SATISLARI");
            ARP.AddToAccList(line);
        }
        const auto& rows = Rows<erp::Enteg_rec>();
        // Applies only to an existing document that has lines. The first line's key can stand for
        // all, as EntegSatiriOlustur gives every line the document's key.
        if (!rows.empty() && core::MuhEntegVarMi() && !YeniBelgeMi) {
            ARP.GetGuidByDesc = true;
            if (!FFatura)
                ARP.ProcessOldRecord(rows.front().EntegrefKey);
        }
        // Comes after the old record has been dealt with, and runs even when the list is empty.
        // For an invoice neither Process call is made here; its lines are only added to the
        // provider.
        if (!FFatura)
            ARP.ProcessNewRecord(ledger::posting::RecordScopeValue());
    } catch (const std::exception& cause) {
        RaiseWrapped(MuhasebeYazilamadi, cause, false);
    }
}

} // namespace documents
