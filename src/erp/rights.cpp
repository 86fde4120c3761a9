/*
 * Answers what the user may do with a program and enables menu items accordingly. Rights come as a
 * bit mask from the bridge global if there is one, otherwise from the host's rights tree, and
 * administrators get the full mask. HakKontrol adds a date range or a record lock to that mask and
 * composes the refusal message. The menu functions read module and program numbers out of object
 * names and ask ProgramHakki for each item. The thread's session supplies the user, the record
 * scope and the running program.
 */
#include "erp/rights.h"

#include "core/binary_tree.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "data/query_text.h"
#include "platform/date_text.h"
#include "platform/text_format.h"

#include <QAction>
#include <QMenu>
#include <cstring>

namespace erp {

namespace {

constexpr core::Message NoInsertRight{core::Module::Vorelk, 18};
constexpr core::Message NoUpdateRight{core::Module::Vorelk, 19};
constexpr core::Message NoDeleteRight{core::Module::Vorelk, 20};
constexpr core::Message NoViewRight{core::Module::Vorelk, 22};
constexpr core::Message OutsideDateRange{core::Module::Vorelk, 303};
constexpr core::Message LockedByAnotherUser{core::Module::Vorelk, 6198};
constexpr core::Message ModuleNumberLine{core::Module::Vorelk, 6191};
constexpr core::Message ProgramNumberLine{core::Module::Vorelk, 6192};

// Byte offsets of the host's rights record.
constexpr int ViewOffset = 4;
// The four flags are two-byte UTF-16 characters, so they occupy bytes 4 to 11 without gaps.
constexpr int InsertOffset = 6;
constexpr int UpdateOffset = 8;
constexpr int DeleteOffset = 10;
// Each date is an eight-byte double; the second one ends at byte 32, which is RightsRecordSize.
constexpr int FirstDateOffset = 16;
constexpr int LastDateOffset = 24;

// 1 January 1900: record dates and limits count only after it.
const platform::TDateTime DateFloor = platform::TDateTime::FromDate(1900, 1, 1);

core::TBasisClass& Session()
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return *session;
}

// The bytes are copied out because the record pointer carries no alignment guarantee for a wider
// type. A value other than a capital 'E', zero included, counts as no.
bool YesAt(const std::uint8_t* record, int offset)
{
    char16_t c = 0;
    std::memcpy(&c, record + offset, sizeof c);
    return c == u'E';
}

double DateAt(const std::uint8_t* record, int offset)
{
    double value = 0;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

// The result points at the tree's current record, so it should be read before the tree is
// positioned elsewhere. A null tree, an empty tree and an unknown key all give null.
const std::uint8_t* FindRecord(core::TRecordTree* tree, std::int16_t module, std::int16_t program)
{
    if (!tree || tree->Count() == 0 || !tree->FindRecord(RightsKey(module, program)))
        return nullptr;
    return static_cast<const std::uint8_t*>(tree->CurrentRecord());
}

// Operation numbers and right bits are ordered differently, so a shift would not do: Insert is
// operation 0 but bit 2, and View is operation 3 but bit 1. An unknown operation is treated as
// View, here and in MissingRightMessage alike.
std::uint8_t BitOf(std::uint8_t opType)
{
    switch (opType) {
    case Operation::Insert: return Right::Insert;
    case Operation::Update: return Right::Update;
    case Operation::Delete: return Right::Delete;
    default: return Right::View;
    }
}

core::Message MissingRightMessage(std::uint8_t opType)
{
    switch (opType) {
    case Operation::Insert: return NoInsertRight;
    case Operation::Update: return NoUpdateRight;
    case Operation::Delete: return NoDeleteRight;
    default: return NoViewRight;
    }
}

// The user's rows of the user-program table for a program, those of the user's group included.
QString UserProgramRows(const QString& columns, std::int16_t module, std::int16_t program)
{
    const core::TBasisClass& session = Session();
    const QString user = QString::number(session.Vorelk_User());
    const QString scope = session.WhereXValue();
    // The scope condition stands in both the subquery and the outer query, so the group is looked
    // up in the same scope as the rows. The sort order matters to callers when both user and group
    // have a row: HakKontrol takes the first row, ReadFlag ends with the last.
    return data::SQLWithNoLock(
        QStringLiteral(" SELECT ") + columns + QStringLiteral(" FROM TBLKULLANPROGP WHERE (KULLANICI_NO = ") + user +
        QStringLiteral(" OR KULLANICI_NO = (SELECT GRUPKODU FROM TBLKULLANP WHERE KULLANICI_NO=") + user +
        QStringLiteral(" AND ") + scope + QStringLiteral(" )) AND ") + scope + QStringLiteral(" AND MODUL_NO=") +
        QString::number(module) + QStringLiteral(" AND PROGRAM_NO=") + QString::number(program) +
        QStringLiteral(" ORDER BY  ") + session.TblWhrFN() + QStringLiteral(",KULLANICI_NO, MODUL_NO, PROGRAM_NO"));
}

QString ShortDate(platform::TDateTime date)
{
    return platform::DateToStr(date);
}

// For an administrator the session's own flag wins with "E", and "H" is the starting value
// otherwise. For other users the caller's value stays in place when no row is found, so flag must
// be initialised before the call.
void ReadFlag(std::int16_t module, std::int16_t program, bool sessionFlag, const char* column, QString& flag)
{
    if (Session().AdminMi()) {
        if (sessionFlag) {
            flag = QStringLiteral("E");
            return;
        }
        flag = QStringLiteral("H");
    }
    data::TXQuery query;
    query.SetSQL(UserProgramRows(QLatin1String(column), module, program));
    query.Open();
    // Each row overwrites the one before it, so the last row in the query's sort order decides.
    for (; !query.Eof(); query.Next())
        flag = query.FieldByName(QLatin1String(column)).AsString();
}

// Decides whether a menu still offers something. Separators and items with the text "-" don't
// count, so a menu left with nothing else is disabled.
bool HasVisibleChild(const QMenu* menu)
{
    for (const QAction* action : menu->actions())
        if (action->isEnabled() && !action->isSeparator() && action->text() != QLatin1String("-"))
            return true;
    return false;
}

// The search starts at the parent, so the item's own name is not tested here; ApplyMenuRights
// tests that itself.
bool UnderOperations(const QObject* item)
{
    for (const QObject* parent = item->parent(); parent; parent = parent->parent())
        if (parent->objectName().contains(QLatin1String("Islemler_Mi")))
            return true;
    return false;
}

void ApplyToAction(QAction* action, bool underOperations)
{
    if (QMenu* sub = action->menu()) {
        // The submenu is worked through first, because its enabled state is settled by its own
        // items and is then copied to the action that opens it.
        ApplyMenuRights(sub);
        action->setEnabled(sub->isEnabled());
        return;
    }
    if (action->isSeparator())
        return;
    const QString name = action->objectName();
    // The level tells how many numbers the name carries: without any the item is enabled, with a
    // module alone the module's record under program -1 decides, and with both the program's
    // record does.
    switch (MenuItemLevel(name)) {
    case 0: action->setEnabled(true); break;
    case 1: action->setEnabled(ProgramHakki(static_cast<std::int16_t>(MenuModulNo(name)), -1) != 0); break;
    default: {
        const std::uint8_t rights =
            ProgramHakki(static_cast<std::int16_t>(MenuModulNo(name)), static_cast<std::int16_t>(MenuProgramNo(name)));
        // Below an operations menu the view right alone is not enough: a mask of 1 disables the
        // item there, while 3 (view and insert) enables it. Elsewhere any right will do.
        action->setEnabled(rights != 0 && !(underOperations && rights == Right::View));
    }
    }
}

} // namespace

// The separator keeps the pairs apart: without it module 1, program 23 and module 12, program 3
// would both give "123". Writing and searching must both build keys here.
QString RightsKey(std::int16_t module, std::int16_t program)
{
    return QString::number(module) + QChar(27) + QString::number(program);
}

void AddRightsRecord(core::TRecordTree& tree, std::int16_t module, std::int16_t program, const RightsRecord& record)
{
    // Zeroing the buffer gives the bytes between the known fields a defined value.
    std::uint8_t bytes[RightsRecordSize] = {};
    const auto put = [&bytes](int offset, bool yes) {
        const char16_t c = yes ? u'E' : u'H';
        std::memcpy(bytes + offset, &c, sizeof c);
    };
    put(ViewOffset, record.view);
    put(InsertOffset, record.insert);
    put(UpdateOffset, record.update);
    put(DeleteOffset, record.remove);
    const double first = record.first.Value();
    const double last = record.last.Value();
    std::memcpy(bytes + FirstDateOffset, &first, sizeof first);
    std::memcpy(bytes + LastDateOffset, &last, sizeof last);
    const QString key = RightsKey(module, program);
    tree.FindRecord(key);
    tree.AddRecord(key, bytes);
}

// The order of the sources matters. An administrator or module -1 gets 15 before anything is
// looked up, and a bridge global then replaces the tree entirely, even when it knows no rights for
// the program. In the tree, 'E' for view and update gives 1 | 4 = 5, and a missing record gives 0.
std::uint8_t ProgramHaklari(core::TRecordTree* Tree, bool Admin, std::int16_t Module, std::int16_t Program)
{
    if (Admin || Module == -1)
        return Right::All;
    if (const auto& global = core::CurrentBridgeGlobal()) {
        const auto rights = global->ProgramRights(Module, Program);
        if (!rights)
            return 0;
        return static_cast<std::uint8_t>(((*rights)[0] ? Right::View : 0) | ((*rights)[1] ? Right::Insert : 0) |
                                         ((*rights)[2] ? Right::Update : 0) | ((*rights)[3] ? Right::Delete : 0));
    }
    const std::uint8_t* record = FindRecord(Tree, Module, Program);
    if (!record)
        return 0;
    return static_cast<std::uint8_t>(
        (YesAt(record, ViewOffset) ? Right::View : 0) | (YesAt(record, InsertOffset) ? Right::Insert : 0) |
        (YesAt(record, UpdateOffset) ? Right::Update : 0) | (YesAt(record, DeleteOffset) ? Right::Delete : 0));
}

std::uint8_t ProgramHakki(std::int16_t Module, std::int16_t Program)
{
    return ProgramHaklari(core::CurrentModulRights(), Session().AdminMi(), Module, Program);
}

// One of three tests decides: the missing right refuses first, then a dated record of a
// non-administrator is judged by the date range, and everything else by the record lock. The
// message is built even when it is not shown, and the result doesn't depend on ShowMsg.
bool HakKontrol(std::int16_t Module, std::int16_t Program, std::uint8_t OpType, platform::TDateTime RecordDate,
                bool ShowMsg, bool WithNames, const QString& Key)
{
    core::TBasisClass& session = Session();
    // The running program is taken first, so that the user's date range of that program applies.
    if (Module == -1) {
        Module = session.Vorelk_Modul();
        Program = session.Vorelk_Program();
    }

    // The user's general range is the default, which a range in the program's row may replace
    // below.
    platform::TDateTime first = session.VrnUser_tKilit_Bas();
    platform::TDateTime last = session.VrnUser_TKilit_Bit();
    {
        data::TXQuery query;
        query.SetSQL(UserProgramRows(QStringLiteral("YEDEK5,YEDEK6"), Module, Program));
        query.Open();
        if (!query.Eof()) {
            const auto start = query.FieldByName(QStringLiteral("YEDEK5")).AsDateTime();
            const auto end = query.FieldByName(QStringLiteral("YEDEK6")).AsDateTime();
            // A range counts only as a pair: with one limit missing, at or before the floor, or
            // the two reversed, the user's general range stays in force.
            if (start > DateFloor && end > DateFloor && start <= end) {
                first = start;
                last = end;
            }
        }
    }

    QString message;
    bool allowed = false;
    const bool admin = session.AdminMi();
    if (!(ProgramHaklari(core::CurrentModulRights(), admin, Module, Program) & BitOf(OpType))) {
        message = core::MesajGetir(MissingRightMessage(OpType));
    } else if (RecordDate > DateFloor && !admin) {
        // Both limits are inclusive.
        allowed = RecordDate >= first && RecordDate <= last;
        if (!allowed)
            message = core::MesajGetir(OutsideDateRange) + QStringLiteral(" (") + ShortDate(RecordDate) +
                      QStringLiteral(")\r\n") + ShortDate(first) + QLatin1Char('-') + ShortDate(last);
    } else {
        allowed = KayitKilitsizMi(Key);
        if (!allowed)
            message = core::MesajGetir(LockedByAnotherUser);
    }
    if (!message.isEmpty() && WithNames)
        message += QStringLiteral("\r\n") + platform::Format(core::MesajGetir(ModuleNumberLine), {Module}) +
                   QStringLiteral("\r\n") + platform::Format(core::MesajGetir(ProgramNumberLine), {Program});
    if (!message.isEmpty() && ShowMsg)
        core::ShowVorelkMesaj(message, core::MessageKind::Information);
    return allowed;
}

// Each product has its own voucher program, so the check is made under that product's numbers.
// Other products are refused without a message, even with ShowMsg.
bool MuhFisHakKontrol(std::uint8_t OpType, bool ShowMsg, platform::TDateTime RecordDate)
{
    std::int16_t module = 0;
    std::int16_t program = 0;
    switch (Session().VorelkPrg()) {
    case core::TVorelkProgram::npProf: module = 12, program = 266; break;
    case core::TVorelkProgram::npDemirbas: module = 202, program = 15; break;
    case core::TVorelkProgram::npPersonel: module = 302, program = 9; break;
    default: return false;
    }
    return HakKontrol(module, program, OpType, RecordDate, ShowMsg, false, QString());
}

bool KayitKilitsizMi(const QString& Key)
{
    // Without a key there is no record to look up, so it counts as free and no query is run.
    if (Key.isEmpty())
        return true;
    const core::TBasisClass& session = Session();
    data::TXQuery query;
    // The lock is searched under the session's running module and program, together with the key.
    query.SetSQL(QStringLiteral("SELECT USERID FROM LOCKEDDATAMAS WHERE MODUL_NO=") +
                 QString::number(session.Vorelk_Modul()) + QStringLiteral(" AND PROGRAM_NO=") +
                 QString::number(session.Vorelk_Program()) + QStringLiteral(" AND KEYDATA=") + core::Trnk(Key));
    query.Open();
    // The user's own lock doesn't block: a row counts as foreign only when its USERID differs from
    // the session's user.
    return query.Eof() || query.FieldByName(QStringLiteral("USERID")).AsInteger() == session.Vorelk_User();
}

// The two ways of returning false differ: with a bridge global both dates are reset, while without
// a record they keep the caller's values.
bool ProgramTarihAraligi(std::int16_t Module, std::int16_t Program, platform::TDateTime& Date1,
                         platform::TDateTime& Date2)
{
    if (core::CurrentBridgeGlobal()) {
        Date1 = platform::TDateTime();
        Date2 = platform::TDateTime();
        return false;
    }
    const std::uint8_t* record = FindRecord(core::CurrentModulRights(), Module, Program);
    if (!record)
        return false;
    Date1 = platform::TDateTime(DateAt(record, FirstDateOffset));
    Date2 = platform::TDateTime(DateAt(record, LastDateOffset));
    return true;
}

void KulMuhCevrimIci(std::int16_t Module, std::int16_t Program, QString& Flag)
{
    ReadFlag(Module, Program, Session().MuhCevrimIci(), "YEDEK3", Flag);
}

void KulMuhTersKayit(std::int16_t Module, std::int16_t Program, QString& Flag)
{
    ReadFlag(Module, Program, Session().MuhTersKayit(), "YEDEK4", Flag);
}

// "E" means yes and "V" defers to the session's setting. Since the flag starts empty, a
// non-administrator without a row gets false.
bool KulMuhTersKayitMi(std::int16_t Module, std::int16_t Program)
{
    QString flag;
    KulMuhTersKayit(Module, Program, flag);
    if (flag == QLatin1String("E"))
        return true;
    if (flag == QLatin1String("V"))
        return Session().MuhTersKayit();
    return false;
}

// Counts the "__" separators up to two: "Fis" is level 0, "Fis__12" level 1 and "Fis__12__266"
// level 2. The second search starts behind the first separator, so that its own underscores are
// not matched again.
int MenuItemLevel(const QString& Name)
{
    const auto first = Name.indexOf(QLatin1String("__"));
    if (first < 0)
        return 0;
    return Name.indexOf(QLatin1String("__"), first + 2) < 0 ? 1 : 2;
}

// In "Fis__12__266" the separators are at 3 and 7, so the text taken is 7 - 3 - 2 = 2 characters
// from position 5, "12". Without a second separator the rest of the name is taken. Text that is
// not a number throws, so a misnamed item stops the menu pass.
int MenuModulNo(const QString& Name)
{
    const auto first = Name.indexOf(QLatin1String("__"));
    const auto next = Name.indexOf(QLatin1String("__"), first + 2);
    const QString text = Name.mid(first + 2, next < 0 ? -1 : next - first - 2);
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return number;
}

// Takes what follows the last underscore, "266" in "Fis__12__266". A level 1 name would yield its
// module number here, so the level has to be checked first.
int MenuProgramNo(const QString& Name)
{
    const QString trimmed = Name.trimmed();
    const QString text = trimmed.mid(trimmed.lastIndexOf(QLatin1Char('_')) + 1);
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return number;
}

void ApplyMenuRights(QMenu* Item)
{
    if (!Item)
        return;
    // Worked out anew for every menu from its name and its parents, so nested submenus find the
    // operations menu above them without being told.
    const bool underOperations = Item->objectName().contains(QLatin1String("Islemler_Mi")) || UnderOperations(Item);
    for (QAction* action : Item->actions())
        ApplyToAction(action, underOperations);
    // This has to follow the loop, since it judges the menu by the states just given to its items.
    Item->setEnabled(HasVisibleChild(Item));
}

} // namespace erp
