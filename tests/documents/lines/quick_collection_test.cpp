// The quick-collection window on the sample company: the key and the next cash number, rows checked and posted
// under the key (card numbers stored encrypted), OK refused until the rows make the document total, a row deleted
// together with its bank postings or not at all, a paid document locked, and a user who may only view.
#include "documents/lines/quick_collection.h"

#include "rules_fixture.h"

#include "core/binary_tree.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session_binding.h"
#include "data/connection.h"
#include "data/query.h"
#include "data/transactions.h"
#include "erp/rights.h"
#include "forms/status_bar.h"
#include "forms/string_grid.h"
#include "forms/vrn_edit.h"
#include "platform/ui/form_guard.h"
#include "support/family_fakes.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using documents::TfrmHizliTahsilat;
using documents::TTahsilatFormInput;

const QString Ornek = QStringLiteral("ORNEK");
const QString Key = QStringLiteral("06150000000120240305000000000000A12C001");
const QString Card = QStringLiteral("5555555555554444");

TEST(QuickCollectionKeys, TheKeyPadsItsPartsAndTheNextCashNumberKeepsItsWidth)
{
    EXPECT_EQ(documents::TahsilatEntegrefKeyOlustur(QStringLiteral("01"), platform::TDateTime::FromDate(2024, 3, 5),
                                                    QStringLiteral("A12"), QStringLiteral("C001")),
              Key);
    // Parts longer than their width are kept whole.
    EXPECT_EQ(documents::TahsilatEntegrefKeyOlustur(QStringLiteral("KASA-MERKEZ"),
                                                    platform::TDateTime::FromDate(2024, 3, 5),
                                                    QStringLiteral("1234567890ABCDEF"), QString()),
              QStringLiteral("0615KASA-MERKEZ202403051234567890ABCDEF"));

    const struct {
        std::optional<QString> last;
        const char* next;
    } cases[] = {
        {QStringLiteral("KS000099"), "KS000100"},
        {QStringLiteral("KS999"), "KS1000"},
        {QStringLiteral("ABC"), "ABC"},
        {std::nullopt, "000000000000001"},
        {QStringLiteral("99999999999999999999"), "100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(documents::SonrakiKasaBelgeNo(c.last), QLatin1String(c.next)) << c.next;

    // A typed currency type is a whole number or nothing.
    EXPECT_EQ(documents::DovizTipiNumarasi(QStringLiteral(" 2 ")), 2);
    for (const char* text : {"", "1 OR 1=1", "1;DELETE FROM KUR", "x"})
        EXPECT_FALSE(documents::DovizTipiNumarasi(QLatin1String(text))) << text;
}

class QuickCollection : public documents_test::RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        session->SetProje_Uygulamasi(QLatin1Char('H'));
        session->SetPlasiyer_Var(QLatin1Char('H'));
        session->SetRefKullanim(false);
        session->SetDoviz_Takibi(QLatin1Char('H'));
        // The window runs as the cash module's quick collection.
        session->SetVorelk_Modul(6);
        session->SetVorelk_Program(15);
        Exec(Ornek, QStringLiteral(R"(
            DELETE FROM TBLKASA;
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C001', 'Bir Müşteri');
            INSERT INTO TBLBNKHESSABIT (VRNHESKODU, HESAPISMI, DOVIZTIPI) VALUES ('B1', 'Kart hesabı', 0);
            INSERT INTO TBLKRTSOZMAS (SOZKOD, ACIKLAMA, BANKAVRNHESKODU, BASTAR, BITTAR)
                VALUES ('VISA', 'Kart sözleşmesi', 'B1', '2024-01-01', '2024-12-31');
            INSERT INTO TBLKRTSOZTRA (KRTSOZMASINCKEYNO, TAKSITBAS, TAKSITBIT, DOVTIP) VALUES (1, 1, 3, 0);)"));
        input.KsKodu = QStringLiteral("01");
        input.KsTarihi = platform::TDateTime::FromDate(2024, 3, 5);
        input.BelgeNo = QStringLiteral("A12");
        input.CariKod = QStringLiteral("C001");
        input.TopTutar = 100;
    }
    void TearDown() override
    {
        frm.reset();
        core::SetCurrentModulRights(nullptr);
        RulesFixture::TearDown();
    }

    TfrmHizliTahsilat& Open()
    {
        frm.reset(TfrmHizliTahsilat::AlterCreate(input, true, nullptr, true, false));
        frm->show();
        QApplication::processEvents();
        return *frm;
    }
    // Fills the row fields and posts them.
    bool Post(const char* kind, int installments, double amount, const QString& card = {})
    {
        frm->YeniSatir();
        frm->TahsilatTipi->SetText(QLatin1String(kind));
        frm->TaksitSayisi->SetText(QString::number(installments));
        frm->Tutar->SetText(core::FloatToStrN(2, true, amount));
        frm->KartNo->setEnabled(true);
        frm->KartNo->SetText(card);
        return frm->SatirKaydet();
    }
    void Choose(int row) { frm->xgTahsilat->setCurrentCell(row, 1); }
    std::string Rows()
    {
        return Text(Ornek, QStringLiteral("SELECT SOZKODU, TAKSITSAY, TUTAR, KRTSOZMASINCKEYNO, KRTSOZTRAINCKEYNO, "
                                          "ENTEGREFKEY FROM TBLTAHSILAT ORDER BY INCKEYNO"));
    }
    static void Grab(QWidget& window, const char* name)
    {
        if (const QString folder = qEnvironmentVariable("PALSO_GRAB_FOLDER"); !folder.isEmpty())
            window.grab().save(folder + QStringLiteral("/quick_collection_") + QLatin1String(name) +
                               QStringLiteral(".png"));
    }

    TTahsilatFormInput input;
    std::unique_ptr<TfrmHizliTahsilat> frm;
    testing_support::MessageBox boxes;
};

TEST_F(QuickCollection, RowsAreCheckedPostedUnderTheKeyAndOkWaitsForTheDocumentTotal)
{
    Open();
    EXPECT_EQ(frm->TahsilatFormInput().Entegrefkey, Key);
    EXPECT_FALSE(frm->pnlUst->isEnabled());
    EXPECT_TRUE(frm->TahsilatFormInput().YeniBelgeMi);

    // Refused: a card row outside every installment range, a card row with a bad card number, a cash row with a
    // card number, a row without an amount.
    EXPECT_FALSE(Post("VISA", 5, 60, Card));
    EXPECT_FALSE(Post("VISA", 3, 60, QStringLiteral("5555555555554445")));
    EXPECT_FALSE(Post("", 0, 40, Card));
    EXPECT_FALSE(Post("VISA", 3, 0, Card));
    EXPECT_EQ(Rows(), "");

    ASSERT_TRUE(Post("VISA", 3, 60, Card));
    ASSERT_TRUE(Post("", 0, 39.99));
    EXPECT_EQ(Rows(), ("VISA|3|60.00000000|1|1|" + Key + "\nNAKİT|0|39.99000000|0|0|" + Key).toStdString());
    EXPECT_EQ(frm->sbInfo->Panel(0)->text(), QStringLiteral("60,00"));
    EXPECT_EQ(frm->sbInfo->Panel(3)->text(), QStringLiteral("0,01"));

    // The card number is stored encrypted and reads back in the window.
    const QString stored =
        QString::fromStdString(Text(Ornek, QStringLiteral("SELECT KARTNO FROM TBLTAHSILAT WHERE SOZKODU = 'VISA'")));
    EXPECT_FALSE(stored.contains(Card));
    EXPECT_EQ(documents::KartNoKodla(stored, false), Card);
    Choose(1);
    EXPECT_EQ(frm->KartNo->Text(), Card);
    EXPECT_EQ(frm->TahsilatTipiAck->text(), QStringLiteral("Kart sözleşmesi"));
    Grab(*frm, "rows");

    // 99.99 against 100: OK is refused with its message and the window stays.
    frm->btnTamamClick();
    EXPECT_TRUE(frm->isVisible());
    ASSERT_FALSE(boxes.Texts().isEmpty());
    EXPECT_EQ(boxes.Texts().last(), core::MesajGetir(2061, 6));
    // Cancel after changes is refused too.
    frm->btnIptalClick();
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(boxes.Texts().last(), core::MesajGetir(2054, 6));

    ASSERT_TRUE(Post("", 0, 0.01));
    frm->btnTamamClick();
    EXPECT_FALSE(frm->isVisible());
}

TEST_F(QuickCollection, ADeletedRowTakesItsBankRowsWithItOrNothingGoes)
{
    Open();
    ASSERT_TRUE(Post("VISA", 3, 100, Card));
    const QString row = QString::fromStdString(Text(Ornek, QStringLiteral("SELECT MAX(INCKEYNO) FROM TBLTAHSILAT")));
    auto bankRows = [&] {
        Exec(Ornek, QStringLiteral("INSERT INTO TBLBNKHESTRA (VRNHESKODU, ENTEGREFKEY, YEDEK6, TUTAR) VALUES "
                                   "('B1', '%1', %2, 33.33), ('B1', '%1', 999, 1);"
                                   "INSERT INTO TBLBNKHESKSTDETAY (ENTEGREFKEY, TAHSILATINCKEYNO, TUTAR) VALUES "
                                   "('%1', %2, 0.5)")
                        .arg(Key, row));
    };
    auto counts = [&] {
        return Text(Ornek, QStringLiteral("SELECT (SELECT COUNT(*) FROM TBLTAHSILAT), (SELECT COUNT(*) FROM "
                                          "TBLBNKHESTRA WHERE ENTEGREFKEY = '%1'), (SELECT COUNT(*) FROM "
                                          "TBLBNKHESKSTDETAY WHERE ENTEGREFKEY = '%1')")
                               .arg(Key));
    };
    bankRows();

    // The detail rows cannot go: the row and its bank rows stay as they were, and the user is told.
    Exec(Ornek, QStringLiteral("CREATE TRIGGER TR_DETAY_SILINMEZ ON TBLBNKHESKSTDETAY FOR DELETE AS "
                               "RAISERROR('detay silinemez', 16, 1)"));
    Choose(1);
    EXPECT_FALSE(frm->SatirSil());
    EXPECT_EQ(counts(), "1|2|1");
    ASSERT_FALSE(boxes.Texts().isEmpty());
    EXPECT_TRUE(boxes.Texts().last().contains(QStringLiteral("detay silinemez"))) << boxes.Texts().last().toStdString();

    // Inside a transaction the caller holds, the failed deletion undoes only its own statements.
    {
        data::TXQuery outer;
        outer.OpenForTestConnection();
        ASSERT_TRUE(data::BeginTransac(outer.Connection()));
        outer.Execute(QStringLiteral("INSERT INTO TBLPROJE (PROJE_KODU, TUR) VALUES ('DIS', 'M')"));
        Choose(1);
        EXPECT_FALSE(frm->SatirSil());
        EXPECT_TRUE(outer.Connection()->InTransaction());
        EXPECT_EQ(counts(), "1|2|1");
        // Seen on the transaction's own connection: another one reads what is committed.
        outer.RecSQL(QStringLiteral("SELECT COUNT(*) FROM TBLPROJE WHERE PROJE_KODU = 'DIS'"));
        EXPECT_EQ(outer.Fields(0).AsInteger(), 1);
        data::RollbackTransac(outer.Connection());
    }

    Exec(Ornek, QStringLiteral("DROP TRIGGER TR_DETAY_SILINMEZ"));
    Choose(1);
    EXPECT_TRUE(frm->SatirSil());
    EXPECT_EQ(counts(), "0|1|0") << "another row's bank row stays";
    EXPECT_TRUE(frm->BelgeDegistimi());
}

TEST_F(QuickCollection, APaidDocumentIsLockedAndItsRowsCannotBeDeleted)
{
    Exec(Ornek, QStringLiteral("INSERT INTO TBLTAHSILAT (ENTEGREFKEY, SOZKODU, TAKSITSAY, TUTAR) VALUES "
                               "('%1', 'NAKİT', 0, 100);"
                               "INSERT INTO TBLBNKHESTRA (VRNHESKODU, ENTEGREFKEY, YEDEK1) VALUES ('B1', '%1', 'E')")
                    .arg(Key));
    Open();
    EXPECT_FALSE(frm->TahsilatFormInput().YeniBelgeMi) << "the key's row is posted";
    EXPECT_TRUE(frm->BelgeOdenmis());
    EXPECT_FALSE(frm->pnlTahsilat->isEnabled());
    EXPECT_FALSE(frm->pnlMenu->isEnabled());
    Grab(*frm, "paid");
    Choose(1);
    EXPECT_FALSE(frm->SatirSil());
    EXPECT_EQ(Text(Ornek, QStringLiteral("SELECT COUNT(*) FROM TBLTAHSILAT")), "1");
    EXPECT_EQ(boxes.Texts().last(), QStringLiteral("belge ile ilgili tahsilat işlemi yapıldığı için silemezsiniz."));
}

TEST_F(QuickCollection, AUserWhoMayOnlyViewNeitherPostsNorDeletes)
{
    Exec(Ornek, QStringLiteral(
                    "INSERT INTO TBLTAHSILAT (ENTEGREFKEY, SOZKODU, TAKSITSAY, TUTAR) VALUES ('%1', 'NAKİT', 0, 10)")
                    .arg(Key));
    core::TRecordTree tree{erp::RightsRecordSize};
    erp::AddRightsRecord(tree, 6, 15, {true, false, false, false, {}, {}});
    core::SetCurrentModulRights(&tree);
    session->SetAdminMi(false);
    session->SetVrnUser_tKilit_Bas(platform::TDateTime::FromDate(2024, 1, 1));
    session->SetVrnUser_TKilit_Bit(platform::TDateTime::FromDate(2024, 12, 31));
    Open();
    EXPECT_FALSE(Post("", 0, 40));
    Choose(1);
    EXPECT_FALSE(frm->SatirSil());
    EXPECT_EQ(Text(Ornek, QStringLiteral("SELECT COUNT(*), SUM(TUTAR) FROM TBLTAHSILAT")), "1|10.00000000");

    // With the insert right the same row is taken.
    tree.Clear();
    erp::AddRightsRecord(tree, 6, 15, {true, true, false, false, {}, {}});
    EXPECT_TRUE(Post("", 0, 40)) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Text(Ornek, QStringLiteral("SELECT COUNT(*) FROM TBLTAHSILAT")), "2");
}

TEST_F(QuickCollection, TheNextCashNumberFollowsTheValidCashSlipsOnly)
{
    EXPECT_EQ(documents::KasaBelgeNoAl(), QStringLiteral("000000000000001"));
    Exec(Ornek, QStringLiteral("INSERT INTO TBLKASA (KSMAS_KOD, TARIH, FISNO, KAYNAK, GECERLI) VALUES "
                               "('01', '2024-03-01', 'KS000099', 1, 'E'), ('01', '2024-03-01', 'KS000500', 1, 'H'), "
                               "('01', '2024-03-01', 'KS000900', 2, 'E'), ('01', '2024-03-01', 'KS000042', 1, 'E')"));
    EXPECT_EQ(documents::KasaBelgeNoAl(), QStringLiteral("KS000100"));

    // With numbering on, an empty number of a free entry is given the next one and cannot be typed.
    Set("KASA", "HIZLITAHSILATFISNO", "E");
    input.BelgeNo.clear();
    input.TopTutar = 0;
    Open();
    EXPECT_EQ(frm->BelgeNo->Text(), QStringLiteral("KS000100"));
    EXPECT_FALSE(frm->BelgeNo->isEnabled());
    Grab(*frm, "free");
}

} // namespace

namespace {

// The window opened for a caller, as a document does: it runs as the quick collection of the cash module and
// gives the rows of its key on OK, nothing on Cancel; the caller's module and program come back either way.
TEST_F(QuickCollection, TheCallerGetsTheRowsOfTheKeyOnOkAndNothingOnCancel)
{
    session->SetVorelk_Modul(1);
    session->SetVorelk_Program(1);
    auto run = [&](bool ok) {
        QTimer timer;
        bool acted = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<TfrmHizliTahsilat*>(top);
                if (!window || !window->isVisible() || acted)
                    continue;
                acted = true;
                EXPECT_EQ(session->Vorelk_Modul(), 6);
                EXPECT_EQ(session->Vorelk_Program(), 15);
                if (ok) {
                    window->YeniSatir();
                    window->Tutar->SetText(core::FloatToStrN(2, true, 100));
                    EXPECT_TRUE(window->SatirKaydet());
                    window->btnTamamClick();
                } else {
                    window->btnIptalClick();
                }
            }
        });
        timer.start(5);
        return documents::HizliTahsilatGoster(input, true, nullptr);
    };
    EXPECT_FALSE(run(false));
    EXPECT_EQ(input.Entegrefkey, QString()) << "a cancelled window changes nothing";
    const std::optional<documents::TTahsilatListesi> rows = run(true);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].SOZKODU, documents::NakitSozKodu);
    EXPECT_EQ((*rows)[0].TUTAR, 100);
    EXPECT_EQ(input.Entegrefkey, Key);
    EXPECT_EQ(session->Vorelk_Modul(), 1);
    EXPECT_EQ(session->Vorelk_Program(), 1);
}

} // namespace

namespace {

// A free entry as the user makes it: leaving the header fixes the key, and passing the last row field posts the
// row and starts the next.
TEST_F(QuickCollection, LeavingTheHeaderFixesTheKeyAndPassingTheRowFieldsPostsTheRow)
{
    input.TopTutar = 0;
    input.CariKod.clear();
    input.BelgeNo.clear();
    Open();
    QApplication::setActiveWindow(frm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    auto* guard = platform::ui::FormGuard::Of(frm.get());
    ASSERT_TRUE(guard);
    auto moveTo = [&](QWidget* control) {
        guard->MoveFocus(control);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    moveTo(frm->BelgeNo);
    frm->BelgeNo->SetText(QStringLiteral("A12"));
    moveTo(frm->CariKodu);
    frm->CariKodu->SetText(QStringLiteral("C001"));
    // The customer check offers the customer's contracts; none is chosen.
    QTimer picker;
    int offered = 0;
    QObject::connect(&picker, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* list = qobject_cast<documents::TBaglantiFrm*>(top); list && list->isVisible()) {
                ++offered;
                list->IptalClick();
            }
    });
    picker.start(5);
    moveTo(frm->TahsilatTipi);
    picker.stop();
    EXPECT_EQ(offered, 1);
    QApplication::setActiveWindow(frm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    EXPECT_EQ(frm->TahsilatFormInput().Entegrefkey, Key);
    EXPECT_FALSE(frm->BelgeNo->isEnabled());
    EXPECT_EQ(frm->CariKoduAck->text(), QStringLiteral("Bir Müşteri"));

    frm->Tutar->SetText(core::FloatToStrN(2, true, 25));
    moveTo(frm->golge_text);
    EXPECT_EQ(Rows(), ("NAKİT|0|25.00000000|0|0|" + Key).toStdString());
    EXPECT_EQ(frm->focusWidget(), frm->TahsilatTipi);
    EXPECT_EQ(frm->Tutar->Text(), QString());
}

} // namespace
