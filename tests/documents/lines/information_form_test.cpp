// The information form: what it keeps of an item, when it opens and what it shows.
#include "documents/lines/information_form.h"
#include "transfer/company_fixture.h"

#include "data/query.h"
#include "forms/vrn_form.h"
#include "platform/exceptions.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

using documents::THataForm;
using documents::THataTip;

// Exercises the form in two ways: items added with Ekle or EkleOK are read back through Hatalar,
// and Kontrol is called to see whether the window opens. Since Kontrol does not return while the
// window is open, anything about the visible form has to be read from inside its event loop, which
// WhenShown arranges.
class InformationForm : public transfer_test::CompanyFixture {};

// Runs Step once the form has opened, then closes it as the user does; nothing when it never opened.
void WhenShown(THataForm& form, std::function<void()> Step)
{
    // The timer fires once an event loop runs, so this must be queued before Kontrol is called.
    // Passing the form as context drops the call if the form is destroyed first.
    QTimer::singleShot(0, &form, [&form, Step] {
        if (!form.isVisible())
            return;
        Step();
        // The click ends the form's loop and lets Kontrol return; without it the test would hang.
        form.TamamBtn->click();
    });
}

TEST_F(InformationForm, KeepsTextsAsTheUserReadsThem)
{
    THataForm form;
    form.Ekle(false, 0, 0, THataTip::htBilgi, QStringLiteral("Kayıt yazıldı"));
    form.Ekle(false, 0, 0, THataTip::htIkaz, QStringLiteral("Kayıt yazılamadı"));
    form.Ekle(false, 0, 0, THataTip::htAcik, QString());
    // These 250 characters exceed the limit of 200 that the last check shows.
    form.Ekle(false, 0, 0, THataTip::htBilgi, QString(250, QLatin1Char('x')));
    ASSERT_EQ(form.Hatalar().size(), 4u);
    // Information gets a closing full stop, while the warning below is stored as it was given.
    EXPECT_EQ(form.Hatalar()[0].Aciklama, QStringLiteral("Kayıt yazıldı."));
    EXPECT_EQ(form.Hatalar()[1].Aciklama, QStringLiteral("Kayıt yazılamadı"));
    EXPECT_EQ(form.Hatalar()[2].Aciklama, QStringLiteral("(X)"));
    // Cut by characters, with no room left for the full stop.
    EXPECT_EQ(form.Hatalar()[3].Aciklama, QString(200, QLatin1Char('x')));
}

TEST_F(InformationForm, OpensOnTheFirstWarningAndEmptiesWhenClosed)
{
    THataForm form;
    form.Ekle(false, 0, 0, THataTip::htBilgi, QStringLiteral("Bir"));
    // The first code is 5 and the second 0, and a label is shown just for a code that is not 0.
    form.Ekle(false, 5, 0, THataTip::htIkaz, QStringLiteral("İki"));
    form.Ekle(false, 0, 0, THataTip::htBilgi, QStringLiteral("Üç"));
    QString position, text;
    // Each flag starts as the opposite of what is expected, so the test fails if the step never
    // runs.
    bool codeShown = false, secondCodeShown = true, back = false, next = false;
    WhenShown(form, [&] {
        position = form.HataNo_L->text();
        text = form.AciklamaL->text();
        codeShown = form.HataKod1->isVisible();
        secondCodeShown = form.hatakod2->isVisible();
        back = form.GeriBtn->isEnabled();
        next = form.IleriBtn->isEnabled();
    });
    EXPECT_TRUE(form.Kontrol());
    // The warning is the second of three items, so there is one to go back to and one to go
    // forward to.
    EXPECT_EQ(position, QStringLiteral("2 / 3"));
    EXPECT_EQ(text, QStringLiteral("İki"));
    EXPECT_TRUE(codeShown);
    EXPECT_FALSE(secondCodeShown);
    EXPECT_TRUE(back);
    EXPECT_TRUE(next);
    EXPECT_TRUE(form.Hatalar().empty());
}

TEST_F(InformationForm, InformationAloneIsDroppedSilently)
{
    THataForm form;
    // With no items there is nothing to show, and the answer is false.
    EXPECT_FALSE(form.Kontrol());
    for (const char* text : {"Bir", "İki", "Üç"})
        form.Ekle(false, 0, 0, THataTip::htBilgi, QString::fromUtf8(text));
    bool shown = false;
    WhenShown(form, [&] { shown = true; });
    EXPECT_FALSE(form.Kontrol());
    // Kontrol returned without running a loop, so the timer is still waiting. Processing events
    // lets it fire and find the form hidden; otherwise the next check would pass without testing
    // anything.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(form.Hatalar().empty());
}

TEST_F(InformationForm, AFailedStatementBecomesOneWarning)
{
    data::TXQuery query;
    // The exception leaves the error in the query, where EkleOK picks it up afterwards.
    EXPECT_THROW(query.RecSQL(QStringLiteral("SELECT NOCOLUMN FROM TBLSTSABIT")), platform::Exception);
    ASSERT_FALSE(query.LastErr().ErrMes.isEmpty());

    THataForm form;
    // EkleOK hands back the flag it was given. On failure without a message of its own, it builds
    // the warning from the query's error and statement.
    EXPECT_FALSE(form.EkleOK(false, &query, QString(), QString()));
    ASSERT_EQ(form.Hatalar().size(), 1u);
    EXPECT_EQ(form.Hatalar()[0].HataTip, THataTip::htIkaz);
    EXPECT_TRUE(form.Hatalar()[0].Aciklama.startsWith(QStringLiteral("NATIVE: \r\n")));
    EXPECT_TRUE(form.Hatalar()[0].Aciklama.contains(QStringLiteral("STATEMENT:\r\nSELECT NOCOLUMN")));

    // The query still holds its old error, but with true the success text is added as information,
    // hence the full stop.
    EXPECT_TRUE(form.EkleOK(true, &query, QStringLiteral("Tamam"), QStringLiteral("Olmadı")));
    EXPECT_EQ(form.Hatalar().back().Aciklama, QStringLiteral("Tamam."));
}

// Stands for a form that is importing data; it exists to own the information form and carry the
// import flag.
class ImportingForm : public forms::TVrnForm {};

TEST_F(InformationForm, NeverOpensDuringADataImport)
{
    auto* owner = forms::TBasisVrnForm::Create<ImportingForm>(nullptr, 1, 1);
    owner->SetImportDataFlag(true);
    // The form learns of the import through its owner, and it is allocated with new because the
    // owner releases it.
    auto* form = new THataForm(owner);
    form->Ekle(false, 0, 0, THataTip::htIkaz, QStringLiteral("Uyarı"));
    bool shown = false;
    WhenShown(*form, [&] { shown = true; });
    // True still reports that there was a warning, although no window opened to show it.
    EXPECT_TRUE(form->Kontrol());
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    // It keeps collecting.
    EXPECT_EQ(form->Hatalar().size(), 1u);
    // This releases the information form too, so neither pointer may be used afterwards.
    delete owner;
}

} // namespace
