// The document library's kinds, rights and lookups: the operation's date check, the kind behind a stored code,
// the header lookup by kind, the line SELECT on the server and writing a column only when it changes.
#include "documents/lines/document_lookups.h"
#include "transfer/company_fixture.h"

#include "core/binary_tree.h"
#include "core/messages.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "data/query.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "erp/rights.h"
#include "platform/date_text.h"
#include "platform/variant.h"

namespace {

using namespace documents;
using platform::TDateTime;

// The rights tree belongs to this fixture while the library holds a plain pointer to it, so a test
// that installs the tree depends on the TearDown here to take it out again.
class DocumentLookups : public transfer_test::CompanyFixture {
protected:
    void TearDown() override
    {
        // Clear the pointer before the base teardown and before the rights member is destroyed;
        // otherwise the library would be left pointing into a dead tree when the next test runs.
        core::SetCurrentModulRights(nullptr);
        CompanyFixture::TearDown();
    }
    void SetSwitch(const char* section, const char* key, const char* value)
    {
        // A parameter is stored under its section and key joined by character 27. The value goes
        // into the live session, so calls made after this one see it.
        session->PrgParam()->Set_Value(QLatin1String(section) + QChar(27) + QLatin1String(key), QLatin1String(value));
    }
    core::TRecordTree rights{erp::RightsRecordSize};
};

TEST_F(DocumentLookups, AUserWorksOnlyWithinTheProgramsDates)
{
    // As an ordinary user, the test gets its answers from the rights record added next.
    session->SetAdminMi(false);
    // The record is filed under the same pair 1, 1 that the calls below pass. Its flags allow
    // "Kayıt" but not "İptal", and its dates run from 1 to 31 January 2024.
    erp::AddRightsRecord(rights, 1, 1,
                         {true, true, false, false, TDateTime::FromDate(2024, 1, 1), TDateTime::FromDate(2024, 1, 31)});
    core::SetCurrentModulRights(&rights);
    THataForm form;

    // The last day of the range still counts as inside it. The call succeeds yet leaves one entry
    // on the form, so a caller cannot take an entry on the form as a sign of refusal.
    EXPECT_TRUE(IslemYetkiKontrol(1, 1, QStringLiteral("Kayıt"), QStringLiteral("F1"), TDateTime::FromDate(2024, 1, 31),
                                  &form));
    ASSERT_EQ(form.Hatalar().size(), 1u);
    EXPECT_EQ(form.Hatalar()[0].HataTip, THataTip::htBilgi);
    EXPECT_TRUE(form.Hatalar()[0].Aciklama.endsWith(core::MesajGetir(1567, 1)));

    // One day past the end is refused. The form is not cleared between calls, so the reason
    // arrives as the second entry, with a different type from the first.
    EXPECT_FALSE(
        IslemYetkiKontrol(1, 1, QStringLiteral("Kayıt"), QStringLiteral("F1"), TDateTime::FromDate(2024, 2, 1), &form));
    ASSERT_EQ(form.Hatalar().size(), 2u);
    EXPECT_EQ(form.Hatalar()[1].HataTip, THataTip::htAcik);
    // The expected range goes through the same DateToStr as the message, which keeps the check
    // independent of the date format in force.
    const QString range = platform::DateToStr(TDateTime::FromDate(2024, 1, 1)) + QLatin1Char('-') +
                          platform::DateToStr(TDateTime::FromDate(2024, 1, 31));
    EXPECT_TRUE(form.Hatalar()[1].Aciklama.contains(range)) << form.Hatalar()[1].Aciklama.toStdString();

    // No date passes without a word; an operation the user lacks is refused whatever the date.
    EXPECT_TRUE(IslemYetkiKontrol(1, 1, QStringLiteral("Kayıt"), {}, TDateTime::ServerEmpty(), &form));
    EXPECT_EQ(form.Hatalar().size(), 2u);
    EXPECT_FALSE(IslemYetkiKontrol(1, 1, QStringLiteral("İptal"), {}, TDateTime::ServerEmpty(), &form));
    EXPECT_TRUE(form.Hatalar().back().Aciklama.contains(core::MesajGetir(1570, 1)));
}

TEST_F(DocumentLookups, StoredCodesNameTheirKinds)
{
    struct Case {
        char code;
        char sub;
        bool ambar;
        TAltFat kind;
    };
    // Code 8 is split by its sub code: blank, D and X name three different kinds. Code 9 is split
    // by the flag instead: with the same blank sub code it is afAmbarG when false and afSFat when
    // true.
    for (const Case& item : {Case{'8', ' ', false, TAltFat::afDepo},
                             {'8', 'D', false, TAltFat::afLokalDepo},
                             {'8', 'X', true, TAltFat::afAmbarC},
                             {'9', ' ', false, TAltFat::afAmbarG},
                             {'9', ' ', true, TAltFat::afSFat},
                             {'H', ' ', false, TAltFat::afSatTeklif}})
        EXPECT_EQ(FtIrSipToAltFat(QChar::fromLatin1(item.code), QChar::fromLatin1(item.sub), item.ambar), item.kind)
            << item.code << item.sub << item.ambar;

    // The last argument is the fallback. A returned sales invoice gives L and an exported one J,
    // while a depot transfer has no letter for ftIade and hands back the X it was given.
    EXPECT_EQ(HareketTuruGetir(TAltFat::afSFat, TFatTip::ftIade, u'X'), QChar(u'L'));
    EXPECT_EQ(HareketTuruGetir(TAltFat::afSFat, TFatTip::ftIhracat, u'X'), QChar(u'J'));
    EXPECT_EQ(HareketTuruGetir(TAltFat::afDepo, TFatTip::ftIade, u'X'), QChar(u'X'));
    EXPECT_EQ(HareketTuruGetir(TAltFat::afSIrs, TFatTip::ftZIade, u'X'), QChar(u'H'));
    // The same call answers H before this switch and M after it, so the parameter is read at the
    // time of the call.
    SetSwitch("FATURA", "IADETIPI", "E");
    EXPECT_EQ(HareketTuruGetir(TAltFat::afSIrs, TFatTip::ftZIade, u'X'), QChar(u'M'));

    QString caption = QStringLiteral("> ");
    // The label is appended to the caller's string, so the leading "> " must survive. The
    // ampersand that marks a menu shortcut in the message is dropped.
    MesajEtiketEkle(TAltFat::afSFat, caption);
    EXPECT_EQ(caption, QStringLiteral("> ") + core::MesajGetir(18, 1).remove(QLatin1Char('&')));
    EXPECT_FALSE(caption.contains(QLatin1Char('&')));
}

TEST_F(DocumentLookups, ASalesWaybillIsFoundWhereItIsKeptOrSplit)
{
    // The two waybills sit under different stored codes, A and E. A search for a sales waybill has
    // to cover both, while a search for a sales invoice must find neither.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU)"
                                                 " VALUES (0, 'A', 'W00000000000001', 'C1'),"
                                                 " (0, 'E', 'W00000000000002', 'C1')"));
    data::TXQuery query;
    // An empty customer code means no filter on the customer. When one is given it must match: the
    // second waybill is found for C1 and missed for C2.
    EXPECT_TRUE(BelgeUstBul(query, TAltFat::afSIrs, QStringLiteral("W00000000000001"), false, {}));
    EXPECT_TRUE(BelgeUstBul(query, TAltFat::afSIrs, QStringLiteral("W00000000000002"), true, QStringLiteral("C1")));
    EXPECT_FALSE(BelgeUstBul(query, TAltFat::afSIrs, QStringLiteral("W00000000000002"), false, QStringLiteral("C2")));
    EXPECT_FALSE(BelgeUstBul(query, TAltFat::afSFat, QStringLiteral("W00000000000001"), false, {}));
}

TEST_F(DocumentLookups, TheLineSelectReadsTheDocumentsLinesWithTheirCards)
{
    const QString card = Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT MIN(STOK_KODU) FROM TBLSTSABIT"));
    ASSERT_FALSE(card.isEmpty());
    // A single arg call fills every %1 in the text. The NOT EXISTS guard leaves an extra row that
    // the company already has for this card alone. The two lines differ just in customer and
    // quantity, C1 with 4 and C2 with 5, so the quantity read back shows which one was selected.
    Exec(QStringLiteral("ORNEK"),
         QStringLiteral("INSERT INTO TBLSTSABITEK (STOK_KODU, TUR) SELECT '%1', 'M' WHERE NOT EXISTS"
                        " (SELECT 1 FROM TBLSTSABITEK WHERE STOK_KODU = '%1');"
                        "INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP,"
                        " STHAR_ACIKLAMA, SUBE_KODU, STHAR_GCMIK) VALUES"
                        " ('%1', 'F00000000000009', '1', 'C', 'F', 'C1', 0, 4),"
                        " ('%1', 'F00000000000009', '1', 'C', 'F', 'C2', 0, 5)")
             .arg(card));
    struct Case {
        const char* name;
        TStokSabitSecenek options;
        QString columns;
    };
    TStokSabitSecenek joined;
    joined.FaturaStSabit = joined.KalemDetay = true;
    TStokSabitSecenek cardForm;
    cardForm.StokKarti = cardForm.Top1 = true;
    // The line names the same card as the stored rows, so a select that narrows by the line's
    // stock code still finds them.
    TGnlKalem line;
    line.STra_KOD = card;
    // The column list must use the table name that the chosen form of the select exposes: StHar
    // when joined, TBLStHar for the stock card, and no prefix for the plain form.
    for (const Case& item :
         {Case{"plain", {}, QStringLiteral("*")}, Case{"joined", joined, QStringLiteral("StHar.STHAR_GCMIK")},
          Case{"card", cardForm, QStringLiteral("TBLStHar.STHAR_GCMIK")}}) {
        data::TXQuery query;
        query.RecSQL(StokSabitSQL(item.columns, TAltFat::afSFat, {}, item.options, QStringLiteral("0"),
                                  QStringLiteral("F00000000000009"), QStringLiteral("C1"), u' ', &line));
        ASSERT_FALSE(query.Eof()) << item.name;
        // Reading 4, and then the end of the rows, proves that the line of C2 was filtered out and
        // that the joins did not repeat the line of C1.
        EXPECT_EQ(query.FieldByName(QStringLiteral("STHAR_GCMIK")).AsFloat(), 4) << item.name;
        query.Next();
        EXPECT_TRUE(query.Eof()) << item.name;
    }
    // An empty value becomes the bare word NULL, not an empty quoted string.
    EXPECT_EQ(AlanEsittirSQL(QStringLiteral("C_YEDEK6"), {}), QStringLiteral("C_YEDEK6 = NULL"));
}

TEST_F(DocumentLookups, AColumnIsWrittenOnlyWhenItChanges)
{
    data::TXQuery query;
    // The condition is false for every row, so the query brings back the table's columns without
    // data, which is enough to append to.
    query.RecSQL(QStringLiteral("SELECT * FROM TBLSTHAR WHERE 1 = 2"));
    query.Append();
    // A blank written to a column that is still empty counts as no change, so the column stays
    // empty; the H that follows differs and is written.
    AlanDegerAta(query, QStringLiteral("STHAR_HTUR"), platform::Variant(QStringLiteral(" ")));
    EXPECT_EQ(query.FieldByName(QStringLiteral("STHAR_HTUR")).AsString(), QString());
    AlanDegerAta(query, QStringLiteral("STHAR_HTUR"), platform::Variant(QStringLiteral("H")));
    EXPECT_EQ(query.FieldByName(QStringLiteral("STHAR_HTUR")).AsString(), QStringLiteral("H"));
    // Cancelling drops the appended row, so no incomplete line reaches the table.
    query.Cancel();

    QString name;
    // An empty code is answered with False. For a known card the result is the code, a colon with
    // one space before and two after, and the card's name.
    EXPECT_FALSE(KodIsmiGetir(query, u'S', QString(), true, name));
    const QString card = Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT MIN(STOK_KODU) FROM TBLSTSABIT"));
    ASSERT_TRUE(KodIsmiGetir(query, u'S', card, true, name));
    EXPECT_EQ(name, card + QStringLiteral(" :  ") +
                        Value(QStringLiteral("ORNEK"),
                              QStringLiteral("SELECT STOK_ADI FROM TBLSTSABIT WHERE STOK_KODU = '%1'").arg(card)));
}

} // namespace
