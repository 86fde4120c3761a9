// What a difference list's window gives a user and an outside reader: its amounts as the user's settings show
// them, its log entries, the files that Save as writes and the pages that Print gives.
#include "yearend/difference_fixture.h"
#include "yearend/difference_list_forms.h"

#include "core/messages.h"
#include "family/bridge_library.h"
#include "forms/buttons.h"
#include "forms/vrn_form.h"
#include "reports/list_report.h"
#include "reports/report_thread.h"
#include "reports/sheet/cell_text.h"
#include "reports/sheet/sheet_files.h"
#include "reports/sheet/workbook.h"
#include "support/qt_printers.h"
#include "support/save_dialog.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

namespace {

using namespace yearend_test;
using reports::TRaporForm;

// The customer list's window caption, which its log entries and its printed file carry.
QString Caption()
{
    return core::MesajGetir({core::Module::Palso, 597});
}

// An outside program's output and exit code; -1 when it could not be started.
struct Outside {
    int code = -1;
    QString out;
    QString err;
};

Outside RunOutside(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Outside result;
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        return result;
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

class DifferenceOutput : public DifferenceCompany {
protected:
    void SetUp() override
    {
        DifferenceCompany::SetUp();
        family::SetDialogAnswerer([](const QString&, int) { return core::AnswerYes; });
        // The user's own settings: two decimals for amounts, zeros shown; report runs and prints are logged.
        Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLKULLANONDALIK SET TUTAR = 2, ONDALIKTIPI = 0"));
        session->SetLog_Tutulacak(QLatin1Char('E'));
        session->SetRapLogYazilsin(true);
        // The printer: without one on the system a print goes to a PDF file in the documents folder.
        QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(documents.Path()).toUtf8());
    }
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TRaporForm*>(widget))
                widget->close();
        QTRY_VERIFY_WITH_TIMEOUT(reports::TRaporThread::RunningCount() == 0, 10000);
        family::SetDialogAnswerer(nullptr);
        CompanyFixture::TearDown();
    }

    // Runs the customer list on the compared company as a user does and gives its finished window.
    TRaporForm* RunCustomerList()
    {
        form.reset(yearend::OpenCustomerDifferenceList(nullptr, 15));
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->findChild<QLineEdit*>(QStringLiteral("PalsoSirket"))->setText(Target);
        QSet<QWidget*> before;
        for (QWidget* widget : QApplication::topLevelWidgets())
            before.insert(widget);
        QTest::mouseClick(form->findChild<forms::TVrnBitButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
        TRaporForm* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* list = qobject_cast<TRaporForm*>(widget); list && !before.contains(widget))
                window = list;
        if (!window)
            return nullptr;
        const auto done = [window] { return window->Finished() && !reports::TRaporThread::FindRaporThread(window); };
        EXPECT_TRUE(QTest::qWaitFor(done, 20000));
        return window;
    }
    int LogEntries(const QString& key)
    {
        return Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLVORELKLOG WHERE ANAHTAR = '%1' "
                                                             "AND LOGDATA LIKE '%%2%'")
                                                  .arg(key, Caption()))
            .toInt();
    }
    // Customer C1 owes 1,234.50 where the ledger shows 1,134.50.
    void PlantTheDifference()
    {
        Exec(Target, QStringLiteral("UPDATE TBLCAHAR SET BORC = 1234.5 WHERE B_YEDEK1 = 1;"
                                    "UPDATE TBLMUHFIS SET TUTAR = 1134.5 WHERE HES_KOD = '120-01'"));
    }

    testing_support::TempFolder documents;
    std::unique_ptr<QWidget> form;
};

TEST_F(DifferenceOutput, TheListShowsAmountsByTheUsersSettingsLogsOnceAndEndsWithItsTime)
{
    PlantTheDifference();
    TRaporForm* window = RunCustomerList();
    ASSERT_TRUE(window);
    reports::IRaporBook& book = window->RaporBook();
    // The heading row is red and bold, to its last column.
    EXPECT_EQ(BoldAndColour(book, 1, 12), std::pair(true, reports::TColor{0x0000FF}));
    // Amounts with the user's two decimals and the Turkish separators, zeros too; the group stays a plain number.
    const std::pair<int, const char*> shown[] = {
        {5, "1.234,50"}, {6, "0,00"}, {8, "1.134,50"}, {11, "100,00"}, {12, "0"}};
    for (const auto& [col, text] : shown)
        EXPECT_EQ(book.GetFormatedTextRC(2, col), QLatin1String(text)) << col;
    EXPECT_EQ(book.GetFormatedTextRC(3, 11), QStringLiteral("100,00"));
    const QString status = window->findChild<QStatusBar*>(QStringLiteral("RaporStatus"))->currentMessage();
    const QString elapsed = core::MesajGetir(reports::RaporMessage::Elapsed) + QStringLiteral("  -  ") +
                            core::MesajGetir(reports::RaporMessage::ElapsedTime) + QLatin1Char(' ');
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1\\d\\d:\\d\\d:\\d\\d$").arg(QRegularExpression::escape(elapsed)))
                    .match(status)
                    .hasMatch())
        << status.toStdString();
    EXPECT_EQ(LogEntries(QStringLiteral("RAPOR")), 1);
    EXPECT_EQ(LogEntries(QStringLiteral("RAPOR-YAZICI")), 0);

    // A user who has trailing zeros hidden sees them hidden.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLKULLANONDALIK SET ONDALIKTIPI = 1"));
    TRaporForm* cut = RunCustomerList();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->RaporBook().GetFormatedTextRC(2, 5), QStringLiteral("1.234,5"));
    EXPECT_EQ(cut->RaporBook().GetFormatedTextRC(2, 11), QStringLiteral("100"));
    EXPECT_EQ(LogEntries(QStringLiteral("RAPOR")), 2);
}

TEST_F(DifferenceOutput, SaveAsWritesEachKindThatAnOutsideReaderTakesAsShown)
{
    PlantTheDifference();
    TRaporForm* window = RunCustomerList();
    ASSERT_TRUE(window);
    const testing_support::TempFolder folder;
    const QString python = QStringLiteral("/usr/bin/python3");
    // The row of the difference as each reader gives it; the .vts is our own and read back by us.
    const struct {
        const char* filter;
        const char* extension;
        QString program;
        QStringList arguments;
        const char* expected;
    } kinds[] = {
        {"(*.txt)",
         ".txt",
         python,
         {QStringLiteral("-c"), QStringLiteral("import csv, sys\n"
                                               "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8', "
                                               "newline=''), delimiter='\\t'))\n"
                                               "print('|'.join(rows[1][4:12]))")},
         "1.234,50|0,00|1.234,50|1.134,50|0,00|1.134,50|100,00|0"},
        // Our workbook is of the current format, and offered under that format's name.
        {"(*.xlsx)",
         ".xlsx",
         python,
         {QStringLiteral("-c"), QStringLiteral("import openpyxl, sys\n"
                                               "sheet = openpyxl.load_workbook(open(sys.argv[1], 'rb')).active\n"
                                               "print(sheet['E2'].value, sheet['E2'].number_format, sheet['K2'].value,"
                                               " sheet['A1'].font.b, sheet.print_title_rows)")},
         "1234.5 #,##0.00 100 True $1:$1"},
        {"(*.html)",
         ".html",
         QStringLiteral("xmllint"),
         {QStringLiteral("--html"), QStringLiteral("--xpath"), QStringLiteral("string(//tr[2]/td[5])")},
         "1.234,50"},
        {"(*.vts)", ".vts", QString(), {}, "1.234,50"},
    };
    for (const auto& kind : kinds) {
        const QString base = folder.File(QStringLiteral("liste"));
        // Save as, with the kind chosen in the dialog and a name without extension.
        testing_support::AnswerSaveDialog(QLatin1String(kind.filter), base);
        window->FindAction(QStringLiteral("mnKaydet"))->trigger();
        const QString file = base + QLatin1String(kind.extension);
        ASSERT_TRUE(QFile::exists(file)) << kind.extension;
        if (kind.program.isEmpty()) {
            reports::sheet::Workbook read;
            reports::sheet::ReadVts(read, file);
            EXPECT_EQ(reports::sheet::DisplayText(read.Active(), 2, 5), QLatin1String(kind.expected));
            continue;
        }
        const Outside reader = RunOutside(kind.program, kind.arguments + QStringList{file});
        EXPECT_EQ(reader.code, 0) << kind.extension << ": " << reader.err.toStdString();
        EXPECT_EQ(reader.err, QString()) << kind.extension;
        EXPECT_EQ(reader.out.trimmed(), QLatin1String(kind.expected)) << kind.extension;
    }
}

TEST_F(DifferenceOutput, EachLanguageShowsSavesAndTotalsItsOwnNumbers)
{
    PlantTheDifference();
    const testing_support::TempFolder folder;
    // The row of the difference and the totals row under it, as the window shows them and as a saved text and PDF
    // give them: the separators of the session's language, and totals over 1,000 read back right.
    const struct {
        int language;
        const char* row;
        const char* totals;
    } languages[] = {
        {0, "1.234,50|0,00|1.234,50|1.134,50|0,00|1.134,50|100,00",
         "1.234,50|0,00|1.234,50|1.134,50|0,00|1.134,50|100,00"},
        {1, "1,234.50|0.00|1,234.50|1,134.50|0.00|1,134.50|100.00",
         "1,234.50|0.00|1,234.50|1,134.50|0.00|1,134.50|100.00"},
    };
    for (const auto& language : languages) {
        session->SetVorelk_Dil(static_cast<std::uint8_t>(language.language));
        TRaporForm* window = RunCustomerList();
        ASSERT_TRUE(window) << language.language;
        reports::IRaporBook& book = window->RaporBook();
        QStringList row, totals;
        for (int col = 5; col <= 11; ++col) {
            row << book.GetFormatedTextRC(2, col);
            totals << book.GetFormatedTextRC(3, col);
        }
        EXPECT_EQ(row.join(QLatin1Char('|')), QLatin1String(language.row)) << language.language;
        EXPECT_EQ(totals.join(QLatin1Char('|')), QLatin1String(language.totals)) << language.language;

        const QString base = folder.File(QStringLiteral("liste%1").arg(language.language));
        testing_support::AnswerSaveDialog(QStringLiteral("(*.txt)"), base);
        window->FindAction(QStringLiteral("mnKaydet"))->trigger();
        QFile text(base + QStringLiteral(".txt"));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << language.language;
        const QStringList lines = QString::fromUtf8(text.readAll()).split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[1].split(QLatin1Char('\t')).mid(4, 7).join(QLatin1Char('|')), QLatin1String(language.row));
        EXPECT_EQ(lines[2].split(QLatin1Char('\t')).mid(4, 7).join(QLatin1Char('|')), QLatin1String(language.totals));

        // A workbook keeps the numbers as numbers with their format, whatever the language.
        testing_support::AnswerSaveDialog(QStringLiteral("(*.xlsx)"), base);
        window->FindAction(QStringLiteral("mnKaydet"))->trigger();
        const Outside workbook =
            RunOutside(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import openpyxl, sys\n"
                                       "sheet = openpyxl.load_workbook(open(sys.argv[1], 'rb')).active\n"
                                       "print(sheet['E2'].value, sheet['E3'].value, sheet['E2'].number_format)"),
                        base + QStringLiteral(".xlsx")});
        EXPECT_EQ(workbook.out.trimmed(), QStringLiteral("1234.5 1234.5 #,##0.00")) << workbook.err.toStdString();

        testing_support::AnswerSaveDialog(QStringLiteral("(*.Pdf)"), base);
        window->FindAction(QStringLiteral("mnKaydet"))->trigger();
        const Outside pdf = RunOutside(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-layout"), base + QStringLiteral(".pdf"), QStringLiteral("-")});
        ASSERT_EQ(pdf.code, 0) << pdf.err.toStdString();
        EXPECT_TRUE(pdf.out.contains(QLatin1String(language.language == 0 ? "1.234,50" : "1,234.50")))
            << pdf.out.toStdString();
        EXPECT_FALSE(pdf.out.contains(QLatin1String(language.language == 0 ? "1,234.50" : "1.234,50")))
            << pdf.out.toStdString();
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(reports::TRaporThread::RunningCount() == 0, 10000);
    }
    session->SetVorelk_Dil(0);
}

TEST_F(DifferenceOutput, PrintGivesOneCopyWithTheHeadingOnEveryPageAndLogsIt)
{
    // 150 customers more, each owing what the ledger does not show: pages of rows.
    QString sql;
    for (int i = 100; i < 250; ++i)
        sql += QStringLiteral("INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('120-%1', 'Hesap %1', 'M');"
                              "INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, M_KOD) VALUES ('K%1', 'Cari %1', '120-%1');"
                              "INSERT INTO TBLCAHAR (CARI_KOD, BORC, ALACAK, SUBE_KODU, B_YEDEK1) "
                              "VALUES ('K%1', %1, 0, 0, 1);")
                   .arg(i);
    Exec(Target, sql);
    TRaporForm* window = RunCustomerList();
    ASSERT_TRUE(window);
    window->FindAction(QStringLiteral("mnYaz"))->trigger();
    // The file is named after the window, which names the list and the two companies.
    QString name = window->windowTitle();
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    const QString pdf = documents.File(name + QStringLiteral(".pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(LogEntries(QStringLiteral("RAPOR-YAZICI")), 1);
    EXPECT_EQ(LogEntries(QStringLiteral("RAPOR")), 1);

    const Outside info = RunOutside(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.out).captured(1).toInt();
    EXPECT_GE(pages, 2);
    QMap<QString, int> printed;
    for (int page = 1; page <= pages; ++page) {
        const QString number = QString::number(page);
        const Outside text =
            RunOutside(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                                     QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_EQ(text.code, 0) << text.err.toStdString();
        const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Every page begins with the list's name and date, the two companies and the page's number, then the whole
        // heading row, its last column included.
        ASSERT_GE(lines.size(), 3) << page;
        EXPECT_TRUE(lines[0].trimmed().startsWith(Caption())) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].trimmed().startsWith(QStringLiteral("ORNEK - HEDEF"))) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].trimmed().endsWith(QStringLiteral("Sayfa %1 / %2").arg(page).arg(pages)))
            << lines[1].toStdString();
        EXPECT_TRUE(lines[2].trimmed().startsWith(core::MesajGetir({core::Module::Vorelk, 618}))) << page;
        EXPECT_TRUE(lines[2].trimmed().endsWith(core::MesajGetir({core::Module::Vorelk, 783}))) << page;
        for (const QString& line : lines)
            if (const auto code = QRegularExpression(QStringLiteral("^(K\\d+)\\s")).match(line); code.hasMatch())
                ++printed[code.captured(1)];
    }
    // One copy: each customer once.
    EXPECT_EQ(printed.size(), 150);
    for (auto it = printed.cbegin(); it != printed.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

} // namespace
