#include "erp/data_shortcuts.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/connection.h"
#include "data/providers.h"
#include "data/query.h"
#include "data/query_text.h"

#include <QIODevice>

namespace erp {

namespace {

core::TBasisClass& Session()
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return *session;
}

bool OnOracle()
{
    return Session().DataBaseType() == core::TDataBaseType::dtOracle;
}

const QString NoCashBox = QStringLiteral("00");

bool IsTextColumn(platform::db::ColumnType type)
{
    using platform::db::ColumnType;
    return type == ColumnType::Char || type == ColumnType::VarChar || type == ColumnType::Text;
}

// Writes the value into the field of the row that the statement picks. The row is named by the statement's own
// condition, so it must read one table, and that condition must pick exactly one row: anything else would change
// other rows.
void WriteBlob(data::DbConnection& connection, const QString& SelectSQL, const QString& FieldName,
               platform::db::Parameter value)
{
    const QString from = data::QueryParse(SelectSQL, data::qtSelect, 2).Query.trimmed();
    const QString table = from.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    const QString rest = data::AsciiUpper(from.mid(table.size()));
    if (table.isEmpty() || table.contains(QLatin1Char(',')) || rest.contains(QLatin1Char(',')) ||
        rest.contains(QLatin1String("JOIN")))
        throw platform::Exception(QStringLiteral("The blob's statement does not read one table"));
    const QString where = data::QueryParse(SelectSQL, data::qtSelect, 3).Query.trimmed();
    const QString condition = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    const auto counted = connection.Run(QStringLiteral("SELECT COUNT(*) FROM ") + table + condition);
    const auto* rows = counted.LastRowSet();
    if (!rows || rows->rows.size() != 1 || rows->rows[0].empty() || rows->rows[0][0].ToInt() != 1)
        throw platform::Exception(QStringLiteral("The blob's statement does not pick exactly one row"));
    connection.Run(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + FieldName + QStringLiteral(" = ?") +
                       condition,
                   {std::move(value)});
}

} // namespace

bool MRPRezervasyonSistemiVarMi()
{
    data::TXQuery query;
    query.SetSQL(data::SQLWithNoLock(QStringLiteral("SELECT MRP_REZERVASYON_SISTEMI FROM MRP2PARAM")));
    query.Open();
    const QString value =
        query.Eof() ? QString() : query.FieldByName(QStringLiteral("MRP_REZERVASYON_SISTEMI")).AsString();
    return core::IlkKarakter(value, QLatin1Char('H')) == QLatin1Char('E') && core::OnayliSurumKontrol(5, 0, 12, false);
}

bool FatuIrsDovInfoVarMi()
{
    data::TXQuery query;
    query.SetSQL(QStringLiteral("SELECT OBJECT_ID(") + core::Trnk(QStringLiteral("FATUIRSDOVINFO")) +
                 (OnOracle() ? QStringLiteral(") FROM DUAL") : QStringLiteral(") ")));
    query.Open();
    if (query.Eof())
        return false;
    const QString text = query.Fields(0).AsString();
    return text != QLatin1String("0") && !text.isEmpty();
}

QString IlkKasaKodu()
{
    const core::TBasisClass& session = Session();
    if (session.VorelkPrg() != core::TVorelkProgram::npProf)
        return NoCashBox;
    const QString branch = QString::number(session.TblWhrFNValue().ToInt());
    const QString sql =
        OnOracle() ? QStringLiteral("SELECT * FROM (select ksmas_kod from kasamas \r\n where sube_kodu = ") + branch +
                         QStringLiteral("\r\n ORDER BY ksmas_kod) kasamas2 \r\n WHERE rownum <= 1 "
                                        "ORDER BY rownum")
                   : QStringLiteral("select top(1) ksmas_kod From KasaMas \r\nwhere sube_kodu = ") + branch +
                         QStringLiteral("\r\n order by ksmas_kod asc ");
    data::TXQuery query;
    query.SetSQL(data::SQLWithNoLock(sql));
    query.Open();
    return query.Eof() ? NoCashBox : query.FieldByName(QStringLiteral("ksmas_kod")).AsString();
}

bool SilinenKayitAktifMi(int ModulNo, int ProgramNo)
{
    data::TXQuery* parameters = GetCachedPrmQuery(data::PRM_SILINENBELGELER, nullptr, false, -1);
    if (!parameters || parameters->Eof() ||
        parameters->FieldByName(QStringLiteral("GERI_ALINABILSIN")).AsString() != QLatin1String("E"))
        return false;
    const bool oracle = OnOracle();
    QStringList lines{QStringLiteral("SELECT")};
    if (!oracle)
        lines << QStringLiteral("TOP 1");
    lines << QStringLiteral("PROGRAM_NO FROM SILINENKAYITLARPARAM")
          << QStringLiteral(" LEFT JOIN SILINENKAYITLAR_BELGETIPI ON (MODUL_NO = ") + QString::number(ModulNo) +
                 QStringLiteral(") ")
          << QStringLiteral("WHERE AKTIF=") + core::Trnk(QStringLiteral("E"));
    if (ProgramNo >= 0)
        lines << QStringLiteral(" AND PROGRAM_NO=") + QString::number(ProgramNo);
    if (oracle)
        lines << QStringLiteral(" AND ROWNUM=1");
    data::TXQuery query;
    query.SetSQL(lines.join(QStringLiteral("\r\n")));
    query.Open();
    return !query.Eof() && query.FieldByName(QStringLiteral("PROGRAM_NO")).AsInteger() > 0;
}

data::IVorelkCacheQueryManager& GetCacheQueryManager()
{
    return data::CreateCacheQueryInstance();
}

data::TXQuery* GetCachedPrmQuery(data::TVrnModulPrm Key, data::TXQuery* Query, bool Refresh, int Branch)
{
    auto& manager = GetCacheQueryManager();
    manager.SetBranchID(Branch);
    data::TXQuery* cached = manager.GetQuery(Key);
    if (cached && Refresh) {
        if (Query) {
            manager.RemoveQuery(Key);
            manager.AddOrSetQuery(Key, *Query);
            cached = manager.GetQuery(Key);
        } else {
            cached->ReFresh();
        }
    } else if (!cached && Query) {
        manager.AddOrSetQuery(Key, *Query);
        cached = manager.GetQuery(Key);
    }
    return cached;
}

data::TXQuery* GetCachedSQLQuery(const QString& Name, const QString& SQL, bool Refresh)
{
    auto& manager = GetCacheQueryManager();
    data::TXQuery* cached = manager.GetQuery(Name);
    if (cached && Refresh) {
        if (!SQL.isEmpty()) {
            manager.RemoveQuery(Name);
            manager.AddOrSetQuery(Name, SQL);
            cached = manager.GetQuery(Name);
        } else {
            cached->ReFresh();
        }
    } else if (!cached && !SQL.isEmpty()) {
        manager.AddOrSetQuery(Name, SQL);
        cached = manager.GetQuery(Name);
    }
    return cached;
}

bool BlobStreamTransfer(const QString& SelectSQL, const QString& FieldName, QIODevice* Stream, std::uint8_t Direction)
{
    if (SelectSQL.isEmpty() || FieldName.isEmpty())
        return false;
    data::TXQuery query;
    if (!query.RecSQL(SelectSQL))
        return false;
    // SQL Server reads blobs on a connection of their own; Oracle on the query's.
    std::unique_ptr<data::DbConnection> blobConnection;
    data::DbConnection* connection = query.Connection();
    if (!OnOracle()) {
        blobConnection = query.CreateNewBlobConnection(false);
        connection = blobConnection.get();
    }
    data::TVorelkADOQuery reader;
    reader.Set_xqADOConnection(connection);
    reader.RecSQL(SelectSQL);
    reader.Navigate(data::foFirst);
    if (!Stream)
        return true;
    try {
        const platform::Variant* value = reader.FieldValue(FieldName);
        if (!value)
            throw platform::Exception(QStringLiteral("The blob field %1 is not read").arg(FieldName));
        platform::db::ColumnType type = platform::db::ColumnType::Unknown;
        for (const auto& column : reader.GetFields())
            if (column.name.compare(FieldName, Qt::CaseInsensitive) == 0)
                type = column.type;
        if (Direction == BlobToStream) {
            const QByteArray bytes = IsTextColumn(type) ? value->ToString().toUtf8() : value->ToBytes();
            if (Stream->write(bytes) != bytes.size())
                throw platform::Exception(Stream->errorString());
        } else if (Direction == StreamToBlob) {
            Stream->seek(0);
            const QByteArray bytes = Stream->readAll();
            WriteBlob(*connection, SelectSQL, FieldName,
                      IsTextColumn(type) ? platform::db::Parameter{QString::fromUtf8(bytes), type}
                                         : platform::db::Parameter{bytes, type});
        }
        Stream->seek(0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace erp
