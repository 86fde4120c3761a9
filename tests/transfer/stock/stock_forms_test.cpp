// The stock transfer screens: the newer screen's two target edits and its options, and the older screens,
// which one after the other leave the same rows as the newer one.
#include "transfer/stock/older_serial_form.h"
#include "transfer/stock/older_stock_form.h"
#include "transfer/stock/stock_fixture.h"
#include "transfer/stock/stock_movement_form.h"

#include "core/messages.h"
#include "family/bridge_library.h"
#include "forms/buttons.h"
#include "platform/text_format.h"
#include "platform/ui/handler_guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

namespace {

using namespace transfer::stock;
using transfer_test::Lines;
using transfer_test::StockFixture;

// Drives the real screens with mouse and keyboard events against the fixture's two companies. Each
// test starts with HEDEF stored as ORNEK's target and with stock T-A, which has four movements in
// 2024 and one in 2025. Dialogs are collected and answered with Yes unless a test installs another
// answerer.
class StockForms : public StockFixture {
protected:
    void SetUp() override
    {
        // The base class must come first: it empties the history that the cards and movements
        // below are written into.
        StockFixture::SetUp();
        family::SetDialogAnswerer([this](const QString& text, int) {
            dialogs << text;
            return core::AnswerYes;
        });
        Exec(QStringLiteral("VORELK"),
             QStringLiteral("UPDATE SIRKETLER30 SET PZVSIRKET = 'HEDEF', PZVYIL = 2024 WHERE SIRKET = 'ORNEK'"));
        // At the end of 2024 the entries of 10, 10 and 5 less the exit of 15 leave 10 pieces; the
        // exit of 3 January 2025 falls after the base date.
        Card(QStringLiteral("T-A"));
        Movement(QStringLiteral("T-A"), QStringLiteral("20240110"), QStringLiteral("G"), 10, 5);
        Movement(QStringLiteral("T-A"), QStringLiteral("20240210"), QStringLiteral("G"), 10, 7);
        Movement(QStringLiteral("T-A"), QStringLiteral("20240310"), QStringLiteral("C"), 15, 0);
        Movement(QStringLiteral("T-A"), QStringLiteral("20240410"), QStringLiteral("G"), 5, 9);
        Movement(QStringLiteral("T-A"), QStringLiteral("20250103"), QStringLiteral("C"), 1, 9);
    }
    void TearDown() override
    {
        // The screen goes while the session and the companies are still there. A form already
        // deleted by the test leaves the pointer null, and deleting null does nothing.
        delete form.data();
        // The answerer holds this fixture, so it must be gone before the fixture is.
        family::SetDialogAnswerer(nullptr);
        StockFixture::TearDown();
    }
    template <typename Form>
    Form* Open(int program)
    {
        auto* opened = forms::TBasisVrnForm::Create<Form>(nullptr, 24, program);
        form = opened;
        opened->show();
        QApplication::setActiveWindow(opened);
        // Focus changes take effect only in an active window, and the tests rely on them when they
        // type into edits and leave them.
        EXPECT_TRUE(QTest::qWaitForWindowActive(opened));
        opened->template findChild<QTabWidget*>(QStringLiteral("pcPzvSorgu"))->setCurrentIndex(1);
        return opened;
    }
    QWidget* Child(const char* name) { return form->findChild<QWidget*>(QLatin1String(name)); }
    void ClickOk() { QTest::mouseClick(Child("OkBtn"), Qt::LeftButton); }
    QString Info() { return form->findChild<QPlainTextEdit*>(QStringLiteral("Info"))->toPlainText(); }
    // Ordered by STHAR_HTUR, so the carried balance (A) stands before the movement taken over from
    // the new year (F).
    Lines Written()
    {
        return TargetRows(QStringLiteral("SELECT STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR, STHAR_NF FROM TBLSTHAR"
                                         " WHERE STOK_KODU = 'T-A' ORDER BY STHAR_HTUR"));
    }

    // Follows the screen opened last and turns null when that screen is deleted, so a test can
    // delete one and open the next.
    QPointer<QWidget> form;
    QStringList dialogs;
};

TEST_F(StockForms, BothTargetEditsShowTheAcceptedTargetAndTheRunWritesOnlyThere)
{
    auto* screen = Open<TFullStokPzv>(23);
    auto* typed = form->findChild<QLineEdit*>(QStringLiteral("nePzvSirket"));
    auto* baseEdit = form->findChild<QLineEdit*>(QStringLiteral("PalsoSirket"));
    ASSERT_TRUE(typed && baseEdit);
    EXPECT_EQ(typed->text(), QStringLiteral("HEDEF"));
    // Counted before the run, to show at the end that the source gained and lost no rows on
    // balance.
    const Lines source = SourceRows(QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR"));

    // A name typed as the target and the text that the Info box must then show.
    struct Case {
        const char* typed;
        QString info;
    };
    const Case cases[] = {{"ORNEK", core::MesajGetir(495, 24)},
                          {"YOKBOYLE", QStringLiteral("YOKBOYLE") + core::MesajGetir(128, 24)}};
    for (const auto& [text, info] : cases) {
        SCOPED_TRACE(text);
        // The name is entered with the first page open and confirmed from the second, so the
        // refusal has to hold across a page change and OK together.
        screen->findChild<QTabWidget*>(QStringLiteral("pcPzvSorgu"))->setCurrentIndex(0);
        typed->setFocus(Qt::MouseFocusReason);
        typed->setText(QString::fromLatin1(text));
        screen->findChild<QTabWidget*>(QStringLiteral("pcPzvSorgu"))->setCurrentIndex(1);
        ClickOk();
        EXPECT_EQ(Info(), info);
        // A refused name gives way to the accepted target in both edits; no question is asked and
        // no row written.
        EXPECT_EQ(typed->text(), QStringLiteral("HEDEF"));
        EXPECT_EQ(baseEdit->text(), QStringLiteral("HEDEF"));
        EXPECT_TRUE(dialogs.isEmpty());
        EXPECT_TRUE(Written().empty());
    }

    form->findChild<QComboBox*>(QStringLiteral("MalTur_Serisiz"))->setCurrentIndex(MalTur::Fifo);
    form->findChild<QWidget*>(QStringLiteral("OkBtn"))->setFocus();
    ClickOk();
    EXPECT_EQ(dialogs, QStringList{platform::Format(core::MesajGetir(390, 24), {QStringLiteral("HEDEF"), 2025})});
    // FIFO lets the exit of 15 use up the 10 at 5 and then 5 of the 10 at 7. What stays is 5 at 7
    // and 5 at 9, worth 80, so 10 pieces at 8. A moving average would give 7.5, so the price also
    // proves that the chosen method was used.
    EXPECT_EQ(Written(), (Lines{"G 10 A 8", "C 1 F 9"}));
    EXPECT_EQ(SourceRows(QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR")), source);
}

TEST_F(StockForms, TheFirstYearEndRefusesTheCurrentCompanyWithItsOwnMessage)
{
    // No target is stored yet: the company's first year-end.
    Exec(QStringLiteral("VORELK"), QStringLiteral("UPDATE SIRKETLER30 SET PZVSIRKET = NULL WHERE SIRKET = 'ORNEK'"));
    Open<TFullStokPzv>(23);
    auto* typed = form->findChild<QLineEdit*>(QStringLiteral("nePzvSirket"));
    ASSERT_TRUE(typed);
    EXPECT_TRUE(typed->text().isEmpty());
    typed->setFocus(Qt::MouseFocusReason);
    // Lower case on purpose of the check: "ornek" must be recognised as the current company ORNEK
    // just as the upper-case name is.
    QTest::keyClicks(typed, QStringLiteral("ornek"));
    ClickOk();
    EXPECT_EQ(Info(), core::MesajGetir(495, 24));
    // With no accepted target to return to, the refused name leaves the edit empty.
    EXPECT_TRUE(typed->text().isEmpty());
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(Written().empty());
}

// What a run leaves in the target, without generated keys and audit columns: movements, and serial rows and
// descriptions by the movement they hang on.
Lines Result(StockFixture& fixture, StockFixture::RowsOf rows)
{
    Lines all;
    // Each query sorts its rows, so two runs compare equal whatever order they inserted in. The
    // fixture's T-NEW rows are left out. The LEFT JOIN keeps a serial row that has no movement, so
    // a broken link shows up as a difference, while descriptions without a movement drop out.
    for (const char* sql :
         {"SELECT STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_TARIH, STHAR_NF, STHAR_HTUR, F_YEDEK5, BAGLANTI_NO,"
          " SUBE_KODU, DEPO_KODU FROM TBLSTHAR WHERE STOK_KODU <> 'T-NEW' ORDER BY 1, 2, 3, 4, 5, 6",
          "SELECT R.SERI_NO, R.GCKOD, R.MIKTAR, R.YEDEK4, R.YEDEK6, H.STOK_KODU, H.STHAR_GCMIK, H.STHAR_TARIH"
          " FROM TBLSERITRA R LEFT JOIN TBLSTHAR H ON H.INCKEYNO = R.STRA_INC ORDER BY 1, 2, 3, 6, 7, 8",
          "SELECT A.ACIKLAMA1, H.STOK_KODU, H.STHAR_TARIH FROM TBLSSATIRAC A JOIN TBLSTHAR H ON H.INCKEYNO = A.INCKEYNO"
          " ORDER BY 1"}) {
        const Lines part = rows(fixture, QLatin1String(sql));
        all.insert(all.end(), part.begin(), part.end());
        // The mark closes each part, even an empty one, so a row cannot pass from one part to the
        // next unnoticed.
        all.push_back("--");
    }
    return all;
}

TEST_F(StockForms, TheOlderScreensOneAfterTheOtherLeaveWhatTheNewerOneLeaves)
{
    Card(QStringLiteral("T-S"), QStringLiteral("E"), QStringLiteral("E"));
    // Two pieces come in as serials S1 and S2. S1 leaves in 2024 and S2 in January 2025, so only
    // S2 is in stock at the base date, and the description SOLD hangs on its later exit.
    const int in = Movement(QStringLiteral("T-S"), QStringLiteral("20240301"), QStringLiteral("G"), 2, 100);
    const int out = Movement(QStringLiteral("T-S"), QStringLiteral("20240401"), QStringLiteral("C"), 1, 150);
    const int later = Movement(QStringLiteral("T-S"), QStringLiteral("20250105"), QStringLiteral("C"), 1, 150);
    Source(QStringLiteral("INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, STOK_KODU, STRA_INC, TARIH, GCKOD, MIKTAR,"
                          " DEPOKOD, SUBE_KODU) VALUES ('A', 'S1', 'T-S', %1, '20240301', 'G', 1, 0, 0),"
                          " ('A', 'S2', 'T-S', %1, '20240301', 'G', 1, 0, 0),"
                          " ('A', 'S1', 'T-S', %2, '20240401', 'C', 1, 0, 0),"
                          " ('A', 'S2', 'T-S', %3, '20250105', 'C', 1, 0, 0)"
                          " INSERT INTO TBLSSATIRAC (INCKEYNO, ACIKLAMA1) VALUES (%3, 'SOLD')")
               .arg(in)
               .arg(out)
               .arg(later));
    session->OnayliVer().SetMajor(9);
    session->OnayliVer().SetMinor(0);
    session->OnayliVer().SetRelease(18);
    // TargetRows is protected and Result is a free function, so it reads through the public
    // TargetRowsOf. The lambda captures nothing, which lets it convert to the plain function
    // pointer RowsOf.
    const auto target = [](StockFixture& fixture, const QString& sql) { return fixture.TargetRowsOf(sql); };

    Open<TSerisizStokPzv>(4);
    form->findChild<QCheckBox*>(QStringLiteral("chbHarKontrol"))->setChecked(true);
    ClickOk();
    // Open overwrites the pointer, so the former screen must be deleted first or TearDown could no
    // longer reach it.
    delete form.data();
    Open<TSeriliStokPzv>(21);
    form->findChild<QCheckBox*>(QStringLiteral("chbHarKontrol"))->setChecked(true);
    ClickOk();
    // The restriction mixes stocks with and without serial tracking: the older serial screen asks.
    EXPECT_TRUE(dialogs.contains(core::MesajGetir(746, 24)));
    delete form.data();
    // Taken before the newer screen opens, because its run works on the same target.
    const Lines older = Result(*this, target);

    // The test does not empty the target between the runs, so rows added a second time would make
    // the two lists differ.
    Open<TFullStokPzv>(23);
    ClickOk();
    const Lines newer = Result(*this, target);
    EXPECT_EQ(older, newer);
    EXPECT_EQ(std::count(newer.begin(), newer.end(), "--"), 3);
    // Three of the lines are separators, so more than six means at least four real rows; two empty
    // results cannot pass as equal.
    EXPECT_GT(newer.size(), 6u);
}

TEST_F(StockForms, TheNewerScreenFollowsItsRules)
{
    // A target that lists carried delivery notes keeps the box checked and closed.
    TargetSql(QStringLiteral("INSERT INTO TBLIRSALIYE_PALSO (IRS_NO) VALUES ('I1')"));
    Open<TFullStokPzv>(23);
    auto* notes = form->findChild<QCheckBox*>(QStringLiteral("chbIrsaliyePalso"));
    EXPECT_TRUE(notes->isChecked());
    EXPECT_FALSE(notes->isEnabled());
    // On the process tab both negative-balance boxes are then checked and closed.
    auto* pages = form->findChild<QTabWidget*>(QStringLiteral("pcPzvSorgu"));
    // Open has already left the second page showing, and selecting the current page again signals
    // no change. Going to the first page and back makes the screen handle the page change.
    pages->setCurrentIndex(0);
    pages->setCurrentIndex(1);
    for (const char* name : {"chbEksiBakiyePalsoedilsin_Serisiz", "chbEksiBakiyePalsoedilsin_Serili"}) {
        auto* box = form->findChild<QCheckBox*>(QLatin1String(name));
        EXPECT_TRUE(box->isChecked()) << name;
        EXPECT_FALSE(box->isEnabled()) << name;
    }
    // An average costing hides the detailed rows but keeps their state.
    auto* method = form->findChild<QComboBox*>(QStringLiteral("MalTur_Serisiz"));
    auto* detail = form->findChild<QCheckBox*>(QStringLiteral("chbDetayli_Serisiz"));
    method->setCurrentIndex(MalTur::Fifo);
    // isHidden tells whether the box itself was hidden, whatever the state of its parents, which
    // isVisible would mix in.
    EXPECT_FALSE(detail->isHidden());
    detail->setChecked(true);
    method->setCurrentIndex(MalTur::WeightedAverage);
    EXPECT_TRUE(detail->isHidden());
    // The box was checked under FIFO, and the options still carry that after it is hidden.
    EXPECT_TRUE(static_cast<TFullStokPzv*>(form.data())->SerisizOptions().PalsoDetayli);
    // The separate mode closes the paired mode's boxes; leaving it keeps one movement per depot.
    auto* separate = form->findChild<QCheckBox*>(QStringLiteral("chbSeriStokAyri_Serili"));
    auto* entryOnly = form->findChild<QCheckBox*>(QStringLiteral("chbSadeceGirisSeri_Serili"));
    entryOnly->setChecked(true);
    // click() emits clicked as a user's click does; setChecked() would only emit toggled.
    separate->click();
    EXPECT_FALSE(entryOnly->isChecked());
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("pnlSeriliParam"))->isEnabled());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("SeriPzv_Serili"))->isEnabled());
    // The whole list is compared, so message 764 came exactly once and opening the screen brought
    // up no dialog.
    EXPECT_EQ(dialogs, QStringList{core::MesajGetir(764, 24)});
    separate->click();
    EXPECT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("chbTekStokHar_Serili"))->isChecked());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("pnlSeriliParam"))->isEnabled());
}

// A base date is typed whole and lies in the company's year before the transfer date; whatever is refused is
// refused with its reason and leaves OK's question unasked.
TEST_F(StockForms, TheBaseDateIsAWholeDateOfTheYearBeforeTheTransferDate)
{
    // Replaces the Yes from SetUp, so even an accepted date gets no further than OK's question.
    family::SetDialogAnswerer([this](const QString& text, int) {
        dialogs << text;
        return 7; // No: nothing runs
    });
    // What refuses the leaving of an edit is shown as an exception.
    struct Shown : platform::ui::ExceptionDisplay {
        // The same list that collects the dialogs, so a case finds its reason whichever of the two
        // ways it is told.
        QStringList* into;
        explicit Shown(QStringList* texts) : into(texts) {}
        void Show(const QString&, const QString& message) override { *into << message; }
    } shown(&dialogs);
    platform::ui::ExceptionDisplay* const previous = platform::ui::SetExceptionDisplay(&shown);
    Open<TFullStokPzv>(23);
    auto* base = form->findChild<QLineEdit*>(QStringLiteral("PzvBazTar_Serisiz"));
    auto* transfer = form->findChild<QLineEdit*>(QStringLiteral("PzvTar_Serisiz"));
    ASSERT_TRUE(base && transfer);
    EXPECT_EQ(base->text(), QStringLiteral("31.12.2024")) << "proposed from the company's year";
    EXPECT_EQ(transfer->text(), QStringLiteral("01.01.2025"));
    const QString question = platform::Format(core::MesajGetir(390, 24), {QStringLiteral("HEDEF"), 2025});
    // Digits are typed as ddmmyyyy. Letters count like an empty edit, while "0" and 31 February
    // are told as wrong dates. 1 January and 31 December 2024 are both accepted, so the year's
    // limits are inclusive; a day beyond either end is refused. The last two cases lie inside the
    // year but not before the transfer date, and an equal date is refused as well.
    const struct {
        const char* base;
        const char* transfer;
        // The reason OK gives, or the leaving of the edit; empty when OK goes on to its question.
        QString refusal;
    } cases[] = {
        {"abc", "01012025", core::MesajGetir(2578, 255)},
        {"", "01012025", core::MesajGetir(2578, 255)},
        {"0", "01012025", core::MesajGetir(2577, 255)},
        {"31022024", "01012025", core::MesajGetir(2577, 255)},
        {"31122024", "01012025", QString()},
        {"01012024", "01012025", QString()},
        {"01012025", "01012025",
         QStringLiteral("Palso baz tarihi 01.01.2025, şirketin yılının dışında: 01.01.2024 ile 31.12.2024 arasında "
                        "bir tarih girin.")},
        {"31122023", "01012025",
         QStringLiteral("Palso baz tarihi 31.12.2023, şirketin yılının dışında: 01.01.2024 ile 31.12.2024 arasında "
                        "bir tarih girin.")},
        {"20122024", "15122024",
         QStringLiteral("Palso baz tarihi (20.12.2024), Palso tarihinden (15.12.2024) önce olmalıdır.")},
        {"15122024", "15122024",
         QStringLiteral("Palso baz tarihi (15.12.2024), Palso tarihinden (15.12.2024) önce olmalıdır.")},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        // The transfer date goes first, so that the base date is the edit with the focus when OK
        // is clicked and is judged against the transfer date of its own case.
        for (auto [edit, typed] : {std::pair{transfer, c.transfer}, std::pair{base, c.base}}) {
            edit->setFocus();
            // The proposed date is removed first; for the case with no text the edit then stays
            // empty.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QLatin1String(typed));
        }
        ClickOk();
        // A refusal may arrive as a dialog, as a shown exception or in the Info box, so all three
        // are searched together.
        const QString told = dialogs.join(QLatin1Char('\n')) + QLatin1Char('\n') + Info();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(dialogs.contains(question)) << c.base << ": " << told.toStdString();
        } else {
            EXPECT_FALSE(dialogs.contains(question)) << c.base;
            EXPECT_TRUE(told.contains(c.refusal)) << c.base << ": " << told.toStdString();
            // After a refusal the cursor must stand in the base date, ready to be corrected.
            EXPECT_EQ(QApplication::focusWidget(), base) << c.base;
        }
        // Holds for the accepted dates too, since the question is answered with No.
        EXPECT_FALSE(static_cast<TFullStokPzv*>(form.data())->LastRunEnd()) << c.base;
        // A refused date is mended before the next case is typed.
        base->setText(QStringLiteral("31.12.2024"));
        transfer->setText(QStringLiteral("01.01.2025"));
        // Leaves the edit while it holds a valid date, so that the next case starts from outside
        // it.
        if (QApplication::focusWidget() == base)
            Child("MalTur_Serisiz")->setFocus();
    }
    // The display is a local object, while the screen lives on until TearDown, so the former one
    // must be back before the test returns.
    platform::ui::SetExceptionDisplay(previous);
}

} // namespace
