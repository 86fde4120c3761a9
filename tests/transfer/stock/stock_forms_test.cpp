// The stock transfer screens: the newer screen's two target edits and its options, and the older screens,
// which one after the other leave the same rows as the newer one.
#include "transfer/stock/stock_fixture.h"
#include "transfer/stock/stock_movement_form.h"

#include "core/messages.h"
#include "family/bridge_library.h"
#include "forms/buttons.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

namespace {

using namespace transfer::stock;
using transfer_test::Lines;
using transfer_test::StockFixture;

class StockForms : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        family::SetDialogAnswerer([this](const QString& text, int) {
            dialogs << text;
            return core::AnswerYes;
        });
        Exec(QStringLiteral("VORELK"),
             QStringLiteral("UPDATE SIRKETLER30 SET PZVSIRKET = 'HEDEF', PZVYIL = 2024 WHERE SIRKET = 'ORNEK'"));
        Card(QStringLiteral("T-A"));
        Movement(QStringLiteral("T-A"), QStringLiteral("20240110"), QStringLiteral("G"), 10, 5);
        Movement(QStringLiteral("T-A"), QStringLiteral("20240210"), QStringLiteral("G"), 10, 7);
        Movement(QStringLiteral("T-A"), QStringLiteral("20240310"), QStringLiteral("C"), 15, 0);
        Movement(QStringLiteral("T-A"), QStringLiteral("20240410"), QStringLiteral("G"), 5, 9);
        Movement(QStringLiteral("T-A"), QStringLiteral("20250103"), QStringLiteral("C"), 1, 9);
    }
    void TearDown() override
    {
        delete form.data();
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
        EXPECT_TRUE(QTest::qWaitForWindowActive(opened));
        opened->template findChild<QTabWidget*>(QStringLiteral("pcPzvSorgu"))->setCurrentIndex(1);
        return opened;
    }
    QWidget* Child(const char* name) { return form->findChild<QWidget*>(QLatin1String(name)); }
    void ClickOk() { QTest::mouseClick(Child("OkBtn"), Qt::LeftButton); }
    QString Info() { return form->findChild<QPlainTextEdit*>(QStringLiteral("Info"))->toPlainText(); }
    Lines Written()
    {
        return TargetRows(QStringLiteral("SELECT STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR, STHAR_NF FROM TBLSTHAR"
                                         " WHERE STOK_KODU = 'T-A' ORDER BY STHAR_HTUR"));
    }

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
    const Lines source = SourceRows(QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR"));

    struct Case {
        const char* typed;
        QString info;
    };
    const Case cases[] = {{"ORNEK", core::MesajGetir(495, 24)},
                          {"YOKBOYLE", QStringLiteral("YOKBOYLE") + core::MesajGetir(128, 24)}};
    for (const auto& [text, info] : cases) {
        SCOPED_TRACE(text);
        screen->findChild<QTabWidget*>(QStringLiteral("pcPzvSorgu"))->setCurrentIndex(0);
        typed->setFocus(Qt::MouseFocusReason);
        typed->setText(QString::fromLatin1(text));
        screen->findChild<QTabWidget*>(QStringLiteral("pcPzvSorgu"))->setCurrentIndex(1);
        ClickOk();
        EXPECT_EQ(Info(), info);
        EXPECT_EQ(typed->text(), QStringLiteral("HEDEF"));
        EXPECT_EQ(baseEdit->text(), QStringLiteral("HEDEF"));
        EXPECT_TRUE(dialogs.isEmpty());
        EXPECT_TRUE(Written().empty());
    }

    form->findChild<QComboBox*>(QStringLiteral("MalTur_Serisiz"))->setCurrentIndex(MalTur::Fifo);
    form->findChild<QWidget*>(QStringLiteral("OkBtn"))->setFocus();
    ClickOk();
    EXPECT_EQ(dialogs, QStringList{core::MesajGetir(390, 24)});
    EXPECT_EQ(Written(), (Lines{"G 10 A 8", "C 1 F 9"}));
    EXPECT_EQ(SourceRows(QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR")), source);
}

} // namespace
