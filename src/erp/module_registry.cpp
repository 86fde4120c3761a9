#include "erp/module_registry.h"

#include "core/binary_tree.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_lists.h"
#include "core/text_codec.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_text.h"

#include <QHash>
#include <mutex>

namespace erp {

namespace {

constexpr core::Message ModuleLine{core::Module::Vorelk, 537};
constexpr core::Message ProgramLine{core::Module::Vorelk, 557};
constexpr int MaxNameLength = 255;

struct Names {
    std::mutex lock;
    QHash<QString, int> modules;      // key: product line and module number
    QHash<QString, QString> programs; // key: product line, module and program
};

Names& Cache()
{
    static Names names;
    return names;
}

core::TBasisClass& Session()
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return *session;
}

struct Tables {
    const char* modules;
    const char* programs;
};

// The module and program tables of a product line; null for the lines without them.
const Tables* TablesOf(core::TVorelkProgram line)
{
    static const Tables prof{"MODUL", "PROGRAM"};
    static const Tables demirbas{"DMODUL", "DPROGRAM"};
    static const Tables personel{"PMODUL", "PPROGRAM"};
    static const Tables isletme{"IMODUL", "IPROGRAM"};
    static const Tables zxb{"ZXBMODUL", "ZXBPROGRAM"};
    switch (line) {
    case core::TVorelkProgram::npProf: return &prof;
    case core::TVorelkProgram::npDemirbas: return &demirbas;
    case core::TVorelkProgram::npPersonel: return &personel;
    case core::TVorelkProgram::npIsletme: return &isletme;
    case core::TVorelkProgram::npZXB: return &zxb;
    default: return nullptr;
    }
}

QString LineKey(core::TVorelkProgram line)
{
    return QString::number(static_cast<int>(line));
}

} // namespace

int GetKulMdlNo()
{
    switch (Session().VorelkPrg()) {
    case core::TVorelkProgram::npDemirbas: return 204;
    case core::TVorelkProgram::npPersonel: return 304;
    default: return 0;
    }
}

int KullaniciModulNo()
{
    return GetKulMdlNo();
}

int ModulFindIt(int Module)
{
    const core::TBasisClass& session = Session();
    const QString key = LineKey(session.VorelkPrg()) + QLatin1Char('#') + QString::number(Module);
    auto& cache = Cache();
    {
        const std::lock_guard guard(cache.lock);
        if (const auto found = cache.modules.constFind(key); found != cache.modules.constEnd())
            return found.value();
    }
    const Tables* tables = TablesOf(session.VorelkPrg());
    if (!tables)
        return -1;
    const QString where = session.VorelkPrg() == core::TVorelkProgram::npProf ? QStringLiteral(" WHERE  MODUL_NO = ")
                                                                              : QStringLiteral(" WHERE MODUL_NO = ");
    data::TXQuery query;
    query.SetSQL(data::SQLWithNoLock(QStringLiteral("SELECT * FROM ") + QLatin1String(tables->modules) + where +
                                     QString::number(Module)));
    query.Open();
    if (query.Eof())
        return -1;
    const int message = static_cast<int>(query.FieldByName(QStringLiteral("Modul_Ad")).AsInteger());
    const std::lock_guard guard(cache.lock);
    cache.modules.insert(key, message);
    return message;
}

QString ProgFindIt(int Module, int Program)
{
    core::TBasisClass& session = Session();
    const QString key = LineKey(session.VorelkPrg()) + QLatin1Char('#') +
                        core::KarakterDoldur(QString::number(Module), 3, QLatin1Char('0')) +
                        core::KarakterDoldur(QString::number(Program), 5, QLatin1Char('0'));
    auto& cache = Cache();
    {
        const std::lock_guard guard(cache.lock);
        if (const auto found = cache.programs.constFind(key); found != cache.programs.constEnd())
            return found.value();
    }
    const Tables* tables = TablesOf(session.VorelkPrg());
    if (!tables)
        return QString();
    QString sql = QStringLiteral("SELECT * FROM ") + QLatin1String(tables->programs) + QStringLiteral(" WHERE ");
    if (session.VorelkPrg() == core::TVorelkProgram::npProf)
        sql += QStringLiteral("(MODUL_NO<100 OR MODUL_NO=") + QString::number(session.GetZXBPaketNo()) +
               QStringLiteral(") AND ");
    sql += QStringLiteral("MODUL_NO=") + QString::number(Module) + QStringLiteral(" AND PROGRAM_NO = ") +
           QString::number(Program);
    data::TXQuery query;
    query.SetSQL(data::SQLWithNoLock(sql));
    query.Open();
    if (query.Eof())
        return QString();
    QString name;
    if (Module == session.GetZXBPaketNo()) {
        // The package's programs are named in the session's list of them; one missing there keeps no name.
        const auto* programs = dynamic_cast<const core::TZXBPrgObj*>(session.ZXBProgramObj());
        const int number = static_cast<int>(query.FieldByName(QStringLiteral("Program_No")).AsInteger());
        for (int i = 0; session.ZXBVarMi() && programs && i < programs->Count(); ++i)
            if (const core::TZXBProgramlari& program = programs->get_Items(i); program.ProgNo == number) {
                name = program.Baslik.isEmpty() ? program.NesneKod : program.Baslik;
                break;
            }
    } else {
        const int message = static_cast<int>(query.FieldByName(QStringLiteral("Program_Ad")).AsInteger());
        bool handled = false;
        if (session.OnProgName) {
            QString text;
            session.OnProgName(message, text, handled);
            if (handled)
                name = text;
        }
        if (!handled)
            name = core::MesajGetir(message, GetKulMdlNo());
    }
    name.truncate(MaxNameLength);
    const std::lock_guard guard(cache.lock);
    cache.programs.insert(key, name);
    return name;
}

QString GetModulPrgramNameStr(int Modul, int Prog)
{
    return core::MesajGetir(ModuleLine) + QStringLiteral(": ") + core::MesajGetir(ModulFindIt(Modul), GetKulMdlNo()) +
           QStringLiteral(" (") + QString::number(Modul) + QStringLiteral(")\r\n") + core::MesajGetir(ProgramLine) +
           QStringLiteral(": ") + ProgFindIt(Modul, Prog) + QStringLiteral(" (") + QString::number(Prog) +
           QLatin1Char(')');
}

QString ProgramAdiBul(int ModulNo, int ProgramNo)
{
    return ProgFindIt(ModulNo, ProgramNo);
}

namespace {

QString DirectName(const char* table, const QString& condition, const char* column)
{
    const core::TVorelkProgram line = Session().VorelkPrg();
    QString prefix;
    switch (line) {
    case core::TVorelkProgram::npPersonel: prefix = QStringLiteral("P"); break;
    case core::TVorelkProgram::npIsletme: prefix = QStringLiteral("I"); break;
    case core::TVorelkProgram::npZXB: prefix = QStringLiteral("ZXB"); break;
    case core::TVorelkProgram::npDemirbas: prefix = QStringLiteral("D"); break;
    default: break;
    }
    data::TXQuery query;
    query.SetSQL(QStringLiteral("select * from ") + prefix + QLatin1String(table) + condition);
    query.Open();
    if (query.Eof())
        return QString();
    return core::MesajGetir(static_cast<int>(query.FieldByName(QLatin1String(column)).AsInteger()), 0);
}

} // namespace

QString GetModulAdi(int ModulNo)
{
    return DirectName("modul", QStringLiteral(" where modul_no = ") + QString::number(ModulNo).trimmed(), "modul_ad");
}

QString GetProgramAdi(int ModulNo, int ProgramNo)
{
    return DirectName("program",
                      QStringLiteral(" where modul_no = ") + QString::number(ModulNo).trimmed() +
                          QStringLiteral(" and program_no = ") + QString::number(ProgramNo),
                      "program_ad");
}

QString KullaniciAdiBul(core::TBinaryTree* Cache, const QString& UserNo, data::TXQuery& Query)
{
    const QString key = QStringLiteral("Kul") + UserNo;
    int position = 0;
    if (Cache) {
        const int found = Cache->FindIndex(key, position);
        if (found >= 0)
            return Cache->GetNode(found)->Data;
    }
    QString name;
    bool ok = false;
    const int number = UserNo.trimmed().toInt(&ok);
    if (ok && number >= 0) {
        try {
            Query.Close();
            Query.SetSQL(data::SQLWithNoLock(QStringLiteral("SELECT KULLANICI_ISIM FROM KULLANP WHERE ") +
                                             Session().WhereXValue() + QStringLiteral(" AND KULLANICI_NO=") + UserNo));
            Query.Open();
            if (!Query.Eof()) {
                name = Query.FieldByName(QStringLiteral("KULLANICI_ISIM")).AsString();
                core::ScrambleText10(name, false);
            }
        } catch (const std::exception&) {
            name.clear();
        }
    }
    if (Cache)
        Cache->Add(key, name, position);
    return name;
}

TWFDBOpType StrToWFDBOpType(const QString& S)
{
    if (S == QLatin1String("U"))
        return TWFDBOpType::wfOpUpdate;
    if (S == QLatin1String("N"))
        return TWFDBOpType::wfOpNone;
    return TWFDBOpType::wfOpInsert;
}

void ClearModulProgNames()
{
    auto& cache = Cache();
    const std::lock_guard guard(cache.lock);
    cache.modules.clear();
    cache.programs.clear();
}

} // namespace erp
