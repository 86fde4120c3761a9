// The statements of both stock transfers on an Oracle login: one prefix per company, sequences for the new keys
// and no construct that only SQL Server accepts, over each option that changes a statement.
#include "transfer/stock/non_serial_transfer.h"
#include "transfer/stock/serial_transfer.h"

#include "core/helper_library.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "costing/movement_table.h"
#include "erp/erp_session.h"
#include "erp/session_services.h"
#include "family/libraries.h"
#include "platform/settings_store.h"
#include "schema/ready_company.h"
#include "support/oracle_texts.h"
#include "support/recording_server.h"
#include "transfer/base/company_context.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace transfer::stock;
using platform::Variant;
using testing_support::RowSet;

// A stock without serials and a serial stock, each with a balance at the base date and a later movement.
const char* const History = R"(
    INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, GIRIS_SERI, CIKIS_SERI) VALUES ('T-A', 'A', 'H', 'H'), ('T-S', 'S', 'E', 'E')
    INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_BF, SUBE_KODU, STHAR_HTUR,
                          STHAR_FTIRSIP, FISNO, DEPO_KODU)
    VALUES ('T-A', '20240110', 'G', 10, 5, 5, 0, 'F', '1', 'F1', 1), ('T-A', '20250110', 'C', 2, 5, 5, 0, 'F', '1', 'F2', 1),
           ('T-S', '20240110', 'G', 2, 5, 5, 0, 'F', '1', 'F3', 1), ('T-S', '20250110', 'C', 1, 5, 5, 0, 'F', '1', 'F4', 1)
    INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, STOK_KODU, STRA_INC, TARIH, GCKOD, MIKTAR, BELGETIP, SUBE_KODU, DEPOKOD)
    SELECT 'A', 'S1', 'T-S', INCKEYNO, '20240110', 'G', 1, 'F', 0, 1 FROM TBLSTHAR WHERE FISNO = 'F3'
    UNION ALL SELECT 'A', 'S2', 'T-S', INCKEYNO, '20240110', 'G', 1, 'F', 0, 1 FROM TBLSTHAR WHERE FISNO = 'F3'
    UNION ALL SELECT 'A', 'S1', 'T-S', INCKEYNO, '20250110', 'C', 1, 'F', 0, 1 FROM TBLSTHAR WHERE FISNO = 'F4')";

class OracleStockTransfer : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        core::SetProcessParameters({});
        family::RegisterLibraries();
        core::UnloadHelperDLL(core::HelperSlot::Aciklama);
        erp::InstallSessionServices();
        session = core::TBasisClass::Create<erp::TG_VClass>(core::TVorelkProgram::npProf);
        session->SetDataBaseType(core::TDataBaseType::dtOracle);
        session->SetDataBaseName(QStringLiteral("ORCL"));
        session->SetDB_UserName(QStringLiteral("ORNEK"));
        session->SetSirk_Adi(QStringLiteral("ORNEK"));
        session->SetSirketYili(2024);
        session->SetVorelk_Sube(0);
        session->SetVorelk_User(1);
        session->SetVorelk_User_Name(QStringLiteral("YONETICI"));
        session->SetAdminMi(true);
        session->SetMerkezMi(true);
        session->SetVorelk_Modul(24);
        session->SetLocal_Depo(QLatin1Char('H'));
        session->SetOzelMaliyet(QLatin1Char('H'));
        session->SetDovizli_Muhasebe(QLatin1Char('T'));
        session->SetSeri_Takibi(QLatin1Char('E'));
        session->SetProje_Uygulamasi(QLatin1Char('H'));
        core::SetCurrentG_V(session.get());
        costing::ResetStharekMaliyetKontrol();
        server.oracleAnswer = [this](const QString& sql) { return Answer(sql); };
        company.Db().Run(QLatin1String(History));
        target_ = transfer::TargetCompany::Listed(QStringLiteral("HEDEF"));
        ASSERT_TRUE(target_.has_value());
    }
    void TearDown() override
    {
        transfer::SetRedenominationOn(false);
        costing::ResetStharekMaliyetKontrol();
        core::SetCurrentG_V(nullptr);
        session.reset();
        platform::SetMachineSettingsFolder(QString());
    }

    // The Oracle server's answer: the company list knows HEDEF, a sequence stands at 7, and any other read gets
    // what the same read gives on the company of the test (the Oracle functions put back into T-SQL), for both
    // companies alike.
    platform::db::BatchResult Answer(const QString& sql)
    {
        platform::db::BatchResult result;
        if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            return result;
        if (sql.contains(QLatin1String("SIRKETLER30"), Qt::CaseInsensitive)) {
            result.sets.push_back(RowSet({QStringLiteral("SIRKET")}, {{Variant(QStringLiteral("HEDEF"))}}));
            return result;
        }
        if (sql.contains(QLatin1String(".CURRVAL"), Qt::CaseInsensitive)) {
            result.sets.push_back(RowSet({QStringLiteral("CURRVAL")}, {{Variant(7)}}));
            return result;
        }
        static const std::pair<const char*, const char*> toTransactSql[] = {
            {R"(\b(?:HEDEF|ORNEK)\.)", ""},
            {R"(\bNVL\s*\()", "ISNULL("},
            {R"(\bSUBSTR\s*\()", "SUBSTRING("},
            {R"(\bLENGTH\s*\()", "LEN("},
            {R"(\|\|)", "+"},
            {R"(\bFROM\s+DUAL\b)", ""},
            {R"(\bCHR\s*\()", "CHAR("},
            {R"(\bVARCHAR2\b)", "VARCHAR"},
            {R"(\bSYSDATE\b)", "GETDATE()"},
        };
        // The data layer's own paging of a read.
        static const QRegularExpression paged(
            QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+\((.*)\s+ORDER\s+BY[^()]*\)\s*WHERE\s+ROWNUM\s*<=\s*\d+\s*$)"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const auto page = paged.match(sql);
        QString transactSql = page.hasMatch() ? page.captured(1) : sql;
        for (const auto& [pattern, replacement] : toTransactSql)
            transactSql.replace(QRegularExpression(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption),
                                QLatin1String(replacement));
        try {
            result.sets.push_back(company.Rows(transactSql));
        } catch (const platform::Exception&) {
            ADD_FAILURE() << "no columns for " << sql.toStdString();
        }
        return result;
    }

    transfer::stock::StockReports Reports()
    {
        transfer::stock::StockReports reports;
        reports.InfoYaz = [](const QString&) {};
        reports.HataYaz = [this](const QString& text) { errors << text; };
        reports.Soru = [](const QString&) { return true; };
        return reports;
    }

    // What a run sent, after the SQL Server-only check of every batch.
    QString Sent()
    {
        const QStringList sent = server.SentTexts();
        EXPECT_EQ(testing_support::SqlServerOnlyBatches(sent), QString());
        for (const QString& batch : sent)
            EXPECT_FALSE(batch.contains(QChar(0))) << batch.toStdString();
        for (const auto& batch : server.Sent())
            EXPECT_EQ(batch.kind, platform::db::ServerKind::Oracle);
        server.ClearSent();
        return sent.join(QLatin1Char('\n'));
    }

    template <typename Options>
    static Options Dated()
    {
        Options options;
        options.PzvBazTar = platform::TDateTime::FromDate(2024, 12, 31);
        options.PzvTar = platform::TDateTime::FromDate(2025, 1, 1);
        return options;
    }

    testing_support::TempFolder settings;
    testing_support::ReadyCompany company{testing_support::CompanyKind::Empty};
    testing_support::RecordingServer server;
    std::unique_ptr<erp::TG_VClass> session;
    std::optional<transfer::TargetCompany> target_;
    QStringList errors;
};

struct NonSerialCase {
    const char* name;
    std::uint8_t method;
    bool detailed;
    const char* restriction;
    bool deliveryNotes;
    bool check;
};

TEST_F(OracleStockTransfer, TheNonSerialTransferSpeaksOracle)
{
    const NonSerialCase cases[] = {
        {"FIFO", MalTur::Fifo, false, "", false, false},
        {"detailed LIFO", MalTur::Lifo, true, "", false, false},
        {"weighted, restricted", MalTur::WeightedAverage, false, "STSABIT.STOK_KODU = 'A' OR STSABIT.GRUP_KODU = 'B'",
         false, false},
        {"moving, delivery notes", MalTur::MovingAverage, false, "", true, false},
        {"monthly, movement check", MalTur::MonthlyAverage, false, "", false, true},
        {"purchase price", MalTur::PurchasePrice, false, "", false, false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        auto options = Dated<NonSerialOptions>();
        options.MalTur = item.method;
        options.PalsoDetayli = item.detailed;
        options.StokKisit = QLatin1String(item.restriction);
        options.IrsaliyePalso = item.deliveryNotes;
        options.HareketKont = item.check;
        NonSerialTransfer transfer(*target_, options, Reports());
        transfer.InsideProc_Serisiz();
        const QString sent = Sent();
        EXPECT_TRUE(sent.contains(QLatin1String("HEDEF.TBLSTHAR"), Qt::CaseInsensitive)) << sent.toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        errors.clear();
    }
}

struct SerialCase {
    const char* name;
    bool separate;
    std::uint8_t seriPzv;
    bool cell;
    bool serial2;
    bool entryOnly;
    // What some statement of the run must hold.
    const char* fragment;
};

TEST_F(OracleStockTransfer, TheSerialTransferSpeaksOracle)
{
    const SerialCase cases[] = {
        {"linked", false, 0, false, false, false, "SELECT STHAR_SEQ.CURRVAL FROM DUAL"},
        // A null second serial and cell are one blank key, which Oracle finds by TRIM.
        {"linked, cell and serial 2", false, 0, true, true, false,
         "AND (SERITRA.ACIK1 IS NULL OR TRIM(SERITRA.ACIK1) IS NULL) AND (SERITRA.YEDEK1 IS NULL OR "
         "TRIM(SERITRA.YEDEK1) IS NULL)"},
        {"linked, entry only", false, 0, false, false, true, "-30000"},
        {"separate, every row", true, 0, false, false, false, "INSERT INTO HEDEF.TBLSERITRA"},
        // The balances key and write a blank for a null second serial and cell, not a NUL character.
        {"separate, balances", true, 1, true, true, false, "NVL(G.ACIK1,' ') ACIK1"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        auto options = Dated<SerialOptions>();
        options.SeriStokAyri = item.separate;
        options.SeriPzv = item.seriPzv;
        options.HucreKirilim = item.cell;
        options.Seri2 = item.serial2;
        options.SadeceGirisSeri = item.entryOnly;
        SerialTransfer transfer(*target_, options, Reports());
        transfer.InsideProc_Serili();
        const QString sent = Sent();
        EXPECT_TRUE(sent.contains(QLatin1String("HEDEF.TBLSERITRA"), Qt::CaseInsensitive)) << sent.toStdString();
        EXPECT_TRUE(sent.contains(QLatin1String(item.fragment), Qt::CaseInsensitive)) << item.fragment << "\n"
                                                                                      << sent.toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        errors.clear();
    }
}

} // namespace
