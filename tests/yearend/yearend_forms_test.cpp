// The three year-end windows: what OK does with the controls as a user leaves them.
#include "support/family_fakes.h"
#include "transfer/company_fixture.h"
#include "yearend/closing_voucher_form.h"
#include "yearend/new_year_form.h"
#include "yearend/opening_voucher_form.h"

#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "data/query_cache.h"
#include "erp/data_shortcuts.h"
#include "family/bridge_library.h"
#include "forms/buttons.h"
#include "forms/vrn_edit.h"
#include "transfer/base/view_kisit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

using namespace yearend;

// The windows run for real against the fixture's companies: a test opens a form by program number,
// fills its edits, presses OK, then reads LastRunEnd and the tables. SetUp and TearDown extend the
// CompanyFixture versions, so both base calls must stay.
class YearEndForms : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        session->OnayliVer().SetMajor(9);
        session->OnayliVer().SetMinor(0);
        session->OnayliVer().SetRelease(25);
        // Confirmations are answered Yes so that a run never waits for a person. Each text is kept
        // in questions, which lets a test prove that nothing was asked.
        family::SetDialogAnswerer([this](const QString& text, int) {
            questions << text;
            return core::AnswerYes;
        });
    }
    void TearDown() override
    {
        // The answerer captures this, so it has to go before the fixture object does.
        family::SetDialogAnswerer(nullptr);
        CompanyFixture::TearDown();
    }
    // The caller owns the form and deletes it. Module 24 is fixed here; only the program number
    // varies.
    template <typename Form>
    Form* Open(int program)
    {
        auto* form = forms::TBasisVrnForm::Create<Form>(nullptr, 24, program);
        form->show();
        QApplication::setActiveWindow(form);
        // Qt moves keyboard focus only within an active window, and the tests rely on edits
        // gaining and losing focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        form->template findChild<QTabWidget*>(QStringLiteral("pcPzvSorgu"))->setCurrentIndex(1);
        return form;
    }
    template <typename Control>
    Control* Find(QWidget* form, const char* name)
    {
        auto* control = form->findChild<Control*>(QLatin1String(name));
        EXPECT_TRUE(control) << name;
        return control;
    }
    // The click is delivered before this returns, and the tests read the outcome on the very next
    // line.
    static void Ok(QWidget* form)
    {
        QTest::mouseClick(form->findChild<forms::TVrnBitButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
    }
    QStringList questions;
};

TEST_F(YearEndForms, TheClosingAndOpeningWindowsWriteTheVouchers)
{
    // One balanced voucher in month 2: 150.25 on side '1' for 100-99 and 150.25 on side '2' for
    // 320-99. The old vouchers are deleted first so the counts and sums below come from these two
    // lines alone.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS; DELETE FROM TBLMUHFISEK;
        INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('100-99', 'Kasa', 'M'), ('320-99', 'Satıcılar', 'M');
        INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU) VALUES
            (2, '000000000000001', 1, '100-99', '2024-02-01', '1', 150.25, 0),
            (2, '000000000000001', 2, '320-99', '2024-02-01', '2', 150.25, 0))"));
    // This row ties ORNEK to HEDEF, the company where the opening voucher is looked for below.
    Exec(QStringLiteral("VORELK"), QStringLiteral("UPDATE SIRKETLER30 SET PZVSIRKET = 'HEDEF', PZVYIL = 2024 WHERE "
                                                  "SIRKET = 'ORNEK'"));
    auto* closing = Open<TMuhPzvKFrm>(6);
    Ok(closing);
    EXPECT_EQ(closing->LastRunEnd(), transfer::RunEnd::Finished) << closing->ErrorText().toStdString();
    // Two accounts carry a balance, so closing gives two lines. The seeded lines sit in month 2
    // and do not count.
    EXPECT_EQ(Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLMUHFIS WHERE AY_KODU = 12")),
              QStringLiteral("2"));
    delete closing;

    auto* opening = Open<TMuhPzvAFrm>(7);
    auto* kapAy = Find<QLineEdit>(opening, "KapAy");
    // The month needs focus before its text is set, because moving on to KapFisNo must make it
    // lose focus. Only after that is the voucher number expected to be filled in.
    kapAy->setFocus();
    kapAy->setText(QStringLiteral("12"));
    Find<QLineEdit>(opening, "KapFisNo")->setFocus();
    EXPECT_EQ(Find<QLineEdit>(opening, "KapFisNo")->text(), QStringLiteral("000000000000001"));
    Ok(opening);
    EXPECT_EQ(opening->LastRunEnd(), transfer::RunEnd::Finished) << opening->ErrorText().toStdString();
    // Only side '1' is summed: 100-99 gives 150.25 and the 320-99 line adds 0. Adding both sides
    // would give 300.50.
    EXPECT_EQ(Value(QStringLiteral("HEDEF"), QStringLiteral("SELECT SUM(CASE WHEN BA = '1' THEN TUTAR ELSE 0 END) FROM "
                                                            "TBLMUHFIS WHERE FISNO = '000000000000001'")),
              QStringLiteral("150.25000000"));
    delete opening;
}

TEST_F(YearEndForms, TheNewYearWindowRefusesAYearThatIsNoNumberAndCopiesWithOne)
{
    auto* form = Open<THazirlikFrm>(1);
    auto* pzvSir = Find<QLineEdit>(form, "PzvSir");
    auto* yil = Find<QLineEdit>(form, "Yil");
    pzvSir->setText(QStringLiteral("YENI"));
    yil->setText(QStringLiteral("20x4"));
    Ok(form);
    // No run has ended yet, so LastRunEnd is still empty. This must be checked before the good run
    // on the same form sets it.
    EXPECT_FALSE(form->LastRunEnd());
    // The year is refused before any confirmation is put to the user.
    EXPECT_TRUE(questions.isEmpty());
    yil->setText(QStringLiteral("2024"));
    Ok(form);
    EXPECT_EQ(form->LastRunEnd(), transfer::RunEnd::Finished) << form->ErrorText().toStdString();
    // The year typed is the one being left: 2024 gives the new company 2025.
    EXPECT_EQ(
        Value(QStringLiteral("VORELK"), QStringLiteral("SELECT SIRKETYILI FROM SIRKETLER30 WHERE SIRKET = 'YENI'")),
        QStringLiteral("2025"));
    // Same-company mode puts the current company in the name edit and opens the backup edit.
    Find<QCheckBox>(form, "cbPalsoSonrasiAyniSirket")->setChecked(true);
    EXPECT_EQ(pzvSir->text(), QStringLiteral("ORNEK"));
    EXPECT_FALSE(pzvSir->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(form, "edtYedekSir")->isEnabled());
    delete form;
}

TEST_F(YearEndForms, CopyCloseAndOpenCarryEveryBalanceIntoTheNewYearToTheCent)
{
    // Side '1' counts as plus and the other as minus. Accounts that net to zero drop out, so a
    // fully closed company gives empty text, and the fixed order makes two companies comparable as
    // text.
    const QString balances = QStringLiteral(
        "SELECT HES_KOD, SUM(CASE WHEN BA = '1' THEN TUTAR ELSE -TUTAR END) FROM TBLMUHFIS GROUP BY HES_KOD "
        "HAVING SUM(CASE WHEN BA = '1' THEN TUTAR ELSE -TUTAR END) <> 0 ORDER BY HES_KOD");
    const std::string before = Text(QStringLiteral("ORNEK"), balances);
    // With no balances to start from, the comparisons below would pass without proving anything.
    ASSERT_FALSE(before.empty());

    // As the command line would: each window with its defaults, only the new company, the year and the month.
    auto* copy = Open<THazirlikFrm>(1);
    Find<QLineEdit>(copy, "PzvSir")->setText(QStringLiteral("YENI"));
    Find<QLineEdit>(copy, "Yil")->setText(QStringLiteral("2024"));
    Ok(copy);
    // Later steps build on this run, so a failure stops the test here.
    ASSERT_EQ(copy->LastRunEnd(), transfer::RunEnd::Finished) << copy->ErrorText().toStdString();
    delete copy;
    // The copy brings no balances along, so whatever YENI holds at the end came from the opening
    // voucher.
    EXPECT_EQ(Text(QStringLiteral("YENI"), balances), "");

    auto* closing = Open<TMuhPzvKFrm>(6);
    Ok(closing);
    ASSERT_EQ(closing->LastRunEnd(), transfer::RunEnd::Finished) << closing->ErrorText().toStdString();
    delete closing;
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), balances), "");

    auto* opening = Open<TMuhPzvAFrm>(7);
    auto* kapAy = Find<QLineEdit>(opening, "KapAy");
    kapAy->setFocus();
    kapAy->setText(QStringLiteral("12"));
    Find<QLineEdit>(opening, "IlkFisNo")->setFocus();
    Ok(opening);
    ASSERT_EQ(opening->LastRunEnd(), transfer::RunEnd::Finished) << opening->ErrorText().toStdString();
    delete opening;
    EXPECT_EQ(Text(QStringLiteral("YENI"), balances), before);
    // DISTINCT folds the voucher headers into one row only if all share month 1 and type A; one
    // stray header would add a second row.
    EXPECT_EQ(Text(QStringLiteral("YENI"), QStringLiteral("SELECT DISTINCT AY_KODU, FISTIP FROM TBLMUHMAS")), "1|A");
}

} // namespace

namespace {

// The account restriction's guide lists the chart of accounts under its code and name titles, and takes the code
// of the account chosen.
TEST_F(YearEndForms, TheClosingWindowsAccountGuideShowsCodeAndNameTitles)
{
    // Declared before the library because the handler writes to it by reference and must not
    // outlive it.
    core::LookupRequest asked;
    platform::Library lookups(core::ZubraDBLibrary);
    lookups.Add(core::RCallEntry, [&asked](const core::LookupRequest& request, QString& answer, core::DataGlobalRef) {
        asked = request;
        answer = QStringLiteral("320-99;Satıcılar");
    });
    const testing_support::ScopedLibrary scoped{std::move(lookups), core::HelperSlot::ZubraDB};

    auto* closing = Open<TMuhPzvKFrm>(6);
    auto* view = Find<transfer::TViewKisit>(closing, "vwkMuhPzvK");
    QString value;
    // The guide event is raised directly, so value receives what a user's choice would put in the
    // field.
    view->OnNeedGuide(view, QStringLiteral("Hesap_Kodu"), QString(), core::TFieldType::ftString, value);
    delete closing;

    // The answer was "320-99;Satıcılar"; only the part before the semicolon is kept.
    EXPECT_EQ(value, QStringLiteral("320-99"));
    EXPECT_EQ(asked.tableName, QStringLiteral("MUPLAN"));
    EXPECT_EQ(asked.key.title, QStringLiteral("Hesap Kodu"));
    EXPECT_EQ(asked.columns[0].title, QStringLiteral("Hesap Adı"));
}

} // namespace

namespace {

// An amount edit takes the user's amount decimals for its own window's program from the company's table, and the
// running program's when its window names none.
TEST_F(YearEndForms, AnAmountEditTakesTheUsersDecimalsForItsWindowsProgram)
{
    // The first row is the general one with 1 decimal, the second is for module 24, program 6 with
    // 3.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        DELETE FROM TBLKULLANONDALIK;
        INSERT INTO TBLKULLANONDALIK (KULLANICI_NO, MODUL_NO, PROGRAM_NO, TUTAR) VALUES (-1, -1, -1, 1), (-1, 24, 6, 3))"));
    // Program 1 has no row of its own, so an edit relying on the running program gets the general
    // 1.
    session->SetVorelk_Modul(24);
    session->SetVorelk_Program(1);
    const auto decimalsIn = [](QWidget* window) {
        // The parent window decides which program applies, and it also owns the edit. Loaded comes
        // after the type settings, and the decimals are read last.
        auto* edit = new forms::TVrnEdit(window);
        edit->SetTypeOfField(forms::TTypeOfField::taDouble);
        edit->SetQJDType(core::TQJDType::ndstTutar);
        edit->Loaded();
        return edit->Decimal();
    };
    QWidget plain;
    EXPECT_EQ(decimalsIn(&plain), 1);
    auto* closing = Open<TMuhPzvKFrm>(6);
    EXPECT_EQ(decimalsIn(closing), 3);
    delete closing;
}

} // namespace
